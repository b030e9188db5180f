#!/usr/bin/env bash
# The app beside kitty, alacritty and xterm on one virtual display: bench/peers/run.sh [build folder] [--write]
# (HARROWMINT_BIN names another copy of the app, e.g. an earlier build; the probe comes from the build folder.)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"; shift || true
probe="$PWD/$build/bench/peers/bench_screen_probe"
[ -x "$probe" ] || { echo "bench/peers: $probe is not built (needs the X11, Xext and Xtst headers), skipped"; exit 0; }
HARROWMINT_BIN="${HARROWMINT_BIN:-$PWD/$build/harrowmint}" SCREEN_PROBE="$probe" \
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- node bench/peers/run.mjs "$@"
