#!/usr/bin/env bash
# Benchmark, not a test: the point snap over underlays of 100,000 lines (tools/bench_snap.cpp),
# release build, on one core.
#   tools/bench_snap.sh [cpu]
set -euo pipefail
cd "$(dirname "$0")/.."
cpu=${1:-0}
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${TML_JOBS:-$(nproc)}" --target bench_snap >/dev/null
echo "== $(git log -1 --format='%h %s'), cpu $cpu, load $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c "$cpu" "$build/bench_snap"
