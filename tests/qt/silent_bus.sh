#!/usr/bin/env bash
# Starts the real program on a private X server with a session bus that takes the connection
# and never answers, then with one that answers the authentication and stalls, then with no
# bus at all: the home screen comes each time, with a silent bus at most a little more than a
# second later than without one.
# Usage: silent_bus.sh PROGRAM [FOLDER_FOR_SCREENSHOTS]
set -euo pipefail

program=$1
shots=${2:-}
command -v cc >/dev/null || { echo "silent_bus: no C compiler for the silent bus"; exit 77; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
bus_pid=
# The first start, from xsession.sh, meets the bus that never says a word.
silent_bus() {  # silent|greet: the bus for the next start, in the environment
    [[ -x $tmp/silent_bus ]] || cc -o "$tmp/silent_bus" "$(dirname "$0")/silent_bus.c" || exit 1
    [[ -z $bus_pid ]] || { kill "$bus_pid"; wait "$bus_pid" 2>/dev/null || true; }
    "$tmp/silent_bus" "$tmp/bus-$1" "$1" &
    bus_pid=$!
    for _ in $(seq 50); do [[ -S $tmp/bus-$1 ]] && break; sleep 0.1; done
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/bus-$1
    started=$(now_ms)
}
before_start="silent_bus silent"
source "$(dirname "$0")/xsession.sh"

# Milliseconds from the start to the home screen on the screen.
home_after() {
    find_window 800 600 >/dev/null || fail "no home screen $1"
    echo $(($(now_ms) - started))
}
restart() {
    kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null || true
    "$program" >"$tmp/program.log" 2>&1 &
    program_pid=$!
}

silent=$(home_after "with a silent bus")
shot silent-bus-home
silent_bus greet
restart
greet=$(home_after "with a bus that stalls after the authentication")
unset DBUS_SESSION_BUS_ADDRESS
started=$(now_ms)
restart
none=$(home_after "without a bus")
echo "silent_bus: home screen after $silent ms with a silent bus, $greet ms with a stalling one, $none ms without"
# The probe waits a second at most; the rest is a loaded machine's noise.
for t in "$silent" "$greet"; do
    ((t - none < 2500)) || fail "a silent bus holds the start for $((t - none)) ms more"
done
