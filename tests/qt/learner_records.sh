#!/usr/bin/env bash
# The walks that start from the sample's review records, run on a program whose own folder holds
# what a learner's use leaves there: other favourites and wrong questions with their flags, an
# exam history, unit progress, the input-method option, a data folder past its first run and no
# notice. They pass only when they read none of it.
# Usage: learner_records.sh PROGRAM
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# The walks write their own installations with the same generator.
export QZ_SAMPLEGEN=${QZ_SAMPLEGEN:-$(cd "$(dirname "$1")" && pwd)/../tools/qz_samplegen}
cp "$1" "$bin/"
"$QZ_SAMPLEGEN" "$here/../../sample" "$bin" >/dev/null
record() { printf '%s\r\n' "${@:2}" | iconv -f UTF-8 -t GBK >"$bin/$1"; }
record ksdata/288862.mxy 0401
record ksdata/288872.mxy T
record ksdata/288863.mxy 0502
record ksdata/288873.mxy T
record ksdata/288892.mxy 1 "2026-12-01 10:00:00" 100 95
record ksdata/288893.mxy 3
record ksdata/288890.mxy 1
record cadbank/288892.mxy 1
rm "$bin/ksdata/170100.mxy"

status=0
for walk in review_walk kill_walk; do
    "$here/$walk.sh" "$bin/$(basename "$1")" || { status=$?; echo "learner_records: $walk failed"; }
    ((status != 77)) || exit 77
done
exit "$status"
