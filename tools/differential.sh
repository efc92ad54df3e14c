#!/usr/bin/env bash
# Replays the same scene scripts on the native and on the WebAssembly build of
# the core (tests/differential/scene_replay: the fuzzer's corpus and
# GENERATED scripts from a fixed seed, 2500 unless set) and compares what the
# user would see after every event. Exits non-zero at the first script that
# differs, printing the difference of its two runs event by event.
#
#   tools/differential.sh <native build dir> <WebAssembly build dir>
#
# Both builds need the target scene_replay, e.g.
#   cmake --build build-core --target scene_replay
#   cmake --build build-wasm --target scene_replay   (configured with emcmake)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: $0 <native build dir> <WebAssembly build dir>" >&2
  exit 2
fi
native="$1/tests/differential/scene_replay"
wasm="$2/tests/differential/scene_replay.js"
for runner in "$native" "$wasm"; do
  if [ ! -f "$runner" ]; then
    echo "$runner is missing: build the target scene_replay there" >&2
    exit 2
  fi
done
scripts=(fuzz/corpus --generated "${GENERATED:-2500}")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run after the other: side by side they took longer here than in turn,
# on a machine whose two cores are shared.
run() {
  local name="$1"
  shift
  local start status=0
  start="$(date +%s.%N)"
  "$@" "${scripts[@]}" >"$work/$name" 2>"$work/$name.log" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "scene_replay ($name) failed with exit $status" >&2
    tail -n 20 "$work/$name.log" >&2
    exit 1
  fi
  awk -v name="$name" -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { printf "%s run: %.1f s\n", name, end - start }'
}
run native "$native"
run wasm node "$wasm"

if cmp -s "$work/native" "$work/wasm"; then
  echo "differential: $(wc -l <"$work/native") scenes alike natively and in WebAssembly"
  echo "  $(cat "$work/native.log")"
  exit 0
fi

# The first script whose line differs (or that one run lacks), and its events.
first="$( (diff "$work/native" "$work/wasm" || true) | sed -n 's/^[<>] \([^ ]*\) .*/\1/p' | head -n 1)"
echo "differential: the script $first differs between the native build and WebAssembly" >&2
"$native" --verbose --only "$first" "${scripts[@]}" >"$work/native.verbose" 2>/dev/null || true
node "$wasm" --verbose --only "$first" "${scripts[@]}" >"$work/wasm.verbose" 2>/dev/null || true
diff -u --label native --label WebAssembly "$work/native.verbose" "$work/wasm.verbose" | head -n 80 >&2 || true
echo "replay it with: $native --verbose --only $first ${scripts[*]}" >&2
exit 1
