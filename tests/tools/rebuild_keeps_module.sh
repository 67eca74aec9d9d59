#!/usr/bin/env bash
# A rebuild after a code edit runs the generator again over the module it wrote before: every
# file must stay as it was, by content and by time, and the installation's own state (the
# first-run mark, the notice), changed by the program meanwhile, must be kept.
# Usage: rebuild_keeps_module.sh QZ_SAMPLEGEN SAMPLE_DIR
set -euo pipefail
gen=$1 sample=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "rebuild_keeps_module: $1"; exit 1; }
listing() { (cd "$out" && find . -type f -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort -k2); }

"$gen" "$sample" "$out"
mark=$(find "$out" -iname 288892.mxy -not -path '*/ksdata/*')
notice=$out/ksdata/170100.mxy
[[ -f $mark && -f $notice ]] || fail "no first-run mark or notice written"
[[ $(tr -d '\r\n' <"$mark") == 0 ]] || fail "a new installation's mark is not 0"
# What the program does to them once started and updated.
printf '1\r\n' >"$mark"
printf 'notice\r\n' >"$notice"
before=$(listing)
"$gen" "$sample" "$out"
after=$(listing)
[[ $before == "$after" ]] || { diff <(echo "$before") <(echo "$after") | head -20; fail "the second run changed the files above"; }

# A module whose state files are gone gets them again.
rm "$mark" "$notice"
"$gen" "$sample" "$out"
[[ $(tr -d '\r\n' <"$mark") == 0 && -s $notice ]] || fail "a missing mark or notice is not written again"
