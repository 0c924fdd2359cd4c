#!/usr/bin/env bash
# Builds everything and runs the program: the window program in a demo
# folder when a display is there, else a headless demo of the command-line
# tool on a new document.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

BIN=build/bin
DEMO=build/demo
mkdir -p "$DEMO"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The window program keeps its TQ47Win.ini (and, with no default file
  # beside it, a defaultv.tqd) in the folder it starts in.
  [ -f "$DEMO/window-demo.tqd" ] || "$BIN/tq47" new --demo "$DEMO/window-demo.tqd"
  cd "$DEMO"
  exec ../bin/tq47win window-demo.tqd
fi

echo "== tq47 new --band vhf $DEMO/demo.tqd"
"$BIN/tq47" new --band vhf "$DEMO/demo.tqd"
echo "== tq47 info $DEMO/demo.tqd"
"$BIN/tq47" info "$DEMO/demo.tqd"
echo "== tq47 channels --group 1 $DEMO/demo.tqd"
"$BIN/tq47" channels --group 1 "$DEMO/demo.tqd" | head -n 12
