#!/usr/bin/env bash
# Starts the app; without a display, on a virtual Xvfb display.
set -euo pipefail
bin="$1"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "No display found: starting Harrowmint on a virtual Xvfb display."
echo "Drive it from another shell through its control API (connection details in"
echo "~/.harrowmint/control-api.json), with the control tool once it is installed there:"
echo "  ~/.harrowmint/harrowmintctl status"
echo "or, until then, with the small stand-in in this checkout:"
echo "  scripts/ctl.sh status"
echo "  scripts/ctl.sh tabs"
echo "  scripts/ctl.sh run \"echo hello\"   (needs a terminal tab in the main window)"
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$bin"
