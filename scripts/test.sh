#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds what the parts need, runs them
# and ends with one summary line. Without arguments every part runs; otherwise the parts
# named: host (the Linux tests, natively and as an ordinary user), windows (the Windows
# tests under Wine, the native windows on a virtual display), e2e (the Windows program end
# to end under Wine), sanitize (the Linux tests again under the address and undefined-
# behaviour checkers), fuzz (every fuzzing harness for half a minute). A randomised test
# prints its seed; COFRIX_TEST_SEED replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

passed=0
failed=0
status=0
# The names of what failed, printed again at the end where a long log's tail shows them.
failures=$(mktemp)
trap 'rm -f "$failures"' EXIT

# A failure that no report names.
noted_failure() {
  status=1
  echo "$1" >>"$failures"
}

# Adds the counts of a JUnit report to the totals; with --skipped-fail, a test skipped where it
# was meant to run for real counts as failed.
add_counts() {
  local counts
  counts=$(scripts/test-counts.py --names-to "$failures" "$@")
  passed=$((passed + ${counts% *}))
  failed=$((failed + ${counts#* }))
  [ "${counts#* }" = 0 ] || status=1
}

# Runs ctest in a build folder and adds the counts of its JUnit report to the totals.
run_suite() {
  local name=$1 dir=$2; shift 2
  local report
  report=$(mktemp --suffix=.xml)
  echo "== $name"
  ctest --test-dir "$dir" --output-on-failure -j 2 --output-junit "$report" "$@" ||
    noted_failure "ctest in $dir ended in failure"
  add_counts "$report"
  rm -f "$report"
}

# Runs one GoogleTest program in a folder and adds the counts of its XML report to the
# totals. The report's folder is open to all: the program may run as another user.
run_google_test() {
  local dir=$1; shift
  local reports
  reports=$(mktemp -d)
  chmod 777 "$reports"
  (cd "$dir" && "$@" --gtest_output="xml:$reports/report.xml") ||
    noted_failure "$(basename "${*: -1}") ended in failure"
  add_counts --skipped-fail "$reports/report.xml"
  rm -rf "$reports"
}

# Tests that need a real lock run as an ordinary user: as root nothing is ever denied. The
# suites and the programs they start are copied where that user can reach them, since the
# work tree may lie in a folder closed to others. The build folder is build/host unless given.
run_unprivileged_suites() {
  local bin=$PWD/${1:-build/host}/bin
  local runner=() stage=$bin
  if [ "$(id -u)" -eq 0 ]; then
    id cofrixtest >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin cofrixtest
    runner=(setpriv --reuid=cofrixtest --regid=cofrixtest --clear-groups env HOME=/tmp TMPDIR=/tmp)
    stage=$(mktemp -d /tmp/cofrix-unprivileged.XXXXXX)
    cp "$bin"/*_unprivileged_tests "$bin/fileacl" "$bin/engine_crash_runner" "$bin/cofrix" "$stage/"
    chmod 755 "$stage"
  fi
  local suite
  for suite in "$stage"/*_unprivileged_tests; do
    [ -x "$suite" ] || continue
    echo "== $(basename "$suite") as $("${runner[@]}" id -un)"
    run_google_test "$stage" "${runner[@]}" "$suite"
  done
  [ "$stage" = "$bin" ] || rm -rf "$stage"
}

# The native window renderer's tests need a display, which the Wine suite above runs without
# (they skip there). Wine keeps the display its server started with, so the server is started
# anew on the virtual one.
run_native_window_tests() {
  echo "== native window renderer under Wine and Xvfb"
  local report windows_report
  report=$(mktemp --suffix=.xml)
  # A Windows program reads /tmp/... as a folder of its current drive: it is given the
  # report's Windows name, asked before the server is stopped since winepath starts one.
  windows_report=$(winepath -w "$report")
  wineserver -k || true
  wineserver -w || true
  if ! xvfb-run -a -s "-screen 0 800x600x24" sh -c \
      'wine build/windows/bin/renderers_win32_tests.exe --gtest_output="xml:$1"; code=$?; wineserver -k; exit $code' \
      sh "$windows_report" </dev/null; then
    noted_failure "the native window tests ended in failure"
  fi
  add_counts --skipped-fail "$report"
  rm -f "$report"
}

# The Windows program's windows, driven by real input on a virtual display: one result per
# "ok" or "not ok" line.
run_windows_end_to_end() {
  local log
  log=$(mktemp)
  echo "== Windows program end to end under Wine and Xvfb"
  if ! tests/e2e/windows-e2e.sh build/windows/bin 2>&1 | tee "$log"; then
    noted_failure "the end-to-end script ended in failure"
  fi
  local ok bad
  ok=$(grep -c '^ok - ' "$log" || true)
  bad=$(grep -c '^not ok - ' "$log" || true)
  grep '^not ok - ' "$log" >>"$failures" || true
  passed=$((passed + ok))
  failed=$((failed + bad))
  ((ok + bad > 0)) || status=1
  rm -f "$log"
}

run_host() {
  run_suite "Linux build" build/host -LE unprivileged
  run_unprivileged_suites
}

run_windows() {
  source scripts/wine-env.sh
  run_suite "Windows build under Wine" build/windows
  run_native_window_tests
}

run_e2e() {
  source scripts/wine-env.sh
  run_windows_end_to_end
}

# The Linux build once more with the address and undefined-behaviour checkers and the C++
# library's assertions: every Linux suite, the unprivileged ones included, stops at the
# first report.
run_sanitize() {
  [ -f build/sanitize/build.ninja ] || cmake --preset sanitize >/dev/null
  cmake --build build/sanitize -j "$(nproc)"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  run_suite "Linux build with sanitizers" build/sanitize -LE unprivileged
  # Each of the recovery test's trials starts a few checked processes: a sixth of them is
  # enough to look for memory faults, and so is one tree for each walk of the attack plan.
  COFRIX_RECOVERY_TRIALS=50 COFRIX_ATTACK_TREES=1 run_unprivileged_suites build/sanitize
}

# Every fuzzing harness for half a minute: one result a harness, failed when it found
# anything (the input is kept in build/fuzz/findings/).
run_fuzz() {
  local log ok bad
  log=$(mktemp)
  echo "== fuzzing"
  if ! fuzz/run 30 2>&1 | tee "$log"; then noted_failure "fuzz/run ended in failure"; fi
  ok=$(grep -cE '^[a-z_]+ +cpu .* findings 0$' "$log" || true)
  bad=$(grep -cE '^[a-z_]+ +cpu .* findings [1-9]' "$log" || true)
  grep -E '^[a-z_]+ +cpu .* findings [1-9]' "$log" >>"$failures" || true
  passed=$((passed + ok))
  failed=$((failed + bad))
  ((ok + bad > 0)) || status=1
  rm -f "$log"
}

parts=("$@")
((${#parts[@]})) || parts=(host windows e2e sanitize fuzz)
builds=()
for part in "${parts[@]}"; do
  case "$part" in
    host) builds+=(host) ;;
    windows | e2e) [[ " ${builds[*]} " == *" windows "* ]] || builds+=(windows) ;;
    sanitize | fuzz) ;;
    *) echo "usage: scripts/test.sh [host] [windows] [e2e] [sanitize] [fuzz]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
# The Windows tests drive the program's test build: headless from a script of answers, or
# pointed at an update server of their own.
((${#builds[@]} == 0)) || COFRIX_TEST_PROGRAM=ON scripts/build.sh "${builds[@]}"
for part in "${parts[@]}"; do "run_$part"; done

if [ -s "$failures" ]; then
  echo "== what failed"
  cat "$failures"
fi
echo "${passed} passed, ${failed} failed"
exit "$status"
