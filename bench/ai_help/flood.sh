#!/usr/bin/env bash
# AI Help against a flooding provider: bench/ai_help/flood.sh [build folder] [--cap-s S] [--load N] [--debug-panel] [MB ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build
if [[ $# -gt 0 && $1 != --* && ! $1 =~ ^[0-9.]+$ ]]; then build=$1; shift; fi
[[ $build = /* ]] || build=$PWD/$build
HARROWMINT_BIN="$build/harrowmint" exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- node bench/ai_help/flood.mjs "$@"
