#!/usr/bin/env bash
# The page's figures: the tick's cost in WebAssembly under node against the
# native tick (tick_timing's scenes, one sitting, the same machine), then the
# page's pace in headless Chromium (bench/page_pace.py).
#
#   bench/web.sh [seconds of each pace run, 20 unless given]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake -S . -B build-bench-core -DCMAKE_BUILD_TYPE=Release -DCYLFLOW_CORE_ONLY=ON -DCYLFLOW_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench-core -j"$jobs" --target tick_timing >/dev/null
emcmake cmake -S . -B build-wasm-bench -DCMAKE_BUILD_TYPE=Release -DCYLFLOW_BENCH=ON -DBUILD_TESTING=OFF >/dev/null 2>&1
cmake --build build-wasm-bench -j"$jobs" --target tick_timing >/dev/null
web/build.sh >/dev/null 2>&1

# Five runs of each, alternating, so that the machine's moods fall on both;
# each row's medians and their ratio.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 2 3 4 5; do
  build-bench-core/bench/tick_timing >"$work/native.$run"
  node build-wasm-bench/bench/tick_timing.js >"$work/wasm.$run"
done
python3 - "$work" <<'PY'
import statistics, sys, glob, re
def rows(kind):
    table = {}
    for path in sorted(glob.glob(f"{sys.argv[1]}/{kind}.*")):
        for line in open(path):
            m = re.match(r"(.*?)\s{2,}([\d.]+) us", line)
            if m:
                table.setdefault(m.group(1), []).append(float(m.group(2)))
    return table
native, wasm = rows("native"), rows("wasm")
print("microseconds per tick (medians of 5)   native  WebAssembly  ratio (goal at most 3)")
for name in native:
    n, w = statistics.median(native[name]), statistics.median(wasm[name])
    print(f"{name:<38} {n:7.1f} {w:12.1f} {w / n:6.2f}")
PY
echo
/usr/bin/python3 bench/page_pace.py build-web/cylflow.html "${1:-20}"
