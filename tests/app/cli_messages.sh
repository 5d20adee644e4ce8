#!/bin/sh
# The desktop program's command line without a display: a model named without a
# display gets one line pointing at the batch tool (not the toolkit's error), --help
# names every switch, and a batch test over a folder that does not exist says so. A crash
# of the program ends the test as one (tests/tools/child_status.sh).
set -u
xeb=$1
src=$2
. "$src/tests/tools/child_status.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { # description, condition
  if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi
}

env -u DISPLAY -u WAYLAND_DISPLAY "$xeb" "$src/examples/steel-pipe-soft-clay.xbw" \
  >"$work/out" 2>"$work/err"
rc=$?
crash_ends $rc "xeb without a display" "$work/err"
check "no display: non-zero exit (got $rc)" '[ $rc -ne 0 ]'
check "no display: one line" '[ "$(wc -l <"$work/err")" -eq 1 ]'
check "no display: points at xeb-batch" 'grep -q "xeb-batch" "$work/err"'

"$xeb" --help >"$work/help" 2>&1
rc=$?
crash_ends $rc "xeb --help" "$work/help"
check "--help exits 0" '[ $rc -eq 0 ]'
for switch in --batch-test --automation --regserver --unregserver; do
  check "--help names $switch" 'grep -q -- "$switch" "$work/help"'
done

"$xeb" --batch-test "$work/no such folder" >"$work/out" 2>"$work/err"
rc=$?
crash_ends $rc "xeb --batch-test over a missing folder" "$work/err"
check "missing batch folder: non-zero exit" '[ $rc -ne 0 ]'
check "missing batch folder: says it does not exist" 'grep -q "no such folder does not exist" "$work/err"'
check "missing batch folder: no claim about data files" '! grep -q "no data files" "$work/err"'
# The summary of a model: one that was never analysed, or a file that is not there, is
# an error (status 2) that says so.
"$xeb" --summary "$src/examples/steel-pipe-soft-clay.xbw" >"$work/out" 2>&1
rc=$?
crash_ends $rc "xeb --summary" "$work/out"
check "summary of a model without results: status 2 (got $rc)" '[ $rc -eq 2 ]'
check "summary of a model without results: says so" 'grep -q "not been analysed" "$work/out"'
"$xeb" --summary "$work/none.xbw" >"$work/out" 2>&1
rc=$?
crash_ends $rc "xeb --summary of a missing file" "$work/out"
check "summary of a missing file: status 2" '[ $rc -eq 2 ]'
# Every warning of the open is printed: a record with a field this version does not read.
sed 's/^1 1 ( 150000 0 0 ) 1 1 ;$/1 1 ( 150000 0 0 ) 1 1 7 ;/' \
  "$src/examples/steel-pipe-soft-clay.xbw" >"$work/field.xbw"
"$xeb" --summary "$work/field.xbw" >"$work/out" 2>&1
rc=$?
crash_ends $rc "xeb --summary of a file with a field not read" "$work/out"
check "summary of a file with a field not read: status 2 (got $rc)" '[ $rc -eq 2 ]'
check "summary of a file with a field not read: the warning printed" \
  'grep -q "1 record holds fields after those this version reads" "$work/out"'

# Registration writes the desktop entry, the model type and the icons into the data
# folder, and --unregserver removes them.
data="$work/data"
XDG_DATA_HOME="$data" "$xeb" --regserver 2>"$work/err"
rc=$?
crash_ends $rc "xeb --regserver" "$work/err"
check "--regserver exits 0 ($(cat "$work/err"))" '[ $rc -eq 0 ]'
for f in applications/xeb.desktop mime/packages/xeb-model.xml icons/hicolor/scalable/apps/xeb.svg; do
  check "--regserver writes $f" '[ -f "$data/$f" ]'
done
XDG_DATA_HOME="$data" "$xeb" --unregserver 2>"$work/err"
rc=$?
crash_ends $rc "xeb --unregserver" "$work/err"
check "--unregserver exits 0" '[ $rc -eq 0 ]'
check "--unregserver removes the desktop entry" '[ ! -e "$data/applications/xeb.desktop" ]'
exit $fail
