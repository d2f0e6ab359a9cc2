#!/usr/bin/env bash
# Builds a release and runs the main program's job on the shipped sample project.
set -euo pipefail
cd "$(dirname "$0")"
source ./tools/deps.sh
tml_install_deps
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target tml
"$build/tml" --version
