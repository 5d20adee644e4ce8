#!/bin/sh
# The desktop program killed with SIGTERM leaves its working copy and lock files behind;
# its next start removes them (the backups stay), even before any model is opened.
# The program must still run whenever it is stopped: one that ended on its own fails, and
# one that died by a signal ends the test as a crash (never run again).
# Needs a display (the "gui" tests).
xeb=$1
src=$2
. "$src/tests/tools/child_status.sh"
. "$src/tests/app/stop_program.sh"
if [ -z "$DISPLAY" ]; then
  echo "no display"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$src/examples/steel-pipe-soft-clay.xbw" "$dir/pile.xbw"
work=$dir/state/xeb/work
run() {
  XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/state XDG_CACHE_HOME=$dir/cache HOME=$dir \
    "$xeb" "$@" >/dev/null 2>>"$dir/err" &
  pid=$!
}
waitfor() { # condition, in tenths of a second
  i=0
  while [ $i -lt 200 ]; do
    if eval "$1"; then return 0; fi
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}
run "$dir/pile.xbw"
waitfor '[ -f "$work/pile_M.xbw" ] && [ -f "$work/pile_M.xbw.lock" ]' ||
  {
    stop_program "$pid" "with the model open" "$dir/err" || exit $?
    echo "FAIL: no working copy while the model is open"
    exit 1
  }
stop_program "$pid" "with the model open" "$dir/err" || exit $?
[ -f "$work/pile_M.xbw" ] || echo "note: the killed program removed its working copy itself"

# The next start, with no model: what the killed run left goes.
run
waitfor '[ ! -e "$work/pile_M.xbw" ] && [ ! -e "$work/pile_M.xbw.lock" ] && [ ! -e "$work/pile_bak.xbw.lock" ]'
gone=$?
stop_program "$pid" "at the next start" "$dir/err" || exit $?
if [ $gone -ne 0 ]; then
  echo "FAIL: the next start left the killed run's files:"
  ls -la "$work"
  exit 1
fi
echo "a killed run's working copy and locks are removed at the next start"
