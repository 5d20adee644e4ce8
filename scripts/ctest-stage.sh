#!/usr/bin/env bash
# One stage of the test run: ctest in the current folder (a build tree) with the given
# arguments, and the stage's verdict.
#
#   bash scripts/ctest-stage.sh [--retry] [--retried FILE] -- <ctest arguments>
#   bash scripts/ctest-stage.sh --failed-in LOG...
#
# A test that crashed fails the stage, whether it passed or not, and is never run again.
# A crash is any of: a death by a signal or an abort (as ctest tells it); an exit status
# of 128 + a signal (what a shell passes on when a program it ran died by that signal);
# a line "CRASH: ..." in the test's output (how the project's scripts that start a program
# tell its death, how the crash handler of the project's programs tells it while
# XEB_CRASH_LINE is set, as the stage sets it, and how tests/tools/reaper.cpp, which the bus
# sessions run under, tells the death of a process the test left behind: so a program whose
# death the test does not see, a server that the session bus started, fails the stage when
# it crashes, also while it ends after the test's last call); the session bus daemon's word
# that a server it was starting received a signal; a sanitizer report anywhere in the
# test's whole output; the sanitizer status (below) as the test's exit status. A stage where no test ran (none found, or every one skipped or disabled)
# fails too. Every other failure fails the stage, unless --retry is given (the GUI and bus
# stages, whose tests wait on the toolkit and the bus): then a test that failed plainly or
# timed out is run once more, and the stage passes when every such test passes its second
# run. Each of those is named at the end of the stage's output and appended to FILE (one
# line, "<test> (<how its first run ended>)").
#
# The sanitizers end a program that they report on with the status 99 (exitcode in
# ASAN_OPTIONS and UBSAN_OPTIONS, appended to what the caller gives), a status no program
# of the project uses; XEB_SANITIZER_STATUS tells it to the tests that check a child's
# exit status (tests/tools/child_status.sh).
#
# ctest runs in a folder of the run's own whose only subdirectory is the build tree (so
# that stages side by side on one tree keep their logs apart): its log of every test's
# whole output and its record of each test's exit status are read there.
#
# With --failed-in it runs nothing and names, one "<test> (<how>)" a line, every test that
# the output of a stage saved in each LOG names as crashed (with the stage's reason) or
# that ctest lists there as failed, however it ended (the end-of-run summary of
# scripts/test.sh).
#
# Exit status: 0 when the stage passes, 1 when it fails, 2 for a usage error.
set -uo pipefail

retry=0
retried_file=""
failed_in=0
while [ $# -gt 0 ]; do
  case "$1" in
    --failed-in) failed_in=1; shift; break ;;
    --retry) retry=1 ;;
    --retried)
      [ $# -ge 2 ] || { echo "ctest-stage: --retried needs a file" >&2; exit 2; }
      retried_file=$2
      shift
      ;;
    --) shift; break ;;
    *) echo "ctest-stage: unknown option $1 (ctest's own arguments follow --)" >&2; exit 2 ;;
  esac
  shift
done
ctest_bin=${CTEST:-ctest}

# The tests ctest lists as failed, one "<test>\t<how>" a line ("Failed", "Timeout",
# "SEGFAULT", "Subprocess aborted", "Not Run", ...): the list under "The following tests
# FAILED:" alone (the list of tests that did not run, skipped or disabled, is no failure).
# A name may hold blanks and brackets (gtest's discovery names a parameterised test
# "Suite/Case.Test/Name  # GetParam() = ..."): how the test ended is the last bracket.
failures() {
  awk '/^The following tests FAILED:/ { on = 1; next }
       /^The following tests / || /^[^[:space:]]/ { on = 0 }
       on' "$1" |
    sed -n -E 's/^[[:space:]]+[0-9]+ - (.+) \(([^()]+)\)[^()]*$/\1\t\2/p' | sort -u
}

