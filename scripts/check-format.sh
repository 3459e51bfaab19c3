#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says;
# lists those that are not and exits non-zero. FIX=1 formats them instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format not found; run: bash scripts/setup.sh" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${FIX:-0}" = "1" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i --style=file
    exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --style=file --dry-run 2>&1 \
    | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
    echo "check-format: not formatted as .clang-format says (FIX=1 bash scripts/check-format.sh formats them):"
    echo "$bad"
    exit 1
fi
echo "check-format: every file is formatted"
