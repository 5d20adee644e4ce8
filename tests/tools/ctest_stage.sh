#!/usr/bin/env bash
# The verdict of one test stage (scripts/ctest-stage.sh) over a small planted project
# whose tests crash, abort, fail, hang or write a sanitizer report, once or always: a
# crash, an abort or a report fails the stage and is never run again; a plain failure or
# a timeout passes on a second run only where the stage allows one (GUI, bus), and is
# named; a headless failure fails at once. A crash is also a script's exit status of
# 128 + a signal or its "CRASH:" line (as the project's scripts tell a program's death,
# tests/tools/child_status.sh), a report after more output than ctest keeps, and the
# sanitizers' status; a stage whose every test was skipped fails. A bus test whose server,
# started by the session bus, dies fails the stage as a crash, whether the test itself
# failed or passed: through the project's crash handler (its "CRASH:" line), before any
# handler was there (the bus daemon's word for it), or while it ends, its handler gone, after
# the test's last call (the reaper the bus tests run under tells it); a test that only
# prints the crash handler's notice passes.
#   ctest_stage.sh <source tree> <ctest> <crashing program> <reaper>
# (the crashing program: tests/support/crash_program.cpp; the reaper: tests/tools/reaper.cpp)
set -u
src=$1
export CTEST=${2:-ctest}
crasher=${3:-}
reaper=${4:-}
stage="$src/scripts/ctest-stage.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# What a planted test does on its first run and on every later one; each run is counted.
cat >"$work/act.sh" <<'EOF'
#!/bin/sh
name=$1 first=$2 later=$3
runs="$PLANT_STATE/$name.runs"
echo x >>"$runs"
what=$later
[ "$(wc -l <"$runs")" -eq 1 ] && what=$first
case "$what" in
  pass) echo "fine" ;;
  skip) echo "not for this machine"; exit 77 ;;
  fail) echo "expected 2, got 3"; exit 1 ;;
  segv) kill -SEGV $$ ;;
  abort) kill -ABRT $$ ;;
  bus) kill -BUS $$ ;;
  fpe) kill -FPE $$ ;;
  killed) kill -KILL $$ ;;
  term) kill -TERM $$ ;;
  hang) sleep 30 ;;
  serve) exec sleep 20 ;; # a program that runs until it is stopped
  exit134) echo "sh: the child aborted"; exit 134 ;;
  # What a passing test may print about crashes that were none: the crash handler's notice,
  # a shell's word for a signal.
  notice) printf 'An error occurred in "xeb"\nand a diagnostic file has been saved to\n"%s"\n' \
            "/tmp/Vexal Diagnostics/20.0.0.0_xeb.dmp"
          echo "Segmentation fault" ;;
  told) echo "CRASH: the program died by signal 6"; exit 0 ;;
  # A sanitized tool that reports on the way to refusing its input (status 1): it ends
  # with the sanitizers' exitcode.
  sanitized)
    echo "==9==ERROR: AddressSanitizer: heap-buffer-overflow" >&2
    code=1
    for option in $(echo "${ASAN_OPTIONS:-}" | tr ':' ' '); do
      case "$option" in exitcode=*) code=${option#exitcode=} ;; esac
    done
    exit "$code" ;;
  ubsan) echo "a.cpp:3:5: runtime error: signed integer overflow" ;;
  asan) echo "==7==ERROR: AddressSanitizer: heap-use-after-free"; exit 1 ;;
  # A report after more output than ctest keeps of a passed test by default.
  late) i=0; while [ $i -lt 3000 ]; do echo "line $i of a long test"; i=$((i + 1)); done
        echo "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior a.cpp:9:1" ;;
  # ... and after more than the 64 MiB that the stage once had ctest keep.
  huge) yes "$(printf '%0999d' 0)" | head -c 68000000; echo
        echo "SUMMARY: AddressSanitizer: heap-use-after-free a.cpp:9:1" ;;
