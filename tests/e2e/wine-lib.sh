# Sourced: drives the Windows program under Wine on an X display (Xvfb) with real input.
# Run the script that sources this under xvfb-run -a -s "-screen 0 800x600x24".
# Every function prints what it finds and returns non-zero when it does not find it.

# A private Wine prefix in the given folder, made once; no Mono, Gecko or sound device.
wine_prefix() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
    wine_fonts "$WINEPREFIX"
  fi
}

# Debian's Wine does not find the faces of its own fonts package (Tahoma, MS Sans Serif)
# and draws their text in a wider face: a Windows machine has them, so the prefix gets them.
wine_fonts() {
  local fonts=$1/drive_c/windows/Fonts
  [ -d /usr/share/wine/fonts ] || return 0
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/* "$fonts/"
}

# Starts a Windows program in the background; its Unix process id goes to WINE_PROGRAM_PID.
wine_start() {
  wine "$@" </dev/null >>"${WINE_LOG:-/dev/null}" 2>&1 &
  WINE_PROGRAM_PID=$!
}

# Waits until the program started by wine_start has ended; its exit code is the result.
wine_wait_exit() {
  local seconds=${1:-30} waited=0
  while kill -0 "$WINE_PROGRAM_PID" 2>/dev/null; do
    [ "$waited" -ge $((seconds * 10)) ] && return 124
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$WINE_PROGRAM_PID"
}

# Prints the id of the newest visible window whose whole title is the given text.
wine_wait_window() {
  local title=$1 seconds=${2:-20} tries=0 found
  while [ "$tries" -lt $((seconds * 10)) ]; do
    found=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | tail -1)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  echo "no window titled '$title' after ${seconds}s" >&2
  return 1
}

# Waits until no visible window has the given title.
wine_wait_gone() {
  local title=$1 seconds=${2:-20} tries=0
  while xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    [ "$tries" -ge $((seconds * 10)) ] && return 1
    sleep 0.1
    tries=$((tries + 1))
  done
}

# There is no window manager: focus is given, not asked for.
wine_focus() { xdotool windowfocus --sync "$1"; }

wine_type() {
  wine_focus "$1"
  xdotool type --delay 30 "$2"
}

wine_key() {
  wine_focus "$1"
  xdotool key "$2"
}

# Clicks at a pixel of a window's client area (a borderless window is all client area).
wine_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.2
}

# Presses the button at a pixel of a window, moves the mouse by (dx, dy) and releases it.
wine_drag() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1
  sleep 0.3
  xdotool mousemove_relative --sync -- "$4" "$5"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
}

# The window's place on the screen as "x,y".
wine_position() { xdotool getwindowgeometry "$1" | sed -n -E 's/^ *Position: ([0-9-]+,[0-9-]+).*/\1/p'; }

# The whole screen as a PNG file.
wine_screenshot() { import -window root "$1"; }

# The data of one registry value, or a failure when it does not exist.
wine_reg_value() {
  local out
  out=$(wine reg query "$1" /v "$2" 2>/dev/null </dev/null) || return 1
  tr -d '\r' <<<"$out" | sed -n -E 's/^    .+    REG_[A-Z_]+    ?(.*)$/\1/p' | head -1
}
