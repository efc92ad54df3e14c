#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need
# (with the argument web: those that building the page needs).
# Quiet and idempotent: nothing is installed when everything is present.
set -euo pipefail

packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  qt6-tools-dev qt6-l10n-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation qt6-translations-l10n
  xvfb xdotool x11-utils xauth imagemagick openbox xclip
  libgif-dev gifsicle
  clang libclang-rt-14-dev
  dpkg-dev desktop-file-utils file lintian appstream man-db
  python3 locales
  emscripten googletest
  chromium chromium-driver python3-selenium
)
# The page alone needs only its compiler.
if [ "${1:-}" = web ]; then
  packages=(cmake make python3 emscripten)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
