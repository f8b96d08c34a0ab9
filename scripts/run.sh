#!/usr/bin/env bash
# The program's main job: builds both programs, then protects a folder and unprotects it
# again with the real Linux program, its windows answered from a script (the headless
# renderer) and its transcript printed. Root passes every permission check, so when run as
# root the program runs as an ordinary account, for whom the lock is real.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh host windows >/dev/null

demo=$(mktemp -d /tmp/cofrix-demo.XXXXXX)
trap 'chmod -R u+rwx "$demo" 2>/dev/null; rm -rf "$demo"' EXIT
mkdir -p "$demo/bin" "$demo/registry" "$demo/Fotos da família/Viagem"
echo "Praia, 2026" >"$demo/Fotos da família/Viagem/legenda.txt"
echo "lista de compras" >"$demo/Fotos da família/notas.txt"
cp build/host/bin/cofrix build/host/bin/fileacl "$demo/bin/"
cat >"$demo/bin/opener" <<'OPENER'
#!/bin/sh
echo "  Explorer opened on: $1" >>"$(dirname "$0")/../opened.txt"
OPENER
chmod +x "$demo/bin/opener"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  id cofrixtest >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin cofrixtest
  chown -R cofrixtest: "$demo"
  as_user=(setpriv --reuid=cofrixtest --regid=cofrixtest --clear-groups)
  echo "Running as root, where nothing is ever denied: the program runs as the ordinary user cofrixtest."
fi
chmod 755 "$demo"

folder="$demo/Fotos da família"
locked="$folder.{00021401-0000-0000-C000-000000000045}"

# Runs the program with a script of answers and prints what its windows showed.
run_cofrix() {
  local answers=$1; shift
  printf '%s\n' "$answers" >"$demo/answers.txt"
  rm -f "$demo/transcript.jsonl" "$demo/opened.txt"
  echo
  echo "\$ cofrix $*"
  "${as_user[@]}" env HOME="$demo" TMPDIR="$demo" COFRIX_UI=headless \
    COFRIX_ANSWERS="$demo/answers.txt" COFRIX_TRANSCRIPT="$demo/transcript.jsonl" \
    COFRIX_REGISTRY="$demo/registry" COFRIX_OPENER="$demo/bin/opener" \
    "$demo/bin/cofrix" "$@" </dev/null || echo "  (exit code $?)"
  sed -E -n \
    -e 's/.*"event":"show".*"form":"([^"]*)".*/  window shown: \1/p' \
    -e 's/.*"event":"message".*"text":"(([^"\\]|\\.)*)".*"answer":"([^"]*)".*/  message: \1  [\3]/p' \
    "$demo/transcript.jsonl" | sed -e 's/\\r/ /g' -e 's/\\n/ /g'
  for _ in $(seq 20); do [ -s "$demo/opened.txt" ] && break; sleep 0.1; done
  cat "$demo/opened.txt" 2>/dev/null || true

}

echo "Protecting \"$folder\" (first start: a password is defined, then asked)"
run_cofrix $'ok\ntype segredo1\nclick Text2\ntype segredo1\nclick Image1\nok\ntype segredo1\nenter' \
  "(P)$folder"
echo
echo "After protecting: the folder is now \"$(basename "$locked")\""
if "${as_user[@]}" ls "$locked" >/dev/null 2>&1; then
  echo "  it can still be listed: the lock did not hold"
else
  echo "  listing it fails: $("${as_user[@]}" ls "$locked" 2>&1 | head -1)"
fi

echo
echo "Unprotecting it with the password"
run_cofrix $'type segredo1\nenter' "(D)$locked"
echo
echo "After unprotecting:"
"${as_user[@]}" find "$folder" -mindepth 1 | sed "s|$demo/|  |" | sort
echo
echo "Built: build/host/bin/cofrix, build/host/bin/fileacl, build/windows/bin/Cofrix.exe, build/windows/bin/fileacl.exe"
