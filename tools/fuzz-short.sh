#!/usr/bin/env bash
# Builds the scene fuzzer with clang in build-fuzz and runs it for about a
# minute (FUZZ_SECONDS to change that) over a copy of fuzz/corpus, so that the
# repository is left as it was. Prints the number of inputs executed; exits
# non-zero on any finding, whose input is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
seconds="${FUZZ_SECONDS:-60}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCYLFLOW_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_scene >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r fuzz/corpus "$work/corpus"
mkdir "$work/artifacts"

# A per-input time-out of 2 s: the inputs are bounded to well under that, so
# one that takes longer is a handler doing unbounded work.
set +e
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1" \
  build-fuzz/fuzz/fuzz_scene -max_total_time="$seconds" -timeout=2 -max_len=512 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1
status=$?
set -e

runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)"
echo "fuzz_scene: ${runs:-0} inputs executed in ${seconds} s"
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
  tail -n 60 "$work/log"
  mkdir -p build-fuzz/findings
  cp "$work"/artifacts/* build-fuzz/findings/ 2>/dev/null || true
  echo "fuzz_scene found a fault (exit $status); inputs kept in build-fuzz/findings/," \
       "replay one with: build-fuzz/fuzz/fuzz_scene <file>" >&2
  exit 1
fi
