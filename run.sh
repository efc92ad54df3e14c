#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the program: the tests are built by ./test.sh.
cmake --build build -j"$(nproc)" --target cylflow
exec ./build/cylflow "$@"
