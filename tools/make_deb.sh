#!/usr/bin/env bash
# Builds the Debian package "tarmelin" of the two programs and the two folder runners:
#   tools/make_deb.sh        then   sudo apt-get install ./build/package/tarmelin_*.deb
# A copy of the source tree in build/package/source/ is built there by dpkg-buildpackage -b
# (debian/: debhelper's dh with its cmake build system, Debian's build flags), so that the
# package and the files dpkg-buildpackage writes beside the tree land in build/package/.
# TML_JOBS limits the build jobs (every core unless set); DEB_BUILD_OPTIONS=nocheck leaves out
# the engine's tests that the build runs. Neither the compiler cache nor LLVM's linker is used,
# installed or not (debian/rules), so any machine builds the same programs.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./tools/deps.sh
TML_PACKAGES+=(dpkg-dev debhelper)
tml_install_deps

package=build/package
source_copy=$package/source
mkdir -p "$source_copy"
# The tree as it stands, without builds and version control; a file removed from the tree goes
# from the copy too, while the copy's own build folder (obj-*) stays, so that the next package
# build (without the pre-clean, which would remove it) builds only what changed.
tree() {
  tar -C . --exclude=./build --exclude=./.git --exclude='./obj-*' --exclude=./debian/.debhelper \
    --exclude=./debian/tarmelin --exclude=./debian/tmp -cf - . | tar -C "$1" -xf -
}
find "$source_copy" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
tree "$source_copy"
rm -f "$package"/tarmelin_* "$package"/tarmelin-dbgsym_*
(cd "$source_copy" && dpkg-buildpackage -b -us -uc --no-pre-clean -j"${TML_JOBS:-$(nproc)}")
# The source package, from a copy of the tree of its own that no build has touched (the .dsc
# and .tar.xz land in build/package/ too).
source_only=$package/source-package
rm -rf "$source_only"
mkdir -p "$source_only/tarmelin"
tree "$source_only/tarmelin"
(cd "$source_only/tarmelin" && dpkg-source -b .)
mv "$source_only"/tarmelin_* "$package"/
rm -rf "$source_only"
ls "$package"/tarmelin_*.deb "$package"/tarmelin_*.dsc
