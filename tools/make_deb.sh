#!/usr/bin/env bash
# Builds the Debian package of the two programs and the two folder runners:
#   tools/make_deb.sh        then   sudo apt-get install ./build/package/tml_*.deb
# A release build into build/package/ with the program folder /opt/tml and the commands, desktop
# entries, file types and icons below /usr; the package's dependencies are the Debian packages
# of the libraries the programs link (dpkg-shlibdeps), Qt's platform plugins and the report's
# fonts. TML_JOBS limits the build jobs (every core unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
source ./tools/deps.sh
TML_PACKAGES+=(dpkg-dev)  # dpkg-shlibdeps
tml_install_deps

build=build/package
# The install builds nothing first: only the four programs and their files are built and
# packed, not the tests.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTML_INSTALL_FOLDER=/opt/tml -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" -j "${TML_JOBS:-$(nproc)}" --target tml tmlsub batch_calculate sub_calculate
rm -f "$build"/tml_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/tml_*.deb
