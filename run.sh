#!/usr/bin/env bash
# Builds a release and runs the main program's job on every shipped sample project
# (samples/*.Jdt): the calculation with its report, done by the batch calculation of the test
# menu (tools/batch_calculate runs it, the menu itself is hidden), then for each sample:
#   - a one-line verdict: calculated to its end or not, the number of failed checks of its
#     report (lines marked NG) and the sections holding them, the Error lines of its log,
#   - the message log of its calculation (<name>.mes),
#   - where its report (<name>.out) and its calculation output file (<name>.JDO) are,
#   - the headings of the report and its lines with a failed check ("NG"),
# and a command-line run ("tml /R-", no window) of each sample with its exit status and the
# code it leaves in "AutoCal.end". README.md tells how to read the report.
# Exits 0 when every sample was calculated to its end and every command-line run ended with
# exit status 0 and "AutoCal.end" 0.
#
# The runs happen in a private folder made for them, holding copies of the program, its column
# figures and the samples, with their own settings and single-instance channel: they neither
# touch the user's settings nor hand their job to a window the user has open. The outputs stay
# in that folder (its path is printed) for reading after the run.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/deps.sh
tml_install_deps
build=build/release
tml_fast_build_options
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${TML_FAST_BUILD[@]}"
jobs=${TML_JOBS:-$(nproc)}  # TML_JOBS limits the build jobs on a shared machine
cmake --build "$build" -j "$jobs" --target tml tmlsub batch_calculate sub_calculate
"$build/tml" --version
"$build/tmlsub" --version

