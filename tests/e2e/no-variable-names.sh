#!/usr/bin/env bash
# The Windows programs run with administrator rights in an environment that the user's
# programs set (HKCU\Environment): their files must not hold the name of any COFRIX_
# variable, in narrow or in wide (UTF-16) text, since a name the program holds is one it
# may read. Usage: tests/e2e/no-variable-names.sh <program>...
set -euo pipefail

status=0
for program in "$@"; do
  if [ ! -s "$program" ]; then
    echo "$program is missing" >&2
    status=1
    continue
  fi
  names=$({ strings -a "$program"; strings -a -e l "$program"; } |
    grep -o 'COFRIX_[A-Za-z0-9_]*' | sort -u | tr '\n' ' ' || true)
  if [ -n "$names" ]; then
    echo "$program holds the names $names" >&2
    status=1
  fi
done
exit "$status"
