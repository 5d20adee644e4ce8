#!/usr/bin/env bash
# Installs what is missing, builds, and opens a bundled example in the desktop program.
# Without a display it runs the batch regression test over the examples instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=build bash scripts/build.sh
EXAMPLE=${1:-examples/steel-pipe-soft-clay.xbw}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running the batch regression test over examples/ instead." >&2
  exec build/app/xeb --batch-test examples
fi
exec build/app/xeb "$EXAMPLE"
