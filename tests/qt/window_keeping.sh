#!/usr/bin/env bash
# Under a window manager (openbox), minimises and rolls up the program's windows as a learner or
# a desktop's "show desktop" may, and sees each come back: in unit practice the question panel
# minimised alone, then with the simulated window, back when that window is activated; in an
# exam the login and the score report, each the only window shown, minimised; the tips dialog,
# which blocks the exam's windows, rolled up to its title bar.
# Usage: window_keeping.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
window_manager=openbox
command -v cc >/dev/null || { echo "window_keeping: no C compiler for the window manager's requests"; exit 77; }
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/practice_steps.sh"
cc -o "$tmp/wm_request" "$(dirname "$0")/wm_request.c" -lX11 || fail "the window manager's requests do not build"

states() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
minimised() { states "$1" | grep -q _NET_WM_STATE_HIDDEN; }
on_screen() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable && ! minimised "$1"; }
not() { ! "$@"; }
minimise() { xdotool windowminimize "$1"; }
# Something of the program on the screen (the manager has no taskbar here).
anything_shown() {
    local w
    for w in $(visible_windows); do on_screen "$w" && return 0; done
    return 1
}

# 1. Unit practice: the panel minimised alone comes back at once.
open_unit_practice
minimise "$panel"
wait_until 30 on_screen "$panel" || fail "the panel stays minimised beside the simulated window"
on_screen "$main" || fail "the simulated window went with the panel"
note "the panel minimised alone came back"

# Minimised with the simulated window (as "show desktop" does, the panel first): both stay
# down, and activating the simulated window brings the panel back with it.
minimise "$panel"
minimise "$main"
sleep 1
minimised "$main" || fail "the simulated window did not minimise"
minimised "$panel" || fail "the panel stayed on the screen without the simulated window"
shot keeping-practice-down
# The simulated window alone: the panel goes down with it.
xdotool windowactivate "$main"
wait_until 30 on_screen "$panel" || fail "the panel did not come back with the simulated window"
minimise "$main"
wait_until 30 minimised "$panel" || fail "the panel stayed on the screen without the simulated window"
xdotool windowactivate "$main"
wait_until 30 on_screen "$main" || fail "the simulated window did not come back"
wait_until 30 on_screen "$panel" || fail "the panel did not come back with the simulated window"
shot keeping-practice-back
note "the panel went down and came back with the simulated window"
click_at $((px + 35)) $((py + 198))  # 结束练习
wait_until 30 not shown "$main" || fail "the practice did not end"

# 2. An exam's login, the only window shown: minimised, it comes back.
home=$(find_window 800 600) || fail "no home window after the practice"
sleep 1
open_first_login "$home"
minimise "$logon"
wait_until 30 on_screen "$logon" || fail "the login stays minimised with nothing else shown"
shot keeping-login-back
log_in

# 3. The tips dialog (操作提示) rolled up to its title bar is rolled down again.
click_at $((px + (3930 + 435) / 15)) $((py + (450 + 2355 + 165) / 15))
tips=$(find_window 321 342) || fail "no tips dialog"
sleep 0.5
"$tmp/wm_request" "$tips" add _NET_WM_STATE_SHADED
sleep 0.2
shot keeping-tips-shaded
wait_until 30 not eval 'states "$tips" | grep -q _NET_WM_STATE_SHADED' || fail "the tips dialog stays rolled up"
wait_until 30 on_screen "$tips" || fail "the tips dialog is not on the screen"
shot keeping-tips-back
read -r tx ty <<<"$(client_corner "$tips")"
click_at $((tx + (240 + 2190) / 15)) $((ty + (840 + 600) / 15))
wait_until 30 not shown "$tips" || fail "the tips dialog stayed"

# 4. The score report, the only window shown: minimised, it comes back. The
# hand-in: 交卷 on the panel, then each dialog's 交卷.
click_at $((px + (90 + 435) / 15)) $((py + (450 + 2355 + 165) / 15))
end1=$(find_window 294 178) || fail "no first hand-in dialog"
read -r dx dy <<<"$(client_corner "$end1")"
sleep 0.5
click_at $((dx + (600 + 660) / 15)) $((dy + (2160 + 210) / 15))
wait_until 30 not shown "$end1" || fail "the first hand-in dialog stayed"
end2=$(find_window 294 178) || fail "no second hand-in dialog"
read -r dx dy <<<"$(client_corner "$end2")"
sleep 0.5
click_at $((dx + (600 + 660) / 15)) $((dy + (2160 + 210) / 15))
report=$(find_window 1280 1024) || fail "no score report"
wait_until 30 not shown "$main" || fail "the simulated window stayed over the score report"
sleep 1
minimise "$report"
wait_until 30 on_screen "$report" || fail "the score report stays minimised with nothing else shown"
anything_shown || fail "nothing of the program is on the screen"
shot keeping-report-back
echo "window_keeping: under openbox, the panel goes down and comes back with the simulated window, the login and the score report come back when minimised, and the rolled-up tips dialog is rolled down"
