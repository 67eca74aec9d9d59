#!/usr/bin/env bash
# The real program on a Wayland desktop with no X display (weston, which places the windows
# and alone can move them): the question panel dragged by its title strip with a real pointer
# travels as far as the pointer did, the simulated window stays, and the panel answers clicks
# where it now is.
# Usage: wayland_panel_drag.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
source "$(dirname "$0")/wayland_session.sh"

at=$(wl_find 800 600) || fail "no home window"
read -r hx hy <<<"$at"
sleep 1
wl_open_unit_page panel-drag
wl_start_practice
shot panel-drag-before

# A press on the strip, left of the panel's buttons, the pointer in steps by DX DY, the
# release: the panel shows the same face that much further, and nothing else of the simulated
# window changed.
drag_panel() {
    local dx=$1 dy=$2 sx=$((px + 100)) sy=$((py + 12)) k area w h x y
    ((px + dx >= 0 && py + dy >= 0 && px + dx + 332 <= output_width && py + dy + 242 <= output_height)) ||
        fail "no room to drag the panel at $px,$py by ($dx, $dy)"
    windows_shown >/dev/null
    crop 332x242+$px+$py "$tmp/panel-before.png"
    crop 800x600+$mx+$my "$tmp/main-before.png"
    xdotool mousemove $sx $sy
    sleep 0.3
    xdotool mousedown 1
    sleep 0.5
    for k in 1 2 3 4 5 6; do
        xdotool mousemove $((sx + dx * k / 6)) $((sy + dy * k / 6))
        sleep 0.15
    done
    xdotool mouseup 1
    sleep 0.5
    windows_shown >/dev/null
    crop 332x242+$((px + dx))+$((py + dy)) "$tmp/panel-after.png"
    [[ $(changed_area "$tmp/panel-before.png" "$tmp/panel-after.png") == 0x0* ]] ||
        { shot "panel-drag-failed"; fail "the panel is not at $((px + dx)),$((py + dy)) after a drag by ($dx, $dy): $(windows_shown | tr '\n' ' ')"; }
    crop 800x600+$mx+$my "$tmp/main-after.png"
    # What the panel covered before may show now; nothing else of the simulated window changed.
    area=$(changed_area "$tmp/main-before.png" "$tmp/main-after.png")
    IFS=x+ read -r w h x y <<<"$area"
    ((w == 0 || (mx + x >= px && my + y >= py && mx + x + w <= px + 332 && my + y + h <= py + 242) ||
        (mx + x >= px + dx && my + y >= py + dy && mx + x + w <= px + dx + 332 && my + y + h <= py + dy + 242))) ||
        fail "the simulated window changed outside the panel's places: $area"
    px=$((px + dx)) py=$((py + dy))
    note "the panel travelled ($dx, $dy) to $px,$py"
}
# Weston puts the panel where it likes: first where it has room, then as a learner would, up
# and to the left.
((px >= 360 && py >= 220)) || drag_panel $((px >= 360 ? 0 : 380 - px)) $((py >= 220 ? 0 : 240 - py))
drag_panel -360 -220
shot panel-drag-after

# The panel takes clicks where it now is: 下一题 shows question 2.
next_question
windows_shown >/dev/null
crop 332x242+$px+$py "$tmp/panel-next.png"
[[ $(changed_area "$tmp/panel-after.png" "$tmp/panel-next.png") != 0x0* ]] || fail "下一题 left the moved panel as it was"
shot panel-drag-next
echo "wayland_panel_drag: the panel travelled with the pointer and answers where it is"
