#!/usr/bin/env bash
# Under a window manager (openbox), asks of the program's windows what a taskbar, a pager or a
# tiling desktop asks, as wmctrl does: the home screen minimised by its own button and shown
# again from the taskbar takes clicks, and its sections' button minimises it again; the
# simulated window, the question panel, the message box, the login and the score report keep
# their sizes when maximised, filled to the screen or resized; "show desktop" at the login and
# at the score report, windows no taskbar lists, leaves something of the program on the screen;
# the login, maximised, follows a panel that comes and goes.
# Usage: desktop_requests.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
window_manager=openbox
seed_records="288863.mxy 288873.mxy"  # wrong questions, for the clear's message box
command -v wmctrl >/dev/null || { echo "desktop_requests: wmctrl is not installed"; exit 77; }
command -v cc >/dev/null || { echo "desktop_requests: no C compiler for the window manager's requests"; exit 77; }
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/practice_steps.sh"
cc -o "$tmp/wm_request" "$(dirname "$0")/wm_request.c" -lX11 || fail "the window manager's requests do not build"

size_of() { read -r _ _ width height <<<"$(geometry "$1")"; echo "${width}x$height"; }
# The window's picture differs from the one saved as NAME.
changed_from() {
    import -display "$DISPLAY" -window "$1" "$tmp/now.png" 2>/dev/null || return 1
    local differ
    differ=$(compare -metric AE "$tmp/$2.png" "$tmp/now.png" null: 2>&1 || true)
    [[ $differ =~ ^[0-9]+$ ]] && ((differ > 1000))
}
# Maximised, filled to the screen, resized to 200×100 and moved back: the size stays, and the
# manager offers neither resizing nor maximising.
keeps_size() {  # WINDOW NAME
    local before after actions
    before=$(size_of "$1")
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    [[ $actions != *_NET_WM_ACTION_RESIZE* && $actions != *_NET_WM_ACTION_MAXIMIZE* ]] ||
        fail "the manager offers to resize or maximise the $2: $actions"
    wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz
    sleep 0.5
    after=$(size_of "$1")
    [[ $after == "$before" ]] || fail "the $2 maximised is $after, not $before"
    wmctrl -i -r "$1" -b add,fullscreen
    sleep 0.5
    after=$(size_of "$1")
    [[ $after == "$before" ]] || fail "the $2 filled to the screen is $after, not $before"
    wmctrl -i -r "$1" -b remove,fullscreen
    wmctrl -i -r "$1" -e 0,-1,-1,200,100
    sleep 0.5
    after=$(size_of "$1")
    [[ $after == "$before" ]] || fail "the $2 resized to 200x100 is $after, not $before"
    on_screen "$1" || fail "the $2 left the screen"
    shot "requests-$2"
    note "the $2 stays $before"
}
# Shows the desktop; something of the program must be back.
show_desktop() {  # NAME
    wmctrl -k on
    sleep 0.2
    wait_until 30 anything_shown || { shot "requests-desktop-$1"; fail "nothing of the program is shown at the $1 with the desktop shown"; }
    shot "requests-desktop-$1"
    wmctrl -k off
    sleep 0.5
    note "show desktop at the $1 left it shown"
}

# 1. The home screen minimised by its own button, shown again as a taskbar does.
home=$(find_window 800 600) || fail "no home window"
sleep 1
read -r hx hy _ _ <<<"$(geometry "$home")"
click_at $((hx + (12000 - 825 + 165) / 15)) $((hy + (90 + 165) / 15))  # the cover's minimise
wait_until 30 minimised "$home" || fail "the cover's minimise button did not minimise the home screen"
wmctrl -ia "$home"
wait_until 30 on_screen "$home" || fail "the home screen did not come back"
sleep 0.5
import -display "$DISPLAY" -window "$home" "$tmp/cover.png"
click_at $((hx + 244)) $((hy + 279))  # 单元练习
wait_until 30 changed_from "$home" cover || fail "单元练习 did not open the unit page after the home screen came back"
shot requests-home-back
click_at $((hx + (12000 - 825 + 165) / 15)) $((hy + (90 + 165) / 15))  # the sections' minimise
wait_until 30 minimised "$home" || fail "the sections' minimise button did not minimise the home screen again"
wmctrl -ia "$home"
wait_until 30 on_screen "$home" || fail "the home screen did not come back the second time"
sleep 0.5
note "the home screen came back from its own minimise and answered"

# 2. Unit practice: the simulated window and the panel keep their sizes.
click_at $((hx + 660)) $((hy + 520))  # 开始学习
find_session_windows "$home"
keeps_size "$main" "simulated window"
keeps_size "$panel" "question panel"
click_at $((px + 35)) $((py + 198))  # 结束练习
wait_until 30 not shown "$main" || fail "the practice did not end"

# 3. The message box of the wrong questions' clear.
home=$(find_window 800 600) || fail "no home window after the practice"
sleep 1
read -r hx hy _ _ <<<"$(geometry "$home")"
click_at $((hx + 404)) $((hy + 69))  # 错题回顾
click_at $((hx + (6240 + 600) / 15)) $((hy + (1650 + 3300 + 187) / 15))  # 清空错题
box=$(find_window 370 250) || fail "no message box"
sleep 0.5
keeps_size "$box" "message box"
read -r bx by <<<"$(client_corner "$box")"
click_at $((bx + (3960 + 675) / 15)) $((by + (2880 + 225) / 15))  # 取消
wait_until 30 not shown "$box" || fail "the message box stayed"

# 4. An exam's login and score report: their sizes, and "show desktop" with no taskbar entry.
open_first_login "$home"
keeps_size "$logon" "login"
show_desktop login
# A panel along the top takes 40 pixels of the screen: the login, its size fixed to the
# available area, takes the new one, and the whole screen again once the panel is gone.
"$tmp/wm_request" - dock 40 &
dock=$!
at_exit+=("stop $dock")
is_at() { [[ $(geometry "$1") == "$2" ]]; }
wait_until 30 is_at "$logon" "0 40 1280 984" || fail "the login is at $(geometry "$logon") beside a panel of 40 pixels"
shot requests-login-panel
stop "$dock" || true  # its status is the signal that ended it
wait_until 30 is_at "$logon" "0 0 1280 1024" || fail "the login is at $(geometry "$logon") once the panel is gone"
note "the login followed the screen's available area"
log_in
click_at $((px + (90 + 435) / 15)) $((py + (450 + 2355 + 165) / 15))  # 交卷
for _ in 1 2; do
    end=$(find_window 294 178) || fail "no hand-in dialog"
    read -r dx dy <<<"$(client_corner "$end")"
    sleep 0.5
    click_at $((dx + (600 + 660) / 15)) $((dy + (2160 + 210) / 15))  # its 交卷
    wait_until 30 not shown "$end" || fail "the hand-in dialog stayed"
done
report=$(find_window 1280 1024) || fail "no score report"
wait_until 30 not shown "$main" || fail "the simulated window stayed over the score report"
sleep 1
keeps_size "$report" "score report"
show_desktop "score report"
echo "desktop_requests: under openbox, the home screen answers after its own minimise and the taskbar's restore; the simulated window, the panel, the message box, the login and the score report keep their sizes; show desktop leaves the login and the score report shown; the login follows a panel that comes and goes"
