#!/bin/sh
# The pace on a school computer: tick_rate in a private Xvfb, confined by the
# kernel's CPU controller to a share of one core, row by row.
#
#   bench/school.sh [--cap=PERCENT] [--seconds=S]
#
# Each row runs its own tick_rate, started inside a fresh group of the CPU
# controller (cgroup v1 "cpu" or v2 "cpu.max", whichever is mounted; needs
# root). Without --cap each row gets the cap of its goal; --cap gives every
# capped row that cap instead. The last goal's row runs uncapped, and so do
# three rows without a goal after it: the floor beneath the scene on this
# display (the program's timer alone, and a bare disc shown at every tick at
# scale 1 and at scale 2).
# TICK_RATE names another tick_rate to measure (another build's); otherwise
# the script builds build-bench as bench/run.sh does.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cap=""
seconds=5
for argument in "$@"; do
    case "$argument" in
    --cap=*) cap=${argument#--cap=} ;;
    --seconds=*) seconds=${argument#--seconds=} ;;
    *) echo "usage: bench/school.sh [--cap=PERCENT] [--seconds=S]" >&2; exit 2 ;;
    esac
done

# Where the groups go: "v1 DIR" or "v2 DIR", nothing when no CPU controller
# can be used here.
controller() {
    [ "$(id -u)" = 0 ] || return 0
    v1=$(awk '$3 == "cgroup" && $4 ~ /(^|,)cpu(,|$)/ { print $2; exit }' /proc/mounts)
    if [ -n "$v1" ] && [ -w "$v1" ]; then
        echo "v1 $v1"
        return 0
    fi
    v2=$(awk '$3 == "cgroup2" { print $2; exit }' /proc/mounts)
    if [ -n "$v2" ] && grep -qw cpu "$v2/cgroup.controllers" 2>/dev/null; then
        echo "v2 $v2"
    fi
}
set -- $(controller)
if [ $# -eq 0 ]; then
    echo "school computer: skipped, no CPU controller to confine the program with" \
        "(needs root and a mounted cgroup v1 cpu or cgroup v2 with cpu.max)"
    exit 0
fi
version=$1
groups=$2

if [ -z "${TICK_RATE:-}" ]; then
    build="$root/build-bench"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCYLFLOW_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --target tick_rate -j "$(nproc)" >/dev/null
    TICK_RATE="$build/bench/tick_rate"
fi

if [ ! -x "$TICK_RATE" ]; then
    echo "school computer: no tick_rate at $TICK_RATE" >&2
    exit 1
fi

. "$root/bench/xvfb.sh"

# The kernel takes no quota below 1 ms, so small caps stretch the period
# beyond 10 ms instead: 2 % is 1 ms in every 50 ms.
quota_and_period() {
    awk -v p="$1" 'BEGIN {
        quota = p * 100; period = 10000
        if (quota < 1000) { period = int(1000 * 100 / p + 0.5); quota = 1000 }
        printf "%d %d\n", quota, period }'
}

# Runs tick_rate with the given arguments inside a new group capped at the
# given percentage of a core ("none": no group).
run_capped() {
    percent=$1
    shift
    if [ "$percent" = none ]; then
        QT_QPA_PLATFORM=xcb "$TICK_RATE" "$@"
        return
    fi
    group="$groups/cylflow-school-$$"
    mkdir "$group"
    set -- $(quota_and_period "$percent") "$@"
    quota=$1 period=$2
    shift 2
    if [ "$version" = v1 ]; then
        echo "$period" >"$group/cpu.cfs_period_us"
        echo "$quota" >"$group/cpu.cfs_quota_us"
    else
        grep -qw cpu "$groups/cgroup.subtree_control" || echo +cpu >"$groups/cgroup.subtree_control"
        echo "$quota $period" >"$group/cpu.max"
    fi
    echo "cap_quota_us=$quota cap_period_us=$period"
    status=0
    QT_QPA_PLATFORM=xcb sh -c 'echo $$ >"$1/cgroup.procs"; shift; exec "$@"' sh "$group" "$TICK_RATE" "$@" ||
        status=$?
    awk '$1 == "nr_throttled" || $1 == "throttled_time" || $1 == "throttled_usec" { print "cap_" $1 "=" $2 }' \
        "$group/cpu.stat"
    rmdir "$group"
    return $status
}

echo "== $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')," \
    "cgroup $version at $groups, load average $(cut -d' ' -f1-3 /proc/loadavg)"
out=$(mktemp)
trap 'rm -f "$out"; xvfb_cleanup' EXIT
# row: scene, scale, cap of its goal (percent of a core, or none)
while read -r scene scale goal; do
    rowcap=${cap:-$goal}
    [ "$goal" = none ] || [ "$goal" = floor ] && rowcap=none
    echo "== $scene --scale=$scale cap=$rowcap"
    run_capped "$rowcap" --scale="$scale" --scene="$scene" --seconds="$seconds" | tee "$out"
    awk -v scene="$scene" -v scale="$scale" -v cap="$rowcap" -v goal="$goal" -F= '
        { v[$1] = $2 }
        END {
            if ((scene) in v) { printf "summary %-9s scale %s cap %-4s %s\n", scene, scale, cap, v[scene]; exit }
            if (!((scene "_ticks_per_second") in v)) { printf "summary %-9s scale %s cap %-4s failed\n", scene, scale, cap; exit }
            t = v[scene "_ticks_per_second"]; p = v[scene "_paints_per_tick"]
            q = v[scene "_interval_ms_p99"]; c = v[scene "_cpu_percent_of_a_core"]
            ok = (t >= 63.36 && t <= 64.64 && p >= 0.98) ? "met" : "missed"
            if (cap == "none") ok = (t >= 63.36 && t <= 64.64 && p >= 0.98 && q <= 17.625 && c <= 1.5) ? "met" : "missed"
            if (goal == "floor") ok = "none (the floor beneath the scene)"
            printf "summary %-9s scale %s cap %-4s ticks/s %6.2f  paints/tick %.3f  p99 %6.2f ms  CPU %5.2f %%  goal %s\n",
                   scene, scale, cap, t, p, q, c, ok
        }' "$out" >>"$out.summary"
done <<ROWS
default 1 2
default 2 5
dense 2 8
particles 1 8
default 1 none
bare_timer 1 floor
bare_disc 1 floor
bare_disc 2 floor
ROWS
echo "== summary (load average $(cut -d' ' -f1-3 /proc/loadavg))"
cat "$out.summary"
rm -f "$out.summary"
