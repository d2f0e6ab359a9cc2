#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/deps.sh
tml_install_deps
# No folder includes a header of a higher layer (docs/ARCHITECTURE.md, Layers).
./tools/check_layers.sh
# README.md and docs/ARCHITECTURE.md name only paths and identifiers the tree has (without git, as
# in an exported copy, it reads the files on disk). What it reads of the sources it keeps in build/
# for the checks of the test run.
mkdir -p build
python3 ./tools/check_docs.py
# Every C++ file is laid out as .clang-format says (clang-format -i on a file mends it). The tree
# is laid out with clang-format 14 (Debian 12's); other major versions lay out some lines
# differently, so with one of those the layout is not checked rather than failed.
tml_clang_format_major=14
installed_major=$(clang-format --version 2>/dev/null | sed -nE 's/.*clang-format version ([0-9]+).*/\1/p')
if [ "$installed_major" != "$tml_clang_format_major" ]; then
  echo "layout not checked: clang-format ${installed_major:-(none)} is installed, the tree is laid out with clang-format $tml_clang_format_major"
elif git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run -Werror
else
  find . -path './build*' -prune -o -path './.*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run -Werror
fi
# No merge left its conflict markers in a committed file.
if git rev-parse --git-dir >/dev/null 2>&1 && git grep -nE '^(<<<<<<<|>>>>>>>)( |$)|^=======$'; then
  echo 'conflict markers left in the files above' >&2
  exit 1
fi

build=build/asan
# -g1 keeps the line tables the sanitizers' stack traces need and leaves out the rest of the debug
# information: with full -g the test programs came to 9 GB, more than a build machine's disk
# may have free.
tml_fast_build_options
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTML_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${TML_FAST_BUILD[@]}"
jobs=${TML_JOBS:-$(nproc)}  # TML_JOBS limits the build and test jobs on a shared machine
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
