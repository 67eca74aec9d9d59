#!/usr/bin/env bash
# The real program at a fractional scale ($WALK_SCALE, 1.5 unless set) under a window manager
# that keeps to the size steps a window asks for (openbox): the home screen's close button asks
# the program's message box, whose window holds its whole skin, 370x250 logical pixels, in as
# many device pixels as they cover (555x375 at 1.5, 648x438 at 1.75), down to its right and
# bottom border lines, wherever its strip drags it; 取消 closes it. Then the question panel of a
# unit practice, 332x242 logical pixels, the same.
# Usage: scale_walk.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
scale=${WALK_SCALE:-1.5}
run_with=(env QT_SCALE_FACTOR=$scale)
window_manager=openbox
# Room for the home screen at any of these scales.
screen=1920x1440x24
source "$(dirname "$0")/xsession.sh"

# Device pixels covering logical ones, and a point of a window given in logical pixels.
covering() { awk -v v="$1" -v s="$scale" 'BEGIN { d = v * s; printf "%d", (d > int(d)) ? int(d) + 1 : d }'; }
scaled() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }

# The window of this logical size is as many device pixels as cover it, and its skin reaches
# its last device pixel: the last column is the first one's colour, and the last row the first
# one's (a border all round, the message box's) or the skin's just above it (the panel's, whose
# title is another colour than its foot).
check_whole() {  # ID LOGICAL_WIDTH LOGICAL_HEIGHT NAME top|above
    local id=$1 w h left top
    w=$(covering "$2") h=$(covering "$3")
    read -r _ _ width height <<<"$(geometry "$id")"
    [[ ${width}x$height == "${w}x$h" ]] || { shot "scale-$4-size"; fail "$4 is ${width}x$height device pixels, not ${w}x$h"; }
    import -display "$DISPLAY" -window "$id" "$tmp/window.png"
    pixel() { convert "$tmp/window.png" -format "%[pixel:p{$1,$2}]" info:; }
    left=$(pixel 0 $((h / 2))) top=$(pixel $((w / 2)) 0)
    [[ $5 == top ]] || top=$(pixel $((w / 2)) $((h - 3)))
    [[ $(pixel $((w - 1)) $((h / 2))) == "$left" ]] || fail "$4: the right border is $(pixel $((w - 1)) $((h / 2))), the left $left"
    [[ $(pixel $((w / 2)) $((h - 1))) == "$top" ]] || fail "$4: the bottom border is $(pixel $((w / 2)) $((h - 1))), the top $top"
}
# Drags a window by its strip (a point given in logical pixels from its corner) by DX DY
# device pixels, odd ones, so that it stands where its edges fall between device pixels.
drag_by_strip() {  # ID X Y DX DY
    local x y
    read -r x y _ _ <<<"$(geometry "$1")"
    x=$((x + $(scaled "$2"))) y=$((y + $(scaled "$3")))
    xdotool mousemove "$x" "$y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove $((x + $4 / 2)) $((y + $5 / 2))
    sleep 0.2
    xdotool mousemove $((x + $4)) $((y + $5))
    sleep 0.2
    xdotool mouseup 1
    sleep 0.5
}
# Checked where it stands, then after drags by odd steps.
check_wherever() {  # ID LOGICAL_WIDTH LOGICAL_HEIGHT NAME top|above STRIP_X STRIP_Y
    local step
    check_whole "$1" "$2" "$3" "$4" "$5"
    for step in "7 5" "-3 11" "13 -9"; do
        # shellcheck disable=SC2086
        drag_by_strip "$1" "$6" "$7" $step
        note "$4 at $(geometry "$1" | cut -d' ' -f1,2)"
        check_whole "$1" "$2" "$3" "$4" "$5"
    done
}

home=$(find_window "$(covering 800)" "$(covering 600)") || fail "no home window at scale $scale"
sleep 1
read -r hx hy _ _ <<<"$(geometry "$home")"
click_at $((hx + $(scaled 782))) $((hy + $(scaled 18)))  # the close button
box=$(find_window "$(covering 370)" "$(covering 250)") ||
    fail "no message box of $(covering 370)x$(covering 250): $(for w in $(visible_windows); do geometry "$w"; done | tr '\n' ';')"
shot scale-box
check_wherever "$box" 370 250 "the message box" top 100 15
read -r bx by _ _ <<<"$(geometry "$box")"
click_at $((bx + $(scaled 309))) $((by + $(scaled 207)))  # 取消
sleep 0.5
shown "$box" && fail "取消 left the box"

click_at $((hx + $(scaled 244))) $((hy + $(scaled 279)))  # 单元练习
sleep 0.5
click_at $((hx + $(scaled 660))) $((hy + $(scaled 520)))  # 开始学习
panel=$(find_window "$(covering 332)" "$(covering 242)") ||
    fail "no question panel of $(covering 332)x$(covering 242): $(for w in $(visible_windows); do geometry "$w"; done | tr '\n' ';')"
sleep 1
shot scale-panel
check_wherever "$panel" 332 242 "the question panel" above 100 12
shot scale-panel-dragged
echo "scale_walk: at scale $scale the message box and the question panel hold their whole skins wherever they stand"
