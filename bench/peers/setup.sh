#!/usr/bin/env bash
# The terminals bench/peers runs beside the app (Debian packages), installed when missing.
# A peer that cannot be installed is skipped by the bench with a line; this never fails.
set -uo pipefail
missing=()
for p in kitty alacritty xterm; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "bench set-up: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" \
  || echo "bench set-up: could not install ${missing[*]}; bench/peers skips what is missing"
exit 0
