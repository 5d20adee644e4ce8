#!/bin/sh
# xeb-batch's exit statuses: 0 only when every increment converged; 1 for a model the
# data checks refuse or a run that did not converge; 2 for a file that could not be read
# (or only in part, or holds no model) or saved; 64 for wrong arguments. A crash or a
# sanitizer's end is none of them: the test ends as a crash (tests/tools/child_status.sh).
set -u
batch=$1
src=$2
. "$src/tests/tools/child_status.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
  crash_exit "$work"
  echo "FAIL: $*"
  exit 1
}
status() { run_child "$work" "xeb-batch $*" "$batch" "$@"; }

[ "$(status --help)" = 0 ] || fail "--help"
grep -q "^usage: xeb-batch" "$work/out" || fail "--help prints no usage"
grep -q "Exit status" "$work/out" || fail "--help does not list the exit statuses"
[ "$(status)" = 64 ] || fail "no argument"
[ "$(status "$work/none.xbw")" = 2 ] || fail "a missing file"
grep -q "does not exist" "$work/err" || fail "a missing file is not named as missing"

cp "$src/examples/bored-concrete-sand.xbw" "$work/good.xbw"
[ "$(status "$work/good.xbw")" = 0 ] || { cat "$work/err"; fail "a sound model"; }
grep -q "^Increment 1: converged" "$work/out" || fail "no per-increment status"
grep -q "good.xbw: analysing increment 1$" "$work/out" || fail "no progress as the increments start"
[ -f "$work/good_analysed.xbw" ] || fail "no analysed copy"

# A head force a hundred times larger: the pile gives way part way through the increments.
sed 's/^1 0 ( 4e+05 6e+05 0 ) 1 1 ;$/1 0 ( 4e+07 6e+05 0 ) 1 1 ;/' "$work/good.xbw" \
  >"$work/unconverged.xbw"
[ "$(status "$work/unconverged.xbw")" = 1 ] || fail "an unconverged run"
grep -q "termination code 4" "$work/out" || fail "the unconverged increment is not named"
[ -f "$work/unconverged_analysed.xbw" ] || fail "no analysed copy of an unconverged run"

# Three iterations at most against a tolerance no iteration meets: the run keeps the
# increments that stop at the limit, but none of them is called converged; each is named
# with its iteration count and the errors it left.
sed 's/^300 1e-06 100 1 2$/3 1e-12 0.001 1 2/' "$src/examples/steel-pipe-soft-clay.xbw" \
  >"$work/limit.xbw"
[ "$(status "$work/limit.xbw")" = 1 ] || { cat "$work/out"; fail "increments stopped at the iteration limit"; }
grep -q "^Increment 6: not converged at the iteration limit (3 iterations; displacement error .* mm and pressure error .* kPa left)$" \
  "$work/out" || { cat "$work/out"; fail "the increment stopped at the limit is not named"; }
grep -q "^Increment 5: converged$" "$work/out" || fail "a converged increment is not told as such"
[ -f "$work/limit_analysed.xbw" ] || fail "no analysed copy of a run stopped at the limit"

# A tolerance that is not a number would let no increment converge: refused by the checks.
sed 's/^300 1e-06 100 1 2$/300 nan 100 1 2/' "$work/good.xbw" >"$work/nantol.xbw"
[ "$(status "$work/nantol.xbw")" = 1 ] || fail "a tolerance that is not a number"
grep -q "the displacement tolerance is nan mm; it must be a finite number" "$work/err" ||
  { cat "$work/err"; fail "the tolerance that is not a number is not named"; }
[ ! -e "$work/nantol_analysed.xbw" ] || fail "a model with a tolerance that is not a number was saved"

# A model the data checks refuse: nothing runs, nothing is saved.
sed 's/^0 8 2 1 0 1 0 1.5 /0 2147483647 2 1 0 1 0 1.5 /' "$work/good.xbw" >"$work/huge.xbw"
[ "$(status "$work/huge.xbw")" = 1 ] || fail "a model with a data error"
grep -q "number of increments is 2147483647" "$work/err" || fail "the check's message is missing"
[ ! -e "$work/huge_analysed.xbw" ] || fail "a refused model was saved"

# No increment: nothing would be analysed, so the model is refused.
sed 's/^0 8 2 1 0 1 0 1.5 /0 0 2 1 0 1 0 1.5 /' "$work/good.xbw" >"$work/none.xbw"
[ "$(status "$work/none.xbw")" = 1 ] || fail "a model with no increment"
grep -q "number of increments is 0" "$work/err" || fail "no increment is not named"
[ ! -e "$work/none_analysed.xbw" ] || fail "a model with no increment was saved"

# A model entered by level is analysed on the nodes its levels give: when the node generator
# refuses its levels (here at most 3 nodes), the nodes the file holds are not analysed
# instead; the generator's reason is told and nothing is saved.
sed 's/^0 10 2 1 0 1 0 1.5 80 1.5 /0 10 2 1 0 1 0 1.5 3 1.5 /' \
  "$src/examples/steel-pipe-soft-clay.xbw" >"$work/fewnodes.xbw"
