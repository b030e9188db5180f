#!/usr/bin/env bash
# First start with the house themes copied in, beside a start with them in place:
#   bench/themes/run.sh [build folder] [--write]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"; shift || true
HARROWMINT_BIN="$PWD/$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/themes/run.mjs "$@"