esac
exit 0
EOF
# A GUI test as the project's start-up tests are: starts the program (act.sh) in the
# background and stops it; a death of the program ends it as a crash.
cat >"$work/gui.sh" <<EOF
#!/bin/sh
. "$src/tests/tools/child_status.sh"
. "$src/tests/app/stop_program.sh"
sh "$work/act.sh" "\$@" &
pid=\$!
sleep 0.5
stop_program "\$pid" "at start-up" || exit \$?
echo "the program ran until it was stopped"
EOF
# A test of a tool's exit status, as tests/tools/xeb_batch_status.sh is: it expects the
# refusal's status 1.
cat >"$work/status.sh" <<EOF
#!/bin/sh
. "$src/tests/tools/child_status.sh"
dir=\$(mktemp -d)
trap 'rm -rf "\$dir"' EXIT
status=\$(run_child "\$dir" "the tool" sh "$work/act.sh" "\$@")
[ "\$status" = 1 ] || { crash_exit "\$dir"; echo "FAIL: status \$status"; exit 1; }
echo "refused"
EOF
# A bus test as the project's are: a private session bus (dbus-run-session, under the reaper)
# whose service folder activates a server on the test's call. "Server" dies through the
# crash handler on its first start and serves on every later one; "Bare" dies of SIGABRT on
# its first start, before it has a handler, and serves on every later one; "Ending" takes
# its bus name and, once the bus has let it go, ends: its handler goes with the support
# library and it dies of SIGABRT, after the test's call has succeeded. "strict" fails when no
# server served (as a call to a server that crashed does), "lenient" passes either way (as a
# test whose next call started the server again).
[ -n "$crasher" ] && [ -x "$crasher" ] || fail "no crashing program \"$crasher\""
[ -n "$reaper" ] && [ -x "$reaper" ] || fail "no reaper \"$reaper\""
command -v dbus-run-session >/dev/null && command -v dbus-send >/dev/null ||
  fail "dbus-run-session or dbus-send is missing: the bus tests cannot be planted"
mkdir -p "$work/bus/services" "$work/bus/home"
cat >"$work/bus/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <servicedir>$work/bus/services</servicedir>
</busconfig>
EOF
for server in Server Bare; do
  printf '[D-BUS Service]\nName=org.planted.%s\nExec=/bin/sh %s %s\n' "$server" \
    "$work/bus/server.sh" "$server" >"$work/bus/services/org.planted.$server.service"
done
printf '[D-BUS Service]\nName=org.planted.Ending\nExec=%s --serve org.planted.Ending\n' \
  "$crasher" >"$work/bus/services/org.planted.Ending.service"
# Served, it ends without taking the name: the bus answers the call at once for an exit
# status other than 0 (for 0 it waits for the name until its own timeout).
cat >"$work/bus/server.sh" <<EOF
#!/bin/sh
runs="\$PLANT_STATE/server-\$1.runs"
echo x >>"\$runs"
if [ "\$(wc -l <"\$runs")" -eq 1 ]; then
  [ "\$1" = Server ] && exec "$crasher"
  kill -ABRT \$\$
fi
: >"\$PLANT_STATE/\$1.served"
exit 3
EOF
cat >"$work/bus/client.sh" <<'EOF'
#!/bin/sh
name=$1 mode=$2 server=$3
echo x >>"$PLANT_STATE/$name.runs"
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.StartServiceByName string:org.planted.$server uint32:0 >/dev/null 2>&1
if [ "$mode" = strict ] && [ ! -e "$PLANT_STATE/$server.served" ]; then
  echo "the server did not answer"
  exit 1
