#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tagloom need.
# Returns at once when all of them are already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libqt6svg6 qt6-webengine-dev
  libqscintilla2-qt6-dev
  libgl-dev
  pxlib-dev mdbtools-dev libglib2.0-dev libsqlite3-dev sqlite3
  libgtest-dev libbenchmark-dev
  xvfb xauth openbox poppler-utils
  fonts-dejavu-core locales
  qt6-image-formats-plugins qt6-translations-l10n
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
