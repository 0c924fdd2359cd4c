#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the normal build (with the
# window program on a real X server when xvfb-run is there, and the install
# tree), then the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the transfers (the link tests and the
# window's transfer test) under ThreadSanitizer, then each fuzz target for
# 20 seconds.
set -euo pipefail
cd "$(dirname "$0")"

# Each phase's wall time, printed at the end (also when a phase fails).
PHASES=()
phase() {
  local name=$1 start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  PHASES+=("$(printf '%-34s %5d s%s' "$name" $((SECONDS - start)) "$([ $rc -eq 0 ] || echo '  FAILED')")")
  return $rc
}
report_phases() {
  local rc=$?
  echo
  echo "== ./test.sh phases (wall time)"
  printf '  %s\n' "${PHASES[@]}"
  printf '  %-34s %5d s\n' "total" "$SECONDS"
  return $rc
}
trap report_phases EXIT
in_dir() (cd "$1" && shift && "$@")

phase "install-deps" scripts/install-deps.sh

JOBS=$(nproc)
WERROR=OFF
if [ "${CI:-}" = "true" ] || [ "${TQ47_WERROR:-}" = "1" ]; then WERROR=ON; fi

phase "configure (build)" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ47_WERROR=$WERROR >/dev/null
phase "compile (build)" cmake --build build -j "$JOBS"
phase "tests (build)" in_dir build env QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 300

# The sanitizer builds keep line tables only (-g1): reports still name file
# and line, and the builds are a tenth faster and half the size.
phase "configure (ASan+UBSan)" cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTQ47_SANITIZE=ON \
  -DTQ47_BUILD_UI=OFF -DTQ47_BUILD_BENCH=OFF -DTQ47_WERROR=$WERROR >/dev/null
phase "compile (ASan+UBSan)" cmake --build build-sanitize -j "$JOBS"
# Most of these tests wait on the radio's protocol over a pty rather than
# compute, so twice as many run at once as there are cores.
phase "tests (ASan+UBSan)" in_dir build-sanitize env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$((JOBS * 2))" --timeout 600 -L 'core|link|cli'

# Transfers run on a worker thread, the alignment's command exchanges on a
# thread of their own. Only what these tests need is built.
# The line-fault matrix is left out here: its threads are the test's own
# (rows side by side), and the transfers it drives are the link tests'.
# tests/tsan.supp ignores what the Qt libraries (not built for
# ThreadSanitizer) do inside themselves; nothing of ours is suppressed.
phase "configure (TSan)" cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTQ47_TSAN=ON \
  -DTQ47_BUILD_UI=ON -DTQ47_BUILD_BENCH=OFF -DTQ47_WERROR=$WERROR >/dev/null
phase "compile (TSan)" cmake --build build-tsan -j "$JOBS" --target link_tests ui_tst_transfer ui_tst_alignment
tsan_tests() (
  export QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1"
  # (phase runs it where set -e does not hold: each step is chained.)
  cd build-tsan &&
    ctest --output-on-failure -j "$JOBS" --timeout 600 -L link -E LineFaultMatrix &&
    ctest --output-on-failure --timeout 600 -R '^ui_tst_(transfer|alignment)$'
)
phase "tests (TSan)" tsan_tests

# A short fuzz pass: each libFuzzer target for 20 s, two at a time, from the
# seeds and what earlier passes found (build-fuzz/corpus). scripts/fuzz.sh
# runs them for longer.
phase "fuzz (build and 20 s each)" scripts/fuzz.sh -t 20
