#!/usr/bin/env bash
# A fresh clone's `make test`, timed step by step: clones the committed checkout into a new
# folder, runs there what `make test` runs (set-up, UI build, native build, then the suites of
# scripts/test.sh), optionally pinned to some cores and with a CPU load beside it, and prints how
# long each step took, the load average while it ran, and the result.
#
#   scripts/timed-test.sh [--cores LIST] [--hog N] [--runs K] [--rev REV] [--keep]
#     --cores LIST  everything pinned to these cores (taskset -c LIST), e.g. 0,1
#     --hog N       N busy loops beside it (pinned to the same cores when --cores is given),
#                   ended by their process ids when the runs end
#     --runs K      K runs one after another, each from a fresh clone (default 1)
#     --rev REV     the commit to clone (default HEAD)
#     --keep        keep each clone (by default a passing run's clone is removed)
#
# Examples: a 2-core run without load, then two runs at a load of twice the machine's cores:
#   scripts/timed-test.sh --cores 0,1
#   scripts/timed-test.sh --hog $(( 2 * $(nproc) )) --runs 2
# The summary goes to standard output and, with every step's output, to <clone>/../timed-test.log.
set -uo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
cores="" hog=0 runs=1 rev=HEAD keep=no
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --hog) hog="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --rev) rev="$2"; shift 2 ;;
    --keep) keep=yes; shift ;;
    *) echo "usage: $0 [--cores LIST] [--hog N] [--runs K] [--rev REV] [--keep]" >&2; exit 2 ;;
  esac
done
commit="$(git rev-parse --verify "$rev^{commit}")" || exit 2
# The data files the build reads from beside the checkout.
shared="$(cd "$source_dir/.." && pwd)/shared"
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

hogs=() sampler=""
stop_all() {
  for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null
  hogs=() sampler=""
}
trap stop_all EXIT
trap 'stop_all; exit 130' INT TERM
for _ in $(seq "$hog"); do
  "${pin[@]}" sh -c 'while :; do :; done' &
  hogs+=("$!")
done

clock() { date +%s; }
span() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

failed_runs=0
for run in $(seq "$runs"); do
  top="$(mktemp -d /tmp/hm-timed-test-XXXXXX)"
  log="$top/timed-test.log"
  ln -s "$shared" "$top/shared"
  git clone -q --no-checkout "$source_dir" "$top/harrowmint" && git -C "$top/harrowmint" checkout -q "$commit" || exit 1
  loads="$top/load.txt"
  (while :; do cut -d' ' -f1 /proc/loadavg >> "$loads"; sleep 30; done) &
  sampler=$!
  summary="" result=passed start=$(clock)
  for step in setup ui native test; do
    t0=$(clock)
    if [ "$step" = test ]; then
      (cd "$top/harrowmint" && "${pin[@]}" bash scripts/test.sh build) >> "$log" 2>&1 || result=failed
    else
      # make's default JOBS, like ctest's, is nproc: the pinned cores' count.
      (cd "$top/harrowmint" && "${pin[@]}" make "$step") >> "$log" 2>&1 || result="failed at $step"
    fi
    summary+=" $step $(span $(($(clock) - t0)))"
    [ "$result" = passed ] || [ "$step" = test ] || break
  done
  kill "$sampler" 2>/dev/null; sampler=""
  total=$(($(clock) - start))
  load_range="$(sort -n "$loads" | sed -n '1p;$p' | paste -sd- -)"
  steps="$(grep -E '^== .* took ' "$log" | sed 's/^== //' | paste -sd, -)"
  echo "run $run of $runs ($commit, cores ${cores:-all}, ${hog} busy loops): $summary; total $(span "$total"); load ${load_range:-?}; $result"
  [ -n "$steps" ] && echo "  suites: $steps"
  grep -E '^FAILED:|^all test suites passed' "$log" | tail -1 | sed 's/^/  /'
  echo "  log: $log"
  [ "$result" = passed ] || failed_runs=$((failed_runs + 1))
  [ "$result" = passed ] && [ "$keep" = no ] && rm -rf "$top/harrowmint"
done
[ "$failed_runs" -eq 0 ]
