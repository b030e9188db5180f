#!/usr/bin/env bash
# Where a key's echo goes, with real X input: bench/key_echo/stages.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
probe="$PWD/$build/bench/peers/bench_screen_probe"
HARROWMINT_BIN="${HARROWMINT_BIN:-$PWD/$build/harrowmint}" SCREEN_PROBE="$probe" \
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- node bench/key_echo/stages.mjs
