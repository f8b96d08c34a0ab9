#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own: a silent install, every file and
# registry key it writes, the registered verbs started the way the shell starts them and
# answered headless, then a silent uninstall that must take back all of that and nothing
# else. Usage: tests/e2e/installer.sh <CofrixSetup-version.exe> <version> <build's bin folder>
# The installed program reads no COFRIX_ variable: the verbs are driven headless through the
# program's test build (bin/test/Cofrix.exe), put in its place once it has been checked.
set -euo pipefail

if [ ! -f "$1" ]; then
  echo "$1 is missing: build it with cmake --build <build folder> --target installer" >&2
  exit 1
fi
setup=$(realpath "$1")
version=$2
bin=$3
if [ ! -f "$bin/test/Cofrix.exe" ]; then
  echo "no $bin/test/Cofrix.exe: configure the Windows build with -DCOFRIX_TEST_PROGRAM=ON" >&2
  exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/cofrix-installer.XXXXXX)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No Mono, Gecko or sound device, and no menu entries written into this machine's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d;winemenubuilder.exe=d"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/checks.sh"

# Wine's first process starts services that inherit its output: keep them off our pipes.
quiet_wine() { wine "$@" </dev/null >/dev/null 2>&1; }

# The data of one value ("" for the default value), or a failure when it does not exist.
reg_value() {
  local key=$1 name=$2 out
  if [ -z "$name" ]; then
    out=$(wine reg query "$key" /ve 2>/dev/null </dev/null) || return 1
  else
    out=$(wine reg query "$key" /v "$name" 2>/dev/null </dev/null) || return 1
  fi
  tr -d '\r' <<<"$out" | sed -n -E 's/^    .+    REG_[A-Z_]+    ?(.*)$/\1/p' | head -1
}
key_exists() { wine reg query "$1" </dev/null >/dev/null 2>&1; }
key_missing() { ! key_exists "$1"; }
value_is() { [ "$(reg_value "$1" "$2")" = "$3" ]; }
export_key() {
  quiet_wine reg export "$1" "$(winepath -w "$2")"
  iconv -f utf-16 -t utf-8 "$2" | tr -d '\r' >"$2.txt"
}
# Every entry under a folder with its mode and size, and the content of its files.
tree_listing() {
  (cd "$1" && find . -printf '%p %m %s\n' | sort && find . -type f -exec md5sum {} + | sort)
}

mkdir -p "$WINEPREFIX"
quiet_wine wineboot -i
wineserver -w
# A lasting server with its services started here, so that reading a command's output does
# not wait for services that inherited it.
wineserver -p </dev/null >/dev/null 2>&1
quiet_wine cmd /c exit
drive_c=$WINEPREFIX/drive_c
install_dir=$drive_c/Program\ Files/Cofrix
program='C:\Program Files\Cofrix\Cofrix.exe'
link_class='HKCR\CLSID\{00021401-0000-0000-C000-000000000045}'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Cofrix'

# What the user has before installing: folders of their own, one of them protected.
mkdir -p "$drive_c/Dados/Fotos da família" "$drive_c/Dados/Cofre.{00021401-0000-0000-C000-000000000045}"
echo "Praia, 2026" >"$drive_c/Dados/Fotos da família/legenda.txt"
printf '[.ShellClassInfo]\r\nCLSID={00021401-0000-0000-C000-000000000045}\r\n' \
  >"$drive_c/Dados/Cofre.{00021401-0000-0000-C000-000000000045}/desktop.ini"
tree_listing "$drive_c/Dados" >"$work/user-before"
export_key 'HKLM\Software\Classes' "$work/classes-before.reg"
# Shortcut files (.lnk) are of the shell-link class, {00021401-0000-0000-C000-000000000046};
# the open action is registered on the protected folders' class, whose identifier ends in
# 45, so installing must leave how a shortcut file opens exactly as it was.
shortcut_keys=('HKLM\Software\Classes\.lnk' 'HKLM\Software\Classes\lnkfile'
  'HKLM\Software\Classes\CLSID\{00021401-0000-0000-C000-000000000046}')
# Prints the keys as exported; $1 names the moment, since reg export will not overwrite.
shortcut_classes() {
  local key index=0
  for key in "${shortcut_keys[@]}"; do
    index=$((index + 1))
    if key_exists "$key"; then
      export_key "$key" "$work/shortcut-$1-$index.reg"
      cat "$work/shortcut-$1-$index.reg.txt"
    else
      echo "$key is missing"
    fi
  done
}
shortcut_classes before >"$work/shortcut-before"
export_key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$work/uninstall-before.reg"

quiet_wine "$setup" /S
check "the silent install ends with exit code 0 and the program in Program Files" \
  test -f "$install_dir/Cofrix.exe"
for file in Cofrix.exe fileacl.exe Desinstalar.exe; do
  check "$file is installed" test -s "$install_dir/$file"