fi
echo fine
EOF
mkdir -p "$work/plant"
{
  # 3.19: test names of any characters, as gtest's discovery gives parameterised tests
  echo "cmake_minimum_required(VERSION 3.19)"
  echo "project(planted NONE)"
  echo "enable_testing()"
  # name first-run later-runs
  while read -r name first later; do
    echo "add_test(NAME $name COMMAND sh $work/act.sh $name $first $later)"
    echo "set_tests_properties($name PROPERTIES TIMEOUT 3 SKIP_RETURN_CODE 77)"
  done <<'EOF'
ok pass pass
also.ok pass pass
crash_once segv pass
abort_once abort pass
fail_once fail pass
hang_once hang pass
fail_always fail fail
fail_then_crash fail segv
ubsan_passing ubsan ubsan
asan_once asan pass
late_report late late
bus_error bus bus
numerical fpe fpe
killed killed killed
terminated term term
skipped skip skip
disabled pass pass
shell_abort_once exit134 pass
told_crash told told
notice_only notice notice
huge_report huge huge
EOF
  echo "set_tests_properties(huge_report PROPERTIES TIMEOUT 60)"
  echo "add_test(NAME gui_crash_once COMMAND sh $work/gui.sh gui_crash_once segv serve)"
  echo "add_test(NAME gui_ok COMMAND sh $work/gui.sh gui_ok serve serve)"
  echo "set_tests_properties(gui_crash_once gui_ok PROPERTIES TIMEOUT 3 LABELS gui)"
  echo "add_test(NAME sanitized_child COMMAND sh $work/status.sh sanitized_child sanitized sanitized)"
  echo "add_test(NAME refusing_child COMMAND sh $work/status.sh refusing_child fail fail)"
  # ctest lists a skipped and a disabled test under "did not run": neither is a failure.
  echo "set_tests_properties(disabled PROPERTIES DISABLED TRUE)"
  # A name with blanks and brackets, as gtest's discovery names a parameterised test.
  echo "add_test(NAME \"Table/Case.Crashes/Two  # GetParam() = 4-byte object <02-00 00-00>\""
  echo "         COMMAND sh $work/act.sh spaced_crash segv segv)"
  echo "add_test(NAME \"Table/Case.FailsOnce/One  # GetParam() = 4-byte object <01-00 00-00>\""
  echo "         COMMAND sh $work/act.sh spaced_fail fail pass)"
  echo "add_test(NAME \"Table/Case.Reports/Three  # GetParam() = 4-byte object <03-00 00-00>\""
  echo "         COMMAND sh $work/act.sh spaced_ubsan ubsan ubsan)"
  # A test program run by another (as dbus-run-session runs the bus tests), which passes on
  # the program's death by a signal as its exit status (128 + the signal): through
  # passes_signal.sh, as tests/CMakeLists.txt runs such tests, ctest sees the crash.
  echo "add_test(NAME wrapped_crash_once COMMAND sh $src/tests/tools/passes_signal.sh"
  echo "         sh -c \"sh $work/act.sh wrapped_crash_once segv pass; exit \\\$?\")"
  echo "add_test(NAME wrapped_fail_once COMMAND sh $src/tests/tools/passes_signal.sh"
  echo "         sh -c \"sh $work/act.sh wrapped_fail_once fail pass; exit \\\$?\")"
  # The bus tests, run as tests/CMakeLists.txt runs the project's; the crash handler's
  # report goes to a folder of the plant's own.
  while read -r name mode server; do
    echo "add_test(NAME $name COMMAND sh $src/tests/tools/passes_signal.sh $reaper dbus-run-session"
    echo "         --config-file=$work/bus/session.conf -- sh $work/bus/client.sh $name $mode $server)"
    echo "set_tests_properties($name PROPERTIES TIMEOUT 30 LABELS dbus"
    echo "  ENVIRONMENT \"TEMP=$work/bus/home;HOME=$work/bus/home;XDG_CONFIG_HOME=$work/bus/home\")"
  done <<'EOF'
bus_crash_strict strict Server
bus_crash_lenient lenient Server
bus_bare_strict strict Bare
bus_ending lenient Ending
EOF
} >"$work/plant/CMakeLists.txt"
cmake -S "$work/plant" -B "$work/build" >/dev/null || fail "the planted project does not configure"

# stage <tests regex> <stage options...>: runs the stage on those tests from a fresh
# state; its status in $status, its output in $work/out, the names it kept in
# $work/retried.
stage() {
  local regex=$1
  shift
  rm -rf "$work/state" "$work/retried"
  mkdir -p "$work/state"
  (cd "$work/build" && PLANT_STATE="$work/state" bash "$stage" "$@" --retried "$work/retried" \
    -- --output-on-failure --timeout 3 -j2 -R "$regex") >"$work/out" 2>&1
  status=$?
}
runs() { cat "$work/state/$1.runs" 2>/dev/null | wc -l; }

# tests ; retry ; status ; the stage's output names ; runs of the first test [; its name
# in the runs' count, when its test name is no plain word]
while IFS=';' read -r tests retry want named runs_first key; do
  [ -n "$tests" ] || continue
  opts=()
  [ "$retry" = yes ] && opts=(--retry)
  stage "^($tests)\$" "${opts[@]}"
  what="$tests (retry $retry)"
  [ "$status" = "$want" ] || { cat "$work/out"; fail "$what: status $status, expected $want"; }
  grep -qE -- "$named" "$work/out" || { cat "$work/out"; fail "$what: no \"$named\""; }
  first=${key:-${tests%%|*}}
  [ "$(runs "$first")" = "$runs_first" ] || fail "$what: $first ran $(runs "$first") times"
