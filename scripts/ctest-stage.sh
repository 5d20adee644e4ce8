#!/usr/bin/env bash
# One stage of the test run: ctest in the current folder (a build tree) with the given
# arguments, and the stage's verdict.
#
#   bash scripts/ctest-stage.sh [--retry] [--retried FILE] -- <ctest arguments>
#   bash scripts/ctest-stage.sh --failed-in LOG...
#
# A test that crashed (a signal, an abort, an exception of the runner) or whose output
# holds a sanitizer report fails the stage, whether it passed or not: such a test is
# never run again. Every other failure fails the stage too, unless --retry is given
# (the GUI and bus stages, whose tests wait on the toolkit and the bus): then a test that
# failed plainly or timed out is run once more, and the stage passes when every such
# test passes its second run. Each of those is named at the end of the stage's output
# and appended to FILE (one line, "<test> (<how its first run ended>)").
#
# With --failed-in it runs nothing and names, one "<test> (<how>)" a line, every test that
# the ctest output saved in each LOG lists as failed, however it ended (the end-of-run
# summary of scripts/test.sh).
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

# What a sanitizer writes when it reports (AddressSanitizer, LeakSanitizer, UBSan with
# or without halting, ThreadSanitizer, MemorySanitizer).
sanitizer_report='(ERROR|WARNING): [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer|: runtime error: '

# run <name> <extra ctest arguments...>: one ctest run with the stage's arguments; its
# console output goes to stdout and to $work/<name>.out, the output of every test
# (passed ones too, whole) to $work/<name>.xml. Leaves ctest's status in $rc.
run() {
  local name=$1
  shift
  "$ctest_bin" "${stage_args[@]}" "$@" --no-tests=error --output-junit "$work/$name.xml" \
    --test-output-size-passed 67108864 --test-output-size-failed 67108864 2>&1 |
    tee "$work/$name.out"
  rc=${PIPESTATUS[0]}
}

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
    failures "$log" | sed -E 's/\t(.*)$/ (\1)/'
  done
  exit 0
fi

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# The tests whose output holds a sanitizer report, one a line (their names as ctest
# gives them, not as the XML escapes them).
reported() {
  [ -f "$1" ] || return 0
  awk -v pat="$sanitizer_report" '
    /<testcase / {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
      gsub(/&lt;/, "<", name); gsub(/&gt;/, ">", name); gsub(/&quot;/, "\"", name)
      gsub(/&apos;/, "\047", name); gsub(/&amp;/, "\\&", name)
    }
    $0 ~ pat && name != "" { print name }' "$1" | sort -u
}

# A name as an exact ctest regular expression.
exact() {
  printf '%s' "$1" | sed -e 's/[][\.*^$+?(){}|]/\\&/g'
}

stage_args=("$@")
run first
first_rc=$rc
hard=()
plain=()
reports=$(reported "$work/first.xml")
while read -r test; do
  [ -n "$test" ] && hard+=("$test (sanitizer report)")
done <<<"$reports"
while IFS=$'\t' read -r test how; do
  [ -n "$test" ] || continue
  if grep -qxF -- "$test" <<<"$reports"; then continue; fi
  case "$how" in
    Failed | Timeout) plain+=("$test ($how)") ;;
    *) hard+=("$test ($how)") ;;
  esac
done < <(failures "$work/first.out")

verdict=0
if [ "$first_rc" -ne 0 ] && [ ${#hard[@]} -eq 0 ] && [ ${#plain[@]} -eq 0 ]; then
  # ctest failed without naming a test (no test found, a bad argument).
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
    echo "==== run once more: ${plain[*]}"
    run second -R "^($pattern)\$"
    second_rc=$rc
    again=()
    while IFS=$'\t' read -r test how; do
      [ -n "$test" ] && again+=("$test ($how)")
    done < <(failures "$work/second.out")
    while read -r test; do
      [ -n "$test" ] && again+=("$test (sanitizer report)")
    done < <(reported "$work/second.xml")
    if [ "$second_rc" -ne 0 ] || [ ${#again[@]} -gt 0 ]; then
      echo "==== failed again on their second run:"
      printf '  %s\n' "${again[@]:-(ctest status $second_rc)}"
      verdict=1
    else
      echo "==== passed only on their second run:"
      printf '  %s\n' "${plain[@]}"
      if [ -n "$retried_file" ]; then printf '%s\n' "${plain[@]}" >>"$retried_file"; fi
    fi
  else
    echo "==== failed:"
    printf '  %s\n' "${plain[@]}"
    verdict=1
  fi
fi
exit "$verdict"
