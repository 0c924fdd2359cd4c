#!/usr/bin/env bash
# Builds everything and runs the program: the window program in a demo
# folder when a display is there, else a headless demo of the command-line
# tool: a new document, then a round trip with the virtual radio.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

BIN=build/bin
DEMO=build/demo
mkdir -p "$DEMO"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The virtual radio on a pseudo-terminal, holding a radio in service
  # (several named groups, tags, tones and settings); the window program
  # runs in the demo folder with a TQ47Win.ini whose COM1 is that radio, so
  # Radio > Upload and Radio > Download just work. The radio stops with the
  # window and leaves its memory in radio-memory.tqd.
  "$BIN/tq47" new --demo --force "$DEMO/in-service.tqd" >/dev/null
  rm -f "$DEMO/tr640"
  "$BIN/tr640-sim" --image "$DEMO/in-service.tqd" --link "$DEMO/tr640" \
    --save "$DEMO/radio-memory.tqd" >"$DEMO/tr640-sim.out" 2>"$DEMO/tr640-sim.log" &
  SIM=$!
  trap 'kill $SIM 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$DEMO/tr640" ] && break; sleep 0.1; done
  printf '[Initialize]\nCOM_PORT=1\n\n[Ports]\nCOM1=%s\n' "$(cd "$DEMO" && pwd)/tr640" >"$DEMO/TQ47Win.ini"
  echo "== tr640-sim on $(head -n 1 "$DEMO/tr640-sim.out") is COM1; Radio > Upload reads it"
  (cd "$DEMO" && ../bin/tq47win)
  kill $SIM 2>/dev/null || true
  wait $SIM || true
  trap - EXIT
  echo "== the radio's memory is in $DEMO/radio-memory.tqd"
  exit 0
fi

echo "== tq47 new --band vhf --force $DEMO/demo.tqd"
"$BIN/tq47" new --band vhf --force "$DEMO/demo.tqd"
echo "== tq47 info $DEMO/demo.tqd"
"$BIN/tq47" info "$DEMO/demo.tqd"
echo "== tq47 channels --group 1 $DEMO/demo.tqd"
"$BIN/tq47" channels --group 1 "$DEMO/demo.tqd" | head -n 12

# The round trip with the virtual radio on a pseudo-terminal: a radio in
# service is read, its file written back and verified. A new document is
# refused by write: it holds no alignment data and would wipe the radio's.
"$BIN/tq47" new --demo --force "$DEMO/in-service.tqd" >/dev/null
rm -f "$DEMO/tr640" "$DEMO/radio.tqd"
"$BIN/tr640-sim" --image "$DEMO/in-service.tqd" --link "$DEMO/tr640" \
  --save "$DEMO/radio-memory.tqd" >"$DEMO/tr640-sim.out" 2>"$DEMO/tr640-sim.log" &
SIM=$!
trap 'kill $SIM 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$DEMO/tr640" ] && break; sleep 0.1; done
echo "== tr640-sim on $(head -n 1 "$DEMO/tr640-sim.out"), linked as $DEMO/tr640"
echo "== tq47 read --port $DEMO/tr640 $DEMO/radio.tqd"
"$BIN/tq47" read --port "$DEMO/tr640" "$DEMO/radio.tqd"
echo "== tq47 channels --group 1 $DEMO/radio.tqd"
"$BIN/tq47" channels --group 1 "$DEMO/radio.tqd" | head -n 12
echo "== tq47 write --port $DEMO/tr640 $DEMO/radio.tqd"
"$BIN/tq47" write --port "$DEMO/tr640" "$DEMO/radio.tqd"
echo "== tq47 verify --port $DEMO/tr640 $DEMO/radio.tqd"
"$BIN/tq47" verify --port "$DEMO/tr640" "$DEMO/radio.tqd"
echo "== tq47 write --port $DEMO/tr640 $DEMO/demo.tqd (a new document: refused)"
"$BIN/tq47" write --port "$DEMO/tr640" "$DEMO/demo.tqd" || true
echo "== tq47 verify --port $DEMO/tr640 $DEMO/demo.tqd (how the new document differs)"
"$BIN/tq47" verify --port "$DEMO/tr640" "$DEMO/demo.tqd" | head -n 8 || true
kill $SIM
wait $SIM || true
trap - EXIT
echo "== the radio's memory is in $DEMO/radio-memory.tqd"
