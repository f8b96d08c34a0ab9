# Sourced: each check prints one "ok - ..." or "not ok - ..." line (the lines scripts/test.sh
# counts) and is counted in passes or failures.
passes=0
failures=0
check() {
  local description=$1; shift
  if "$@"; then
    echo "ok - $description"; passes=$((passes + 1))
  else
    echo "not ok - $description"; failures=$((failures + 1))
  fi
}