done <<'EOF'
ok|also\.ok;no;0;^100% tests passed;1
ok|skipped|disabled;no;0;skipped \(Skipped\);1
crash_once;yes;1;crash_once \(SEGFAULT\);1
abort_once;yes;1;abort_once \(Subprocess aborted\);1
crash_once;no;1;crash_once \(SEGFAULT\);1
fail_once;no;1;^  fail_once \(Failed\);1
hang_once;no;1;^  hang_once \(Timeout\);1
fail_once;yes;0;passed only on their second run:;2
hang_once;yes;0;^  hang_once \(Timeout\);2
fail_always;yes;1;failed again on their second run:;2
fail_then_crash;yes;1;fail_then_crash \(SEGFAULT\);2
ubsan_passing;no;1;ubsan_passing \(sanitizer report\);1
ubsan_passing;yes;1;ubsan_passing \(sanitizer report\);1
asan_once;yes;1;asan_once \(sanitizer report\);1
late_report;no;1;late_report \(sanitizer report\);1
Table/Case\.Crashes.*|fail_once;yes;1;Table/Case\.Crashes/Two  # GetParam\(\) = .* \(SEGFAULT\);1;spaced_crash
Table/Case\.Reports.*;no;1;^  Table/Case\.Reports/Three  # GetParam\(\) = 4-byte object <03-00 00-00> \(sanitizer report\);1;spaced_ubsan
wrapped_crash_once;yes;1;wrapped_crash_once \(SEGFAULT\);1
wrapped_fail_once;yes;0;^  wrapped_fail_once \(Failed\);2
Table/Case\.FailsOnce.*;yes;0;^  Table/Case\.FailsOnce/One  # GetParam\(\) = .*<01-00 00-00> \(Failed\);2;spaced_fail
gui_crash_once;yes;1;^  gui_crash_once \(exit status 139: signal 11\);1
gui_crash_once;yes;1;^CRASH: the program at start-up died by signal 11$;1
gui_ok;yes;0;^100% tests passed;1
shell_abort_once;yes;1;^  shell_abort_once \(exit status 134: signal 6\);1
told_crash;yes;1;^  told_crash \(crash told\);1
skipped|disabled;no;1;^==== no test ran;1
skipped;yes;1;^==== no test ran;1
huge_report;no;1;^  huge_report \(sanitizer report\);1
sanitized_child;yes;1;^  sanitized_child \(sanitizer status 99\);1
sanitized_child;yes;1;^CRASH: the tool was ended by a sanitizer \(status 99\)$;1
refusing_child;no;0;^100% tests passed;1
notice_only;yes;0;^100% tests passed;1
bus_crash_strict;yes;1;^  bus_crash_strict \(crash told\);1
bus_crash_strict;yes;1;^CRASH: test_crash_program \(process [0-9]+\) died by signal 11 \(SIGSEGV\)$;1
bus_crash_lenient;yes;1;^  bus_crash_lenient \(crash told\);1
bus_bare_strict;yes;1;^  bus_bare_strict \(crash told\);1
bus_ending;yes;1;^  bus_ending \(crash told\);1
bus_ending;yes;1;^CRASH: test_crash_prog.* \(process [0-9]+\), left behind by the test, died by signal 6 \(SIGABRT\)$;1
EOF

# A test that passed only on its second run is named in the file test.sh reads at the
# end; a stage where nothing was run again names nothing.
stage "^(fail_once|ok)\$" --retry
[ "$status" = 0 ] && [ "$(cat "$work/retried")" = "fail_once (Failed)" ] ||
  fail "the retried file holds \"$(cat "$work/retried" 2>/dev/null)\""
stage "^(ok)\$" --retry
[ ! -s "$work/retried" ] || fail "a sound stage named a retried test"
# A crash beside a plain failure: nothing is run again, both are named.
stage "^(crash_once|fail_once)\$" --retry
[ "$status" = 1 ] && [ "$(runs fail_once)" = 1 ] && grep -q "fail_once (Failed)" "$work/out" ||
  fail "a crash beside a plain failure"
