#!/bin/bash
# Calculates a folder of data files with two builds and tells where their outputs differ:
#
#   tools/compare_builds.sh <old-build-dir> <new-build-dir> <folder-of-Jdt> <out-dir>
#
# The data files are copied into <out-dir>/old and <out-dir>/new, each build's batch_calculate
# runs over its copy, and every house's report (.out), message log (.mes) and output file
# (.JDO) are compared. The summary names the identical houses and the differing ones; a
# unified diff of each differing file follows (its first COMPARE_DIFF_LINES lines, 80 unless
# set; the whole diff is kept in <out-dir>/diffs/). Shift-JIS texts are shown as UTF-8.
#
# With COMPARE_EACH=<seconds> every house runs alone, in a folder of its own, and is ended
# after that many seconds (a house that runs away then costs only itself); otherwise each
# build runs once over the whole folder, ended after COMPARE_TIMEOUT seconds (3600 unless set).
#
# It measures and judges nothing: the exit status is 0 whatever the outputs are.
set -u

if [ $# -ne 4 ]; then
    echo "usage: $0 <old-build-dir> <new-build-dir> <folder-of-Jdt> <out-dir>" >&2
    exit 0
fi
old_build=$1
new_build=$2
inputs=$3
out=$4
lines=${COMPARE_DIFF_LINES:-80}
each=${COMPARE_EACH:-}
whole_timeout=${COMPARE_TIMEOUT:-3600}

shopt -s nullglob nocaseglob
files=("$inputs"/*.jdt)
shopt -u nocaseglob
if [ ${#files[@]} -eq 0 ]; then
    echo "no data files (*.Jdt) in $inputs"
    exit 0
fi
for side in old new; do
    build=$old_build
    [ $side = new ] && build=$new_build
    if [ ! -x "$build/batch_calculate" ]; then
        echo "no batch_calculate in $build"
        exit 0
    fi
done

rm -rf "$out/old" "$out/new" "$out/diffs"
mkdir -p "$out/old" "$out/new" "$out/diffs"
export QT_QPA_PLATFORM=offscreen

# Runs one build over one side's copy; the runner's own lines go to <side>.log.
run_side() {
    local side=$1 build=$2 dir="$out/$1"
    : >"$out/$side.log"
    if [ -z "$each" ]; then
        cp "${files[@]}" "$dir/"
        timeout "$whole_timeout" "$build/batch_calculate" "$dir" >>"$out/$side.log" 2>&1
        echo "exit $?" >>"$out/$side.log"
        return
    fi
    local f name rc
    for f in "${files[@]}"; do
        name=$(basename "$f")
        name=${name%.*}
        mkdir -p "$dir/$name"
        cp "$f" "$dir/$name/"
        timeout "$each" "$build/batch_calculate" "$dir/$name" >"$dir/$name/run.log" 2>&1
        rc=$?
        if [ $rc -eq 124 ]; then
            echo "$name: ended after $each s" >>"$out/$side.log"
        else
            echo "$name: exit $rc, $(grep -oE '[0-9]* calculated, [0-9]* stopped, [0-9]* refused(, [0-9]* calculated with members left out)?' "$dir/$name/run.log")" >>"$out/$side.log"
        fi
    done
}

# The output of a house: <side> <name> <extension>.
output_of() {
    local dir="$out/$1" name=$2 ext=$3
    [ -n "$each" ] && dir="$dir/$name"
    # The batch runner writes every output, the .JDO too, into outdata/.
    local f
    for f in "$dir/outdata/$name.$ext" "$dir/outdata/$name.${ext,,}" "$dir/$name.$ext" \
        "$dir/$name.${ext,,}"; do
        [ -f "$f" ] && { echo "$f"; return; }
    done
}

as_text() {
    iconv -f CP932 -t UTF-8 "$1" 2>/dev/null || cat "$1"
}

run_side old "$old_build"
run_side new "$new_build"

identical=()
differing=()
declare -A what
for f in "${files[@]}"; do
    name=$(basename "$f")
    name=${name%.*}
    differs=""
    for ext in out mes JDO; do
        a=$(output_of old "$name" $ext)
        b=$(output_of new "$name" $ext)
        if [ -z "$a" ] && [ -z "$b" ]; then
            continue
        elif [ -z "$a" ] || [ -z "$b" ]; then
            differs+=" .$ext(only $([ -n "$a" ] && echo old || echo new))"
        elif ! cmp -s "$a" "$b"; then
            differs+=" .$ext"
            diff -u --label "old/$name.$ext" --label "new/$name.$ext" <(as_text "$a") \
                <(as_text "$b") >"$out/diffs/$name.$ext.diff"
        fi
    done
    if [ -z "$differs" ]; then
        identical+=("$name")
    else
        differing+=("$name")
        what[$name]=$differs
    fi
done

echo "old build: $old_build"
grep -h "data files:\|ended after" "$out/old.log" | sed 's/^/  /'
echo "new build: $new_build"
grep -h "data files:\|ended after" "$out/new.log" | sed 's/^/  /'
if [ -n "$each" ]; then
    for side in old new; do
        echo "$side, each house:"
        sed 's/^/  /' "$out/$side.log"
    done
fi
echo "${#files[@]} houses: ${#identical[@]} identical, ${#differing[@]} differing"
[ ${#identical[@]} -gt 0 ] && echo "identical: ${identical[*]}"
for name in "${differing[@]}"; do
    echo "differing: $name:${what[$name]}"
done
for name in "${differing[@]}"; do
    for d in "$out/diffs/$name".*.diff; do
        [ -f "$d" ] || continue
        total=$(wc -l <"$d")
        echo
        echo "=== $(basename "$d" .diff): $(tail -n +3 "$d" | grep -c '^[-+]') lines changed"
        head -n "$lines" "$d"
        [ "$total" -gt "$lines" ] && echo "... ($total lines in all: $d)"
    done
done
exit 0