if [ "$failed_in" -eq 1 ]; then
  [ $# -gt 0 ] || { echo "ctest-stage: --failed-in needs a log" >&2; exit 2; }
  for log in "$@"; do
    [ -f "$log" ] || { echo "ctest-stage: no log $log" >&2; exit 2; }
    # The stage's own list of crashes first: a test that crashed by a rule of the stage's
    # (a passed test's report, a script's exit status) is named so, and only once.
    {
      awk '/^==== crashed, aborted or reported by a sanitizer/ { on = 1; next }
           !/^  / { on = 0 }
           on' "$log" | sed -n -E 's/^  (.+) \(([^()]+)\)$/\1\t\2/p'
      failures "$log"
    } | awk -F '\t' '!seen[$1]++' | sed -E 's/\t(.*)$/ (\1)/'
  done
  exit 0
fi

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
tree=$PWD

sanitizer_status=99
export XEB_SANITIZER_STATUS=$sanitizer_status
# Every program of the project that installs the crash handler, started by whatever test,
# tells its crash on its error output as a line "CRASH: ..." (support/MiniDumper.h).
export XEB_CRASH_LINE=1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=$sanitizer_status"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=$sanitizer_status"

# What a sanitizer writes when it reports (AddressSanitizer, LeakSanitizer, UBSan with
# or without halting, ThreadSanitizer, MemorySanitizer), and the line of a crash told by
# a script, a crash handler or the reaper, or by the bus daemon of a server that died
# before it had taken its bus name ("Activated service 'org.x' failed: Process org.x
# received signal 6").
sanitizer_report='(ERROR|WARNING): [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer|: runtime error: '
crash_line="^CRASH: |Activated service '[^']*' failed: Process .* received signal [0-9]+"

# run <name> <extra ctest arguments...>: one ctest run with the stage's arguments, from
# the folder $work/<name>; its console output goes to stdout and to $work/<name>.out.
# Leaves ctest's status in $rc.
run() {
  local name=$1
  shift
  local dir="$work/$name"
  mkdir -p "$dir"
  printf 'subdirs("%s")\n' "$(sed -e 's/[\\"]/\\&/g' <<<"$tree")" >"$dir/CTestTestfile.cmake"
  printf 'BuildDirectory: %s\n' "$dir" >"$dir/DartConfiguration.tcl"
  # -T Test: the record of each test (Testing/<tag>/Test.xml) holds its exit status.
  (cd "$dir" && "$ctest_bin" -T Test "${stage_args[@]}" "$@" --no-tests=error 2>&1) |
    sed -u -e '/^   Site: $/d' -e '/^   Build name: /d' -e '/^Create new tag: /d' \
      -e "s|^Test project .*|Test project $(sed -e 's/[\\|&]/\\&/g' <<<"$tree")|" \
      -e '/^Output from these tests are in: /d' | tee "$work/$name.out"
  rc=${PIPESTATUS[0]}
}

# The tests of run <name> that crashed by a rule ctest does not know, one
# "<test>\t<how>" a line: from the record of the tests, an exit status of 128 + a signal
# or the sanitizer status, and "<ran>\t<count>", how many tests ran (passed or failed);
# from the log of every test's whole output, a sanitizer report or a crash line.
crashes() {
  local dir="$work/$1"
  # The record: each test from "<Test Status=...>", its name, its exit value. Its own
  # elements start their lines; the output of the tests within it is escaped ("<" as "&lt;").
  cat "$dir"/Testing/*/Test.xml 2>/dev/null |
    awk -v sanitizer="$sanitizer_status" '
      function unescape(s) {
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
        gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
        return s
      }
      /^[[:space:]]*<Test Status="/ {
        status = $0; sub(/^[[:space:]]*<Test Status="/, "", status); sub(/".*/, "", status)
        if (status == "passed" || status == "failed") ++ran
        name = ""; value = 0
        next
      }
      /^[[:space:]]*<Name>/ && name == "" {
        name = $0; sub(/^[[:space:]]*<Name>/, "", name); sub(/<\/Name>.*/, "", name)
        name = unescape(name)
      }
      /^[[:space:]]*<NamedMeasurement [^>]*name="Exit Value">/ { value = 1; next }
      value && /^[[:space:]]*<Value>/ {
        v = $0; sub(/^[[:space:]]*<Value>/, "", v); sub(/<\/Value>.*/, "", v); value = 0
        if (v ~ /^[0-9]+$/ && v + 0 > 128 && v + 0 <= 128 + 64)
          print name "\texit status " v ": signal " v - 128
        else if (v == sanitizer)
          print name "\tsanitizer status " v
      }
      END { print "<ran>\t" ran + 0 }'
  # The log holds each test's block whole once it ended: "<i>/<n> Test: <name>", its
  # command and then its output. A report before any block (there is none) still counts.
  cat "$dir"/Testing/Temporary/LastTest*.log 2>/dev/null |
    awk -v report="$sanitizer_report" -v crash="$crash_line" '
      /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
      $0 ~ report { print (name == "" ? "(the log of the tests)" : name) "\tsanitizer report" }
      $0 ~ crash { print (name == "" ? "(the log of the tests)" : name) "\tcrash told" }'
}

