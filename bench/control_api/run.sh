#!/usr/bin/env bash
# Requests per second and p99 of GET /v1/status and GET /v1/tabs (wrk, 100 connections,
# 2 threads) against the real control server in the headless host, beside a minimal Beast
# server answering a constant in the same run, and the host's resident memory before and
# after a 30 s run.
#   bench/control_api/run.sh [build folder]    (DURATION=10 seconds per wrk run by default)
#   APP=1 bench/control_api/run.sh [build folder]   the same against the real app under
#                                                    xvfb-run, with its web processes' memory
#                                                    (APP=<path> names another program file)
set -euo pipefail
build="${1:-build}"
bin="$build/bench/control_api/bench_control_api"
[ -x "$bin" ] || { echo "build the target bench_control_api first ($bin)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is needed" >&2; exit 1; }
duration="${DURATION:-10}"

# The baseline gets the threads of the server it is compared with: the headless host's
# runtime has 2, the app's as many as its runtime takes (2 to 4).
baseline_threads=2
if [ -n "${APP:-}" ]; then baseline_threads=0; fi
coproc SERVER { "$bin" "$baseline_threads"; }
read -r word cport bport token pid <&"${SERVER[0]}"
[ "$word" = ready ] || { echo "bench server did not start" >&2; exit 1; }
app_pid=""
app_home=""
cleanup() {
  exec {SERVER[1]}>&- || true
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  if [ -n "$app_home" ]; then rm -rf "$app_home"; fi
}
trap cleanup EXIT

rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
web_rss() {  # the web processes below the app, summed
  local total=0 p
  for p in $(ps -e -o pid=,ppid= | awk -v root="$1" '{ parent[$1] = $2 } END {
      for (p in parent) { q = p; while (q in parent && q != root && q > 1) q = parent[q]; if (q == root && p != root) print p } }'); do
    case "$(cat /proc/$p/comm 2>/dev/null)" in WebKitWebProces*) total=$((total + $(rss "$p")));; esac
  done
  echo "$total"
}

target="the headless host (real core, stand-in main window)"
if [ -n "${APP:-}" ]; then
  app="$build/harrowmint"
  if [ "$APP" != 1 ]; then app="$APP"; fi
  [ -x "$app" ] || { echo "build the program first ($app)" >&2; exit 1; }
  app_home=$(mktemp -d)
  pidfile="$app_home/app.pid"
  HOME="$app_home" xvfb-run -a sh -c 'echo $$ > "$0"; exec "$1"' "$pidfile" "$app" >"$app_home/app.log" 2>&1 &
  info="$app_home/.harrowmint/control-api.json"
  for _ in $(seq 100); do [ -s "$info" ] && [ -s "$pidfile" ] && break; sleep 0.2; done
  [ -s "$info" ] || { echo "the app did not write its connection file" >&2; exit 1; }
  sleep 3  # let the page load
  app_pid=$(cat "$pidfile")
  pid="$app_pid"
  token=$(sed -n 's/.*"authToken": "\(.*\)".*/\1/p' "$info")
  cport=$(sed -n 's/.*"baseUrl": "http:\/\/127.0.0.1:\([0-9]*\)".*/\1/p' "$info")
  target="the app under Xvfb"
fi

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
web_before=$(web_rss "$pid")
read -r long_rps long_p99 long_bad < <(run_wrk "http://127.0.0.1:$cport/v1/tabs" 30 -H "$auth")
rss_after=$(rss "$pid")
web_after=$(web_rss "$pid")
echo "control API of $target"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
printf '%-34s %12s %10s %8s\n' "target (wrk -t2 -c100)" "req/s" "p99 ms" "vs base"
printf '%-34s %12.0f %10.2f %8s\n' "constant Beast server (baseline)" "$base_rps" "$base_p99" "1.00"
printf '%-34s %12.0f %10.2f %8s\n' "GET /v1/status" "$status_rps" "$status_p99" "$(ratio "$status_rps" "$base_rps")"
printf '%-34s %12.0f %10.2f %8s\n' "GET /v1/tabs" "$tabs_rps" "$tabs_p99" "$(ratio "$tabs_rps" "$base_rps")"
printf '%-34s %12.0f %10.2f %8s\n' "GET /v1/tabs, 30 s" "$long_rps" "$long_p99" "$(ratio "$long_rps" "$base_rps")"
echo "non-2xx answers: status $status_bad, tabs $tabs_bad, 30 s run $long_bad"
echo "resident memory of the process: ${rss_before} KiB before the 30 s run, ${rss_after} KiB after"
if [ -n "${APP:-}" ]; then echo "resident memory of its web processes: ${web_before} KiB before, ${web_after} KiB after"; fi
