#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it asks apt only
# for what is missing.
set -euo pipefail

packages=(
  # both builds
  cmake ninja-build g++ make pkg-config
  googletest libgtest-dev libgmock-dev
  libsqlite3-dev libssl-dev libcurl4-openssl-dev
  # the Windows build, its tests under Wine and its installer
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth imagemagick xdotool nsis
  # the end-to-end run's local update server
  python3
  # resources
  sox
  # running tests as an unprivileged user
  passwd util-linux
  # the fuzzing harnesses (libFuzzer) and readable sanitizer reports
  clang libclang-rt-14-dev llvm
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
