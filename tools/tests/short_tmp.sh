#!/usr/bin/env bash
# Runs a test program with a temporary folder (TMPDIR) of its own whose path is short, wherever
# the checkout stands: the paths the system bounds in length (a local socket's, at most 107
# bytes) are made below it by the tests and by the programs they start. The folder is made
# afresh (mktemp -d, below $TML_TEST_TMP or /tmp) and removed after a run that passed; after a
# failed one it is kept, and its path is the last line of the error output.
#   short_tmp.sh <program> [arguments...]
set -u
dir=$(mktemp -d "${TML_TEST_TMP:-/tmp}/tml.XXXXXX") || exit 1
# As a folder of a checkout: a tool a test runs as another user (the user nobody, when the tests
# run as root) must reach the test's folders below it.
chmod 755 "$dir"
TMPDIR=$dir "$@"
status=$?
if [ "$status" -eq 0 ]; then
  chmod -R u+rwX "$dir" 2>/dev/null
  rm -rf "$dir"
else
  echo "short_tmp.sh: the test's temporary folder is kept: $dir" >&2
fi
exit "$status"
