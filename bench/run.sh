#!/bin/sh
# Builds the benchmarks in build-bench (Release) and runs them: bench_tick
# directly, tick_rate in a private Xvfb on the xcb platform.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCYLFLOW_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target bench_tick tick_rate -j "$(nproc)"

echo "== $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "== bench_tick"
"$build/bench/bench_tick" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

. "$root/bench/xvfb.sh"
echo "== tick_rate on Xvfb $DISPLAY"
QT_QPA_PLATFORM=xcb "$build/bench/tick_rate"
# The X server's own work over the whole tick_rate run (all three phases).
awk -v hz="$(getconf CLK_TCK)" '{ printf "xvfb_cpu_seconds=%.2f\n", ($14 + $15) / hz }' "/proc/$xvfb/stat"
