#!/bin/sh
# The desktop program starts without messages of the toolkit on its error stream: with
# fresh settings (the start dialog comes up) and with a model on the command line.
# The program must still run when it is stopped: one that ended at start-up fails, and
# one that died by a signal ends the test as a crash (never run again).
# Needs a display with a window manager (the "gui" tests).
xeb=$1
src=$2
. "$src/tests/tools/child_status.sh"
. "$src/tests/app/stop_program.sh"
if [ -z "$DISPLAY" ]; then
  echo "no display"
  exit 77
fi
status=0
for model in "" "$src/examples/steel-pipe-soft-clay.xbw"; do
  dir=$(mktemp -d)
  XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/state XDG_CACHE_HOME=$dir/cache HOME=$dir \
    "$xeb" $model >/dev/null 2>"$dir/err" &
  pid=$!
  sleep 4
  stop_program "$pid" "at start-up${model:+ with $model}" "$dir/err"
  stopped=$?
  if [ "$stopped" -gt 1 ]; then
    rm -rf "$dir"
    exit "$stopped"
  fi
  [ "$stopped" -eq 0 ] || status=1
  if grep -E "Gtk-(CRITICAL|WARNING)|GLib-GObject-(CRITICAL|WARNING)" "$dir/err"; then
    echo "toolkit messages at start-up${model:+ with $model}"
    status=1
  fi
  rm -rf "$dir"
done
exit $status