# No test at all, or an unknown option: the stage fails.
stage "^(nothing)\$" --retry
[ "$status" = 1 ] || fail "a stage that ran no test passed"
(cd "$work/build" && bash "$stage" --again -- -R ok) >/dev/null 2>&1
[ $? = 2 ] || fail "an unknown option is not a usage error"

# The end-of-run summary of test.sh names every test that a stage's log lists as failed,
# however it ended (ctest has a word of its own for each signal), once and with that
# ending as ctest gives it, or as the stage gives it where the stage's rule found the
# crash (a passed test among them), also from a log that holds a second run; a test that
# passed is not named.
# tests run ; retry ; the tests named (=how, where the stage's reason must be named)
while IFS=';' read -r tests retry want; do
  opts=()
  [ "$retry" = yes ] && opts=(--retry)
  stage "^($tests)\$" "${opts[@]}"
  named=$(bash "$stage" --failed-in "$work/out") || fail "--failed-in over a stage's log"
  while IFS='=' read -r test how; do
    line=$(grep -E "^$test \([^()]+\)\$" <<<"$named")
    [ "$(grep -c . <<<"$line")" = 1 ] || { cat "$work/out"; fail "the summary names \"$line\" for $test"; }
    grep -qF -- " - $line" "$work/out" || grep -qxF -- "  $line" "$work/out" ||
      fail "the summary names \"$line\", not as ctest or the stage does"
    [ -z "$how" ] || [ "$line" = "$test ($how)" ] || fail "the summary names \"$line\", not ($how)"
  done < <(tr '|' '\n' <<<"$want")
  [ "$(grep -c . <<<"$named")" = "$(tr '|' '\n' <<<"$want" | grep -c .)" ] ||
    fail "the summary names other tests than the failed ones: $named"
done <<'EOF'
bus_error|numerical|killed|terminated|abort_once|crash_once|hang_once|ok;no;bus_error|numerical|killed|terminated|abort_once|crash_once|hang_once
fail_always|fail_once|ok;yes;fail_always|fail_once
shell_abort_once|ubsan_passing|told_crash|fail_once|ok;no;shell_abort_once=exit status 134: signal 6|ubsan_passing=sanitizer report|told_crash=crash told|fail_once=Failed
bus_crash_lenient|ok;yes;bus_crash_lenient=crash told
EOF
bash "$stage" --failed-in "$work/none" >/dev/null 2>&1
[ $? = 2 ] || fail "--failed-in over a missing log is not a usage error"

# Every stage of the test run goes through the stage script; only the GUI and bus stages
# may run a test again.
test_sh="$src/scripts/test.sh"
! grep -n -- "--repeat" "$test_sh" || fail "test.sh still repeats failed tests"
! grep -nE '(^|[ (])ctest +-' "$test_sh" || fail "a stage of test.sh runs ctest without the stage script"
! grep -n -- " --retry" "$test_sh" | grep -E 'headless|-LE' || fail "a headless stage runs a failed test again"
# Its summary reads the stages' logs by the stage's own rule.
grep -qF -- '"$stage" --failed-in "$log"' "$test_sh" ||
  fail "test.sh's summary reads the stages' logs by a rule of its own"
# A test of a stage that runs tests again, run by another program that passes on a crash as
# its exit status, goes through passes_signal.sh.
! grep -nE 'COMMAND +dbus-run-session' "$src/tests/CMakeLists.txt" ||
  fail "a bus test's crash would read as a plain failure"
# ... and its session under the reaper, so that a crash of a server after the test's last
# call is the test's.
grep -qE '^set\(XEB_BUS_SESSION sh .*/passes_signal\.sh$' "$src/tests/CMakeLists.txt" &&
  grep -qE '^ +\$<TARGET_FILE:test_reaper> dbus-run-session\)$' "$src/tests/CMakeLists.txt" ||
  fail "the bus sessions do not run under the reaper"
[ "$(grep -v '^ *#' "$src/tests/CMakeLists.txt" | grep -c 'dbus-run-session')" = 1 ] ||
  fail "a bus session of tests/CMakeLists.txt is started otherwise than through XEB_BUS_SESSION"
echo "stage verdicts: crashes, aborts and reports fail; plain GUI failures retried and named"