done
# The build adds these beside the program when it has them; whatever it has is installed.
for file in icon1.ico icon2.ico icon3.ico icon4.ico p_click.wav Cofrix.chm; do
  if [ -f "$bin/$file" ]; then
    check "$file is installed as built" cmp -s "$bin/$file" "$install_dir/$file"
  fi
done
check "the Start menu shortcut exists" \
  test -f "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Cofrix.lnk"
# Wine keeps an access list as Unix mode bits: one for the administrators and the system
# alone is mode 0750, as the program also makes it, and nothing for other users.
check "the work root exists, open to the administrators and the system alone" \
  test "$(stat -c %a "$drive_c/ProgramData/Cofrix")" = 750
check "the installed programs name no COFRIX_ variable" \
  "$here/no-variable-names.sh" "$install_dir/Cofrix.exe" "$install_dir/fileacl.exe"
cp "$bin/test/Cofrix.exe" "$install_dir/Cofrix.exe"

verbs=(
  "HKCR\\Directory\\shell\\CofrixProteger|Proteger com o Cofrix|\"$program\" (P)%1"
  "HKCR\\Directory\\shell\\CofrixDesproteger|Desproteger com o Cofrix|\"$program\" (D)%1"
  "$link_class\\shell\\open|Abrir com o Cofrix|\"$program\" (A)\"%1\""
)
for verb in "${verbs[@]}"; do
  IFS='|' read -r key caption command <<<"$verb"
  check "$key reads \"$caption\"" value_is "$key" "" "$caption"
  check "$key shows the program's icon" value_is "$key" Icon "$program"
  check "$key starts $command" value_is "$key\\command" "" "$command"
done
shortcut_classes after >"$work/shortcut-after"
check "the install leaves the shortcut files' class as it was" \
  diff -u "$work/shortcut-before" "$work/shortcut-after"
check "Add/Remove Programs lists Cofrix" value_is "$uninstall_key" DisplayName "Cofrix"
check "Add/Remove Programs shows version $version" value_is "$uninstall_key" DisplayVersion "$version"
check "Add/Remove Programs has the uninstaller" value_is "$uninstall_key" UninstallString \
  '"C:\Program Files\Cofrix\Desinstalar.exe"'
check "Add/Remove Programs has the silent uninstaller" value_is "$uninstall_key" \
  QuietUninstallString '"C:\Program Files\Cofrix\Desinstalar.exe" /S'
check "Add/Remove Programs knows the folder" value_is "$uninstall_key" InstallLocation \
  'C:\Program Files\Cofrix'

# Starts a Windows command line unparsed, as the shell does (wine would quote arguments
# that hold blanks). A batch file carries it; cmd reads it in the OEM code page, 437 here.
run_line() {
  printf '@%s\r\n' "$1" | iconv -f utf-8 -t cp437 >"$work/line.bat"
  quiet_wine cmd /c "$(winepath -w "$work/line.bat")"
}

# Starts a verb's command line with %1 replaced by the folder, its windows answered headless.
transcript=$work/transcript.jsonl
run_verb() {
  local key=$1 folder=$2 answers=$3 command
  command=$(reg_value "$key\\command" "")
  printf '%b' "$answers" >"$work/answers.txt"
  rm -f "$transcript"
  COFRIX_UI=headless COFRIX_ANSWERS="$(winepath -w "$work/answers.txt")" \
    COFRIX_TRANSCRIPT="$(winepath -w "$transcript")" run_line "${command//%1/$folder}"
}
transcript_has() { grep -qF -- "$1" "$transcript"; }

# The first start defines the password; the request is then served as usual.
run_verb 'HKCR\Directory\shell\CofrixProteger' 'C:\Testes\Ausente' \
  'ok\ntype segredo1\nclick Text2\ntype segredo1\nclick Image1\nok\ntype segredo1\nenter\n'
check "the protect verb asks for a first password, then reports the missing folder by its path" \
  transcript_has '"text":"Não foi possível proteger\r\rC:\\Testes\\Ausente\r\rA pasta não existe"'
run_verb 'HKCR\Directory\shell\CofrixDesproteger' 'C:\Testes\Ausente' 'type segredo1\nenter\n'
check "the unprotect verb reaches the unprotect branch with the folder" \
  transcript_has '"text":"Não foi possível desproteger\r\rC:\\Testes\\Ausente\r\rA pasta não existe"'
run_verb "$link_class\\shell\\open" 'C:\Testes\Ausente' 'type segredo1\nenter\n'
check "the open action hands a folder it cannot find to the request, without its quotes" \
  transcript_has '"text":"Não foi possível proteger\r\rC:\\Testes\\Ausente\r\rA pasta não existe"'
