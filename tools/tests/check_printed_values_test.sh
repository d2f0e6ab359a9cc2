#!/usr/bin/env bash
# The printed-values check on reports of the program: the expected reports of the varied houses
# pass; a copy of one with one quoted weight, one wall-table total, one quoted rigidity sum and
# one sum of weights each a unit of its last place off is refused, every one of them named.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/check_printed_values.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

if ! python3 "$here/check_printed_values.py" "$here/../testdata/houses/expected" >"$work/out" 2>&1; then
  echo "FAIL: the expected reports were refused:"; cat "$work/out"; failed=1
fi

# Each edit changes the first line matching its pattern only.
iconv -f cp932 -t utf-8 "$here/../testdata/houses/expected/one_storey.out" |
  sed -e '0,/×(124\.177／/s//×(124.178／/' \
      -e '0,/│    2725\.365│/s//│    2725.364│/' \
      -e '0,/= 59404584 ／/s//= 59404585 ／/' \
      -e '0,/ΣW + Wb =  152\.000/s//ΣW + Wb =  152.001/' |
  iconv -f utf-8 -t cp932 >"$work/one_storey.out"
if python3 "$here/check_printed_values.py" "$work/one_storey.out" >"$work/out" 2>&1; then
  echo "FAIL: the edited report passed"; failed=1
fi
for expected in "ΣＷ printed 124.177, quoted 124.178" \
                "wall table 2725.364, line check 2725.365" \
                "ΣD・x: total row 59404.584 kN, result line 59404585 N" \
                "foundation reactions: " ; do
  grep -qF "$expected" "$work/out" || { echo "FAIL: not reported: $expected"; cat "$work/out"; failed=1; }
done
exit "$failed"
