#!/usr/bin/env bash
# Starts the app; without a display, on a virtual Xvfb display.
set -euo pipefail
bin="$1"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "No display found: starting Harrowmint on a virtual Xvfb display."
echo "Drive it from another shell with the control tool it installs at start (it reads"
echo "~/.harrowmint/control-api.json on every call; needs node on the PATH):"
echo "  ~/.harrowmint/harrowmintctl status"
echo "  ~/.harrowmint/harrowmintctl tabs"
echo "  ~/.harrowmint/harrowmintctl run --tab active \"echo hello\"   (needs a terminal tab in the main window)"
echo "  ~/.harrowmint/harrowmintctl -h"
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$bin"
