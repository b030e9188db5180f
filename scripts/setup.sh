#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12, only what is
# missing. Safe to run again; needs root for apt-get (uses sudo when present).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config clang git
  # libFuzzer and sanitizer runtimes for `make fuzz` (only recommended by clang)
  libclang-rt-14-dev
  # native libraries
  libgtk-3-dev libwebkit2gtk-4.1-dev libboost-dev libcurl4-openssl-dev libicu-dev
  nlohmann-json3-dev libsodium-dev libbrotli-dev libspdlog-dev libfmt-dev libfontconfig-dev
  libgtest-dev libgmock-dev
  # build tools for assets and icons
  librsvg2-bin brotli
  # running and end-to-end testing without a display
  xvfb xauth x11-apps webkit2gtk-driver dbus-x11 at-spi2-core fonts-dejavu-core
  # WebKit's web process sandbox
  bubblewrap xdg-dbus-proxy
  # reading the X clipboard back in the end-to-end suites
  xclip
  # real mouse and key input (the native menu suite, moving focus between windows)
  xdotool
  # a window manager on each test display, so focus moves between windows
  openbox
  # headless WebGL check of the UI's shaders
  chromium
  # real shells and tools the tests drive
  bash dash zsh fish procps psmisc openssl ca-certificates curl
  # benchmarks
  wrk
  # signing the update stand-in's program in the updater tests
  minisign
  # bundled UI fonts (ui/scripts/gather-fonts.mjs) and the converter for the npm ones
  fonts-firacode fonts-jetbrains-mono fonts-monofur fonts-noto-color-emoji fonts-roboto-unhinted
  # system fonts for the scripts no bundled font covers (Arabic, Devanagari, Han, kana, Hangul)
  fonts-noto-core fonts-noto-cjk
  python3-fonttools python3-brotli
)

# One dpkg-query for all of them: a run with everything in place takes a moment.
declare -A installed=()
while read -r name status; do
  if [ "$status" = "ii" ]; then installed["$name"]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# UI dependencies, exactly as locked.
if [ ! -d ui/node_modules ] || [ ui/package-lock.json -nt ui/node_modules/.package-lock.json ]; then
  (cd ui && npm ci --no-audit --no-fund --loglevel=error)
fi

# The helper programs' test-only dependencies (the MCP SDK client, a JSON Schema validator).
if [ ! -d helpers/node_modules ] || [ helpers/package-lock.json -nt helpers/node_modules/.package-lock.json ]; then
  (cd helpers && npm ci --no-audit --no-fund --loglevel=error)
fi
