#!/usr/bin/env bash
# Builds everything and runs the program. For now a headless demo of the
# command-line tool on a new document.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

BIN=build/bin
DEMO=build/demo
mkdir -p "$DEMO"
echo "== tq47 new --band vhf $DEMO/demo.tqd"
"$BIN/tq47" new --band vhf "$DEMO/demo.tqd"
echo "== tq47 info $DEMO/demo.tqd"
"$BIN/tq47" info "$DEMO/demo.tqd"
echo "== tq47 channels --group 1 $DEMO/demo.tqd"
"$BIN/tq47" channels --group 1 "$DEMO/demo.tqd" | head -n 12
