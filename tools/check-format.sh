#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from .clang-format; with
# --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "formatting differs from .clang-format: run tools/check-format.sh --fix" >&2
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
