#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each of them for the
# seconds asked, two at a time on a machine with two cores or more.
#
#   scripts/fuzz.sh [-t SECONDS] [-j JOBS] [-b] [-B BUILD] [TARGET...]
#
# -b builds the targets and runs none. -B runs the targets of a build set up
# elsewhere (./test.sh's sanitizer build holds them too) instead of setting up
# build-fuzz.
# Default: every target for 20 seconds. Each target works on its own corpus
# in build-fuzz/corpus/<target>/, seeded from tests/fuzz/corpus/<target>/ and
# the regression inputs, and kept between runs. A crash, leak, time-out (10 s
# for one input) or sanitizer report stops the target; its input is saved in
# build-fuzz/artifacts/<target>/ and the script fails. Then add the input to
# tests/fuzz/regressions/<target>/, fix the fault, and the replay tests of
# the normal build keep it fixed. Per target it prints the executions, the
# coverage (edges) and the features of its last status line.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=20
JOBS=$(( $(nproc) > 1 ? 2 : 1 ))
BUILD_ONLY=
BUILD=
while getopts "t:j:bB:" opt; do
  case $opt in
    t) SECONDS_EACH=$OPTARG ;;
    j) JOBS=$OPTARG ;;
    b) BUILD_ONLY=1 ;;
    B) BUILD=$OPTARG ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ -z "$BUILD" ]; then
  BUILD=build-fuzz
  WERROR=OFF
  if [ "${CI:-}" = "true" ] || [ "${TQ47_WERROR:-}" = "1" ]; then WERROR=ON; fi
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTQ47_FUZZ=ON -DTQ47_WERROR=$WERROR "${launcher[@]}" >/dev/null
fi
mapfile -t ALL < "$BUILD/fuzz_targets.txt"
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"
[ -n "$BUILD_ONLY" ] && exit 0

run_one() {
  local name=$1 corpus="$BUILD/corpus/$1" artifacts="$BUILD/artifacts/$1/" log="$BUILD/logs/$1.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  local seeds=(tests/fuzz/corpus/"$name")
  [ -d tests/fuzz/regressions/"$name" ] && seeds+=(tests/fuzz/regressions/"$name")
  # -max_len: a whole data file and a little more; a whole upload stream.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$BUILD/bin/fuzz_$name" "$corpus" "${seeds[@]}" -max_total_time="$SECONDS_EACH" -timeout=10 \
      -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts" >"$log" 2>&1
}

# Scratch files on tmpfs: the savers fsync every file they write.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export -f run_one
export BUILD SECONDS_EACH
status=0
rm -f "$BUILD/failed.txt"
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {} || echo {} >> "$BUILD/failed.txt"' || true

printf '%-16s %12s %8s %8s %8s  %s\n' target executions "exec/s" cov ft result
passed=0 failed=0
for name in "${TARGETS[@]}"; do
  log="$BUILD/logs/$name.log"
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(grep -E '^stat::number_of_executed_units:' "$log" | awk '{print $2}' || true)
  speed=$(grep -E '^stat::average_exec_per_sec:' "$log" | awk '{print $2}' || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  result=ok
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|broken:|ALARM' "$log"; then
    result="FAILED (see $log)"
    status=1
  fi
  if [ "$result" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  printf '%-16s %12s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
if [ -f "$BUILD/failed.txt" ]; then
  status=1
  rm -f "$BUILD/failed.txt"
fi
echo "fuzz: $passed passed, $failed failed"
exit $status