[ "$(status "$work/fewnodes.xbw")" = 1 ] || { cat "$work/err"; fail "a pile the node generator refuses"; }
grep -q "Stopping Node Generation" "$work/err" || { cat "$work/err"; fail "the generator's reason is not told"; }
grep -q "not analysed: the node generator refused the pile's levels" "$work/err" ||
  fail "the refusal is not named as the generator's"
[ ! -e "$work/fewnodes_analysed.xbw" ] || fail "a pile the node generator refused was saved"

# A file that holds no model (its modules skipped) is a problem of the file.
printf '{"XebDataFile":[{}]}' >"$work/nomodel.json"
[ "$(status "$work/nomodel.json")" = 2 ] || fail "a file that holds no model"
grep -q "holds no model" "$work/err" || fail "a file without a model is not named as such"

# A read-only analysed copy is not replaced.
cp "$work/good_analysed.xbw" "$work/kept.xbw"
chmod 0444 "$work/good_analysed.xbw"
[ "$(status "$work/good.xbw")" = 2 ] || fail "a read-only analysed copy"
grep -q "read-only" "$work/err" || fail "the read-only copy is not named as such"
cmp -s "$work/good_analysed.xbw" "$work/kept.xbw" || fail "the read-only copy was replaced"
chmod 0644 "$work/good_analysed.xbw"

# The analysed copy replaces whatever stands at its name, a symbolic link too, and never the
# file the link leads to: the input, another file, a read-only file, nothing. (What the link
# leads to is not written, so nothing is asked of it.)
cp "$work/good.xbw" "$work/input.xbw"
echo "someone's file" >"$work/other.txt"
echo "someone's file" >"$work/locked.txt"
chmod 0444 "$work/locked.txt"
for to in input.xbw other.txt locked.txt nothing.xbw; do
  rm -f "$work/input_analysed.xbw"
  ln -s "$work/$to" "$work/input_analysed.xbw"
  [ "$(status "$work/input.xbw")" = 0 ] || { cat "$work/err"; fail "a link to $to at the analysed copy's name"; }
  [ -f "$work/input_analysed.xbw" ] && [ ! -L "$work/input_analysed.xbw" ] ||
    fail "the link to $to was not replaced by the analysed copy"
  grep -q "^MODULE 206200" "$work/input_analysed.xbw" || fail "the analysed copy holds no results"
  cmp -s "$work/input.xbw" "$work/good.xbw" || fail "the input was written through a link to $to"
  [ "$(cat "$work/other.txt")" = "someone's file" ] || fail "a file was written through a link to it"
  [ "$(cat "$work/locked.txt")" = "someone's file" ] || fail "a read-only file was written through a link"
  [ ! -e "$work/nothing.xbw" ] || fail "a file was made where a link led to nothing"
done
chmod 0644 "$work/locked.txt"
# The same with an input that holds content this version does not read: the input is not
# written, so nothing of it is dropped.
sed 's/^MODULE 206050 .*/a line a script left here\n&/' "$work/good.xbw" >"$work/noted.xbw"
rm -f "$work/noted_analysed.xbw"
ln -s "$work/noted.xbw" "$work/noted_analysed.xbw"
cp "$work/noted.xbw" "$work/noted.orig"
[ "$(status "$work/noted.xbw")" = 0 ] || { cat "$work/err"; fail "a link to an input holding unread lines"; }
[ ! -L "$work/noted_analysed.xbw" ] || fail "the link to the input holding unread lines was kept"
cmp -s "$work/noted.xbw" "$work/noted.orig" || fail "the input holding unread lines was written"

# Stored results that are not whole (a completed increment with a value that is not a
# number) are dropped as the file opens: the model is whole and is analysed afresh.
awk 'f == 1 && !d { $6 = "NaN"; d = 1 } /^MODULE 206200/ { f = 1 } { print }' \
  "$work/kept.xbw" >"$work/dropped.xbw"
[ "$(status "$work/dropped.xbw")" = 0 ] || { cat "$work/err"; fail "a model whose results were dropped"; }
grep -q "results in the file are not whole" "$work/err" || fail "the dropped results are not named"
[ -f "$work/dropped_analysed.xbw" ] || fail "a model whose results were dropped was not saved"

# A file read only up to a broken module is neither analysed nor saved.
head -n 30 "$work/good.xbw" >"$work/cut.xbw"
[ "$(status "$work/cut.xbw")" = 2 ] || fail "a file read only in part"
[ ! -e "$work/cut_analysed.xbw" ] || fail "a file read only in part was saved"

# The analysed copy cannot be written: a folder the analysed copy is a folder in.
cp "$work/good.xbw" "$work/blocked.xbw"
mkdir "$work/blocked_analysed.xbw"
[ "$(status "$work/blocked.xbw")" = 2 ] || fail "a copy that could not be saved"
echo "xeb-batch exit statuses: as documented"
