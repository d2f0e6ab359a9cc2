#!/usr/bin/env bash
# Times what CI runs (.ci/run: the sanitizer build and every test) the way a CI machine meets
# it: a fresh clone of the committed HEAD of this checkout, two cores, no compiler cache.
#   tools/ci_time.sh [cpu list]   the cores to run on, as taskset takes them (default 0,1)
# Uncommitted changes are not part of the clone. The clone lives in a folder made for this run
# and is removed afterwards. nproc honours the affinity, so the build's and ctest's -j follow it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cpus=${1:-0,1}
head=$(git -C "$root" rev-parse HEAD)

work=$(mktemp -d "${TMPDIR:-/tmp}/tml_ci.XXXXXX")
# mktemp makes the folder 0700; a CI checkout can be entered by every user, and the tests that
# run a tool as the user nobody (when they run as root) need to reach their folders below it.
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
git clone -q --no-local "$root" "$work/tml"
git -C "$work/tml" checkout -q --detach "$head"

echo "== ci_time: $(git -C "$work/tml" log -1 --format='%h %s') on cpus $cpus, ccache off"
echo "== load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
status=0
(cd "$work/tml" && CCACHE_DISABLE=1 taskset -c "$cpus" .ci/run) || status=$?
end=$(date +%s)
elapsed=$((end - start))
echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '== .ci/run: exit status %d, wall time %d:%02d (%d s) on %s core(s)\n' \
    "$status" $((elapsed / 60)) $((elapsed % 60)) "$elapsed" "$(taskset -c "$cpus" nproc)"
exit "$status"
