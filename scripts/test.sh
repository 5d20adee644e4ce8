#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#  1. the normal optimised build, every test (GUI tests under xvfb-run,
#     automation tests under dbus-run-session, when they exist);
#  2. a headless build under AddressSanitizer and UBSan, its tests again.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=${JOBS:-$(nproc)}

status=0
BUILD_DIR=build bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600) || status=1

if [ "${XEB_SKIP_SANITIZE:-0}" != "1" ]; then
  BUILD_DIR=build-asan bash scripts/build.sh -DXEB_SANITIZE=ON -DXEB_HEADLESS_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$JOBS" --timeout 900 -L headless) || status=1
fi
exit $status
