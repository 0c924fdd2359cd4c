#!/usr/bin/env bash
# Runs the benchmarks by hand and prints figures. Never part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null

for b in build/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  case "$(basename "$b")" in
    ui_upload | ui_align_slider | link_transfer_bench | align_bench) continue ;;  # below: they print their own figures
    window_startup_probe) continue ;;                           # run by window_startup
  esac
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 2>/dev/null | grep -E '^(BM_|Benchmark|-)' || true
done

# Whole-process time of a command-line export of a full document.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build/bin/tq47 new "$tmp/full.tqd" >/dev/null
echo "== tq47 channels --format csv (whole process)"
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 5 --runs 100 "build/bin/tq47 channels --format csv $tmp/full.tqd" 2>/dev/null |
    grep -E 'Time|Range'
else
  runs=50
  start=$(date +%s%N)
  for _ in $(seq $runs); do build/bin/tq47 channels --format csv "$tmp/full.tqd" >/dev/null; done
  end=$(date +%s%N)
  echo "  $(( (end - start) / runs / 1000 )) us per run (mean of $runs)"
fi

# An upload through the access gauge against tr640-sim at 9600 baud, next to
# tq47 read (about 12 s a run).
if [ -x build/bench/ui_upload ]; then
  echo "== ui_upload"
  build/bench/ui_upload 3
fi

# Upload and download in real time against the virtual radio at 9600 baud
# (about 40 s a run).
echo "== link_transfer_bench"
build/bench/link_transfer_bench --runs 3

# tq47 align --item da in real time against the virtual radio at 9600 baud
# (about 35 s a run).
echo "== align_bench"
build/bench/align_bench --runs 3

# The adjust dialog's slider to the serial port against tr640-sim at 9600
# baud, and a burst of moves coalesced (about 15 s).
if [ -x build/bench/ui_align_slider ]; then
  echo "== ui_align_slider"
  QT_QPA_PLATFORM=offscreen build/bench/ui_align_slider 30
fi
