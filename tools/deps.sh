# Debian packages the build and the tests need; sourced by test.sh and run.sh.
# imagemagick and poppler-utils let the tests open our metafiles and PDF pages in other programs;
# python3 runs the check of the documents' names (tools/check_docs.py); clang-format checks the layout of
# the C++ files; xvfb gives the process tests a display server of their own, to end a window
# program under a box on a display; desktop-file-utils validates the installed desktop entries, shared-mime-info
# and libglib2.0-bin (gio) check the file types they name, appstream (appstreamcli) the AppStream metainfo and
# man-db the manual pages.
TML_PACKAGES=(cmake ninja-build g++ clang-format libgtest-dev qt6-base-dev qt6-translations-l10n libpugixml-dev libx11-dev
  fonts-ipafont ccache
  imagemagick poppler-utils python3 xvfb desktop-file-utils shared-mime-info libglib2.0-bin appstream man-db)

tml_install_deps() {
  local missing=()
  local p
  for p in "${TML_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # On a shared machine another apt-get or dpkg may hold the package lock: wait for it, up to
    # TML_APT_LOCK_WAIT seconds (600 unless set), then say why the set-up stopped.
    local wait=${TML_APT_LOCK_WAIT:-600}
    local lock=(-o "DPkg::Lock::Timeout=$wait")
    if ! $sudo apt-get "${lock[@]}" update -qq ||
      ! DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq "${missing[@]}"; then
      echo "tools/deps.sh: the packages could not be installed: ${missing[*]} (when another apt-get" \
        "or dpkg held the package lock, it held it longer than $wait seconds; see apt-get's line" \
        "above)" >&2
      return 1
    fi
  fi
}

# The build speed the developers' and CI's builds ask for (CMakeLists.txt takes neither unless
# asked): the compiler cache, and LLVM's linker where it is installed. Both are named either
# way, so that a build folder configured with one earlier follows what is installed now.
tml_fast_build_options() {
  TML_FAST_BUILD=(-DTML_USE_CCACHE=OFF -DTML_USE_LLD=OFF)
  command -v ccache >/dev/null && TML_FAST_BUILD[0]=-DTML_USE_CCACHE=ON
  command -v ld.lld >/dev/null && TML_FAST_BUILD[1]=-DTML_USE_LLD=ON
  return 0
}
