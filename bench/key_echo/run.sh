#!/usr/bin/env bash
# Key-to-echo benchmark in the real app: bench/key_echo/run.sh [build folder] [--write]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"; shift || true
HARROWMINT_BIN="$PWD/$build/harrowmint" KEY_ECHO_NATIVE="$PWD/$build/bench/key_echo/bench_key_echo_native" \
  exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/key_echo/run.mjs "$@"
