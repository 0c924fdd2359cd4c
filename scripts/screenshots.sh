#!/usr/bin/env bash
# Renders the main window and the application shell's dialogs to PNG files in
# build/screenshots/ (offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tq47win-screenshots
QT_QPA_PLATFORM=offscreen build/bin/tq47win-screenshots build/screenshots
