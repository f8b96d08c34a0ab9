#!/usr/bin/env bash
# The program's main job, as far as it exists: builds both programs, then asks the Linux
# build to open an ordinary folder the way Explorer's "open" verb does. The opener that
# stands for Explorer here only writes down what it was given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh host windows >/dev/null

demo=$(mktemp -d)
trap 'rm -rf "$demo"' EXIT
mkdir -p "$demo/Fotos da família" "$demo/registry"
cat >"$demo/opener" <<'OPENER'
#!/bin/sh
echo "Explorer aberto em: $1" >>"$(dirname "$0")/opened.txt"
OPENER
chmod +x "$demo/opener"

echo "cofrix \"(A)$demo/Fotos da família\""
COFRIX_OPENER="$demo/opener" COFRIX_REGISTRY="$demo/registry" \
  build/host/bin/cofrix "(A)$demo/Fotos da família" </dev/null
for _ in $(seq 50); do [ -s "$demo/opened.txt" ] && break; sleep 0.1; done
cat "$demo/opened.txt"
echo "Built: build/host/bin/cofrix, build/host/bin/fileacl, build/windows/bin/Cofrix.exe, build/windows/bin/fileacl.exe"
