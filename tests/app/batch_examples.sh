#!/bin/sh
# The batch regression test over the bundled examples, without a display: a copy of
# examples/ gets its results stored (--update), then is analysed again and compared;
# every file must come out identical. Then one stored result is changed and the test
# must fail. A crash of the program ends the test as one (tests/tools/child_status.sh),
# also where a failure is expected.
set -eu
xeb=$1
src=$2
. "$src/tests/tools/child_status.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# batch_test <arguments...>: xeb --batch-test, its output dropped; its status.
batch_test() {
  rc=0
  "$xeb" --batch-test "$@" >/dev/null || rc=$?
  crash_ends $rc "xeb --batch-test $*"
  return $rc
}
cp "$src"/examples/*.xbw "$work"/
batch_test "$work" --update
batch_test "$work" --report "$work/report.html"
grep -q "Identical<br>" "$work/report.html"
if grep -q "Different" "$work/report.html"; then exit 1; fi
# A file whose stored results no longer match gives a non-zero exit: the first node's
# deflection of the first stored stage is changed.
one=$(ls "$work"/*.xbw | head -n 1)
awk 'done != 1 && prev ~ /^MODULE 206200 / { $6 = "-0.5"; done = 1 } { print; prev = $0 }' \
  "$one" > "$work/changed.xbw"
if batch_test "$work/changed.xbw" --report "$work/changed.html" 2>/dev/null; then
  echo "a changed stored result was not detected"
  exit 1
fi
grep -q "\*\*Different\*\*" "$work/changed.html"
echo "batch regression test over the examples: identical; a changed file: different"
