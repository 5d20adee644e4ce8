# Sourced by the desktop program's start-up tests (sh), with tests/tools/child_status.sh.
#
# stop_program <pid> <when> [<file of its error output>]: ends the program started in the
# background as <pid> with SIGTERM and checks how it ended. The program keeps no handler
# of SIGTERM, so ended by ours the shell sees 128 + 15 and the status is 0; any other end
# means that it had ended before, on its own. A death by a signal or a sanitizer's end is
# a crash, told as such (crashed, naming <when>), and the status is the crash's, which the
# test ends with; an exit with a status of its own is told and the status is 1.
stop_program() {
  kill -TERM "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  ended=$?
  [ "$ended" -eq 143 ] && return 0
  if crashed "$ended" "the program $2" "${3:-}"; then
    return "$crash_status"
  fi
  echo "FAIL: the program ended on its own with status $ended $2"
  return 1
}
