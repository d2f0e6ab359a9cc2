#!/bin/sh
# The data-file reader under libFuzzer, and the open/save benchmark. Not part of the normal build.
#   tools/fuzz.sh [seconds]   build build/fuzz with clang and fuzz for that long (default 600) in
#                             one process; inputs that fail are written to testdata/fuzz/datafile/
#   tools/fuzz.sh bench       release build in build/bench, then time opening and saving the
#                             larger sample
#   tools/fuzz.sh sub [seconds]  the same for the sub program's data-file reader; inputs that
#                             fail are written to testdata/fuzz/subdata/
#   tools/fuzz.sh cedxm [seconds]  the same for the CEDXM import, seeded with exports of the
#                             samples (testdata/fuzz/cedxm/); inputs that fail are written there
#   tools/fuzz.sh jww [seconds]  the same for the .jww reader, the whole drawing's block expansion
#                             and the snaps, seeded with the JW_CAD drawings of testdata/jww/
#                             (or $JWW_SEEDS) and testdata/fuzz/jww/
#   tools/fuzz.sh jwwlink [seconds]  the same for the JW_CAD link-file import (testdata/fuzz/jwwlink/)
# Each run works in a folder of its own made by mktemp and removes only that folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ "${1:-}" = "bench" ]; then
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/bench --target tml_engine
    c++ -std=c++20 -O2 -I. fuzz/datafile_bench.cpp build/bench/libtml_engine.a -lpugixml -o build/bench/datafile_bench
    work=$(mktemp -d "${TMPDIR:-/tmp}/tml_bench.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    build/bench/datafile_bench samples/three_storey_penthouse.Jdt 50 "$work"
    exit
fi

target=datafile
if [ "${1:-}" = "sub" ]; then
    target=subdata
    shift
elif [ "${1:-}" = "cedxm" ]; then
    target=cedxm
    shift
elif [ "${1:-}" = "jww" ] || [ "${1:-}" = "jwwlink" ]; then
    target=$1
    shift
fi
seconds=${1:-600}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="$flags" >/dev/null
cmake --build build/fuzz --target tml_engine

# The corpus starts from the shipped samples (main program) and what testdata/fuzz/<target>/
# holds: hand-written seeds and the inputs that failed before. It lives for this run.
corpus=$(mktemp -d "${TMPDIR:-/tmp}/tml_fuzz.XXXXXX")
trap 'rm -rf "$corpus"' EXIT
mkdir -p testdata/fuzz/$target

if [ "$target" = "jww" ] || [ "$target" = "jwwlink" ]; then
    clang++ -std=c++20 $flags -fsanitize=fuzzer -I. fuzz/${target}_fuzz.cpp build/fuzz/libtml_engine.a \
        -lpugixml -o build/fuzz/${target}_fuzz
    fuzzer=build/fuzz/${target}_fuzz
    # The drawings are up to some 230 KB; a link file is far smaller.
    max_len=262144
    seeds=${JWW_SEEDS:-testdata/jww}
    if [ "$target" = "jww" ] && [ -d "$seeds" ]; then
        cp "$seeds"/*.jww "$corpus"/
    fi
elif [ "$target" = "cedxm" ]; then
    clang++ -std=c++20 $flags -fsanitize=fuzzer -I. fuzz/cedxm_fuzz.cpp build/fuzz/libtml_engine.a \
        -lpugixml -o build/fuzz/cedxm_fuzz
    fuzzer=build/fuzz/cedxm_fuzz
    # The exports of the samples are some 100 KB; mutations may grow them a little.
    max_len=262144
elif [ "$target" = "subdata" ]; then
    clang++ -std=c++20 $flags -fsanitize=fuzzer -I. fuzz/sub_data_fuzz.cpp build/fuzz/libtml_engine.a -lpugixml \
        -o build/fuzz/sub_data_fuzz
    fuzzer=build/fuzz/sub_data_fuzz
    # A sub data file with a few hundred members stays well below this.
    max_len=65536
else
    clang++ -std=c++20 $flags -fsanitize=fuzzer -I. fuzz/datafile_fuzz.cpp build/fuzz/libtml_engine.a -lpugixml \
        -o build/fuzz/datafile_fuzz
    fuzzer=build/fuzz/datafile_fuzz
    # The inputs may be twice as long as the largest shipped sample, so that mutations reach
    # every section of a whole file and can grow it.
    largest=0
    for f in samples/*.Jdt; do
        size=$(wc -c <"$f")
        if [ "$size" -gt "$largest" ]; then largest=$size; fi
    done
    max_len=$((largest * 2))
    cp samples/*.Jdt "$corpus"/
fi
for f in testdata/fuzz/$target/*; do
    if [ -f "$f" ]; then cp "$f" "$corpus"/; fi
done
$fuzzer -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix=testdata/fuzz/$target/ "$corpus"
