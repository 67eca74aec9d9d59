#!/usr/bin/env bash
# The real program on a Wayland desktop that offers XWayland, started as a Wayland session
# starts it (WAYLAND_DISPLAY and DISPLAY both set, no QT_QPA_PLATFORM): it runs as an X11
# client of XWayland, where it places its own windows, and its home screen answers a click.
# Usage: xwayland_walk.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
xwayland=true
source "$(dirname "$0")/weston.sh"
# DISPLAY is XWayland's only once weston has started it.
start_then_point() {
    start_weston
    run_with=(env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$wayland DISPLAY=$xwayland_display)
}
before_start=start_then_point
source "$(dirname "$0")/xsession.sh"

# XWayland's root is weston's output: an X11 window's place there is its place on the output.
home=$(DISPLAY=$xwayland_display find_window 800 600) || fail "the program has no X11 window on XWayland"
# (xdotool counts a reparented window's offset in its frame twice.)
read -r hx hy <<<"$(DISPLAY=$xwayland_display client_corner "$home")"
note "home screen at $hx,$hy"
sleep 1
click_at $((hx + 244)) $((hy + 279))  # 单元练习
windows_shown >/dev/null
[[ -z $shots ]] || cp "$tmp/screen.png" "$shots/xwayland-units.png"
orange_at $((hx + 660)) $((hy + 520)) || fail "单元练习 did not open the unit page"

echo "xwayland_walk: the program is an X11 client of XWayland and 单元练习 answers"
