#!/usr/bin/env bash
# The real program at a fractional scale (QT_SCALE_FACTOR 1.5): the home screen's close button
# asks the program's message box, whose window holds its whole skin, 370x250 logical pixels,
# in 555x375 device pixels, down to its right and bottom border lines; 取消 closes it.
# Usage: scale_walk.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
run_with=(env QT_SCALE_FACTOR=1.5)
source "$(dirname "$0")/xsession.sh"

home=$(find_window 1200 900) || fail "no home window at scale 1.5"
sleep 1
read -r hx hy _ _ <<<"$(geometry "$home")"
click_at $((hx + 782 * 3 / 2)) $((hy + 18 * 3 / 2))  # the close button
box=$(find_window 555 375) ||
    fail "no 555x375 message box: $(for w in $(visible_windows); do geometry "$w"; done | tr '\n' ';')"
shot scale-box
import -display "$DISPLAY" -window "$box" "$tmp/box.png"
pixel() { convert "$tmp/box.png" -format "%[pixel:p{$1,$2}]" info:; }
# The border is one colour all round: the last column and row are the first ones'.
left=$(pixel 0 187) top=$(pixel 277 0)
[[ $(pixel 554 187) == "$left" ]] || fail "the right border is $(pixel 554 187), the left $left"
[[ $(pixel 277 374) == "$top" ]] || fail "the bottom border is $(pixel 277 374), the top $top"
[[ $(pixel 553 187) != "$left" ]] || fail "the border is wider than one device pixel"
read -r bx by _ _ <<<"$(geometry "$box")"
click_at $((bx + (3960 + 675) / 10)) $((by + (2880 + 225) / 10))  # 取消
sleep 0.5
shown "$box" && fail "取消 left the box"
echo "scale_walk: at scale 1.5 the message box is 555x375 device pixels with its whole border"
