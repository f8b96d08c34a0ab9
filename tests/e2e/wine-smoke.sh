#!/usr/bin/env bash
# The Windows program in native windows under Wine, driven by real input: a first start
# that defines the password, then a start with that password stored, a wrong try and the
# right one, each ending on the main window's drawn OK. Screenshots of every window go to
# the output folder. Usage, from the repository:
#   xvfb-run -a -s "-screen 0 800x600x24" tests/e2e/wine-smoke.sh <build>/bin [<output folder>]
set -euo pipefail

bin=$(realpath "$1")
out=${2:-$(mktemp -d /tmp/cofrix-smoke.XXXXXX)}
mkdir -p "$out"
source "$(dirname "$0")/wine-lib.sh"

work=$(mktemp -d /tmp/cofrix-smoke-prefix.XXXXXX)
trap 'rm -rf "$work"' EXIT
wine_prefix "$work/prefix"
export WINE_LOG=$out/wine.log

settings='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Settings\BaseWinOptions'
source "$(dirname "$0")/checks.sh"
size_is() { xdotool getwindowgeometry "$1" | grep -q "Geometry: $2\$"; }

# Pixels at 96 DPI of the windows' controls, from their twips.
text1_new=(259 71)     # the change-password window's first box
text2_new=(258 117)    # and its confirmation box
prompt_ok=(275 39)     # the prompt's drawn OK
prompt_strip=(150 10)  # the prompt's top strip
main_ok=(389 242)      # the main window's drawn OK
main_strip=(100 20)    # the main window's title strip

main_window_ok() {
  local main
  main=$(wine_wait_window 'Cofrix') || return 1
  check "the main window is its picture's 480 x 288 pixels" size_is "$main" 480x288
  wine_screenshot "$out/$1-main.png"
  if [ "$1" = second ]; then
    local before
    before=$(wine_position "$main")
    wine_drag "$main" "${main_strip[@]}" 40 30
    check "the title strip drags the main window" test "$(wine_position "$main")" != "$before"
  fi
  wine_click "$main" "${main_ok[@]}"
  wine_wait_exit 20
}

echo "# first start: the password is defined before anything else"
wine_start "$bin/Cofrix.exe"
box=$(wine_wait_window 'Cofrix' 60)
wine_screenshot "$out/first-notice.png"
wine_key "$box" Return
change=$(wine_wait_window ' Alterar Senha')
check "the change-password window is its picture's 411 x 194 pixels" size_is "$change" 411x194
wine_click "$change" "${text1_new[@]}"
xdotool type --delay 30 'Segredo1'
wine_click "$change" "${text2_new[@]}"
xdotool type --delay 30 '  segredo1 '
wine_screenshot "$out/first-change.png"
xdotool key Return
box=$(wine_wait_window 'Cofrix')
wine_screenshot "$out/first-saved.png"
wine_key "$box" Return
prompt=$(wine_wait_window ' Senha')
check "the prompt is its picture's 310 x 76 pixels" size_is "$prompt" 310x76
wine_type "$prompt" 'SEGREDO1'
wine_screenshot "$out/first-prompt.png"
wine_click "$prompt" "${prompt_ok[@]}"
check "the first start ends on the main window's OK" main_window_ok first
check "the password is stored" wine_reg_value "$settings" Data
check "the applied icon is the default one" test "$(wine_reg_value "$settings" Index)" = 3

echo "# a start with the stored password: one wrong try, then the right one"
wine_start "$bin/Cofrix.exe"
prompt=$(wine_wait_window ' Senha' 60)
before=$(wine_position "$prompt")
wine_drag "$prompt" "${prompt_strip[@]}" 30 20
check "the top strip drags the prompt" test "$(wine_position "$prompt")" != "$before"
wine_type "$prompt" 'errada'
xdotool key Return
box=$(wine_wait_window 'Cofrix')
wine_screenshot "$out/second-wrong.png"
wine_key "$box" Return
wine_wait_gone 'Cofrix'
wine_type "$prompt" 'segredo1'
xdotool key Return
check "the second start ends on the main window's OK" main_window_ok second

echo "# screenshots in $out"
[ "$failures" -eq 0 ]