# As root under Wine nothing is ever denied, so a protect tries every command, then rolls
# back: the folder, with a name that needs the code page, must come back as it was.
mkdir -p "$drive_c/Testes/Cópias da família"
echo "Serra, 2025" >"$drive_c/Testes/Cópias da família/roteiro.txt"
run_verb 'HKCR\Directory\shell\CofrixProteger' 'C:\Testes\Cópias da família' 'type segredo1\nenter\n'
check "the protect verb works on a folder named with blanks and accents" \
  transcript_has '"text":"Não foi possível proteger a pasta"'
check "the rolled-back folder holds its file again" \
  test -f "$drive_c/Testes/Cópias da família/roteiro.txt"

# The main window applies icon 4: the program points the protected folders' icon into the
# installation and saves its choice.
printf 'type segredo1\nenter\nclick Image1(4)\nclick Image3\nok\n' >"$work/answers.txt"
COFRIX_UI=headless COFRIX_ANSWERS="$(winepath -w "$work/answers.txt")" quiet_wine "$program"
check "the main window set the protected folders' icon" \
  value_is "$link_class\\DefaultIcon" "" '"C:\Program Files\Cofrix\icon4.ico"'
settings='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Settings\BaseWinOptions'
check "the program stored its password" key_exists "$settings"
settings_before=$(wine reg query "$settings" </dev/null 2>/dev/null)

echo "a note of the user's" >"$install_dir/notas.txt"
# With _? the uninstaller runs where it is and is waited for; it cannot delete itself then.
run_line '"C:\Program Files\Cofrix\Desinstalar.exe" /S _?=C:\Program Files\Cofrix'
check "the silent uninstall leaves only the running uninstaller and the user's note" \
  test "$(cd "$install_dir" && ls | sort | tr '\n' ' ')" = "Desinstalar.exe notas.txt "
check "the Start menu shortcut is gone" \
  test ! -e "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Cofrix.lnk"
check "the empty work root is gone" test ! -e "$drive_c/ProgramData/Cofrix"
check "Add/Remove Programs no longer lists Cofrix" key_missing "$uninstall_key"
for verb in "${verbs[@]}"; do
  IFS='|' read -r key _ <<<"$verb"
  check "$key is gone" key_missing "$key"
done
check "the icon entry that named an uninstalled file is gone" key_missing "$link_class\\DefaultIcon"
check "the password and the icon choice stay" \
  test "$(wine reg query "$settings" </dev/null 2>/dev/null)" = "$settings_before"
export_key 'HKLM\Software\Classes' "$work/classes-after.reg"
export_key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$work/uninstall-after.reg"
check "the classes are as before the install" \
  diff -u "$work/classes-before.reg.txt" "$work/classes-after.reg.txt"
check "the uninstall list is as before the install" \
  diff -u "$work/uninstall-before.reg.txt" "$work/uninstall-after.reg.txt"
tree_listing "$drive_c/Dados" >"$work/user-after"
check "the user's folders, the protected one included, are as before the install" \
  diff -u "$work/user-before" "$work/user-after"

# A folder chosen for the installation (/D=) gets an access list of its own, so that the
# elevated program's files are not writable by users even where the folder above lets them
# write. Wine keeps a list only as the mode bits it derives from it, and gives what it makes
# the mode its server's umask allows: a server with umask 000 stands for a folder above
# whose list lets everyone write, so that a folder made without a list of its own would be
# open to all. What Wine cannot show: the owner, the entries for Users and SYSTEM, the
# protection from inheritance, and that each file inherits the folder's list (Wine gives a
# new file the umask's mode; the folder, closed to others, is what keeps them out here).
wineserver -k || true
wineserver -w || true
mkdir -p "$drive_c/Compartilhada"
chmod 777 "$drive_c/Compartilhada"
no_write_for_others() { (( (8#$(stat -c %a "$1") & 8#002) == 0 )); }
# /D= takes the rest of the command line unquoted: the folders here hold no blank.
installs_with_open_umask() { (umask 000 && quiet_wine "$setup" /S "/D=$1"); }
refused_with_open_umask() { ! installs_with_open_umask "$1"; }
check "an install into a chosen folder, under one everybody may write, ends with exit code 0" \
  installs_with_open_umask 'C:\Compartilhada\Cofrix'
check "the chosen folder holds the program" test -f "$drive_c/Compartilhada/Cofrix/Cofrix.exe"
check "the chosen folder is closed to other users' writes" \
  no_write_for_others "$drive_c/Compartilhada/Cofrix"
# The list would replace that of everything in the folder: one that holds files of the
# user's is not taken over.
check "an install into a folder that holds files is refused" \
  refused_with_open_umask 'C:\Dados'
tree_listing "$drive_c/Dados" >"$work/user-refused"
check "the refused folder is left as it was" diff -u "$work/user-before" "$work/user-refused"

echo "$failures failed"
((failures == 0))
