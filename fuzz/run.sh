#!/usr/bin/env bash
# One fuzz run: run.sh TARGET CORPUS SECONDS [libFuzzer options...]
# Fuzzes a scratch copy of CORPUS for SECONDS; a crash input is kept in the
# current folder as crash-*, leak-* or timeout-*.
set -euo pipefail
target=$1 corpus=$2 seconds=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$corpus"/. "$scratch"/
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$@" "$scratch"
