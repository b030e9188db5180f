#!/usr/bin/env bash
# The secret vault's unlock in the real app beside node:crypto's PBKDF2: bench/vault/run.sh [build] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
HARROWMINT_BIN="$PWD/$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/vault/run.mjs "${2:-10}"
