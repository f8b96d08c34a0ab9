#!/usr/bin/env bash
# Configures and builds one or both builds: scripts/build.sh [host|windows]...
# Outputs: build/host/bin (cofrix, fileacl), build/windows/bin (Cofrix.exe, fileacl.exe),
# build/windows/dist (the installer, when makensis is there).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=("$@")
((${#targets[@]})) || targets=(host windows)

for target in "${targets[@]}"; do
  case "$target" in
    host) extra=() ;;
    windows) extra=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake") ;;
    *) echo "unknown build: $target" >&2; exit 2 ;;
  esac
  if [ ! -f "build/$target/build.ninja" ]; then
    cmake -S . -B "build/$target" -G Ninja "${extra[@]}" >/dev/null
  fi
  # Test runs ask for the Windows program's test build, which takes its headless interface
  # and its update server from the environment.
  if [ "$target" = windows ] && [ -n "${COFRIX_TEST_PROGRAM:-}" ]; then
    cmake -B "build/$target" -DCOFRIX_TEST_PROGRAM="$COFRIX_TEST_PROGRAM" >/dev/null
  fi
  cmake --build "build/$target" -j "$(nproc)"
  if [ "$target" = windows ] && command -v makensis >/dev/null; then
    cmake --build "build/$target" --target installer
  fi
done
