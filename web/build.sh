#!/usr/bin/env bash
# Installs what is missing and writes the page: build-web/cylflow.html, one
# file with the program inside, to open from a disk or any web server.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
# Debian's emcc finds its node modules (acorn) through NODE_PATH when node
# itself is not Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-web -j"$(nproc)" --target cylflow_page
echo "build-web/cylflow.html: $(stat -c %s build-web/cylflow.html) bytes"
