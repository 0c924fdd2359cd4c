#!/usr/bin/env bash
# Sets everything up, checks the code's format, builds, and runs every test:
# the normal build (with the window program on a real X server when
# xvfb-run is there, and the install tree), then the core, link and CLI
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# the transfers (the link tests and the window's transfer and alignment
# tests) under ThreadSanitizer, then each fuzz target for 20 seconds.
#
# Each build after the first is compiled while the tests of the one before
# run: the tests mostly wait on the radio's protocol, and the compiler runs
# at the lowest priority, so it takes only the processor time the tests
# leave and their timing is as when they run alone.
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
  local rc=$1
  echo
  echo "== ./test.sh phases (wall time)"
  printf '  %s\n' "${PHASES[@]}"
  printf '  %-34s %5d s\n' "total" "$SECONDS"
  return $rc
}
# A phase still running in the background when the script ends (a failed
# phase before it) ends with it, its compiler processes too.
kill_tree() {
  local child
  for child in $(pgrep -P "$1" || true); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
BACKGROUND=()
trap 'rc=$?; for pid in "${BACKGROUND[@]}"; do kill_tree "$pid"; done; report_phases $rc' EXIT
in_dir() (cd "$1" && shift && "$@")

# background NAME COMMAND...: runs a phase beside the next ones, at the
# lowest priority, its output kept in build/logs/; await NAME waits for it,
# records its time and shows the end of its output when it failed.
LOGS=build/logs
background() {
  local log="$LOGS/${1//[^A-Za-z0-9]/_}.log"
  shift
  mkdir -p "$LOGS"
  ( start=$SECONDS rc=0
    renice -n 19 -p "$BASHPID" >/dev/null
    "$@" >"$log" 2>&1 || rc=$?
    echo "$rc $((SECONDS - start))" >"$log.status" ) &
  BACKGROUND+=($!)
}
await() {
  local name=$1 log="$LOGS/${1//[^A-Za-z0-9]/_}.log" rc seconds
  wait "${BACKGROUND[-1]}" || true
  unset 'BACKGROUND[-1]'
  read -r rc seconds <"$log.status"
  PHASES+=("$(printf '%-34s %5d s (beside the tests)%s' "$name" "$seconds" "$([ "$rc" -eq 0 ] || echo '  FAILED')")")
  if [ "$rc" -ne 0 ]; then
    tail -n 200 "$log"
    return "$rc"
  fi
}

phase "install-deps" scripts/install-deps.sh

# The code is written as .clang-format says; a file that is not fails here
# (clang-format -i FILE formats it).
format_check() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}
phase "format" format_check

JOBS=$(nproc)
WERROR=OFF
if [ "${CI:-}" = "true" ] || [ "${TQ47_WERROR:-}" = "1" ]; then WERROR=ON; fi

phase "configure (build)" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ47_WERROR=$WERROR >/dev/null
phase "compile (build)" cmake --build build -j "$JOBS"

# The sanitizer builds keep line tables only (-g1): reports still name file
# and line, and the builds are a tenth faster and half the size.
# The AddressSanitizer build is clang's and holds the libFuzzer targets too:
# its core, instrumented for the fuzzer's coverage, is compiled once for the
# tests and the fuzz pass, and clang compiles it in a third less time.
phase "configure (ASan+UBSan)" cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_CXX_COMPILER=clang++ -DTQ47_SANITIZE=ON -DTQ47_FUZZ=ON \
  -DTQ47_BUILD_UI=OFF -DTQ47_BUILD_BENCH=OFF -DTQ47_WERROR=$WERROR >/dev/null
background "compile (ASan+UBSan)" cmake --build build-sanitize -j "$JOBS"
# Most of these tests wait on the radio's protocol over a pty rather than
# compute, so twice as many run at once as there are cores.
phase "tests (build)" in_dir build env QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$((JOBS * 2))" --timeout 300
await "compile (ASan+UBSan)"

# Transfers run on a worker thread, the alignment's command exchanges on a
# thread of their own. Only what these tests need is built.
# The line-fault matrix is left out here: its threads are the test's own
# (cells side by side), and the transfers it drives are the link tests'.
# tests/tsan.supp ignores what the Qt libraries (not built for
# ThreadSanitizer) do inside themselves; nothing of ours is suppressed.
# clang compiles them in a fifth of the time g++ takes with -fsanitize=thread.
phase "configure (TSan)" cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_CXX_COMPILER=clang++ -DTQ47_TSAN=ON \
  -DTQ47_BUILD_UI=ON -DTQ47_BUILD_BENCH=OFF -DTQ47_WERROR=$WERROR >/dev/null
background "compile (TSan)" cmake --build build-tsan -j "$JOBS" --target link_tests ui_tst_transfer ui_tst_alignment
phase "tests (ASan+UBSan)" in_dir build-sanitize env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$((JOBS * 2))" --timeout 600 -L 'core|link|cli'
await "compile (TSan)"

tsan_tests() (
  export QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1"
  # (phase runs it where set -e does not hold: each step is chained.)
  cd build-tsan &&
    ctest --output-on-failure -j "$JOBS" --timeout 600 -L link -E LineFaultMatrix &&
    ctest --output-on-failure -j 2 --timeout 600 -R '^ui_tst_(transfer|alignment)$'
)
phase "tests (TSan)" tsan_tests

# A short fuzz pass: each libFuzzer target for 20 s, two at a time, from the
# seeds and what earlier passes found (build-sanitize/corpus). scripts/fuzz.sh
# runs them for longer.
phase "fuzz (20 s each)" scripts/fuzz.sh -B build-sanitize -t 20
