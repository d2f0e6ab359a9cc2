#!/usr/bin/env bash
# Lists the objects the engine library defines in writable static storage (.data, .bss, .tdata,
# .tbss and their per-symbol sections; .data.rel.ro is read-only after loading and does not
# count), grouped by the source folder whose objects define them, and counts them:
#
#   tools/writable_statics.sh [--counts] [<build-dir>|<object files...>]
#
# <build-dir> (build/release unless given) is searched for the engine's compiled objects
# (CMakeFiles/tml_engine_objects.dir). A unity batch (unity_<folder>_engine_<n>_cxx.cxx.o) belongs
# to its folder; an object compiled alone to the folder of its source. --counts prints the
# counts only.
#
# How it counts:
#   - one object per symbol; a weak or unique symbol (an inline variable, a static member of a
#     template, a function-local static of an inline function) that several objects define is
#     one object, counted in the first folder (in the order below) that defines it;
#   - a guard variable (_ZGV…, the flag of a function-local static's first-use initialisation) is
#     not an object of its own: it is counted apart, next to the objects;
#   - compiler-made symbols (DW.ref.* of the exception tables, __tls_guard of a unit's
#     thread_local initialisation, std::__ioinit of <iostream>, .L* and the __asan/__ubsan/__tsan
#     data of the sanitizers, the gcov counters) are counted apart and not listed.
# The groups: "the calculation's folders" are calc/ (with its subfolders), core/, datafile/,
# geometry/, plan_geometry/, report/ and report_engine/; sub/design/ and edit/ follow; the rest
# of the engine library last.
set -euo pipefail
cd "$(dirname "$0")/.."

counts_only=0
if [ "${1:-}" = "--counts" ]; then
  counts_only=1
  shift
fi

