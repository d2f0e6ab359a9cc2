#!/usr/bin/env bash
# The layer check on a small tree of its own: a clean tree passes, and each form of an upward
# include ("app/x.h", <app/x.h>, "../report/x.h") planted in the report engine fails, naming the file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/check_layers.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tools" "$work/core" "$work/report_engine" "$work/calc/driver" "$work/report" "$work/app"
cp "$here/check_layers.sh" "$work/tools/"
echo '#pragma once' > "$work/app/shell.h"
echo '#pragma once' > "$work/report/run.h"
echo '#pragma once' > "$work/core/base.h"
printf '#include "core/base.h"\n#include <vector>\n#include "local.h"\n' > "$work/calc/driver/a.cpp"
printf '#include "../core/base.h"\n' > "$work/report_engine/b.cpp"
printf '#include "app/shell.h"\n#include "report/run.h"\n' > "$work/app/c.cpp"

failed=0
if ! "$work/tools/check_layers.sh" >/dev/null 2>"$work/err"; then
  echo "FAIL: the clean tree was refused:"; cat "$work/err"; failed=1
fi

for planted in '#include "app/shell.h"' '#include <app/shell.h>' '#  include "../report/run.h"'; do
  cp "$work/report_engine/b.cpp" "$work/b.keep"
  echo "$planted" >> "$work/report_engine/b.cpp"
  if "$work/tools/check_layers.sh" >/dev/null 2>"$work/err"; then
    echo "FAIL: the upward include '$planted' passed"; failed=1
  elif ! grep -q '^report_engine/b.cpp:2: ' "$work/err"; then
    echo "FAIL: '$planted' was refused without naming report_engine/b.cpp:2:"; cat "$work/err"; failed=1
  fi
  mv "$work/b.keep" "$work/report_engine/b.cpp"
done

if ((failed)); then echo "0 passed, 1 failed"; exit 1; fi
echo "1 passed, 0 failed"
