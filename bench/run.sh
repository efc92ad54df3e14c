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

# The first display number from 97 up that has neither a lock file nor a socket.
display=97
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
done

echo "== tick_rate on Xvfb :$display"
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
tries=0
while [ ! -e "/tmp/.X11-unix/X$display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb :$display did not start" >&2
        exit 1
    fi
    sleep 0.1
done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" "$build/bench/tick_rate"
# The X server's own work over the whole tick_rate run (all three phases).
awk -v hz="$(getconf CLK_TCK)" '{ printf "xvfb_cpu_seconds=%.2f\n", ($14 + $15) / hz }' "/proc/$xvfb/stat"
