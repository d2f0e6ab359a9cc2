#!/usr/bin/env bash
# Benchmark, not a test: calculate-all with its report on the three-storey sample, release
# build, on one core. Builds the release batch runner, then runs it N times (default 10) over a
# fresh folder holding only samples/three_storey_penthouse.Jdt, pinned to one core (taskset),
# and prints for each run the batch's time (menu command to the program's end; the program's
# start-up not counted) and the process's peak memory, then the fastest and the median time.
#   tools/bench_report.sh [runs] [cpu]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
cpu=${2:-0}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${TML_JOBS:-$(nproc)}" --target batch_calculate >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/tml_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "== $(git log -1 --format='%h %s'), cpu $cpu, load $(cut -d' ' -f1-3 /proc/loadavg)"
times=()
cpus=()
for ((i = 1; i <= runs; i++)); do
    rm -rf "$work/run"
    mkdir "$work/run"
    cp samples/three_storey_penthouse.Jdt "$work/run/"
    line=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/time -f 'process %e s, max RSS %M KB' \
        taskset -c "$cpu" "$build/batch_calculate" "$work/run" 2>"$work/stderr.txt" | grep '^batch_calculate: batch')
    echo "run $i: ${line#batch_calculate: } ; $(tail -n 1 "$work/stderr.txt")"
    if [[ ! -f "$work/run/outdata/three_storey_penthouse.out" ]] ||
        [[ "$(iconv -f CP932 -t UTF-8 "$work/run/outdata/three_storey_penthouse.mes" | tr -d '\r' | tail -n 1)" != *"終了しました。" ]]; then
        echo "   (the calculation did not reach its end)"
    fi
    ms=${line#batch_calculate: batch }
    times+=("${ms%% ms*}")
    used=${line#*processor }
    cpus+=("${used%% ms*}")
done
summary() {
    local sorted
    sorted=$(printf '%s\n' "$@" | sort -g)
    echo "fastest $(echo "$sorted" | head -n 1) ms, median $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms"
}
echo "== batch time: $(summary "${times[@]}") over $runs runs"
# The processor time the batch used; on a busy machine the batch time also holds the waits.
echo "== processor time: $(summary "${cpus[@]}")"
