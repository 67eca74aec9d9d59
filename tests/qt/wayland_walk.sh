#!/usr/bin/env bash
# The real program on a Wayland desktop with no X display (weston, whose output is larger than
# the home screen and places the windows itself), driven by a real pointer: the home screen's
# 单元练习, a practice's panel and the steps of a question, and the 清除我的错题 box answered
# with 取消, which leaves the wrong questions as they were.
# Usage: wayland_walk.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
seed_records="288863.mxy 288873.mxy"
source "$(dirname "$0")/wayland_session.sh"

at=$(wl_find 800 600) || fail "no home window"
read -r hx hy <<<"$at"
note "home screen at $hx,$hy"
sleep 1
xdotool search --pid "$program_pid" >/dev/null 2>&1 && fail "the program made X11 windows"
shot wayland-home
wl_open_unit_page wayland
shot wayland-units

wl_start_practice
shot wayland-question1

# 下一题 moves on to question 2; nothing of the simulated window answers the click.
windows_shown >/dev/null
crop 332x242+$px+$py "$tmp/panel1.png"
crop 800x600+$mx+$my "$tmp/main1.png"
next_question
windows_shown >/dev/null
crop 332x242+$px+$py "$tmp/panel2.png"
crop 800x600+$mx+$my "$tmp/main2.png"
[[ $(changed_area "$tmp/panel1.png" "$tmp/panel2.png") != 0x0* ]] || fail "下一题 left the panel as it was"
[[ $(changed_area "$tmp/main1.png" "$tmp/main2.png") == 0x0* ]] ||
    fail "下一题 changed the simulated window: $(changed_area "$tmp/main1.png" "$tmp/main2.png")"
shot wayland-question2
# Back, and question 1's steps done with real input on the simulated window.
click_at $((px + 30)) $((py + 42))  # 上一题
# "操作成功！" is large red text over the simulated window.
success_shown() {
    local red
    windows_shown >/dev/null
    red=$(convert "$tmp/screen.png" -crop 500x140+$((mx + 170))+$((my + 250)) -fuzz 25% -fill black +opaque red \
        -format '%[fx:mean.r]' info:)
    awk -v r="$red" 'BEGIN { exit !(r > 0.02) }' || { note "question $1: red share $red"; return 1; }
}
work_question 1
shot wayland-done1
success_shown 1 || fail "question 1 shows no success"
# A choice from the menu bar: the menu opens under its title, inside the simulated window.
q=$(question_of A750)
for ((k = 1; k < q; k++)); do next_question; done
sleep 0.5
photo "$tmp/before-menu.png"
choose_by_keys() {
    local area w h x y
    sleep 0.6
    photo "$tmp/menu.png"
    convert "$tmp/before-menu.png" -crop 800x600+$mx+$my +repage "$tmp/before-menu-main.png"
    convert "$tmp/menu.png" -crop 800x600+$mx+$my +repage "$tmp/menu-main.png"
    area=$(changed_area "$tmp/before-menu-main.png" "$tmp/menu-main.png")
    IFS=x+ read -r w h x y <<<"$area"
    ((h > 150 && y < 40)) || { shot menu-missing; fail "the menu did not open under its title: $area"; }
    shot "menu-$1"
    local k
    for k in $(menu_keys "$1"); do xdotool key "$k"; sleep 0.4; done
    sleep 0.4
}
work_question "$q"
shot wayland-menu-done
success_shown "$q" || fail "question $q (A750) shows no success"

click_at $((px + 35)) $((py + 198))  # 结束练习
at=$(wl_find 800 600) || fail "no home window after the practice"
read -r hx hy <<<"$at"
[[ $(windows_shown | wc -l) == 1 ]] || fail "windows left after the practice: $(windows_shown)"

# The wrong questions' section, and the box its 清空错题 asks, answered by 取消.
wrong_before=$(cat "$install/ksdata/288863.mxy" "$install/ksdata/288873.mxy")
click_at $((hx + 404)) $((hy + 69))  # 错题回顾
photo "$tmp/before-box.png"
click_at $((hx + (6240 + 600) / 15)) $((hy + (1650 + 3300 + 187) / 15))  # 清空错题
photo "$tmp/box.png"
box=$(changed_area "$tmp/before-box.png" "$tmp/box.png")
[[ $box == 370x250+* ]] || fail "no 370x250 box came: $box"
shot wayland-box
IFS=+ read -r _ bx by <<<"$box"
click_at $((bx + (3960 + 675) / 15)) $((by + (2880 + 225) / 15))  # 取消
box_closed() {
    photo "$tmp/after-box.png"
    [[ $(changed_area "$tmp/before-box.png" "$tmp/after-box.png") == 0x0* ]]
}
wait_until 30 box_closed || fail "取消 left the box"
[[ $(cat "$install/ksdata/288863.mxy" "$install/ksdata/288873.mxy") == "$wrong_before" ]] ||
    fail "取消 cleared the wrong questions"
echo "wayland_walk: 单元练习, the panel's 下一题 and 上一题, question 1's steps and the box's 取消 answered on Wayland"
