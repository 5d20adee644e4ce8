#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#  1. the normal optimised build, every test (GUI tests under xvfb-run with a
#     window manager, automation tests under dbus-run-session, when they exist;
#     the batch regression test over examples/ is one of the headless tests);
#  2. a headless build under AddressSanitizer and UBSan with the preconditions and the
#     caches' cross-checks evaluated (XEB_CHECKS), its tests again (the program's
#     headless rules and the automation object's tests among them).
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=${JOBS:-$(nproc)}

# Every stage runs its tests through scripts/ctest-stage.sh: a crash (a signal, an abort,
# an exit status of 128 + a signal, a "CRASH:" line of a script or of the crash handler of a
# program a test started, the bus's server among them, the sanitizers' own status) or a
# sanitizer report anywhere in a test's output fails the stage at once, and so does
# any failure of a headless test and a stage where no test ran or every one was skipped.
# Only a GUI or bus test (they wait on the toolkit and the bus, whose timing a busy machine
# changes) that failed plainly or timed out is run once more (--retry); each failure stays
# in the log, and the end of the run names every test that passed only on its second run.
stage=scripts/ctest-stage.sh
status=0 # pipefail: a stage piped through tee fails when its ctest does
failed=() # the stages that failed, named again at the very end (CI shows only the tail)
# Warnings are errors here (and so in CI); a developer's own build keeps them warnings.
# Both builds are unity builds (XEB_UNITY_BUILD): CI builds from a clean clone without a
# compiler cache, and batches of sources build in about half the time.
BUILD_DIR=build bash scripts/build.sh -DXEB_WARNINGS_AS_ERRORS=ON -DXEB_UNITY_BUILD=ON
rm -f build/*.retried build-asan/*.retried
(cd build && bash ../$stage -- --output-on-failure -j "$JOBS" --timeout 600 -LE "gui|dbus" 2>&1 | tee headless.log) || {
  status=1
  failed+=("headless tests")
}

# GUI tests: virtual X displays with a window manager (maximise and placement need
# one), each with a settings folder of its own. They spend most of their time waiting
# for the toolkit, so they run in shards side by side, one display each (a window
# never shares its display, so keyboard focus stays where a test put it).
if [ -x build/tests/test_app_gui ]; then
  # Two cores a shard: on a small machine one shard, so that the tests' waits for the
  # toolkit stay as long as they expect.
  shards=$((JOBS / 2))
  if [ "$shards" -gt 4 ]; then shards=4; fi
  if [ "$shards" -lt 1 ]; then shards=1; fi
  shards=${XEB_GUI_SHARDS:-$shards}
  pids=()
  for s in $(seq 1 "$shards"); do
    (
      gui_config=$(mktemp -d)
      rc=0
      XDG_CONFIG_HOME="$gui_config" xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
        openbox >/dev/null 2>&1 & wm=$!
        sleep 1
        cd build && bash ../$3 --retry --retried "gui-shard-$1.retried" -- --output-on-failure \
          --timeout 600 -L gui -I "$1,,$2"; rc=$?
        kill $wm 2>/dev/null
        exit $rc' sh "$s" "$shards" "$stage" || rc=$?
      rm -rf "$gui_config"
      exit $rc
    ) >"build/gui-shard-$s.log" 2>&1 &
    pids+=($!)
    sleep 2 # xvfb-run -a picks a free display number; starts apart never pick the same
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || {
      status=1
      failed+=("GUI tests, shard $((i + 1))")
    }
    echo "---- GUI tests, shard $((i + 1)) of $shards"
    cat "build/gui-shard-$((i + 1)).log"
  done
fi

# ---- automation over the session bus -------------------------------------------------
# The "dbus" tests start a private session bus (dbus-run-session) whose service
# folder activates the desktop program (xeb --automation) from the build tree. The
# program is a GTK program, so the bus runs inside its own X server (xvfb-run, no
# window manager: the tests check that no window is mapped). Run here on their own so
# that a missing bus daemon shows as its own failure.
if command -v dbus-run-session >/dev/null 2>&1 && command -v xvfb-run >/dev/null 2>&1; then
  (cd build && xvfb-run -a -s "-screen 0 1600x1000x24" bash ../$stage --retry --retried dbus.retried -- \
     --output-on-failure -L dbus --timeout 600 2>&1 |
    tee dbus.log) || {
    status=1
    failed+=("automation bus tests")
  }
else
  echo "dbus-run-session or xvfb-run is missing: the automation bus tests did not run" >&2
  status=1
  failed+=("automation bus tests (not run)")
fi
# ---- end of the automation bus block --------------------------------------------------

if [ "${XEB_SKIP_SANITIZE:-0}" != "1" ]; then
  # -O1 with line tables only: half the compile time of -O2 -g, and the reports still
  # name file and line.
  BUILD_DIR=build-asan bash scripts/build.sh -DXEB_SANITIZE=ON -DXEB_HEADLESS_ONLY=ON -DXEB_CHECKS=ON \
    -DXEB_UNITY_BUILD=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  # The stage makes the sanitizers end a program with a status of their own (99), which the
  # tests that check a child's status tell from the program's own failures.
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     bash ../$stage -- --output-on-failure -j "$JOBS" --timeout 900 -L headless 2>&1 | tee sanitizer.log) || {
    status=1
    failed+=("sanitizer build tests")
  }
fi

logs=(build/headless.log build/gui-shard-*.log build/dbus.log build-asan/sanitizer.log)
retried=$(cat build/*.retried 2>/dev/null | sort -u || true)
if [ -n "$retried" ]; then
  echo "==== GUI and bus tests that passed only on their second run (how the first ended):"
  echo "$retried"
fi
if [ "$status" -ne 0 ]; then
  echo "==== failed: ${failed[*]:-(see above)}"
  # Every test that each stage's log names as crashed, or that ctest listed there as failed
  # however it ended (read as the stage reads it), but for those named above as passed on
  # their second run.
  for log in "${logs[@]}"; do
    if [ -f "$log" ]; then
      bash "$stage" --failed-in "$log" | grep -vxF -e "${retried:-}" | sed "s|^|$log: |" || true
    fi
  done
fi
exit $status
