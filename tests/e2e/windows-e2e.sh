#!/usr/bin/env bash
# End-to-end runs of the real Cofrix.exe under Wine, on an X server, driven by real input:
# the password typed into its box, the drawn buttons clicked. Each road asserts on the disk
# and the registry, and every window met is compared with its expected picture.
#
# The roads Wine can prove (it keeps no access lists, and root passes every check):
#   - as root, a protect tries every deny command, none holds, and it rolls back;
#   - as an ordinary user, a protect reaches the lock;
#   - as that user, an unprotect cannot get the locked folder back and ends in the failure
#     report (nothing in Wine returns access to a denied folder).
#
# Usage: tests/e2e/windows-e2e.sh [the Windows build's bin folder]; without a display it
# runs itself under xvfb-run.
# COFRIX_E2E_REFRESH=1 rewrites the expected pictures in tests/e2e/expected from this run.
# Each failing picture is kept with its difference in build/e2e-shots, or in the folder
# COFRIX_E2E_SHOTS names.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(realpath "${1:-$root/build/windows/bin}")
expected=$root/tests/e2e/expected
shots=${COFRIX_E2E_SHOTS:-$root/build/e2e-shots}
source "$root/tests/e2e/wine-lib.sh"

# -ac: the ordinary user's programs draw on this display too.
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-ac -screen 0 800x600x24" "$0" "$@"
rm -rf "$shots"
mkdir -p "$shots"

# The program's test build takes its update server from the environment, so that the
# update road reaches the server started below; the program itself never does.
if [ ! -f "$bin/test/Cofrix.exe" ]; then
  echo "no $bin/test/Cofrix.exe: configure the Windows build with -DCOFRIX_TEST_PROGRAM=ON" >&2
  exit 1
