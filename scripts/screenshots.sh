#!/usr/bin/env bash
# Renders the main window (with a demo document open) and the application
# shell's dialogs to PNG files in build/screenshots/ (offscreen, no display
# needed); then uploads the demo radio from tr640-sim through the access
# gauge and renders the gauge during the transfer and the window after it,
# then opens Radio > Alignment on it and renders the ALIGNMENT dialog and
# the adjust dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tq47win-screenshots tq47 tr640-sim
OUT=build/screenshots
mkdir -p "$OUT"
build/bin/tq47 new --demo --force "$OUT/demo.tqd"

rm -f "$OUT/tr640"
build/bin/tr640-sim --image "$OUT/demo.tqd" --link "$OUT/tr640" >"$OUT/tr640-sim.out" 2>"$OUT/tr640-sim.log" &
SIM=$!
trap 'kill $SIM 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$OUT/tr640" ] && break; sleep 0.1; done

QT_QPA_PLATFORM=offscreen build/bin/tq47win-screenshots "$OUT" "$OUT/demo.tqd" "$(pwd)/$OUT/tr640"
