#!/bin/sh
# The data-file reader under libFuzzer, and the open/save benchmark. Not part of the normal build.
#   tools/fuzz.sh [seconds]   build build/fuzz with clang and fuzz for that long (default 600);
#                             inputs that fail are written to testdata/fuzz/datafile/
#   tools/fuzz.sh bench       release build in build/bench, then time opening and saving the
#                             larger sample
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ "${1:-}" = "bench" ]; then
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/bench --target tml_engine
    c++ -std=c++20 -O2 -I. fuzz/datafile_bench.cpp build/bench/libtml_engine.a -o build/bench/datafile_bench
    exec build/bench/datafile_bench samples/three_storey_penthouse.Jdt 50
fi

seconds=${1:-600}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="$flags" >/dev/null
cmake --build build/fuzz --target tml_engine
clang++ -std=c++20 $flags -fsanitize=fuzzer -I. fuzz/datafile_fuzz.cpp build/fuzz/libtml_engine.a \
    -o build/fuzz/datafile_fuzz

corpus=build/fuzz/corpus
mkdir -p "$corpus" testdata/fuzz/datafile
cp samples/*.Jdt testdata/fuzz/datafile/* "$corpus"/ 2>/dev/null || true
build/fuzz/datafile_fuzz -max_total_time="$seconds" -max_len=20000 -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix=testdata/fuzz/datafile/ "$corpus"
