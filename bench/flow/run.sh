#!/usr/bin/env bash
# Output throughput from the PTY to the screen, in the real app: bench/flow/run.sh [build folder] [--write]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"; shift || true
HARROWMINT_BIN="$PWD/$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/flow/run.mjs "$@"
