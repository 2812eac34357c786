#!/usr/bin/env bash
# The contest robot's benchmark (not a test): simulated contests shaped like
# real ones, stored with `add` and cross-checked with `check`; the time and
# peak memory of each, beside the time of LC_ALL=C sort over the same QSO
# lines (the cost of merely grouping them). Real contests differ from a clean
# simulation in what costs: every log's header holds Windows-1251 text (the
# contest's categories), about 6% of the worked stations send no log, and
# there are busts, clock errors and the errors real logs showed. Each command
# is run REPEAT times (default 3) and its fastest run kept, so that a
# moment's load from other programs weighs less; add and check start from
# the same store each time. The check's own stages (check --timings) are
# shown for its fastest run.
#   [REPEAT=N] [BUILD=DIR] tools/bench-robot.sh [LOGS...]
#   LOGS: stations of about 1,000 QSOs; default 200 2000 (200,000 and 2 million lines)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench-robot}
work="$build/work"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(200 2000)
repeat=${REPEAT:-3}

cmake --preset native-release -B "$build" >/dev/null
cmake --build "$build" -j2 --target stats-robot >/dev/null
robot="$build/bin/stats-robot"

# Seconds and peak kilobytes of a command, from /usr/bin/time -v; its
# standard error (the timings) kept in $work/stderr.txt.
measure() {
    local report="$work/time.txt"
    /usr/bin/time -v -o "$report" "$@" >"$work/out.txt" 2>"$work/stderr.txt" ||
        { cat "$work/out.txt" "$work/stderr.txt" "$report" >&2; exit 1; }
    local wall peak
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
    echo "$wall $peak"
}

# The fastest of $repeat runs: "seconds peak_kb"; `prepare` runs before
# each. The fastest run's standard error is kept in $work/best-stderr.txt.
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
            cp "$work/stderr.txt" "$work/best-stderr.txt"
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

table=""
header=$(printf '%-8s %-10s %-8s %-8s %-8s %-7s %-8s %-8s %-8s %s' logs lines sort_s add_s add/sort \
    check_s us/line check_MB B/line check/sort)
for logs in "${sizes[@]}"; do
    rm -rf "$work" && mkdir -p "$work"
    # Busts, missing and wrong exchanges, dupes, uniques, clocks off, 6% of
    # the stations without a log, and the real contests' own errors.
    "$robot" simulate --stations "$logs" --qsos 1000 --seed 1 --out "$work/logs" \
        --busted 0.01 --missing 0.02 --exchange 0.01 --dupe 0.005 --unique 0.005 \
        --clock 0.05 --no-log 0.06 --misdated 0.01 --clock-jump 0.02 --blank-field 0.002 \
        --nbsp 0.05 --double-bust 0.002 --partner-dupe 0.002 >/dev/null
    plain=$(LC_ALL=C grep -L -P '[\x80-\xFF]' "$work"/logs/*.cbr | wc -l)
    find "$work/logs" -name '*.cbr' -print0 | LC_ALL=C xargs -0 grep -ah '^QSO:' >"$work/lines.txt"
    lines=$(wc -l <"$work/lines.txt")
    read -r sort_s _ < <(LC_ALL=C fastest nothing sort -o "$work/sorted.txt" "$work/lines.txt")
    read -r add_s add_kb < <(fastest fresh_store "$robot" --store "$work/store.sqlite" add \
        "$work"/logs/*.cbr)
    for file in "$work"/store.sqlite*; do cp "$file" "${file/store.sqlite/added.sqlite}"; done
    read -r check_s check_kb < <(fastest stored_store "$robot" --store "$work/store.sqlite" check \
        --timings --out "$work/out")
    echo "== $logs logs, $lines QSO lines ($plain logs plain ASCII): the check's stages, its fastest run"
    awk -v lines="$lines" '/^timing / {
        wall = $(NF - 4); cpu = $(NF - 1); name = $2
        for (i = 3; i <= NF - 6; i++) name = name " " $i
        printf "  %-24s wall %7.3f s  cpu %7.3f s  %5.0f ns a line\n", name, wall, cpu,
            wall * 1e9 / lines }' "$work/best-stderr.txt"
    row=$(awk -v logs="$logs" -v lines="$lines" -v sort_s="$sort_s" -v add_s="$add_s" \
        -v add_kb="$add_kb" -v check_s="$check_s" -v check_kb="$check_kb" 'BEGIN {
        printf "%-8d %-10d %-8.2f %-8.2f %-8.2f %-7.2f %-8.2f %-8.0f %-8.0f %.2f\n", logs, lines,
            sort_s, add_s, add_s / (sort_s > 0 ? sort_s : 0.01), check_s, check_s * 1e6 / lines,
            check_kb / 1024, check_kb * 1024 / lines, check_s / (sort_s > 0 ? sort_s : 0.01) }')
    echo "  $header"
    echo "  $row"
    table+="$row"$'\n'
done
echo "$header"
printf '%s' "$table"
