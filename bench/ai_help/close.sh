#!/usr/bin/env bash
# AI Help going in the middle of a reply: bench/ai_help/close.sh [build folder] [--rounds N] [--slow-main]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build
if [[ $# -gt 0 && $1 != --* ]]; then build=$1; shift; fi
[[ $build = /* ]] || build=$PWD/$build
HARROWMINT_BIN="$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- node bench/ai_help/close.mjs "$@"
