#!/usr/bin/env bash
# Requests per second and p99 of GET /v1/status and GET /v1/tabs (wrk, 100 connections,
# 2 threads) against the real control server in the headless host, beside a minimal Beast
# server answering a constant in the same run, and the host's resident memory before and
# after a 30 s run.
#   bench/control_api/run.sh [build folder]    (DURATION=10 seconds per wrk run by default)
set -euo pipefail
build="${1:-build}"
bin="$build/bench/control_api/bench_control_api"
[ -x "$bin" ] || { echo "build the target bench_control_api first ($bin)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is needed" >&2; exit 1; }
duration="${DURATION:-10}"

coproc SERVER { "$bin"; }
read -r word cport bport token pid <&"${SERVER[0]}"
[ "$word" = ready ] || { echo "bench server did not start" >&2; exit 1; }
trap 'exec {SERVER[1]}>&-; wait 2>/dev/null || true' EXIT

rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

# wrk's text: "Requests/sec: N" and the "99%" line of --latency, in milliseconds.
run_wrk() {
  local out rps p99
  out=$(wrk -t2 -c100 -d"${2}s" --latency "${@:3}" "$1")
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us/,"",v); v=v/1000} else if (v ~ /ms$/) {sub(/ms/,"",v)} else if (v ~ /s$/) {sub(/s/,"",v); v=v*1000}; print v}' <<<"$out")
  non2xx=$(awk '/Non-2xx/ {print $5}' <<<"$out")
  echo "$rps $p99 ${non2xx:-0}"
}

auth="Authorization: Bearer $token"
read -r base_rps base_p99 _ < <(run_wrk "http://127.0.0.1:$bport/" "$duration")
read -r status_rps status_p99 status_bad < <(run_wrk "http://127.0.0.1:$cport/v1/status" "$duration" -H "$auth")
read -r tabs_rps tabs_p99 tabs_bad < <(run_wrk "http://127.0.0.1:$cport/v1/tabs" "$duration" -H "$auth")
rss_before=$(rss "$pid")
read -r long_rps long_p99 long_bad < <(run_wrk "http://127.0.0.1:$cport/v1/tabs" 30 -H "$auth")
rss_after=$(rss "$pid")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
printf '%-34s %12s %10s %8s\n' "target (wrk -t2 -c100)" "req/s" "p99 ms" "vs base"
printf '%-34s %12.0f %10.2f %8s\n' "constant Beast server (baseline)" "$base_rps" "$base_p99" "1.00"
printf '%-34s %12.0f %10.2f %8s\n' "GET /v1/status" "$status_rps" "$status_p99" "$(ratio "$status_rps" "$base_rps")"
printf '%-34s %12.0f %10.2f %8s\n' "GET /v1/tabs" "$tabs_rps" "$tabs_p99" "$(ratio "$tabs_rps" "$base_rps")"
printf '%-34s %12.0f %10.2f %8s\n' "GET /v1/tabs, 30 s" "$long_rps" "$long_p99" "$(ratio "$long_rps" "$base_rps")"
echo "non-2xx answers: status $status_bad, tabs $tabs_bad, 30 s run $long_bad"
echo "resident memory of the host process: ${rss_before} KiB before the 30 s run, ${rss_after} KiB after"