run=$(mktemp -d "${TMPDIR:-/tmp}/tml_run.XXXXXX")
mkdir "$run/batch" "$run/cmdline"
mkdir -m 700 "$run/cmdline/runtime" "$run/cmdline/config"
cp samples/*.Jdt "$run/batch/"
cp samples/*.Jdt "$build/tml" "$build/tmlsub" "$build/hashiraA.WMF" "$build/hashiraB.WMF" "$run/cmdline/"
# The sub program's figure templates stand beside it.
cp "$build"/{BETA,CHICYU,DODAI,HASHIRA,OKA,NUNO,TARUKI}[0-9].WMF "$run/cmdline/"
# The copy of the program and its settings go at the end; the outputs stay.
trap 'rm -rf "$run/cmdline"' EXIT

# Text of the program's files (CP932, CR LF) for the terminal.
text() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }

# One line on a calculated sample: whether it was calculated to its end, how many checks of
# its report failed (the lines the report marks NG) and the sections holding them, with the
# count of each, and the Error lines of its message log.
verdict() {
    local name=$1 base=$2 state=calculated
    [[ -f "$base.mes" && "$(text "$base.mes" | tail -n 1)" == *"終了しました。" ]] || state="NOT calculated to its end"
    local sections
    sections=$(text "$base.out" | awk '
        /^ [0-9]+\.([0-9]+\.)* / { section = $1; sub(/\.$/, "", section) }
        /~R[^~]*NG/ { if (!(section in n)) order[++k] = section; n[section]++; total++ }
        END {
            printf "%d", total + 0
            for (i = 1; i <= k; i++) printf "%s %s (%d)", (i == 1 ? " in" : ","), order[i], n[order[i]]
        }')
    local errors
    errors=$(text "$base.mes" 2>/dev/null | grep -c 'Error!' || true)
    echo "== verdict: $name: $state, failed checks: $sections; Error lines in the message log: $errors"
}

failed=0

# The sub program's job: its calculate command on each shipped sub data file (samples/*.J2d),
# run by sub_calculate (tools/sub_calculate.cpp); the report "<name>.J2O" and the messages "<name>.mes" land beside
# the copy, which the main job's folders then get beside their project files.
mkdir "$run/sub"
cp samples/*.J2d "$run/sub/"
echo "== sub program: calculation of samples/*.J2d in $run/sub"
XDG_CONFIG_HOME="$run/cmdline/config" "$build/sub_calculate" "$run/sub" || { echo "== the sub program's job ended with an error"; failed=1; }
for data in "$run"/sub/*.J2d; do
    base=${data%.J2d}
    echo
    echo "==================== sub: $(basename "$data")"
    echo "== message log ($base.mes):"
    if [[ -f "$base.mes" ]]; then text "$base.mes"; else echo "   (not written)"; fi
    if [[ -f "$base.J2O" ]]; then
        echo "== J2O: $base.J2O"
        echo "== headings of the report:"
        text "$base.J2O" | grep -E '^ [0-9]+\.([0-9]+\.)* ' || true
        echo "== lines with a failed check (NG):"
        text "$base.J2O" | grep -E '~R[^~]*NG' || echo "   (none)"
        cp "$data" "$base.J2O" "$run/batch/"
        cp "$data" "$base.J2O" "$run/cmdline/"
    else
        echo "== J2O: (not written)"
        failed=1
    fi
done
echo

echo "== batch calculation of samples/*.Jdt in $run/batch"
batch_status=0
env -u DISPLAY -u WAYLAND_DISPLAY \
    timeout 600 "$build/batch_calculate" "$run/batch" 2>"$run/batch_stderr.txt" || batch_status=$?
cat "$run/batch_stderr.txt"
rm -f "$run/batch_stderr.txt"
[[ "$batch_status" -eq 0 ]] || { echo "== the batch ended with exit status $batch_status"; failed=1; }

for sample in samples/*.Jdt; do
    name=$(basename "$sample" .Jdt)
    base="$run/batch/outdata/$name"
    echo
    echo "==================== $name"
    if [[ -f "$base.out" ]]; then
        verdict "$name" "$base"
    else
        echo "== verdict: $name: NOT calculated to its end (no report)"
    fi
    if [[ -f "$base.mes" ]]; then
        echo "== message log ($base.mes):"
        text "$base.mes"
    else
        echo "== message log: (not written)"
    fi
    for ext in out JDO; do
        if [[ -f "$base.$ext" ]]; then echo "== $ext: $base.$ext"; else echo "== $ext: (not written)"; fi
    done
    if [[ -f "$base.out" ]]; then
        echo "== headings of the report:"
        text "$base.out" | grep -E '^ [0-9]+\.([0-9]+\.)* ' || true
        echo "== lines with a failed check (NG):"
        text "$base.out" | grep -E '~R[^~]*NG' || echo "   (none)"
    fi
    # Calculated to its end: the report run closed the message log and wrote the output file.
    if [[ -f "$base.mes" && -f "$base.out" && -f "$base.JDO" ]] &&
        [[ "$(text "$base.mes" | tail -n 1)" == *"終了しました。" ]]; then
        echo "== $name: calculated"
    else
        echo "== $name: NOT calculated to its end (see the message log)"
        failed=1
    fi

    echo "== tml /R- $name.Jdt"
    status=0
    (
        cd "$run/cmdline"
        rm -f AutoCal.end
        env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
            XDG_RUNTIME_DIR="$run/cmdline/runtime" XDG_CONFIG_HOME="$run/cmdline/config" \
            timeout 600 ./tml /R- "$run/cmdline/$name.Jdt" >/dev/null 2>"$run/cmdline/stderr.txt"
    ) || status=$?
    code="(not written)"
    [[ -f "$run/cmdline/AutoCal.end" ]] && code=$(tr -d '\r ' <"$run/cmdline/AutoCal.end")
    echo "== exit status: $status, AutoCal.end: $code"
    if [[ "$status" -ne 0 || "$code" != "0" ]]; then
        grep -v '^QStandardPaths:' "$run/cmdline/stderr.txt" | tail -n 5 || true
        failed=1
    fi
done

echo
echo "== outputs: $run/batch/outdata"
if [[ "$failed" -eq 0 ]]; then
    echo "== every sample was calculated"
else
    echo "== some sample was not calculated to its end (see above)"
fi
exit "$failed"
