# Sourced by the walks on a Wayland desktop with no X display: weston (see weston.sh), the
# program started on it alone, the X session's helpers (see xsession.sh) and the practice's steps.
# Screenshots are of the whole output, with the pointer parked out of the way.
# Expects what xsession.sh expects, but run_with.
xwayland=false
source "$(dirname "${BASH_SOURCE[0]}")/weston.sh"
run_with=(env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$wayland)
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
source "$(dirname "${BASH_SOURCE[0]}")/practice_steps.sh"

shot() { [[ -z $shots ]] || { park; import -display "$DISPLAY" -window root "$shots/$1.png"; }; }

# The home screen's 单元练习 from the home screen at hx,hy; the unit page checked by its orange
# button, a screenshot NAME-no-units when it is not there.
wl_open_unit_page() {  # NAME
    click_at $((hx + 244)) $((hy + 279))  # 单元练习
    windows_shown >/dev/null
    orange_at $((hx + 660)) $((hy + 520)) || { shot "$1-no-units"; fail "单元练习 did not open the unit page"; }
}
# 开始学习 on the unit page: sets px,py (the panel) and mx,my (the simulated window).
wl_start_practice() {
    local at
    click_at $((hx + 660)) $((hy + 520))  # 开始学习
    at=$(wl_find 332 242) || fail "no question panel (or it overlaps the simulated window)"
    read -r px py <<<"$at"
    at=$(wl_find 800 600) || fail "no simulated window"
    read -r mx my <<<"$at"
    note "simulated window at $mx,$my, panel at $px,$py"
}
