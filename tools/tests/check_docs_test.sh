#!/usr/bin/env bash
# The document check on documents of its own, against this tree: names that exist pass (paths
# in prose and in backticks, a file stem, a glob, identifiers with their calls and members,
# texts, commands and options that are no names), and each kind of missing name is reported
# with its line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/check_docs.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat > "$work/good.md" <<'DOC'
The reader is `platform::ReadRegularFile` in platform/files; `core::plan().GridCellMap`,
`Zoom(factor, phase)`, `ui::members::Show*Properties`, `report/chapter1*`, `app/commands`,
`sub_data.*`, `PRINT.TMP`, `tools/bench_report.sh 9`, `/R-`, `--version`, `~R`, `*.Jdt`,
"開く(&O)...", `終了しました。`, `tml /R-`, build/release/tml and ~/tml-try/x.Jdt.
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
DOC

failed=0
if ! python3 "$here/check_docs.py" "$work/good.md" >"$work/out" 2>&1; then
  echo "FAIL: names that exist were refused:"; cat "$work/out"; failed=1
fi
if python3 "$here/check_docs.py" "$work/bad.md" >"$work/out" 2>&1; then
  echo "FAIL: missing names passed"; failed=1
fi
for expected in "bad.md:1: path \`calc/driver/${NO,,}_file.cpp\`" \
                "bad.md:2: identifier \`core::${no}Function()\` (${no}Function)" \
                "bad.md:3: identifier \`core::plan().${no}Field\` (${no}Field)" \
                "bad.md:4: file name \`${NO}_FILE.TMP\`" \
                "bad.md:5: path \`ui/planview/${NO,,}_header.h\`"; do
  grep -qF "$expected" "$work/out" || { echo "FAIL: not reported: $expected"; cat "$work/out"; failed=1; }
done
exit "$failed"
