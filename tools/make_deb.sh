#!/usr/bin/env bash
# Builds the Debian package "tarmelin" of the two programs and the two folder runners:
#   tools/make_deb.sh        then   sudo apt-get install ./build/package/tarmelin_*.deb
# A copy of the source tree in build/package/source/ is built there by dpkg-buildpackage -b
# (debian/: debhelper's dh with its cmake build system, Debian's build flags), so that the
# package and the files dpkg-buildpackage writes beside the tree land in build/package/.
# TML_JOBS limits the build jobs (every core unless set).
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
copy_tree() {
  find "$source_copy" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
  tar -C . --exclude=./build --exclude=./.git --exclude='./obj-*' --exclude=./debian/.debhelper \
    --exclude=./debian/tarmelin --exclude=./debian/tmp -cf - . | tar -C "$source_copy" -xf -
}
copy_tree
# The package build gives debhelper a home folder of its own; the compiler cache is the
# user's, as for every other build.
if command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir)
  CCACHE_BASEDIR=$(ccache -k base_dir)
  export CCACHE_DIR CCACHE_BASEDIR
fi
rm -f "$package"/tarmelin_* "$package"/tarmelin-dbgsym_*
(cd "$source_copy" && dpkg-buildpackage -b -us -uc --no-pre-clean -j"${TML_JOBS:-$(nproc)}")
ls "$package"/tarmelin_*.deb
