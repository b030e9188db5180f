#!/usr/bin/env bash
# Bridge benchmark in the real app: bench/bridge/run.sh [build folder] [--write]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"; shift || true
HARROWMINT_BIN="$PWD/$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/bridge/run.mjs "$@"
