# Sourced by the tests that start a program of the project and check how it ended (sh).
#
# A program that died by a signal, or that a sanitizer ended on a report, crashed: that is
# never the status a test expects, not even a failure's. The sanitizers end a program with
# the status XEB_SANITIZER_STATUS (scripts/ctest-stage.sh sets it, and the sanitizers'
# exitcode to it; 99 when the test runs outside a stage), where their own default, 1, is
# the status of many a refusal.
#
# crashed <status> <what> [<file of its error output>]: when <status> (the program's exit
# status as a shell gives it, 128 + a signal for a death by one) is a crash, or the error
# output holds a sanitizer's report, tells it on standard output as
#   CRASH: <what> died by signal <n>
#   CRASH: <what> was ended by a sanitizer (status <status>)
# (the line the test stage reads as a crash), with the error output after it, and
# succeeds; otherwise fails and tells nothing. The caller then ends with crash_status.
crashed() {
  if [ "$1" -gt 128 ] && [ "$1" -le 192 ]; then
    echo "CRASH: $2 died by signal $(($1 - 128))"
    crash_status=$1
  elif [ "$1" -eq "${XEB_SANITIZER_STATUS:-99}" ] ||
    { [ -n "${3:-}" ] && grep -qE '(ERROR|WARNING): [A-Za-z]*Sanitizer|: runtime error: ' "$3"; }; then
    echo "CRASH: $2 was ended by a sanitizer (status $1)"
    crash_status=${XEB_SANITIZER_STATUS:-99}
  else
    return 1
  fi
  if [ -n "${3:-}" ] && [ -s "$3" ]; then
    echo "---- its error output:"
    cat "$3"
  fi
  return 0
}

# run_child <dir> <what> <command...>: runs the command with its output in <dir>/out and
# its error output in <dir>/err, and prints its exit status; when it crashed, "crash"
# instead (no status a test expects), and what crashed() tells is kept for crash_exit.
run_child() {
  local dir=$1 what=$2 rc
  shift 2
  "$@" >"$dir/out" 2>"$dir/err"
  rc=$?
  if crashed "$rc" "$what" "$dir/err" >"$dir/crash"; then
    echo "$crash_status" >"$dir/crash.status"
    echo crash
  else
    echo "$rc"
  fi
}

# crash_exit <dir>: when a child that run_child ran in <dir> crashed, tells it and ends the
# test with the crash's status (a test's "FAIL" ends through it).
crash_exit() {
  [ -s "$1/crash.status" ] || return 0
  cat "$1/crash"
  exit "$(cat "$1/crash.status")"
}

# crash_ends <status> <what> [<file of its error output>]: a crash (crashed) ends the test
# as one, told; any other status returns to the test.
crash_ends() {
  if crashed "$@"; then exit "$crash_status"; fi
}
