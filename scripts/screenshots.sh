#!/usr/bin/env bash
# Renders the main window (with a demo document open) and the application
# shell's dialogs to PNG files in build/screenshots/ (offscreen, no display
# needed).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tq47win-screenshots tq47
mkdir -p build/screenshots
build/bin/tq47 new --demo --force build/screenshots/demo.tqd
QT_QPA_PLATFORM=offscreen build/bin/tq47win-screenshots build/screenshots build/screenshots/demo.tqd
