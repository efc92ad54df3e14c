#!/bin/sh
# Proves platform::SoftExtended under WebAssembly: x87 computes reference cases
# natively, emscripten builds the checker with them embedded, node runs it.
# With --timing it also prints ns per operation of SoftExtended and double
# under node (bench/extended_wasm_timing.cpp).
# Usage: tools/extended-wasm-check.sh [--timing] [work folder]
set -eu
timing=no
if [ "${1:-}" = --timing ]; then
    timing=yes
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-${TMPDIR:-/tmp}/cylflow-extended-wasm}
mkdir -p "$work"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

g++ -std=c++20 -O2 -I"$root" -o "$work/extended_cases" \
    "$root/tests/platform/extended_cases.cpp" "$root/platform/ExtendedDecimal.cpp"
"$work/extended_cases" "$work/extended_cases.txt"
echo "cases: $(wc -l < "$work/extended_cases.txt")"

(cd "$work" && emcc -std=c++20 -O2 -fexceptions -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -I"$root" \
    -o extended_wasm_check.js \
    "$root/tests/platform/extended_wasm_check.cpp" "$root/platform/ExtendedDecimal.cpp" \
    --embed-file extended_cases.txt)
node "$work/extended_wasm_check.js" extended_cases.txt

if [ $timing = yes ]; then
    (cd "$work" && emcc -std=c++20 -O2 -fexceptions -sSINGLE_FILE=1 -I"$root" -o extended_wasm_timing.js \
        "$root/bench/extended_wasm_timing.cpp")
    node "$work/extended_wasm_timing.js"
fi
