#!/usr/bin/env bash
# The contest robot's benchmark (not a test): simulated contests of logs of
# 1,000 QSOs each, stored with `add` and cross-checked with `check`; the time
# and peak memory of each, beside the time of LC_ALL=C sort over the same QSO
# lines (the cost of merely grouping them). Each is run REPEAT times (default
# 3) and its fastest run kept, so that a moment's load from other programs on
# the machine weighs less; add and check start from the same store each time.
#   [REPEAT=N] tools/bench-robot.sh [LOGS...]   default: 200 2000 (200,000 and 2 million lines)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-robot"
work="$build/work"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(200 2000)
repeat=${REPEAT:-3}

cmake --preset native-release -B "$build" >/dev/null
cmake --build "$build" -j2 --target stats-robot >/dev/null
robot="$build/bin/stats-robot"

# Seconds and peak kilobytes of a command, from /usr/bin/time -v.
measure() {
    local report="$work/time.txt"
    /usr/bin/time -v "$@" >"$work/out.txt" 2>"$report" || { cat "$work/out.txt" "$report" >&2; exit 1; }
    local wall peak
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
    echo "$wall $peak"
}

# The fastest of $repeat runs: "seconds peak_kb"; `prepare` runs before each.
fastest() {
    local prepare=$1
    shift
    local best="" run
    for ((i = 0; i < repeat; i++)); do
        $prepare
        sync # the last run's files on disk, not written back during this one
        run=$(measure "$@")
        if [ -z "$best" ] || awk -v a="${run% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
            best=$run
        fi
    done
    echo "$best"
}
nothing() { :; }
fresh_store() { rm -f "$work"/store.sqlite*; }
stored_store() {
    rm -f "$work"/store.sqlite*
    for file in "$work"/added.sqlite*; do cp "$file" "${file/added.sqlite/store.sqlite}"; done
}

printf '%-8s %-10s %-9s %-9s %-11s %-9s %-11s %-9s %s\n' logs lines sort_s add_s add_MB \
    check_s check_MB B/line check/sort
for logs in "${sizes[@]}"; do
    rm -rf "$work" && mkdir -p "$work"
    "$robot" simulate --stations "$logs" --qsos 1000 --seed 1 --out "$work/logs" >/dev/null
    find "$work/logs" -name '*.cbr' -print0 | xargs -0 grep -h '^QSO:' >"$work/lines.txt"
    lines=$(wc -l <"$work/lines.txt")
    read -r sort_s _ < <(LC_ALL=C fastest nothing sort -o "$work/sorted.txt" "$work/lines.txt")
    read -r add_s add_kb < <(fastest fresh_store "$robot" --store "$work/store.sqlite" add \
        "$work"/logs/*.cbr)
    for file in "$work"/store.sqlite*; do cp "$file" "${file/store.sqlite/added.sqlite}"; done
    read -r check_s check_kb < <(fastest stored_store "$robot" --store "$work/store.sqlite" check \
        --out "$work/out")
    awk -v logs="$logs" -v lines="$lines" -v sort_s="$sort_s" -v add_s="$add_s" -v add_kb="$add_kb" \
        -v check_s="$check_s" -v check_kb="$check_kb" 'BEGIN {
        printf "%-8d %-10d %-9.2f %-9.2f %-11.0f %-9.2f %-11.0f %-9.0f %.2f\n", logs, lines, sort_s,
            add_s, add_kb / 1024, check_s, check_kb / 1024, check_kb * 1024 / lines,
            check_s / (sort_s > 0 ? sort_s : 0.01) }'
done
