#!/bin/sh
# The batch regression test over the bundled examples, without a display: a copy of
# examples/ gets its results stored (--update), then is analysed again and compared;
# every file must come out identical. Then one stored result is changed and the test
# must fail.
set -eu
xeb=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src"/examples/*.xbw "$work"/
"$xeb" --batch-test "$work" --update >/dev/null
"$xeb" --batch-test "$work" --report "$work/report.html" >/dev/null
grep -q "Identical<br>" "$work/report.html"
if grep -q "Different" "$work/report.html"; then exit 1; fi
# A file whose stored results no longer match gives a non-zero exit: the first node's
# deflection of the first stored stage is changed.
one=$(ls "$work"/*.xbw | head -n 1)
awk 'done != 1 && prev ~ /^MODULE 206200 / { $6 = "-0.5"; done = 1 } { print; prev = $0 }' \
  "$one" > "$work/changed.xbw"
if "$xeb" --batch-test "$work/changed.xbw" --report "$work/changed.html" >/dev/null 2>&1; then
  echo "a changed stored result was not detected"
  exit 1
fi
grep -q "\*\*Different\*\*" "$work/changed.html"
echo "batch regression test over the examples: identical; a changed file: different"
