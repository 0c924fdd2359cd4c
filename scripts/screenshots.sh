#!/usr/bin/env bash
# Renders the main window (with a demo document open), the application
# shell's dialogs, the print preview and the file data viewer to PNG files
# in build/screenshots/ (offscreen, no display needed), and the report's
# PDF pages; then uploads the demo radio from tr640-sim through the access
# gauge and renders the gauge during the transfer and the window after it,
# then opens Radio > Alignment on it and renders the ALIGNMENT dialog and
# the adjust dialog, and Program Several Radios writing the demo back into
# it (during the run and after it). Then the main window, the Miscellaneous
# dialog with a field being edited and the access gauge on a dark desktop
# (Fusion, a common dark palette): dark_*.png. Last, the window and its
# dialogs once more in German and in the pseudo-language, at scale 1 and 2.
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

# The window and its dialogs in German and in the pseudo-language (every
# text longer, with accents), at scale 1 and 2: a clipped label, a dialog
# wider than the screen or English left over shows in $OUT/<lang>-<scale>/.
for lang in de pseudo; do
  for scale in 1 2; do
    dir="$OUT/$lang-$scale"
    mkdir -p "$dir"
    LANGUAGE=$lang QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=offscreen \
      build/bin/tq47win-screenshots "$dir" "$OUT/demo.tqd" >"$dir/shots.log"
    echo "wrote $dir/*.png"
  done
done

# The report's PDF as tq47 writes it: page 1, the first channel page and the
# signalling page (the last), where pdftoppm (poppler-utils) is installed.
build/bin/tq47 report "$OUT/demo.tqd" --pdf "$OUT/report.pdf" -o "$OUT/report.txt"
if command -v pdftoppm >/dev/null; then
  pages=$(grep -c $'\f' "$OUT/report.txt" || true)
  pages=$((pages + 1))
  pdftoppm -r 80 -png -f 1 -l 1 -singlefile "$OUT/report.pdf" "$OUT/report_page_1"
  pdftoppm -r 80 -png -f 2 -l 2 -singlefile "$OUT/report.pdf" "$OUT/report_page_2_channels"
  pdftoppm -r 80 -png -f "$pages" -l "$pages" -singlefile "$OUT/report.pdf" "$OUT/report_page_last_signalling"
  echo "wrote $OUT/report_page_*.png"
else
  echo "pdftoppm not found (apt-get install poppler-utils): the report's pages are in $OUT/report.pdf"
fi
