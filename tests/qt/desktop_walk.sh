#!/usr/bin/env bash
# Starts the real program under a window manager (openbox: title bars, Alt+F4, minimise) and
# does what a desktop lets a learner do to its windows: a second copy's message box minimised;
# in unit practice Alt+F4 on the simulated window, and on the demonstration player, which ends
# the demonstration; in an exam Alt+F4 on the simulated window, the tips dialog minimised and
# then covered by a click on the simulated window, and the question it asks minimised. Windows
# without a caption of their own show the program's title.
# Usage: desktop_walk.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
window_manager=openbox
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/practice_steps.sh"

# On the screen and not minimised.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable && ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
shown_again() { wait_until 30 viewable "$1"; }
# The windows of the program from the bottom of the stack to the top, as the manager keeps it.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, / /g'; }
above() {  # WINDOW OTHER: WINDOW is stacked above OTHER
    local order
    order=$(for w in $(stacking); do printf ' %d ' "$w"; done)
    [[ $order == *" $2 "*" $1 "* ]]
}
title_of() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
alt_f4() {  # WINDOW: the manager's close on a window activated as a click would
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.2
    xdotool key alt+F4
    sleep 1
}
minimise() { xdotool windowminimize "$1"; sleep 0.3; }

home=$(find_window 800 600) || fail "no home window"
sleep 1
[[ $(title_of "$home") == "Quorvane练习系统" ]] || fail "the home screen's title is $(title_of "$home")"

# 1. A second copy says the program runs already; its message box comes back when minimised.
"$program" >"$tmp/second.log" 2>&1 &
second=$!
box=
for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --pid "$second" 2>/dev/null | head -1) && [[ -n $box ]] && break
    sleep 0.2
done
[[ -n $box ]] || fail "the second copy shows no message box"
sleep 0.5
minimise "$box"
shot desktop-box-minimised
shown_again "$box" || fail "the message box stays minimised"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second copy did not end with its message box"

# 2. Unit practice: Alt+F4 on the simulated window changes nothing.
open_unit_practice
for w in "$main" "$panel"; do
    t=$(title_of "$w")
    [[ -n $t && $t != quorvane ]] || fail "a practice window's title is '$t'"
done
shot desktop-practice
alt_f4 "$main"
shown "$main" && shown "$panel" || fail "Alt+F4 on the simulated window took a window of the practice away"
read -r x y _ _ <<<"$(geometry "$main")"
((x == mx && y == my)) || fail "the simulated window moved to $x $y"

# The demonstration player, closed by Alt+F4: the same simulated window and the panel are back.
xdotool mousemove $((px + 291)) $((py + 198)); sleep 0.2
xdotool click 1  # 示范
player=$(size=800x600 other_window "$main" "$panel") || fail "no player"
sleep 1
shot desktop-player
alt_f4 "$player"
shown "$player" && fail "Alt+F4 did not close the player"
shown "$main" && shown "$panel" || fail "the practice's windows are not back after the player's close"
shot desktop-player-closed
click_at $((px + 35)) $((py + 198))  # 结束练习
for _ in $(seq 50); do shown "$main" || break; sleep 0.2; done
shown "$main" && fail "the practice did not end"

# 3. An exam: the first fixed paper, logged in with a seat and an ID.
home=$(find_window 800 600) || fail "no home window after the practice"
sleep 1
open_first_exam "$home"
alt_f4 "$main"
shown "$main" && shown "$panel" || fail "Alt+F4 on the simulated window took a window of the exam away"

# The tips dialog (操作提示) minimised comes back; a click on the simulated window it blocks
# brings it to the front.
click_at $((px + 291)) $((py + 198))
tips=$(find_window 321 342) || fail "no tips dialog"
sleep 0.5
minimise "$tips"
shot desktop-tips-minimised
shown_again "$tips" || fail "the tips dialog stays minimised"
shown "$main" || fail "the simulated window went with the tips dialog"
click_at $((mx + 20)) $((my + 300))
sleep 0.5
above "$tips" "$main" || fail "a click on the simulated window leaves it over the tips dialog"
shot desktop-tips-back

# Its question before the answer (我想立即看答案), a message box, minimised, comes back too.
read -r tx ty <<<"$(client_corner "$tips")"
click_at $((tx + (2520 + 960) / 15)) $((ty + (4440 + 225) / 15))
box=$(other_window "$tips" "$main" "$panel") || fail "no question before the answer"
sleep 0.5
minimise "$box"
shown_again "$box" || fail "the question before the answer stays minimised"
sleep 0.5
above "$box" "$tips" || fail "the question before the answer came back under the tips dialog"
shot desktop-question-back
echo "desktop_walk: under openbox, minimised message boxes and the tips dialog come back, Alt+F4 leaves a practice's and an exam's windows, and closes the player back to the practice"
