#!/usr/bin/env bash
# Renders the brand PNGs from their SVG sources (rsvg-convert, Debian librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 720 logo.svg -o logo.png
rsvg-convert -h 720 wordmark-vertical.svg -o wordmark-vertical.png
