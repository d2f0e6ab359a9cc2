#!/usr/bin/env bash
# The layer check on a small tree of its own: a clean tree passes, and each form of an upward
# include ("app/x.h", <app/x.h>, "../report/x.h") planted in the report engine fails, naming the file;
# two folders of one layer that include each other fail, naming both includes, while the
# folders of one pattern (calc/*) may; two top folders that include each other through
# different subfolders fail too.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/check_layers.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tools" "$work/core" "$work/report_engine" "$work/calc/driver" "$work/calc/loads" "$work/report" \
  "$work/app" "$work/exchange" "$work/ui/general" "$work/ui/planedit" "$work/ui/common"
cp "$here/check_layers.sh" "$work/tools/"
echo '#pragma once' > "$work/app/shell.h"
echo '#pragma once' > "$work/report/run.h"
echo '#pragma once' > "$work/core/base.h"
printf '#include "core/base.h"\n#include <vector>\n#include "local.h"\n' > "$work/calc/driver/a.cpp"
printf '#include "../core/base.h"\n' > "$work/report_engine/b.cpp"
printf '#include "app/shell.h"\n#include "report/run.h"\n' > "$work/app/c.cpp"
printf '#include "calc/loads/l.h"\n' > "$work/calc/driver/d.h"
printf '#include "calc/driver/d.h"\n' > "$work/calc/loads/l.h"
printf '#include "exchange/x.h"\n' > "$work/ui/planedit/p.cpp"
echo '#pragma once' > "$work/exchange/x.h"
echo '#pragma once' > "$work/ui/general/w.h"
echo '#pragma once' > "$work/ui/common/s.h"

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

echo '#include "ui/general/w.h"' >> "$work/exchange/x.h"
if "$work/tools/check_layers.sh" >/dev/null 2>"$work/err"; then
  echo "FAIL: exchange and ui/* that include each other passed"; failed=1
elif ! grep -q 'exchange/x.h:2: includes ui/general/w.h' "$work/err" ||
     ! grep -q 'ui/planedit/p.cpp:1: includes exchange/x.h' "$work/err"; then
  echo "FAIL: the folder cycle was refused without naming both includes:"; cat "$work/err"; failed=1
fi

echo '#pragma once' > "$work/exchange/x.h"

# ui/common lies below exchange, yet with ui/planedit including exchange the two top folders
# include each other: that is refused too.
echo '#include "ui/common/s.h"' >> "$work/exchange/x.h"
if "$work/tools/check_layers.sh" >/dev/null 2>"$work/err"; then
  echo "FAIL: the top folders exchange and ui that include each other passed"; failed=1
elif ! grep -q 'folders exchange and ui include each other' "$work/err"; then
  echo "FAIL: the top-folder cycle was refused without naming it:"; cat "$work/err"; failed=1
fi

if ((failed)); then echo "0 passed, 1 failed"; exit 1; fi
echo "1 passed, 0 failed"
