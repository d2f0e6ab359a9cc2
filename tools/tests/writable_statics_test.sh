#!/usr/bin/env bash
# The count of writable statics on objects of its own, laid out as the build lays out the
# engine's: what is written at run time (.data, .bss, thread_local) is listed under the folder of
# its unity batch or its source, and what is read-only (constexpr tables, a table of pointers to
# texts) is not; a function-local static is one object and its guard is counted apart; an inline
# variable that two folders' objects define is one object, in the first folder; the compiler's
# own symbols are left out.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/writable_statics.XXXXXX")
trap 'rm -rf "$work"' EXIT

tree="$work/tree"
objects="$tree/build/x/CMakeFiles/tml_engine_objects.dir"
mkdir -p "$tree/tools" "$tree/calc/driver" "$tree/core" "$tree/ui/common" "$tree/sub/design" \
  "$tree/plan_geometry" "$objects/Unity" "$objects/ui/common"
cp "$here/writable_statics.sh" "$tree/tools/"

cat > "$tree/shared.h" <<'CPP'
#pragma once
int Seed();
inline int sharedCount = Seed();
CPP
cat > "$tree/calc/driver/a.cpp" <<'CPP'
#include <array>
#include <iostream>
#include <string_view>
#include "shared.h"
int writtenTable[3] = {1, 2, 3};
static int counter;
extern const int kReadOnly[3];
const int kReadOnly[3] = {4, 5, 6};
extern const char* const kNames[2];
const char* const kNames[2] = {"one", "two"};
extern const std::array<std::string_view, 2> kViews;
constexpr std::array<std::string_view, 2> kViews = {"three", "four"};
thread_local int perThread = Seed();
int& Counter() {
    static int n = Seed();
    return n;
}
int Use() { return counter++ + writtenTable[0] + perThread + sharedCount; }
CPP
cat > "$tree/core/b.cpp" <<'CPP'
#include "shared.h"
int Again() { return sharedCount; }
CPP
cat > "$tree/sub/design/c.cpp" <<'CPP'
namespace {
long designState[4];
}
long* DesignState() { return designState; }
CPP
cat > "$tree/plan_geometry/d.cpp" <<'CPP'
double outlines[2] = {1.5, 2.5};
CPP
cat > "$tree/ui/common/e.cpp" <<'CPP'
int windowCount = 1;
CPP
compile() {
  g++ -std=c++20 -O1 -fPIC -I"$tree" -c "$tree/$1" -o "$2"
}
compile calc/driver/a.cpp "$objects/Unity/unity_calc_driver_engine_0_cxx.cxx.o"
compile core/b.cpp "$objects/Unity/unity_core_engine_0_cxx.cxx.o"
compile sub/design/c.cpp "$objects/Unity/unity_sub_design_engine_0_cxx.cxx.o"
compile plan_geometry/d.cpp "$objects/Unity/unity_plan_geometry_engine_0_cxx.cxx.o"
compile ui/common/e.cpp "$objects/ui/common/e.cpp.o"

failed=0
"$tree/tools/writable_statics.sh" "$tree/build/x" > "$work/out"

# The objects each folder lists (folder, then the name).
awk '/^== /{ folder = $2 } /^  [a-z]+ /{ print folder " " $2 }' "$work/out" | sort > "$work/listed"
sort > "$work/expected" <<'LIST'
calc/driver/ writtenTable
calc/driver/ counter
calc/driver/ perThread
calc/driver/ Counter()::n
calc/driver/ sharedCount
sub/design/ (anonymous
plan_geometry/ outlines
ui/common/ windowCount
LIST
if ! diff "$work/expected" "$work/listed" > "$work/diff"; then
  echo "FAIL: the listed objects differ from what the sources define (< expected, > listed):"
  cat "$work/diff"; failed=1
fi
grep -q 'anonymous namespace)::designState' "$work/out" || {
  echo "FAIL: the sub program's state is not named"; cat "$work/out"; failed=1; }

# The counts: per folder (objects, guards) and per group.
expect_line() {
  grep -qE "$1" "$work/out" || { echo "FAIL: no line /$1/ in:"; cat "$work/out"; failed=1; }
}
expect_line '^calc/driver/ +5 +2$'
expect_line "^the calculation's folders +6 +2$"
expect_line '^sub/design/ +1 +0$'
expect_line '^edit/ +0 +0$'
expect_line '^the rest +1 +0$'
for made in __tls_guard DW.ref __ioinit; do
  if grep -q "  .* .*$made" "$work/out"; then
    echo "FAIL: the compiler's $made is listed as an object"; failed=1
  fi
done

# --counts prints the counts alone; a folder without the engine's objects is refused.
"$tree/tools/writable_statics.sh" --counts "$tree/build/x" > "$work/counts"
if grep -q '^== ' "$work/counts" || ! grep -qE '^sub/design/ +1 +0$' "$work/counts"; then
  echo "FAIL: --counts:"; cat "$work/counts"; failed=1
fi
if "$tree/tools/writable_statics.sh" "$work" > /dev/null 2> "$work/err"; then
  echo "FAIL: a folder without objects passed"; failed=1
elif ! grep -q 'no engine objects' "$work/err"; then
  echo "FAIL: a folder without objects was refused without saying why:"; cat "$work/err"; failed=1
fi
exit "$failed"
