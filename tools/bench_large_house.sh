#!/usr/bin/env bash
# Benchmark, not a test: calculate-all with its report on plain three-storey houses of growing
# size, release build, on one core, to see whether the cost per member stays level as the
# house grows. Builds the release batch runner and the house generator (tools/make_large_house.cpp),
# writes one house per size (square plans of the given number of 910 mm modules a side), runs
# the batch N times (default 3) over a fresh folder holding only that house, pinned to one core
# (taskset), and prints per size the members, the median batch and processor times, the
# processor time per member and the peak memory; at the end the processor time per member of
# the largest house over that of the smallest.
#   tools/bench_large_house.sh [runs] [cpu] [modules...]     (default modules: 24 48 76)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
cpu=${2:-0}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
((${#sizes[@]})) || sizes=(24 48 76)
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${TML_JOBS:-$(nproc)}" --target batch_calculate make_large_house >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/tml_bench_house.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "== $(git log -1 --format='%h %s'), cpu $cpu, load $(cut -d' ' -f1-3 /proc/loadavg)"
median() {
    printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"
}
first_per_member=""
last_per_member=""
for n in "${sizes[@]}"; do
    name="house$n"
    members=$("$build/make_large_house" "$n" "$work/$name.Jdt")
    members=${members%% *}
    times=()
    cpus=()
    peak=""
    for ((i = 1; i <= runs; i++)); do
        rm -rf "$work/run"
        mkdir "$work/run"
        cp "$work/$name.Jdt" "$work/run/"
        line=$(env -u DISPLAY -u WAYLAND_DISPLAY taskset -c "$cpu" "$build/batch_calculate" "$work/run" |
            grep '^batch_calculate: batch')
        if [[ "$(iconv -f CP932 -t UTF-8 "$work/run/outdata/$name.mes" | tr -d '\r' | tail -n 1)" != *"終了しました。" ]]; then
            echo "$n modules: the calculation did not reach its end" >&2
            exit 1
        fi
        ms=${line#batch_calculate: batch }
        times+=("${ms%% ms*}")
        used=${line#*processor }
        cpus+=("${used%% ms*}")
        peak=${line#*peak memory }
        peak=${peak%% KB*}
    done
    batch=$(median "${times[@]}")
    processor=$(median "${cpus[@]}")
    per=$(awk -v t="$processor" -v m="$members" 'BEGIN { printf "%.4f", t / m }')
    [[ -n "$first_per_member" ]] || first_per_member=$per
    last_per_member=$per
    printf '%3d x %-3d modules: %6d members, batch %8.0f ms, processor %8.0f ms, %.4f ms per member, peak %d KB\n' \
        "$n" "$n" "$members" "$batch" "$processor" "$per" "$peak"
done
echo "== processor time per member, largest over smallest house: $(awk -v a="$last_per_member" -v b="$first_per_member" 'BEGIN { printf "%.2f", a / b }')"
