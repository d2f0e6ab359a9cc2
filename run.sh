#!/usr/bin/env bash
# Builds a release and runs the main program's job on the shipped sample project: a
# command-line run ("/R-", no window) of samples/two_storey_house.Jdt, then shows what the
# run reported: the "AutoCal.end" code, the exit status and the program's own messages.
#
# The run happens in a private folder holding a copy of the program, its column figures and
# the sample, with its own settings and single-instance channel, so it neither touches the
# user's settings nor hands its job to a window the user has open.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/deps.sh
tml_install_deps
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target tml
"$build/tml" --version

sample=samples/two_storey_house.Jdt
run=$(mktemp -d "${TMPDIR:-/tmp}/tml_run.XXXXXX")
trap 'rm -rf "$run"' EXIT
mkdir -m 700 "$run/runtime" "$run/config"
cp "$build/tml" "$build/hashiraA.WMF" "$build/hashiraB.WMF" "$run/"
cp "$sample" "$run/"

echo "== tml /R- $sample"
status=0
(
    cd "$run"
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
        XDG_RUNTIME_DIR="$run/runtime" XDG_CONFIG_HOME="$run/config" \
        timeout 600 ./tml /R- "$run/$(basename "$sample")" >"$run/stdout.txt" 2>"$run/stderr.txt"
) || status=$?

echo "== exit status: $status"
if [[ -f "$run/AutoCal.end" ]]; then
    echo "== AutoCal.end: $(tr -d '\r' <"$run/AutoCal.end")"
else
    echo "== AutoCal.end: (not written)"
fi
if [[ -s "$run/stdout.txt" ]]; then
    echo "== output:"
    cat "$run/stdout.txt"
fi
if [[ -s "$run/stderr.txt" ]]; then
    echo "== messages:"
    grep -v '^QStandardPaths:' "$run/stderr.txt" || true
fi
if [[ "$status" -eq 0 ]]; then
    echo "== the calculation ran"
else
    echo "== the calculation did not run (see the messages above)"
fi
exit "$status"