fi
stage=$(mktemp -d /tmp/cofrix-e2e.XXXXXX)
chmod 755 "$stage"
mkdir -p "$stage/bin"
cp "$bin"/test/Cofrix.exe "$bin"/fileacl.exe "$stage/bin/"
cp "$bin"/*.ico "$bin"/*.wav "$bin"/*.chm "$stage/bin/" 2>/dev/null || true
# Wine shows the Linux root as drive Z:.
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
program=$(windows_path "$stage/bin/Cofrix.exe")

# The ordinary user: cofrixtest when run as root (as scripts/test.sh makes it), else whoever
# runs this, who then cannot run the roads that need root.
me=$(id -un)
user=$me
if [ "$(id -u)" -eq 0 ]; then
  user=cofrixtest
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi

source "$root/tests/e2e/checks.sh"

# make_prefix <name> <account>: a Wine prefix of its own for each account.
declare -A prefix_owner
make_prefix() {
  local name=$1 account=$2
  mkdir -p "$stage/$name/home" "$stage/$name/prefix"
  [ "$account" = "$me" ] || chown -R "$account:" "$stage/$name"
  prefix_owner[$name]=$account
  in_prefix "$name" wineboot -i
  in_prefix "$name" wineserver -w
  wine_fonts "$stage/$name/prefix"
  [ "$account" = "$me" ] || chown -R "$account:" "$stage/$name/prefix/drive_c/windows/Fonts"
  # A lasting server, and its services started with their output detached, so that reading
  # a command's output does not wait for them.
  in_prefix "$name" wineserver -p
  in_prefix "$name" wine cmd /c exit
  # Dialogs keep their title bar without a window manager.
  in_prefix "$name" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
}
# Runs a command in a prefix as its owner and prints its output.
run_in() {
  local name=$1; shift
  local runner=()
  if [ "${prefix_owner[$name]}" != "$me" ]; then
    runner=(setpriv --reuid="${prefix_owner[$name]}" --regid="${prefix_owner[$name]}" --clear-groups)
  fi
  "${runner[@]}" env HOME="$stage/$name/home" WINEPREFIX="$stage/$name/prefix" \
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d;winemenubuilder.exe=d" \
    "$@" </dev/null 2>/dev/null
}
in_prefix() { run_in "$@" >/dev/null; }
server_pid=
cleanup() {
  local name
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  for name in "${!prefix_owner[@]}"; do in_prefix "$name" wineserver -k || true; done
  rm -rf "$stage"
}
trap cleanup EXIT

# Compares a window with its expected picture; pixels may differ by 10% in colour, and up to
# 1% of them may differ outright (the text caret, a font's hinting).
matches_picture() {
  local window=$1 name=$2 actual=$shots/$2.png
  # A window just shown may still be painting: take pictures until two agree but for the
  # blinking caret.
  import -window "$window" "$actual"
  local tries
  for tries in $(seq 20); do
    sleep 0.1
    import -window "$window" "$shots/settling.png"
    [ "$(compare -metric AE "$actual" "$shots/settling.png" null: 2>&1 | sed 's/ .*//')" -le 50 ] \
      2>/dev/null && break
    mv "$shots/settling.png" "$actual"
  done
  rm -f "$shots/settling.png"
  if [ -n "${COFRIX_E2E_REFRESH:-}" ]; then
    mkdir -p "$expected"
    cp "$actual" "$expected/$name.png"
    return 0
  fi
  [ -f "$expected/$name.png" ] || { echo "  no expected picture $name.png" >&2; return 1; }
  local size differing
  size=$(identify -format '%w %h' "$actual")
  [ "$size" = "$(identify -format '%w %h' "$expected/$name.png")" ] || {
    echo "  $name is ${size/ /x}, expected $(identify -format '%wx%h' "$expected/$name.png")" >&2
    return 1
  }
  differing=$(compare -metric AE -fuzz 10% "$expected/$name.png" "$actual" \
    "$shots/$name-difference.png" 2>&1 >/dev/null | sed 's/ .*//') || true
  local allowed=$(( ${size% *} * ${size#* } / 100 ))
  if [ "${differing%%.*}" -le "$allowed" ] 2>/dev/null; then
    rm -f "$shots/$name.png" "$shots/$name-difference.png"
    return 0
  fi
  echo "  $name differs in $differing pixels (at most $allowed allowed): see $shots" >&2
  return 1
}

# Waits until one window (by id: message boxes share their title) has closed.
window_gone() {
  local tries
  for tries in $(seq 300); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  echo "  window $1 did not close" >&2
  return 1
}

# Starts the program in a prefix with a command line; the caller drives it, then waits.
start_program() {
  local name=$1; shift
  in_prefix "$name" wine "$program" "$@" &
  program_pid=$!
}
program_ended() {
  local waited
  for waited in $(seq 600); do
    kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid" || true; return 0; }
    sleep 0.1
  done
  return 1
}

# Answers one message box with Return after comparing it with its picture.
answer_message() {
  local picture=$1 window
  window=$(wine_wait_window 'Cofrix' 60) || return 1
  check "the message box $picture looks as expected" matches_picture "$window" "$picture"
  wine_key "$window" Return
  window_gone "$window"
}

# The first start: the message that a password is needed, the change-password window with
# the password typed twice and "OK" clicked, and the message that it was saved.
define_password() {
  local password=$1 window
  answer_message message-define-password || return 1
  window=$(wine_wait_window ' Alterar Senha' 60) || return 1
  wine_click "$window" 259 71
  wine_type "$window" "$password"
  wine_click "$window" 258 117
  wine_type "$window" "$password"
  check "the change-password window looks as expected" matches_picture "$window" alterar-senha
  wine_click "$window" 337 163
  # The window closes once its message has been answered.
  answer_message message-password-saved || return 1
  window_gone "$window"
}

# The password prompt: the password typed, the drawn OK clicked.
enter_password() {
  local password=$1 picture=$2 window
  window=$(wine_wait_window ' Senha' 60) || return 1
  wine_click "$window" 200 41
  wine_type "$window" "$password"
  check "the password prompt $picture looks as expected" matches_picture "$window" "$picture"
  wine_click "$window" 275 39
  window_gone "$window"
}

# The password prompt by keyboard alone: the password typed into the box that has the
# focus, Tab to the drawn OK, Space on it.
enter_password_by_keyboard() {
  local password=$1 picture=$2 window
  window=$(wine_wait_window ' Senha' 60) || return 1
  wine_type "$window" "$password"
  check "the password prompt $picture looks as expected" matches_picture "$window" "$picture"
  wine_key "$window" Tab
  wine_key "$window" space
  check "Tab to the drawn OK and Space answer the password prompt" window_gone "$window"
}

# Runs a road; a window that never came stops it, and its prefix's programs are ended.
run_road() {
  local description=$1 prefix=$2; shift 2
  echo "# $description"
  if ! "$@"; then
    echo "not ok - $description: stopped, a window did not come or go"
    failures=$((failures + 1))
    in_prefix "$prefix" wineserver -k || true
  fi
}

suffix='.{00021401-0000-0000-C000-000000000045}'
settings='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Settings\BaseWinOptions'
password=segredo1
reg_has() { in_prefix "$1" wine reg query "$2" /v "$3"; }

# As root nothing is denied: the protect tries every command and rolls back.
root_protect_rolls_back() {
  local drive=$stage/root-run/prefix/drive_c
  mkdir -p "$drive/Dados/Fotos/Viagem"
  echo "Praia, 2026" >"$drive/Dados/Fotos/Viagem/legenda.txt"
  (cd "$drive/Dados/Fotos" && find . | sort) >"$stage/fotos-before"

  start_program root-run '(P)C:\Dados\Fotos'
  define_password "$password" || return 1
  check "the password was stored" reg_has root-run "$settings" Data
  enter_password "$password" senha-proteger || return 1
  answer_message message-protect-failed || return 1
  answer_message message-protect-follow-up || return 1
  check "the program ends after the rollback" program_ended
  check "the folder keeps its name and gets no marker" \
    test -d "$drive/Dados/Fotos" -a ! -e "$drive/Dados/Fotos$suffix" -a ! -e "$drive/Dados/Fotos/desktop.ini"
  check "every entry is back in place" \
    diff <(cd "$drive/Dados/Fotos" && find . | sort) "$stage/fotos-before"
}

default_icon() {
  run_in root-run wine reg query 'HKCR\CLSID\{00021401-0000-0000-C000-000000000045}\DefaultIcon' /ve |
    tr -d '\r' | sed -n -E 's/^    .+    REG_SZ    (.*)$/\1/p'
}

# Clicks at a point of a bordered window's client area of the given size: the X window
# holds the frame too, as wide on the left as on the right and bottom.
click_client() {
  local window=$1 client_width=$2 client_height=$3 x=$4 y=$5 width height border
  eval "$(xdotool getwindowgeometry --shell "$window")"
  width=$WIDTH height=$HEIGHT
  border=$(((width - client_width) / 2))
  wine_click "$window" $((border + x)) $((height - border - client_height + y))
}

# Waits for a window with the title that is none of the given ones: message boxes have the
# main window's title.
new_window() {
  local title=$1 tries id; shift
  for tries in $(seq 600); do
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  echo "  no new window titled '$title'" >&2
  return 1
}

wait_for_file() {
  local tries
  for tries in $(seq 300); do
    [ ! -e "$1" ] || return 0
    sleep 0.1
  done
  echo "  no file $1" >&2
  return 1
}

# The update server (update-server.py), on a free port, for the programs started after it.
start_update_server() {
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 "$root/tests/e2e/update-server.py" "$port" "$stage/release-installer" \
    </dev/null >/dev/null 2>&1 &
  server_pid=$!
  until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do sleep 0.1; done
  export COFRIX_UPDATE_SERVER=http://127.0.0.1:$port
}

# "Atualizar": the offer accepted, the installer window shows the download half way, the
# server cuts it there, the failure's message is answered and the window closes, leaving the
# About window usable.
update_fails() {
  local main=$1 about=$2 question installer failure
  click_client "$about" 430 189 395 141
  question=$(new_window Cofrix "$main") || return 1
  check "the update offer looks as expected" matches_picture "$question" message-update-offer
  wine_key "$question" Return
  window_gone "$question" || return 1
  installer=$(wine_wait_window ' Talvex Update' 60) || return 1
  wait_for_file "$stage/release-installer.half" || return 1
  # The program reads what was sent and draws it at its next poll.
  sleep 0.5
  check "the update installer window shows the download half way" \
    matches_picture "$installer" atualizacao
  touch "$stage/release-installer"
  failure=$(new_window Cofrix "$main") || return 1
  check "the failed download's message looks as expected" \
    matches_picture "$failure" message-download-failed
  wine_key "$failure" Return
  window_gone "$failure" || return 1
  window_gone "$installer"
}

# The About window from the main window's "Sobre" label; its OK closes it.
visit_about() {
  local main=$1 about
  wine_click "$main" 436 69
  about=$(wine_wait_window ' Sobre o Cofrix' 60) || return 1
  check "the About window looks as expected" matches_picture "$about" sobre
  update_fails "$main" "$about" || return 1
  click_client "$about" 430 189 383 169
  window_gone "$about"
}

# Without a command line: the prompt, then the main window, whose OK applies the icon.
root_main_window() {
  local main
  start_update_server
  start_program root-run
  enter_password "$password" senha-configurar || return 1
  main=$(wine_wait_window 'Cofrix' 60) || return 1
  check "the main window looks as expected" matches_picture "$main" principal
  visit_about "$main" || return 1
  wine_click "$main" 389 242
  check "the program ends when the main window's OK is clicked" program_ended
  check "OK points the protected folders' icon at icon 3 beside the program" \
    test "$(default_icon)" = "\"${program%\\*}\\icon3.ico\""
}

user_drive=$stage/user-run/prefix/drive_c
locked=$user_drive/Dados/Fotos$suffix
content=$locked/Fotos$suffix$'\u00a0'

cannot_list() { ! run_in user-run ls "$1" >/dev/null; }

# As an ordinary user the deny entry holds: the folder is locked.
user_protect_locks() {
  run_in user-run mkdir -p "$user_drive/Dados/Fotos/Viagem"
  run_in user-run sh -c "echo 'Praia, 2026' >'$user_drive/Dados/Fotos/Viagem/legenda.txt'"
  start_program user-run '(P)C:\Dados\Fotos'
  define_password "$password" || return 1
  enter_password "$password" senha-proteger || return 1
  check "the program ends once the folder is locked" program_ended
  check "the folder carries the suffix" test -d "$locked" -a ! -e "$user_drive/Dados/Fotos"
  check "its owner can no longer list it" cannot_list "$locked"
  check "its entries lie in the content folder" test -f "$content/Viagem/legenda.txt"
  check "the marker gives the shell class" \
    grep -q 'CLSID={00021401-0000-0000-C000-000000000045}' "$locked/desktop.ini"
}

# Wine cannot give a denied folder back: the unprotect ends in the failure report.
user_unprotect_reports() {
  start_program user-run "(D)C:\\Dados\\Fotos$suffix"
  enter_password "$password" senha-desproteger || return 1
  answer_message message-unprotect-failed || return 1
  check "the program ends after the unprotect failed" program_ended
  check "the failure report is on the user's desktop" \
    grep -q 'Não foi prossível desproteger a pasta' \
    <(iconv -f cp1252 -t utf-8 "$user_drive/users/$user/Desktop/RelatLog.txt" 2>/dev/null)
  check "the folder stays locked with its entries" test -f "$content/Viagem/legenda.txt"
}

# The open action that the installer registers for protected folders, started as the shell
# starts it (through a batch file: wine would escape the quotes of an argument): a locked
# folder goes to the unprotect, which again ends in the failure report.
user_open_action_unprotects() {
  printf '@"%s" (A)"C:\\Dados\\Fotos%s"\r\n' "$program" "$suffix" >"$stage/open.bat"
  in_prefix user-run wine cmd /c "$(windows_path "$stage/open.bat")" &
  program_pid=$!
  enter_password_by_keyboard "$password" senha-desproteger || return 1
  answer_message message-unprotect-failed || return 1
  check "the program ends after the unprotect failed" program_ended
  check "the folder stays locked with its entries" test -f "$content/Viagem/legenda.txt"
}

# Esc at the password prompt, with nothing typed, leaves without a change.
user_escape_cancels() {
  local window
  start_program user-run "(D)C:\\Dados\\Fotos$suffix"
  window=$(wine_wait_window ' Senha' 60) || return 1
  wine_key "$window" Escape
  check "Esc closes the password prompt" window_gone "$window"
  check "the program ends after Esc without a message" program_ended
  check "the folder stays locked with its entries" test -f "$content/Viagem/legenda.txt"
}

if [ "$(id -u)" -eq 0 ]; then
  make_prefix root-run root
  run_road "as root, a protect rolls back" root-run root_protect_rolls_back
  run_road "as root, the main window applies the icon" root-run root_main_window
else
  echo "# not root: the roads as root are left out"
fi
make_prefix user-run "$user"
run_road "as an ordinary user, a protect locks the folder" user-run user_protect_locks
run_road "as that user, an unprotect ends in the failure report" user-run user_unprotect_reports
run_road "as that user, opening the locked folder asks to unprotect it, answered by keyboard alone" \
  user-run user_open_action_unprotects
run_road "as that user, Esc at the password prompt cancels the unprotect" user-run \
  user_escape_cancels

echo "$passes passed, $failures failed"
((failures == 0))
