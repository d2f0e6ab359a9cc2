#!/usr/bin/env bash
# The document check on documents of its own, against this tree: names that exist pass (paths
# in prose and in backticks, a file stem, a glob, identifiers with their calls and members,
# texts, commands and options that are no names), and each kind of missing name is reported
# with its line, a name of the tree in a namespace it is not in too, and a member of another
# type than the one its accessor returns; then on a small tree of its own (below).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/check_docs.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat > "$work/good.md" <<'DOC'
The reader is `platform::ReadRegularFile` in platform/files; `core::plan().GridCellMap`,
`Zoom(factor, phase)`, `ui::members::Show*Properties`, `report/chapter1*`, `shell/commands`,
`sub_data.*`, `PRINT.TMP`, `tools/bench_report.sh 9`, `/R-`, `--version`, `~R`, `*.Jdt`,
"開く(&O)...", `終了しました。`, `tml /R-`, build/release/tml and ~/tml-try/x.Jdt.
`datafile::ReadTextBlock()` and `datafile::OpenDataFile` stand in their namespace.
Members of the type before them: `datafile::FileChannel.ReadLine`, `datafile::projectFile().SaveSucceeded`.
DOC
# The missing names are put together here, so that this file (a source of the tree) never
# spells them whole.
no=NoSuch
NO=NO_SUCH
cat > "$work/bad.md" <<DOC
A path in prose: calc/driver/${NO,,}_file.cpp
An identifier: \`core::${no}Function()\`
A field: \`core::plan().${no}Field\`
A file name: \`${NO}_FILE.TMP\`
A path in backticks: \`ui/planview/${NO,,}_header.h\`
Names of the tree in another namespace: \`core::ReadTextBlock()\` and \`print::OpenDataFile\`
A member of another type: \`core::general().SaveSucceeded\`, \`datafile::FileChannel.GridCellMap\`
DOC

failed=0
# check CHECKER GOOD BAD EXPECTED...: GOOD passes, BAD fails with each EXPECTED line reported.
check() {
  local checker=$1 good=$2 bad=$3
  shift 3
  if ! python3 "$checker" "$good" >"$work/out" 2>&1; then
    echo "FAIL: $good: names that are there were refused:"; cat "$work/out"; failed=1
  fi
  if python3 "$checker" "$bad" >"$work/out" 2>&1; then
    echo "FAIL: $bad passed"; failed=1
  fi
  local expected
  for expected in "$@"; do
    grep -qF "$expected" "$work/out" || { echo "FAIL: not reported: $expected"; cat "$work/out"; failed=1; }
  done
}
check "$here/check_docs.py" "$work/good.md" "$work/bad.md" \
  "bad.md:1: path \`calc/driver/${NO,,}_file.cpp\`" \
  "bad.md:2: identifier \`core::${no}Function()\` (${no}Function)" \
  "bad.md:3: identifier \`core::plan().${no}Field\` (${no}Field)" \
  "bad.md:4: file name \`${NO}_FILE.TMP\`" \
  "bad.md:5: path \`ui/planview/${NO,,}_header.h\`" \
  "bad.md:6: identifier \`core::ReadTextBlock()\` (core::ReadTextBlock)" \
  "bad.md:6: identifier \`print::OpenDataFile\` (print::OpenDataFile)" \
  "bad.md:7: identifier \`core::general().SaveSucceeded\` (SaveSucceeded (no member of core::GeneralItems))" \
  "bad.md:7: identifier \`datafile::FileChannel.GridCellMap\` (GridCellMap (no member of datafile::FileChannel))"

# On a small tree of its own: a name is there where the tree declares it, not where a comment
# mentions it or a call uses it; a member after "." or "()." is one of the type before it (a
# class, or what the variable, member or function is declared with), its bases' included,
# through an alias and along a chain of members; a sentence that says a file of the tree is not
# built fails, and so does one that says "not implemented" of a name no code near a "not
# implemented" holds.
tree="$work/tree"
mkdir -p "$tree/tools" "$tree/core"
cp "$here/check_docs.py" "$tree/tools/"
cat > "$tree/core/names.h" <<CPP
// Mentioned only in this comment: ${no}Mentioned(), core::${no}Field.
#include <functional>
namespace core {
int Declared(int x);
std::function<void(int a, std::function<void()> b)> hookField;
struct Table {
    float first, second;
    void Resize(int n);
};
enum class Kind { Plain, Other = 2 };
enum Colour { Red, Green };
namespace {
int Hidden;
}
inline void Body() {
    int Local = 0;
    struct Helper {
        int part;
    };
}
struct Items {
    bool Saved;
    Table table;
    const Table& Kept() const;
};
Items& items();
using ItemsAlias = core::Items;
ItemsAlias& aliased();
struct Derived : public Table {
    int own;
};
}  // namespace core
namespace other {
int Elsewhere();
namespace deeper {
class Outer {
    struct Inner {
        int Deep;
    };
    void Defined();
};
}  // namespace deeper
}  // namespace other
void other::deeper::Outer::Defined() {}
inline void Use() { core::${no}Called(3); }
CPP
cat > "$tree/core/services.h" <<'CPP'
struct Services {
    std::function<void()> drawPlan = [] { NotImplemented("drawPlan"); };
};
CPP
cat > "$tree/good.md" <<'DOC'
`core::Declared(x)` in core/names.h, `core::hookField`, `core::Table().second`, `Table::Resize`,
`Kind::Other` and `core/names.h`. The parts not built yet are listed below.
In their scopes: `core::Table::Resize`, `core::Kind::Other`, `core::Hidden`, `core::Red`,
`core::Colour::Green`, `Outer::Inner::Deep`, `other::deeper::Outer::Defined()`, `other::Elsewhere`.
Members: `core::items().Saved`, `items().table.second`, `core::Table.Resize`, `core::Derived().first`,
`core::aliased().Saved`, `core::items().Kept().Resize(2)`, `core::Derived.own`.
`Services().drawPlan` says "not implemented" until it is installed.
DOC
cat > "$tree/bad.md" <<DOC
Only in a comment: \`core::${no}Mentioned()\`.
Only called: \`core::${no}Called()\`.
A field only in a comment: \`core::Table().${no}Field\`.
A file: core/${NO,,}.cpp.
The list of names in
core/names.h is not built yet; it stops the run.
And \`core::Declared()\` is not yet built.
An entry in \`core::hookField\` stops the run with "not implemented".
Another namespace: \`core::Elsewhere()\`, \`other::Declared\`, \`deeper::Inner::Deep\`.
Another class or enum: \`Table::Other\`, \`Kind::Resize\`, \`core::Outer::Defined\`.
A function's own: \`core::Local\`, \`core::Helper::part\`, \`core::x\`.
Members of another type: \`core::items().first\`, \`core::items().table.Saved\`, \`core::Table.own\`.
And: \`core::aliased().own\`, \`core::items().Kept().Saved\`.
DOC
check "$tree/tools/check_docs.py" good.md bad.md \
  "bad.md:1: identifier \`core::${no}Mentioned()\` (${no}Mentioned)" \
  "bad.md:2: identifier \`core::${no}Called()\` (${no}Called)" \
  "bad.md:3: identifier \`core::Table().${no}Field\` (${no}Field)" \
  "bad.md:4: path \`core/${NO,,}.cpp\`" \
  "bad.md:5: \`core/names.h\` is said not to be built, but it is in the tree" \
  "bad.md:7: \`core::Declared()\` is said not to be built, but the tree declares it" \
  "bad.md:8: says \"not implemented\", but no code near \`core::hookField\` raises it" \
  "bad.md:9: identifier \`core::Elsewhere()\` (core::Elsewhere)" \
  "bad.md:9: identifier \`other::Declared\` (other::Declared)" \
  "bad.md:9: identifier \`deeper::Inner::Deep\` (deeper::Inner::Deep)" \
  "bad.md:10: identifier \`Table::Other\` (Table::Other)" \
  "bad.md:10: identifier \`Kind::Resize\` (Kind::Resize)" \
  "bad.md:10: identifier \`core::Outer::Defined\` (core::Outer::Defined)" \
  "bad.md:11: identifier \`core::Local\` (core::Local)" \
  "bad.md:11: identifier \`core::Helper::part\` (core::Helper::part)" \
  "bad.md:11: identifier \`core::x\` (core::x)" \
  "bad.md:12: identifier \`core::items().first\` (first (no member of core::Items))" \
  "bad.md:12: identifier \`core::items().table.Saved\` (Saved (no member of core::Table))" \
  "bad.md:12: identifier \`core::Table.own\` (own (no member of core::Table))" \
  "bad.md:13: identifier \`core::aliased().own\` (own (no member of core::Items))" \
  "bad.md:13: identifier \`core::items().Kept().Saved\` (Saved (no member of core::Table))"

# With a build folder (--build): a command line of a program passes only options its --help
# names, and a name below build/ is in a folder a script builds into and is made by the build
# (ninja's targets), by CMake, or spelled by a source; a file name a comment alone mentions is
# no file of the tree.
build="$tree/build/release"
mkdir -p "$build"
cat > "$build/tml" <<'SH'
#!/bin/sh
[ "$1" = --help ] && echo "usage: tml /R- <data file>   tml --version | --help" && exit 0
exit 1
SH
cat > "$build/tmlsub" <<'SH'
#!/bin/sh
exit 1
SH
chmod +x "$build/tml" "$build/tmlsub"
printf 'rule x\n  command = true\nbuild tml: x\nbuild figures/plan.WMF: x\n' > "$build/build.ninja"
cat > "$tree/build.sh" <<'SH'
build=build/release
SH
cat > "$tree/core/files.cpp" <<CPP
// Mentioned only in this comment: ${NO}_COMMENTED.TMP.
const char* kWritten = "SPELLED.TMP";
CPP
cat > "$tree/good2.md" <<'DOC'
`tml /R- house.Jdt`, `tml --version`, build/release/tml, build/release/figures/plan.WMF,
build/release/CMakeCache.txt, build/release/SPELLED.TMP, `SPELLED.TMP` and build/release/.
DOC
cat > "$tree/bad2.md" <<DOC
A made-up option: \`tml /R- --${no,,}-option house.Jdt\`.
Not made: build/release/${no,,}_output and build/${no,,}/x.
A file a comment alone names: \`${NO}_COMMENTED.TMP\`.
A program without a --help: \`tmlsub --version\`.
DOC
check_build() {
  local good=$1 bad=$2
  shift 2
  if ! (cd "$tree" && python3 tools/check_docs.py --build build/release "$good") >"$work/out" 2>&1; then
    echo "FAIL: $good: names that are there were refused:"; cat "$work/out"; failed=1
  fi
  if (cd "$tree" && python3 tools/check_docs.py --build build/release "$bad") >"$work/out" 2>&1; then
    echo "FAIL: $bad passed"; failed=1
  fi
  local expected
  for expected in "$@"; do
    grep -qF "$expected" "$work/out" || { echo "FAIL: not reported: $expected"; cat "$work/out"; failed=1; }
  done
}
check_build good2.md bad2.md \
  "bad2.md:1: option \`--${no,,}-option\` of \`tml\` is not in its --help" \
  "bad2.md:2: \`build/release/${no,,}_output\` is not made by the build" \
  "bad2.md:2: build folder \`build/${no,,}\` is made by no script of the tree" \
  "bad2.md:3: file name \`${NO}_COMMENTED.TMP\`" \
  "bad2.md:4: \`tmlsub\` gives no --help"
exit "$failed"
