#!/usr/bin/env bash
# Helper call wall times (bench/helpers/run.mjs): bench/helpers/run.sh [build] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
HARROWMINT_BUILD_DIR="$build" node bench/helpers/run.mjs "$build" "${2:-20}"
