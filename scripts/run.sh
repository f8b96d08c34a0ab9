#!/usr/bin/env bash
# The program's main job, as far as it exists: builds both programs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh host windows
