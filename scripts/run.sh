#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the desktop program.
# Arguments are passed to the program (e.g. --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNETTAR_BUILD_TESTS=OFF
cmake --build build-release
exec build-release/app/nettar "$@"
