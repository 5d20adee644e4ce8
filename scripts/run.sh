#!/usr/bin/env bash
# Installs what is missing, builds, and opens a bundled example in the desktop program.
# Without a display it analyses the example with the batch tool instead and prints a
# short summary of the results.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only what runs here: the desktop program and the batch tool (scripts/test.sh builds
# the tests).
TARGETS="xeb xeb-batch" BUILD_DIR=build bash scripts/build.sh
EXAMPLE=${1:-examples/steel-pipe-soft-clay.xbw}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: analysing $EXAMPLE with the batch tool (xeb-batch) instead." >&2
  # A copy in the build folder, so that the example itself stays as it is.
  out=build/run-example
  mkdir -p "$out"
  name=$(basename "$EXAMPLE")
  cp "$EXAMPLE" "$out/$name"
  status=0
  build/tools/xeb-batch "$out/$name" || status=$?
  analysed="$out/${name%.*}_analysed.${name##*.}"
  if [ -f "$analysed" ]; then
    echo
    build/app/xeb --summary "$analysed" || true
  fi
  exit "$status"
fi
exec build/app/xeb "$EXAMPLE"
