#!/usr/bin/env bash
# The Wine benchmark: Stats.dll beside StatsReference.dll (the reference
# model behind the same exports), loaded in turn by one Windows program under
# Wine and measured against the copy floor and one settings write, at 3,000
# and 30,000 QSOs. Builds the windows preset in build/windows (another folder
# with --build-dir DIR), prints the table and writes it to
# build/bench/wine-results.md. Other arguments go to the program (--quick,
# --small N, --large N). Exits non-zero when Stats.dll misses a goal.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STATS_JOBS:-2}

build=build/windows
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir)
      build=$2
      shift 2
      ;;
    *)
      args+=("$1")
      shift
      ;;
  esac
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset windows -B "$build" >/dev/null
fi
cmake --build "$build" -j"$jobs" --target stats_wine_bench

# The DLLs work in a scratch folder of their own, in memory where there is
# one, so that the settings write is measured without a disk under it.
scratch_root=/dev/shm
if [ ! -d "$scratch_root" ] || [ ! -w "$scratch_root" ]; then
  scratch_root=${TMPDIR:-/tmp}
fi
scratch=$(mktemp -d "$scratch_root/stats-wine-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir -p build/bench
status=0
# Wine's drive Z: is the Unix root.
tools/wine-run.sh "$build/bin/stats_wine_bench.exe" --dir "Z:$scratch" \
  --out "Z:$PWD/build/bench/wine-results.md" "${args[@]}" || status=$?
echo
echo "Written: build/bench/wine-results.md"
exit "$status"
