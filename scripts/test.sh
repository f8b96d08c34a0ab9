#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds both builds, runs the Linux
# tests natively and the Windows tests under Wine, and ends with one summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh host windows

passed=0
failed=0
status=0

# Runs ctest in a build folder and adds its counts to the totals.
run_suite() {
  local name=$1; shift
  local log
  log=$(mktemp)
  echo "== $name"
  if ! "$@" 2>&1 | tee "$log"; then status=1; fi
  local line total fails
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    fails=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - fails))
    failed=$((failed + fails))
    ((fails == 0)) || status=1
  else
    status=1
  fi
  rm -f "$log"
}

# Adds the counts of one GoogleTest program's output to the totals. A test skipped where it
# was meant to run for real counts as failed.
count_google_test_log() {
  local log=$1 ok bad skipped
  ok=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?.*/\1/p' "$log" | tail -1)
  bad=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' "$log" | tail -1)
  skipped=$(sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?, listed below.*/\1/p' "$log" | tail -1)
  passed=$((passed + ${ok:-0}))
  failed=$((failed + ${bad:-0} + ${skipped:-0}))
  [ -n "$ok$bad" ] || status=1
  [ -z "$bad$skipped" ] || status=1
}

# Tests that need a real lock run as an ordinary user: as root nothing is ever denied. The
# suites and the programs they start are copied where that user can reach them, since the
# work tree may lie in a folder closed to others. The build folder is build/host unless given.
run_unprivileged_suites() {
  local bin=${1:-build/host}/bin
  local runner=() stage=$bin
  if [ "$(id -u)" -eq 0 ]; then
    id cofrixtest >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin cofrixtest
    runner=(setpriv --reuid=cofrixtest --regid=cofrixtest --clear-groups env HOME=/tmp TMPDIR=/tmp)
    stage=$(mktemp -d /tmp/cofrix-unprivileged.XXXXXX)
    cp "$bin"/*_unprivileged_tests "$bin/fileacl" "$bin/engine_crash_runner" "$bin/cofrix" "$stage/"
    chmod 755 "$stage"
  fi
  local suite log
  for suite in "$stage"/*_unprivileged_tests; do
    [ -x "$suite" ] || continue
    echo "== $(basename "$suite") as $("${runner[@]}" id -un)"
    log=$(mktemp)
    chmod 644 "$log"
    if ! (cd "$stage" && "${runner[@]}" "$suite") 2>&1 | tee "$log"; then status=1; fi
    count_google_test_log "$log"
    rm -f "$log"
  done
  [ "$stage" = "$bin" ] || rm -rf "$stage"
}

# The native window renderer's tests need a display, which the Wine suite above runs without
# (they skip there). Wine keeps the display its server started with, so the server is started
# anew on the virtual one.
run_native_window_tests() {
  local log
  log=$(mktemp)
  echo "== native window renderer under Wine and Xvfb"
  wineserver -k || true
  if ! xvfb-run -a -s "-screen 0 800x600x24" sh -c \
      'wine build/windows/bin/renderers_win32_tests.exe; code=$?; wineserver -k; exit $code' \
      </dev/null 2>&1 | tee "$log"; then
    status=1
  fi
  count_google_test_log "$log"
  rm -f "$log"
}

# The Windows program's windows, driven by real input on a virtual display: one result per
# "ok" or "not ok" line.
run_windows_end_to_end() {
  local log
  log=$(mktemp)
  echo "== Windows program end to end under Wine and Xvfb"
  if ! tests/e2e/windows-e2e.sh build/windows/bin 2>&1 | tee "$log"; then status=1; fi
  local ok bad
  ok=$(grep -c '^ok - ' "$log" || true)
  bad=$(grep -c '^not ok - ' "$log" || true)
  passed=$((passed + ok))
  failed=$((failed + bad))
  ((ok + bad > 0)) || status=1
  rm -f "$log"
}

run_suite "Linux build" ctest --test-dir build/host --output-on-failure -j 2 -LE unprivileged
run_unprivileged_suites

source scripts/wine-env.sh
run_suite "Windows build under Wine" ctest --test-dir build/windows --output-on-failure -j 2
run_native_window_tests
run_windows_end_to_end

# The Linux build once more with the address and undefined-behaviour checkers and the C++
# library's assertions: every Linux suite, the unprivileged ones included, stops at the
# first report.
run_sanitized_suites() {
  [ -f build/sanitize/build.ninja ] || cmake --preset sanitize >/dev/null
  cmake --build build/sanitize -j "$(nproc)"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  run_suite "Linux build with sanitizers" \
    ctest --test-dir build/sanitize --output-on-failure -j 2 -LE unprivileged
  # Each of the recovery test's trials starts a few checked processes: a sixth of them is
  # enough to look for memory faults.
  COFRIX_RECOVERY_TRIALS=50 run_unprivileged_suites build/sanitize
}

# Every fuzzing harness for half a minute: one result a harness, failed when it found
# anything (the input is kept in build/fuzz/findings/).
run_fuzzing() {
  local log ok bad
  log=$(mktemp)
  echo "== fuzzing"
  if ! fuzz/run 30 2>&1 | tee "$log"; then status=1; fi
  ok=$(grep -cE '^[a-z_]+ +cpu .* findings 0$' "$log" || true)
  bad=$(grep -cE '^[a-z_]+ +cpu .* findings [1-9]' "$log" || true)
  passed=$((passed + ok))
  failed=$((failed + bad))
  ((ok + bad > 0)) || status=1
  rm -f "$log"
}

run_sanitized_suites
run_fuzzing

echo "${passed} passed, ${failed} failed"
exit "$status"