objects=()
if [ $# -eq 0 ] || { [ $# -eq 1 ] && [ -d "$1" ]; }; then
  build=${1:-build/release}
  dir="$build/CMakeFiles/tml_engine_objects.dir"
  if [ ! -d "$dir" ]; then
    echo "writable_statics: no engine objects in $build (expected $dir)" >&2
    exit 2
  fi
  while IFS= read -r o; do objects+=("$o"); done < <(find "$dir" -name '*.o' | LC_ALL=C sort)
else
  objects=("$@")
fi
if [ ${#objects[@]} -eq 0 ]; then
  echo "writable_statics: no object files" >&2
  exit 2
fi

# The source folders (those with sources), longest first, so that a unity batch's stem
# (plan_geometry_engine_0, calc_beams_engine_1) resolves to the deepest folder it names.
folders=$(find . -path ./build -prune -o -path './.git' -prune -o -name '*.cpp' -printf '%h\n' |
  sed 's|^\./||' | grep -v '/tests$' | grep -v '^\.$' | LC_ALL=C sort -u |
  awk '{ print length($0) "\t" $0 }' | LC_ALL=C sort -rn | cut -f2)

for o in "${objects[@]}"; do
  base=$(basename "$o")
  folder=""
  stem=""
  if [[ $base == unity_*_engine_*_cxx.cxx.o ]]; then
    stem=${base#unity_}
    stem=${stem%_engine_*_cxx.cxx.o}
    for f in $folders; do
      if [ "${f//\//_}" = "$stem" ]; then
        folder=$f
        break
      fi
    done
  else
    # An object compiled alone sits at CMakeFiles/<target>.dir/<folder>/<source>.o.
    rel=${o#*tml_engine_objects.dir/}
    [ "$rel" != "$o" ] && folder=$(dirname "$rel")
  fi
  [ -z "$folder" ] && folder="(unknown ${stem:-$base})"
  # objdump -t: address, seven flag characters, section, a tab, size, name.
  objdump -t "$o" | awk -v folder="$folder" '
    /^[0-9a-f]+ / {
      flags = substr($0, index($0, " ") + 1, 7)
      rest = substr($0, index($0, " ") + 9)
      tab = index(rest, "\t")
      if (tab == 0) next
      section = substr(rest, 1, tab - 1)
      split(substr(rest, tab + 1), f, " ")
      name = f[2]
      if (f[2] == ".hidden" || f[2] == ".protected" || f[2] == ".internal") name = f[3]
      # objects only: not a section (d in the sixth place), a file or a function
      if (name == "" || substr(flags, 6, 1) == "d" || substr(flags, 7, 1) ~ /[fF]/) next
      if (section ~ /^\.data\.rel\.ro/) next
      if (section !~ /^\.(data|bss|tdata|tbss)(\.|$)/) next
      # the scope: l (one object file), g (global), u (unique), w (weak)
      scope = substr(flags, 1, 1)
      if (substr(flags, 2, 1) == "w") scope = "w"
      kind = substr(section, 2); sub(/\..*/, "", kind)
      print folder "\t" scope "\t" kind "\t" name
    }'
done >"${TMPDIR:-/tmp}/writable_statics.$$"
trap 'rm -f "${TMPDIR:-/tmp}/writable_statics.$$"' EXIT

# The order of the folders in the report, and the group each belongs to.
awk -F'\t' -v counts_only="$counts_only" '
  function group(f) {
    if (f ~ /^(calc|core|datafile|geometry|plan_geometry|report|report_engine)(\/|$)/)
      return "calc"
    if (f ~ /^sub\/design(\/|$)/) return "subdesign"
    if (f ~ /^edit(\/|$)/) return "edit"
    return "rest"
  }
  function rank(f,   g) {
    g = group(f)
    return (g == "calc" ? 0 : g == "subdesign" ? 1 : g == "edit" ? 2 : 3)
  }
  {
    folder = $1; scope = $2; kind = $3; name = $4
    if (name ~ /^DW\.ref\./ || name ~ /^\.L/ || name ~ /^__(asan|ubsan|tsan|gcov|sancov)/ ||
        name ~ /^__odr_asan/ || name ~ /^__llvm_/ || name == "__tls_guard" ||
        name == "_ZStL8__ioinit") {
      made++
      next
    }
    guard = (name ~ /^_ZGV/)
    # a local symbol is one object per object file; a weak, unique or global one per name
    key = (scope == "l") ? "local\t" NR : name
    if (scope != "l") {
      if (key in seen) {
        # keep the first folder in the report order
        if (rank(folder) < rank(seen_folder[key])) {
          move[key] = folder
        }
        next
      }
      seen[key] = 1
      seen_folder[key] = folder
    }
    n++
    row_folder[n] = folder; row_kind[n] = kind; row_name[n] = name; row_guard[n] = guard
    row_key[n] = key
  }
  END {
    for (i = 1; i <= n; i++) {
      if (row_key[i] in move) row_folder[i] = move[row_key[i]]
      f = row_folder[i]
      if (!(f in nfold)) { nfold[f] = 0; ngrd[f] = 0; order[++nf] = f }
      if (row_guard[i]) { ngrd[f]++; gtotal[group(f)]++ }
      else { nfold[f]++; total[group(f)]++; list[f] = list[f] sprintf("  %-5s %s\n", row_kind[i], row_name[i]) }
    }
    # sort the folders: by group, then by name
    for (i = 1; i <= nf; i++)
      for (j = i + 1; j <= nf; j++) {
        a = rank(order[i]) "\t" order[i]; b = rank(order[j]) "\t" order[j]
        if (b < a) { t = order[i]; order[i] = order[j]; order[j] = t }
      }
    if (!counts_only)
      for (i = 1; i <= nf; i++)
        if (nfold[order[i]] > 0)
          printf "== %s/ (%d)\n%s", order[i], nfold[order[i]], list[order[i]] | "c++filt"
    close("c++filt")
    if (!counts_only) print ""
    printf "%-28s %8s %8s\n", "folder", "objects", "guards"
    for (i = 1; i <= nf; i++)
      printf "%-28s %8d %8d\n", order[i] "/", nfold[order[i]], ngrd[order[i]]
    print ""
    printf "%-28s %8d %8d\n", "the calculation'"'"'s folders", total["calc"], gtotal["calc"]
    printf "%-28s %8d %8d\n", "sub/design/", total["subdesign"], gtotal["subdesign"]
    printf "%-28s %8d %8d\n", "edit/", total["edit"], gtotal["edit"]
    printf "%-28s %8d %8d\n", "the rest", total["rest"], gtotal["rest"]
    printf "compiler-made symbols (not counted): %d\n", made
  }' "${TMPDIR:-/tmp}/writable_statics.$$"
