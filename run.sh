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
# The demo's radio backups stay in the demo folder.
export XDG_DATA_HOME="$(cd "$DEMO" && pwd)/data"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The virtual radio on a pseudo-terminal, holding a radio in service
  # (several named groups, tags, tones and settings); the window program
  # runs in the demo folder with a TQ47Win.ini whose COM1 is that radio, so
  # Radio > Upload and Radio > Download just work. The radio stops with the
  # window and leaves its memory in radio-memory.tqd.
  # A second radio of the fleet on COM2: the factory radio the simulator
  # starts as, with its own serial number (9D010001) and alignment. One
  # plan, two radios: Upload from COM1 and save it as the plan; Configure
  # COM2, Upload, File > Apply Plan from... the plan, Download. Writing the
  # plan itself into COM2 is refused with a question (default No).
  "$BIN/tq47" new --demo --force "$DEMO/in-service.tqd" >/dev/null
  rm -f "$DEMO/tr640" "$DEMO/tr640-b"
  "$BIN/tr640-sim" --image "$DEMO/in-service.tqd" --link "$DEMO/tr640" \
    --save "$DEMO/radio-memory.tqd" >"$DEMO/tr640-sim.out" 2>"$DEMO/tr640-sim.log" &
  SIM=$!
  "$BIN/tr640-sim" --link "$DEMO/tr640-b" --save "$DEMO/radio-b-memory.tqd" \
    >"$DEMO/tr640-sim-b.out" 2>"$DEMO/tr640-sim-b.log" &
  SIMB=$!
  trap 'kill $SIM $SIMB 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$DEMO/tr640" ] && [ -e "$DEMO/tr640-b" ] && break; sleep 0.1; done
  printf '[Initialize]\nCOM_PORT=1\n\n[Ports]\nCOM1=%s\nCOM2=%s\n' "$(cd "$DEMO" && pwd)/tr640" \
    "$(cd "$DEMO" && pwd)/tr640-b" >"$DEMO/TQ47Win.ini"
  echo "== tr640-sim on $(head -n 1 "$DEMO/tr640-sim.out") is COM1 (serial 9D047128); Radio > Upload reads it"
  echo "== a second radio on $(head -n 1 "$DEMO/tr640-sim-b.out") is COM2 (serial 9D010001)"
  echo "== one plan, two radios: Upload COM1, save; Configure COM2, Upload, File > Apply Plan from..., Download"
  # A copy of its own: the user may have the program open on their own files.
  (cd "$DEMO" && TQ47WIN_INSTANCE="tq47win-demo-$$" ../bin/tq47win)
  kill $SIM $SIMB 2>/dev/null || true
  wait $SIM || true
  wait $SIMB || true
  trap - EXIT
  echo "== the radios' memories are in $DEMO/radio-memory.tqd and $DEMO/radio-b-memory.tqd"
  echo "== their backups are in $XDG_DATA_HOME/tq47/backups"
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

# One plan, many radios: a second radio with its own serial number and
# alignment (the simulator's factory radio). The first radio's file is
# refused there; the plan goes into the second radio's own document, which
# is written and read back.
rm -f "$DEMO/tr640-b" "$DEMO/radio-b.tqd"
"$BIN/tr640-sim" --link "$DEMO/tr640-b" --save "$DEMO/radio-b-memory.tqd" \
  >"$DEMO/tr640-sim-b.out" 2>"$DEMO/tr640-sim-b.log" &
SIMB=$!
trap 'kill $SIM $SIMB 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$DEMO/tr640-b" ] && break; sleep 0.1; done
echo "== a second radio on $(head -n 1 "$DEMO/tr640-sim-b.out"), linked as $DEMO/tr640-b"
"$BIN/tq47" edit "$DEMO/radio.tqd" -o "$DEMO/plan.tqd" --channel 2 Tag=PLAN Receive=151.5 >/dev/null
echo "== tq47 write --port $DEMO/tr640-b $DEMO/plan.tqd (the first radio's file: refused)"
"$BIN/tq47" write --port "$DEMO/tr640-b" "$DEMO/plan.tqd" || true
echo "== tq47 read --port $DEMO/tr640-b $DEMO/radio-b.tqd"
"$BIN/tq47" read --port "$DEMO/tr640-b" "$DEMO/radio-b.tqd"
echo "== tq47 apply-plan $DEMO/plan.tqd $DEMO/radio-b.tqd -o $DEMO/radio-b-planned.tqd"
"$BIN/tq47" apply-plan "$DEMO/plan.tqd" "$DEMO/radio-b.tqd" -o "$DEMO/radio-b-planned.tqd"
echo "== tq47 diff $DEMO/radio-b.tqd $DEMO/radio-b-planned.tqd (first lines)"
"$BIN/tq47" diff "$DEMO/radio-b.tqd" "$DEMO/radio-b-planned.tqd" >"$DEMO/radio-b.diff" || true
head -n 8 "$DEMO/radio-b.diff"
echo "== tq47 write --verify --port $DEMO/tr640-b $DEMO/radio-b-planned.tqd"
"$BIN/tq47" write --verify --port "$DEMO/tr640-b" "$DEMO/radio-b-planned.tqd"
echo "== tq47 export --format chirp-csv $DEMO/radio-b-planned.tqd -o $DEMO/radio-b-planned.csv (first lines)"
"$BIN/tq47" export --format chirp-csv "$DEMO/radio-b-planned.tqd" -o "$DEMO/radio-b-planned.csv"
head -n 4 "$DEMO/radio-b-planned.csv"
kill $SIM $SIMB
wait $SIM || true
wait $SIMB || true
trap - EXIT
echo "== the radios' memories are in $DEMO/radio-memory.tqd and $DEMO/radio-b-memory.tqd"
echo "== their backups:"
ls "$XDG_DATA_HOME/tq47/backups"
