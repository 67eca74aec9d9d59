#!/usr/bin/env bash
# Without a display, or with one named that does not answer, the program says so in one line
# and ends with status 1, before the toolkit can abort with its own words.
# Usage: no_display.sh PROGRAM
set -uo pipefail
program=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
# A display number no server listens on: the first free one from :987 up.
number=987
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done

# Each case: what it names (what the line must say), then the environment it runs in.
cases=(
    "DISPLAY and WAYLAND_DISPLAY are unset|"
    "DISPLAY=:$number does not answer, WAYLAND_DISPLAY is unset|DISPLAY=:$number"
    "WAYLAND_DISPLAY=wayland-none does not answer, DISPLAY is unset|WAYLAND_DISPLAY=wayland-none"
    "DISPLAY=:$number and WAYLAND_DISPLAY=wayland-none do not answer|DISPLAY=:$number WAYLAND_DISPLAY=wayland-none"
    "DISPLAY=:$number does not answer|QT_QPA_PLATFORM=xcb DISPLAY=:$number WAYLAND_DISPLAY=wayland-none"
    "WAYLAND_DISPLAY is unset|QT_QPA_PLATFORM=wayland"
)
failed=0
for entry in "${cases[@]}"; do
    said=${entry%%|*}
    read -r -a vars <<<"${entry#*|}"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
        "${vars[@]}" timeout 20 "$program" 2>&1)
    status=$?
    problem=
    if ((status != 1)); then
        problem="status $status, not 1"
    elif [[ $(printf '%s\n' "$out" | wc -l) -ne 1 ]]; then
        problem="not one line"
    elif [[ $out != *"no X11 or Wayland display ($said)"* || $out != *"QT_QPA_PLATFORM=offscreen"* ]]; then
        problem="the line does not say \"$said\""
    fi
    if [[ -n $problem ]]; then
        echo "no_display: with [${vars[*]}]: $problem"
        printf '%s\n' "$out"
        failed=1
    fi
done
exit "$failed"
