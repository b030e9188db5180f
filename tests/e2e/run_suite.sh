#!/usr/bin/env bash
# Runs one end-to-end suite under a virtual X display of its own and a session bus of its own:
#   run_suite.sh <suite.test.mjs>
# The X server picks a free display number itself (-displayfd), so suites started at the same
# moment, here or by anyone else on the machine, never race for one; only holders of this run's
# cookie may connect to it. The bus (dbus-run-session) outlives every launch of the suite: the
# sandboxed web processes reach it through WebKit's proxy.
set -uo pipefail
suite="$1"
dir="$(mktemp -d /tmp/hm-e2e-display-XXXXXX)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

cookie="$(mcookie)"
# The server takes every cookie of its file, whatever display an entry names.
xauth -q -f "$dir/auth" add :0 . "$cookie"
Xvfb -displayfd 3 -auth "$dir/auth" -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 600); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
number="$(tr -d '[:space:]' < "$dir/display")"
if [ -z "$number" ]; then
  echo "run_suite.sh: the X server did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
xauth -q -f "$dir/auth" add ":$number" . "$cookie"
export DISPLAY=":$number" XAUTHORITY="$dir/auth"
dbus-run-session -- node --test --test-reporter=spec "$suite"
