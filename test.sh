#!/usr/bin/env bash
# Installs what is missing, builds the core alone, natively and in WebAssembly,
# and then everything in Release and runs every test; then runs the unit tests
# once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs="$(nproc)"

# The core includes no Qt header, and builds and passes its tests with Qt out
# of sight.
tools/check-core-without-qt.sh
cmake -S . -B build-core -DCMAKE_BUILD_TYPE=Release -DCYLFLOW_CORE_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
cmake --build build-core -j"$jobs"
(cd build-core && ctest --output-on-failure)

# The same core and the same tests compiled to WebAssembly by emscripten and
# run under node. Debian's emcc finds its node modules (acorn) through
# NODE_PATH when node itself is not Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DCYLFLOW_CORE_ONLY=ON >/dev/null
cmake --build build-wasm -j"$jobs"
(cd build-wasm && ctest --output-on-failure)

# Thousands of scripted scenes natively and in WebAssembly: every picture,
# information line and error report alike after every event.
tools/differential.sh build-core build-wasm

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure)

# The page, built as web/build.sh builds it, used in headless Chromium as a
# person uses it; its saved pictures are compared with the desktop program's.
web/build.sh
/usr/bin/python3 tests/web/test_page.py build-web/cylflow.html build/tests/web/desktop_scene

# The Debian package: built, inspected, installed, started under Xvfb, removed.
tools/check-package.sh build

# A minute of fuzzing the scene, the step machine and the tick (clang, ASan, UBSan).
tools/fuzz-short.sh

# Leaks are checked too; tools/leak-suppressions.txt may only name leaks inside
# system libraries.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCYLFLOW_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/../tools/leak-suppressions.txt" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -L unit)
