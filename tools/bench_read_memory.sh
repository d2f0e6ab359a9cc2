#!/usr/bin/env bash
# Benchmark, not a test: the memory that reading a large project file costs, release build.
# Makes project files of the given size (default 30 and 60 MB) from samples/two_storey_house.Jdt,
# filled with half-width katakana (one byte each in the file, three in memory as UTF-8), once as
# a section this program does not know (kept as it stands, so the model holds the whole text)
# and once as the project's name (one line). For each it prints the peak memory (/usr/bin/time,
# max RSS) of opening the file alone (fuzz/datafile_bench, one round, "open") and of
# `tml /R-` (open, calculate, report, write the calculation output), each beside the file's
# size and as a multiple of it.
#   tools/bench_read_memory.sh [MB ...]
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(30 60)
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${TML_JOBS:-4}" --target tml tml_engine >/dev/null
c++ -std=c++20 -O2 -I. fuzz/datafile_bench.cpp "$build/libtml_engine.a" -lpugixml \
    -o "$build/datafile_bench"

work=$(mktemp -d "${TMPDIR:-/tmp}/tml_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "== $(git log -1 --format='%h %s'), load $(cut -d' ' -f1-3 /proc/loadavg)"

# make <MB> <section|name> <file>
make_file() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
mb, where, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]
data = open('samples/two_storey_house.Jdt', 'rb').read()
kana = bytes(range(0xB1, 0xDE))
size = mb * 1000 * 1000
if where == 'name':
    at = data.index(b':GENERAL1\r\n') + len(b':GENERAL1\r\n')
    end = data.index(b'\r\n', at)
    data = data[:at] + (kana * (size // len(kana) + 1))[:size] + data[end:]
else:
    line = (kana * 3)[:100] + b'\r\n'
    at = data.index(b':GENERAL3\r\n')
    data = data[:at] + b':MYNOTES\r\n' + line * (size // len(line)) + data[at:]
open(out, 'wb').write(data)
PY
}

# peak <command...>: the command's max RSS in KB
peak() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%M' "$@" \
        >/dev/null 2>"$work/time.txt" || echo "   ($(basename "$1") $2: not read to its end: $(head -n 3 "$work/time.txt" | tr "\n" " "))" >&2
    tail -n 1 "$work/time.txt"
}

for mb in "${sizes[@]}"; do
    for where in section name; do
        rm -rf "$work/run"
        mkdir "$work/run"
        file="$work/run/kana_$where.Jdt"
        make_file "$mb" "$where" "$file"
        bytes=$(stat -c %s "$file")
        open_kb=$(peak "$build/datafile_bench" "$file" 1 "$work/run" open)
        run_kb=$(peak "$build/tml" /R- "$file")
        awk -v mb="$mb" -v w="$where" -v b="$bytes" -v o="$open_kb" -v r="$run_kb" 'BEGIN {
            printf "%3d MB of katakana as the %-7s: open %5.0f MB (%.1f x), tml /R- %5.0f MB (%.1f x)\n",
                mb, w, o / 1024, o * 1024 / b, r / 1024, r * 1024 / b }'
    done
done
