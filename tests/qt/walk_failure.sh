#!/usr/bin/env bash
# A walk that fails ends at once with its failure, even when a clean-up step of its own fails,
# and leaves neither the program nor its X server running: nothing keeps open the output a
# test runner waits on, so a failure is reported as one and not as a time-out.
# Usage: walk_failure.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
leftovers() { [[ -s $work/pids ]] && for pid in $(cat "$work/pids"); do kill -0 "$pid" 2>/dev/null && echo "$pid"; done; }
trap 'for pid in $(leftovers); do kill -KILL "$pid"; done; rm -rf "$work"' EXIT
cat >"$work/failing_walk.sh" <<EOF
#!/usr/bin/env bash
set -euo pipefail
program=\$1 shots=
source "$here/xsession.sh"
at_exit+=(false)
echo "\$program_pid \$xvfb_pid" >"$work/pids"
find_window 800 600 >/dev/null || fail "no home window"
fail "failed as asked"
EOF

# The walk's own limit is generous, since a loaded machine starts the program slowly; the reader's
# is longer still, so only output held open past the walk's end runs it out. A walk that ran into
# its limit ends with status 124, not 1.
start=$SECONDS
{ timeout 100 bash "$work/failing_walk.sh" "$1" 2>&1 && echo "status 0" || echo "status $?"; } |
    timeout 130 cat >"$work/log" || { echo "walk_failure: the walk's output stayed open"; cat "$work/log"; exit 1; }
took=$((SECONDS - start))
grep -q "failed as asked" "$work/log" || { echo "walk_failure: the walk did not get to its failure"; cat "$work/log"; exit 1; }
[[ $(tail -1 "$work/log") == "status 1" ]] || { echo "walk_failure: the walk ended with $(tail -1 "$work/log")"; exit 1; }
[[ -z $(leftovers) ]] || { echo "walk_failure: left running: $(leftovers | tr '\n' ' ')"; exit 1; }
echo "walk_failure: failed in $took s, nothing left running"
