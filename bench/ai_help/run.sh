#!/usr/bin/env bash
# AI Help streaming delay in the real app: bench/ai_help/run.sh [build folder] [--write]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"; shift || true
HARROWMINT_BIN="$PWD/$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/ai_help/run.mjs "$@"
