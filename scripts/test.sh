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

run_suite "Linux build" ctest --test-dir build/host --output-on-failure -j 2

source scripts/wine-env.sh
run_suite "Windows build under Wine" ctest --test-dir build/windows --output-on-failure -j 2
wineserver -k || true

echo "${passed} passed, ${failed} failed"
exit "$status"
