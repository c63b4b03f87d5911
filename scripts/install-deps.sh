#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tagloom need.
# Returns at once when all of them are already present.
set -euo pipefail

# Building: compiler and CMake; Qt 6 with moc and rcc (qt6-base-dev also brings libgl-dev, which
# Qt6Gui's CMake config requires through WrapOpenGL); QScintilla; the table readers' libraries
# (ICU, which Qt collates with, for the collation keys of ordered tables);
# uchardet, which helps tell the Cyrillic code pages of opened documents apart.
# libtidy for "Проверить HTML"; hunspell for the spelling check.
BUILD=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libqscintilla2-qt6-dev
  mdbtools-dev libglib2.0-dev libsqlite3-dev libicu-dev
  libuchardet-dev
  libtidy-dev
  libhunspell-dev
)

# Running: the SVG image and icon plugins that draw the program's icons; the translations
# of Qt's own dialogs; the Russian and English spelling dictionaries.
RUN=(
  libqt6svg6 qt6-translations-l10n
  hunspell-ru hunspell-en-us
)

# Tests: xvfb-run (with xauth, which it needs) for the real-window run, pdftotext for the
# printed-output checks, the DejaVu fonts the font tests choose; openbox, trayer (a
# notification area), xdotool and the X utilities for the real-binary tests (setxkbmap
# gives their keyboard Cyrillic letters); the locale
# sources for tests under a Russian locale; the validators of the installed desktop files.
TEST=(
  xvfb xauth poppler-utils fonts-dejavu-core
  openbox trayer xdotool x11-utils x11-apps x11-xkb-utils
  locales
  desktop-file-utils appstream
)

# Fuzzing: clang with libFuzzer and the sanitizer run-times, for the harnesses in fuzz/
# (test.sh runs each of them once over its corpus).
FUZZ=(
  clang libclang-rt-14-dev
)

# Benchmarks: the sqlite3 program they compare the table page against.
BENCH=(
  sqlite3
)

# Optional: faster rebuilds; QtWebEngine, which CMake looks for but the build does not need;
# ImageMagick, which turns the end-to-end scripts' screen pictures into PNG (TAGLOOM_SHOTS_DIR).
OPTIONAL=(
  ccache qt6-webengine-dev
  imagemagick
)

PACKAGES=("${BUILD[@]}" "${RUN[@]}" "${TEST[@]}" "${FUZZ[@]}" "${BENCH[@]}" "${OPTIONAL[@]}")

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
