#!/usr/bin/env bash
# Without a display the program says so in one line and ends with status 1, before the
# toolkit can abort with its own words.
# Usage: no_display.sh PROGRAM
set -uo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$1" 2>&1)
status=$?
fail() { echo "no_display: $1"; printf '%s\n' "$out"; exit 1; }
((status == 1)) || fail "status $status, not 1"
[[ $(printf '%s\n' "$out" | wc -l) -eq 1 ]] || fail "not one line"
[[ $out == *"no X11 or Wayland display"* && $out == *"QT_QPA_PLATFORM=offscreen"* ]] || fail "the line does not say what is missing"
exit 0
