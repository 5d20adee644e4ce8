#!/bin/sh
# Runs a test program through another that tells the program's death by a signal only as
# its exit status, 128 + the signal (dbus-run-session, a shell), and then dies of that
# signal itself: ctest then sees a crash or an abort as such, never as a plain failure that
# a stage may run again.
#   passes_signal.sh <command> [arguments...]
"$@"
status=$?
if [ "$status" -gt 128 ] && [ "$status" -lt 160 ]; then
  signal=$((status - 128))
  trap - "$signal" 2>/dev/null
  kill -s "$(kill -l "$signal")" $$
fi
exit "$status"
