#!/usr/bin/env bash
# Installs what is missing, builds a release build in build-release and makes
# the Debian package of it there: build-release/nettar_<version>_<arch>.deb,
# which installs with `sudo apt install ./build-release/nettar_<version>_<arch>.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNETTAR_BUILD_TESTS=OFF
cmake --build build-release
cd build-release
cpack -G DEB
