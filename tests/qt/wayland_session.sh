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
