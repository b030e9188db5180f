#!/usr/bin/env bash
# Runs every benchmark (not tests; nothing here gates CI): scripts/bench.sh [build folder]
# Each prints its figures beside the baseline it measures in the same run.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
status=0
run() { echo; echo "== $*"; "$@" || { echo "(failed: $*)"; status=1; }; }

[ -x "$build/bench/pty/bench_pty_throughput" ] && run "$build/bench/pty/bench_pty_throughput" 256 3
[ -x "$build/bench/strict_json/bench_strict_json" ] && run "$build/bench/strict_json/bench_strict_json" 30
for script in bench/*/run.sh; do
  [ -f "$script" ] && run bash "$script" "$build"
done
exit $status
