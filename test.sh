#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest; then runs
# every fuzz harness once over its corpus under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox
(cd build && ctest --output-on-failure -j2 "$@")
./scripts/fuzz-regression.sh
