# Sourced by the real-window tests: a private X server with the program running on it, its
# own home and runtime folder, and helpers to find and photograph windows.
# Expects: program=PATH, shots=FOLDER or "", optionally before_start=COMMAND, screen=WxHxDEPTH
# and run_with=(COMMAND...), what the program is started through. Provides: tmp,
# DISPLAY, program (the copy that runs), bank (its data folder), seeds (the records the sample
# module comes with), program_pid, geometry, client_corner, click_at X Y [BUTTON [REPEAT]],
# find_window WIDTH HEIGHT, visible_windows, shown ID, gone ID, states ID, minimised ID, on_screen ID,
# anything_shown, wait_until SECONDS COMMAND..., not COMMAND..., other_window ID..., note MESSAGE,
# shot NAME, fail MESSAGE, stop PID, and at_exit, a list the walk adds its own clean-up commands to.
# The sample generator is $QZ_SAMPLEGEN, as CTest sets it, or the one of the program's build.

for tool in Xvfb xdotool import convert iconv; do
    command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d)
xvfb_pid=
program_pid=
at_exit=()  # a walk's own clean-up commands, run before the session's
[[ -v run_with ]] || run_with=()
# Ends a child of this shell: asked first, killed when it has not ended within 5 s, so that no
# exit waits on a process that does not answer (a server left running would hold the output
# that ctest waits on).
stop() {
    local state
    [[ -n ${1:-} ]] || return 0
    kill "$1" 2>/dev/null
    for _ in $(seq 50); do
        state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]] || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
# Runs whatever ended the walk, and under set -e: nothing in here may end it early.
cleanup() {
    local status=$? step
    set +e
    for step in "${at_exit[@]}"; do eval "$step"; done
    stop "$program_pid"
    stop "$xvfb_pid" || true
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "$(basename "$0"): $*"
    cat "$tmp/program.log"
    exit 1
}

# Its own home and runtime folder, so that nothing of a user's running copy is shared.
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Xvfb picks a free display number and writes it to the descriptor, with a line end: a number
# read before its line is whole may be another server's. The program starts once it answers
# three times in a row, and a server that does not (walks starting and stopping their servers
# side by side can leave one on a display another is giving up) is replaced by a new one.
# Without -noreset the server resets each time its last client leaves, and a connection made
# in that moment (the next look at it, a program started again) can be refused.
start_xvfb() {
    local answers=0
    : >"$tmp/display"
    Xvfb -displayfd 3 -screen 0 "${screen:-1280x1024x24}" -nolisten tcp -noreset 3>"$tmp/display" 2>>"$tmp/xvfb.log" &
    xvfb_pid=$!
    display=
    for _ in $(seq 100); do
        read -r display <"$tmp/display" && [[ $display =~ ^[0-9]+$ ]] && break
        display=
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    [[ -n $display ]] || return 1
    export DISPLAY=:$display
    for _ in $(seq 50); do
        if xdotool getdisplaygeometry >/dev/null 2>&1; then
            answers=$((answers + 1))
            ((answers < 3)) || return 0
        else
            answers=0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for attempt in 1 2 3; do
    start_xvfb && break
    stop "$xvfb_pid" || true
    xvfb_pid=
    ((attempt < 3)) || { echo "$(basename "$0"): Xvfb does not answer (display ${display:-none})"; cat "$tmp/xvfb.log"; exit 1; }
done

# A window manager on the display ($window_manager=openbox), with its default keys (Alt+F4
# closes, Alt+Tab cycles) from a private copy of its configuration, waited for until it
# manages the screen. It ends with the display.
if [[ ${window_manager:-} == openbox ]]; then
    command -v openbox >/dev/null || { echo "$(basename "$0"): openbox is not installed"; exit 77; }
    mkdir -p "$tmp/openbox"
    cp /etc/xdg/openbox/rc.xml "$tmp/openbox/rc.xml"
    # Started again when it gave up at once: on a loaded machine its first connection can fail.
    for _ in 1 2 3; do
        openbox --sm-disable --config-file "$tmp/openbox/rc.xml" >>"$tmp/openbox.log" 2>&1 &
        wm_pid=$!
        for _ in $(seq 50); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        sleep 0.5
    done
    # A manager that cannot start is the machine's, not the program's: the walk is skipped.
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "$(basename "$0"): openbox does not manage $DISPLAY"; cat "$tmp/openbox.log"; exit 77; }
fi

