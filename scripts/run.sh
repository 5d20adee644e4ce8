#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program on a bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=build bash scripts/build.sh
EXAMPLE=${1:-examples/steel-pipe-soft-clay.xbw}
exec build/tools/xeb-batch "$EXAMPLE"
