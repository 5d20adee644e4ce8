# Sourced by the desktop program's start-up tests (sh).
#
# stop_program <pid> <when>: ends the program started in the background as <pid> with
# SIGTERM and checks how it ended. The program keeps no handler of SIGTERM, so ended by
# ours the shell sees 128 + 15; any other end means that it had ended before, on its own:
# a crash or an abort (a signal) or an exit with a status of its own. That is told,
# naming <when>, and the status is 1.
stop_program() {
  kill -TERM "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  ended=$?
  [ "$ended" -eq 143 ] && return 0
  if [ "$ended" -gt 128 ]; then
    echo "FAIL: the program died on its own by signal $((ended - 128)) $2"
  else
    echo "FAIL: the program ended on its own with status $ended $2"
  fi
  return 1
}
