#!/usr/bin/env bash
# real_display_test.sh BIN_DIR SHOT_DIR
#
# tq47win on Xvfb against tr640-sim, all by the keyboard: Radio > Upload,
# File > Save As to a new file name (a document read from a radio has none
# yet, and Ctrl+S on it says so), a receive frequency typed into channel 1,
# Ctrl+S, the window made larger, File > Exit; then the file is read with
# `tq47 channels` and the settings file must hold the larger size. Then again
# at QT_SCALE_FACTOR=2. Screenshots of each stage go to SHOT_DIR.
set -euo pipefail
BIN=$(cd "$1" && pwd)
SHOTS=$2
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)

if [ -z "${TQ47_INSIDE_X:-}" ]; then
  work=$(mktemp -d /tmp/tq47-display-XXXXXX)
  "$BIN/tq47" new --demo "$work/radio.tqd" >/dev/null
  "$BIN/tr640-sim" --image "$work/radio.tqd" --link "$work/tr640" >"$work/sim.out" 2>"$work/sim.log" &
  sim=$!
  bystander=""
  trap 'kill $sim $bystander 2>/dev/null || true; wait $sim $bystander 2>/dev/null || true; rm -rf "$work"' EXIT
  # The user may have the program open: the copies under test run as an
  # instance of their own. Where no copy of the user's runs, one is started
  # (offscreen, in a folder of its own), so the test shows that it is so.
  default_instance="$(dirname "$(mktemp -u)")/tq47win-$(id -un)"
  if [ ! -S "$default_instance" ]; then
    mkdir "$work/bystander"
    (cd "$work/bystander" && env -u TQ47WIN_INSTANCE QT_QPA_PLATFORM=offscreen exec "$BIN/tq47win" \
      >"$work/bystander.log" 2>&1) &
    bystander=$!
    for _ in $(seq 100); do [ -S "$default_instance" ] && break; sleep 0.1; done
  fi
  export TQ47WIN_INSTANCE="tq47win-display-$$"
  for _ in $(seq 100); do [ -e "$work/tr640" ] && break; sleep 0.1; done
  printf '[Ports]\nCOM1=%s\n' "$work/tr640" >"$work/TQ47Win.ini"
  TQ47_INSIDE_X=1 TQ47_WORK=$work xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" bash "$0" "$BIN" "$SHOTS"
  exit $?
fi

work=$TQ47_WORK
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
fail() {
  echo "FAIL: $*"
  shot failure
  exit 1
}
shot() { import -window root "$SHOTS/$stage-$1.png" 2>/dev/null || xwd -root -silent >"$SHOTS/$stage-$1.xwd" || true; }
# The newest visible top-level window whose name matches.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1; }
wait_for_window() {
  local name=$1 w=""
  for _ in $(seq 300); do
    w=$(window_named "$name")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null || true; }
# Waits until the window with the keyboard focus is called `name`.
wait_for_focus() {
  for _ in $(seq 300); do
    [ "$(focused_name)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
keys() { xdotool key --delay 40 "$@"; sleep 0.3; }

run_once() {
  local scale=$1 file=$2
  stage=scale$scale
  rm -f "$file"
  (cd "$work" && QT_SCALE_FACTOR=$scale exec "$BIN/tq47win" >"$work/tq47win-$scale.log" 2>&1) &
  local app=$!
  local main
  main=$(wait_for_window "TQ47Win") || fail "no main window at scale $scale"
  xdotool mousemove --window "$main" 100 100
  xdotool windowfocus --sync "$main"
  sleep 0.5
  shot 1-started

  # Radio > Upload; the radio is on, so the upload runs at once and ends
  # with its message.
  keys alt+r
  keys u
  wait_for_focus "TQ47Win" || true
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name "." 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 1
  shot 2-uploaded
  keys Return
  sleep 0.5

  # A document read from a radio has no file yet: File > Save As names it.
  xdotool windowfocus --sync "$main"
  keys alt+f
  keys a
  sleep 1
  shot 3-save-as
  xdotool type --delay 30 "$file"
  keys Return
  for _ in $(seq 50); do [ -f "$file" ] && break; sleep 0.1; done
  [ -f "$file" ] || fail "Save As wrote no $file"
  local before
  before=$(md5sum <"$file")

  # Channel 1's receive frequency: the first cell, then four to the right;
  # Ctrl+S writes it into the file.
  xdotool windowfocus --sync "$main"
  keys ctrl+Home
  keys Right Right Right Right
  xdotool type --delay 60 "151.125"
  keys Return
  shot 4-edited
  keys ctrl+s
  for _ in $(seq 50); do [ "$(md5sum <"$file")" != "$before" ] && break; sleep 0.1; done
  [ "$(md5sum <"$file")" != "$before" ] || fail "Ctrl+S did not write $file"

  # A larger window than the default, remembered at exit.
  xdotool windowsize --sync "$main" 900 700 || true
  sleep 0.5
  shot 5-larger
  xdotool windowfocus --sync "$main"
  keys alt+f
  keys x
  for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  if kill -0 $app 2>/dev/null; then
    shot stuck
    kill $app
    fail "tq47win did not quit at scale $scale"
  fi
  wait $app || fail "tq47win ended with $?"
}

check_file() {
  local file=$1 listing
  listing=$("$BIN/tq47" channels "$file") || fail "tq47 channels $file"
  # Channel 1's row: its receive frequency is the one typed. (No pipe from
  # echo: awk leaves after the row, and under pipefail the echo still
  # writing would fail the check.)
  local row
  row=$(awk '$1 == "1" || $1 == "001" {print; exit}' <<<"$listing")
  [[ $row == *151.12500* ]] ||
    fail "channel 1 of $file does not receive on 151.12500:
$(echo "$listing" | head -5)"
}

run_once 1 "$work/saved-1.tqd"
check_file "$work/saved-1.tqd"
grep -qE '^CX=9[0-9][0-9]$' "$work/TQ47Win.ini" || fail "the larger width was not kept: $(cat "$work/TQ47Win.ini")"
run_once 2 "$work/saved-2.tqd"
check_file "$work/saved-2.tqd"
echo "real display: upload, edit, Ctrl+S and exit at scale 1 and 2; screenshots in $SHOTS"