# An installation of its own: the program beside a sample module written for this walk alone,
# so that nothing a learner did in the build's folder (its ksdata, its data folder) reaches it.
install=$tmp/install seeds=$tmp/seeds
# A walk's preloaded hooks are for the program, not for the generator.
env -u LD_PRELOAD "${QZ_SAMPLEGEN:-$(dirname "$program")/../tools/qz_samplegen}" \
    "$(dirname "${BASH_SOURCE[0]}")/../../sample" "$install" \
    >"$tmp/samplegen.log" 2>&1 ||
    { echo "$(basename "$0"): the sample module could not be written"; cat "$tmp/samplegen.log"; exit 1; }
cp "$program" "$install/"
# Records a walk starts from ($seed_records), as the generator seeds a new installation.
mv "$install/ksdata" "$seeds"
mkdir "$install/ksdata"
for f in ${seed_records:-}; do cp "$seeds/$f" "$install/ksdata/"; done
program=$install/$(basename "$program")
bank=$install/cadbank
# What a walk must have in place before the program starts ($before_start, a command).
[[ -z ${before_start:-} ]] || $before_start

"${run_with[@]}" "$program" >"$tmp/program.log" 2>&1 &
program_pid=$!

geometry() {  # prints "x y width height" of a window
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# Where a window's client area lies on the screen; under a window manager xdotool's geometry
# can be its frame's.
client_corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }
# A click at a point of the screen, with time for the pointer to be seen there first.
click_at() {  # X Y [BUTTON [REPEAT]]
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click --repeat "${4:-1}" --delay 80 "${3:-1}"
    sleep 0.4
}

visible_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true; }
shown() { visible_windows | grep -qx "$1"; }
gone() { ! shown "$1"; }
# A window manager's view of a window: its states, minimised, on the screen and not minimised.
states() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
minimised() { states "$1" | grep -q _NET_WM_STATE_HIDDEN; }
on_screen() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable && ! minimised "$1"; }
# Something of the program on the screen (the manager has no taskbar here).
anything_shown() {
    local w
    for w in $(visible_windows); do on_screen "$w" && return 0; done
    return 1
}
# Runs the command until it succeeds, for up to SECONDS by the clock; false when it never does.
# A walk tests what the program does, not how fast: on a loaded machine every step is slower.
wait_until() {  # SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
not() { ! "$@"; }
# A visible window of the program that is none of those given; with size=WIDTHxHEIGHT, only
# one of that size. Waited for ${wait:-10} s by the clock: on a loaded machine each look at the
# windows takes longer, and a count of looks would wait past ctest's limit.
other_window() {
    local w width height deadline=$((SECONDS + ${wait:-10}))
    while ((SECONDS < deadline)); do
        for w in $(visible_windows); do
            [[ " $* " == *" $w "* ]] && continue
            if [[ -n ${size:-} ]]; then
                read -r _ _ width height <<<"$(geometry "$w")"
                [[ ${width}x$height == "$size" ]] || continue
            fi
            echo "$w"
            return 0
        done
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}
# The program's visible window of this size, waited for 30 s.
find_window() { size=${1}x$2 wait=30 other_window; }

# A line on the walk's progress, shown by ctest when the walk fails or runs out of time.
note() { echo "$(basename "$0") [$SECONDS s]: $*"; }

shot() { [[ -z $shots ]] || import -display "$DISPLAY" -window root "$shots/$1.png"; }
