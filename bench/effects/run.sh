#!/usr/bin/env bash
# Frame and emulator render rates of one scrolling pane under each effect:
#   bench/effects/run.sh [build folder] [--write]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"; shift || true
HARROWMINT_BIN="$PWD/$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/effects/run.mjs "$@"
