#!/usr/bin/env bash
# A small stand-in for the control tool while it is not installed: calls the running app's
# control API with the token from its connection file.
#   scripts/ctl.sh status | tabs | presets
#   scripts/ctl.sh run "echo hello" [tab]      run a command and wait until its output settles
#   scripts/ctl.sh send "text" [tab]           type text (no Enter)
#   scripts/ctl.sh read [tab]                  the tab's recent output
set -euo pipefail
info="${HARROWMINT_CONTROL_INFO_PATH:-$HOME/.harrowmint/control-api.json}"
[ -f "$info" ] || { echo "no connection file at $info: is Harrowmint running?" >&2; exit 1; }
field() { sed -n "s/.*\"$1\": *\"\([^\"]*\)\".*/\1/p" "$info" | head -n 1; }
base="$(field baseUrl)"; token="$(field authToken)"
json_string() { node -e 'process.stdout.write(JSON.stringify(process.argv[1]))' "$1"; }
call() {  # method path [body]
  local args=(-sS -X "$1" -H "Authorization: Bearer $token" "$base$2")
  if [ $# -ge 3 ]; then args+=(-H "Content-Type: application/json" --data-binary "$3"); fi
  curl "${args[@]}"; echo
}
tab="${3:-active}"
case "${1:-status}" in
  status) call GET /v1/status ;;
  tabs) call GET /v1/tabs ;;
  presets) call GET /v1/presets ;;
  run) call POST "/v1/tabs/$tab/run" "{\"text\":$(json_string "${2:?command}")}" ;;
  send) call POST "/v1/tabs/$tab/send" "{\"text\":$(json_string "${2:?text}")}" ;;
  read) call GET "/v1/tabs/${2:-active}/read" ;;
  *) echo "usage: scripts/ctl.sh status|tabs|presets|run CMD [tab]|send TEXT [tab]|read [tab]" >&2; exit 2 ;;
esac