# A name as an exact ctest regular expression.
exact() {
  printf '%s' "$1" | sed -e 's/[][\.*^$+?(){}|]/\\&/g'
}

# classify <name>: the outcome of run <name>: $hard (crashes, each test once), $plain
# (plain failures and timeouts of the tests that did not crash), $ran.
classify() {
  hard=()
  plain=()
  ran=0
  local -A crashed=()
  local test how
  while IFS=$'\t' read -r test how; do
    [ -n "$test" ] || continue
    if [ "$test" = "<ran>" ]; then ran=$how; continue; fi
    [ -n "${crashed[$test]:-}" ] && continue
    crashed[$test]=1
    hard+=("$test ($how)")
  done < <(crashes "$1")
  while IFS=$'\t' read -r test how; do
    [ -n "$test" ] || continue
    [ -n "${crashed[$test]:-}" ] && continue
    case "$how" in
      Failed | Timeout) plain+=("$test ($how)") ;;
      *) hard+=("$test ($how)") ;;
    esac
  done < <(failures "$work/$1.out")
}

stage_args=("$@")
run first
first_rc=$rc
classify first

verdict=0
if [ "$ran" -eq 0 ]; then
  echo "==== no test ran: none was found, or every one was skipped or disabled"
  verdict=1
elif [ "$first_rc" -ne 0 ] && [ ${#hard[@]} -eq 0 ] && [ ${#plain[@]} -eq 0 ]; then
  # ctest failed without naming a test (a bad argument).
  echo "==== ctest ended with status $first_rc and named no failed test"
  verdict=1
fi
if [ ${#hard[@]} -gt 0 ]; then
  echo "==== crashed, aborted or reported by a sanitizer (never run again):"
  printf '  %s\n' "${hard[@]}"
  verdict=1
fi
if [ ${#plain[@]} -gt 0 ]; then
  if [ "$retry" -eq 1 ] && [ "$verdict" -eq 0 ]; then
    pattern=""
    for entry in "${plain[@]}"; do
      pattern+="${pattern:+|}$(exact "${entry% (*}")"
    done
    first_plain=("${plain[@]}")
    echo "==== run once more: ${plain[*]}"
    run second -R "^($pattern)\$"
    second_rc=$rc
    classify second
    again=("${hard[@]}" "${plain[@]}")
    if [ "$second_rc" -ne 0 ] || [ "$ran" -eq 0 ] || [ ${#again[@]} -gt 0 ]; then
      echo "==== failed again on their second run:"
      printf '  %s\n' "${again[@]:-(ctest status $second_rc)}"
      verdict=1
    else
      echo "==== passed only on their second run:"
      printf '  %s\n' "${first_plain[@]}"
      if [ -n "$retried_file" ]; then printf '%s\n' "${first_plain[@]}" >>"$retried_file"; fi
    fi
  else
    echo "==== failed:"
    printf '  %s\n' "${plain[@]}"
    verdict=1
  fi
fi
exit "$verdict"
