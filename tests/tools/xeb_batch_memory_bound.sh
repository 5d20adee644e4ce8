#!/bin/sh
# Within a bound of the address space (ulimit -v) xeb-batch refuses, before it runs, a
# model whose results would not fit, naming the estimate and what is left; the same
# pile with few increments still runs under that bound.
# A crash ends the test as one (tests/tools/child_status.sh).
set -u
batch=$1
src=$2
. "$src/tests/tools/child_status.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  crash_exit "$work"
  echo "FAIL: $*"
  exit 1
}
limit=300000 # KiB
bounded() {
  run_child "$work" "xeb-batch $* (under ulimit -v $limit)" \
    sh -c 'ulimit -v "$0" && exec "$@"' "$limit" "$batch" "$@"
}

# The sand example with 2,000 nodes instead of its 18 (levels 0 to -25 m), entered by node
# (a model by level is analysed on the nodes its levels give).
awk -v nodes=2000 '
  /^0 8 2 1 0 1 0 1.5 / { sub(/^0 8 2 1 0 1 0 /, "0 8 2 1 0 1 1 ") }
  /^MODULE 206030 / { print "MODULE 206030 6 0 " nodes " \"Node Coordinates Data\""; skip = 1
                      for (i = 0; i < nodes; ++i)
                        printf "( 1.2 %.17g 3358990865.218207 ) 1 ;\n", -25.0 * i / (nodes - 1)
                      next }
  skip && /^END$/ { skip = 0 }
  !skip { print }' "$src/examples/bored-concrete-sand.xbw" >"$work/fine.xbw"
[ "$(bounded "$work/fine.xbw")" = 0 ] || { cat "$work/err"; fail "8 increments under the bound"; }
grep -q "analysed, 8 load increment(s) stored" "$work/out" || fail "the fine pile was not analysed"

# A thousand increments of it keep two million node results: far beyond the bound.
sed 's/^0 8 2 1 0 1 1 1.5 /0 1000 2 1 0 1 1 1.5 /' "$work/fine.xbw" >"$work/big.xbw"
[ "$(bounded "$work/big.xbw")" = 1 ] || { cat "$work/err"; fail "a model beyond the bound"; }
grep -q "ERROR: The analysis needs about .* for 2000 nodes and 1000 increments; the program can take about .* more on this machine" "$work/err" ||
  { cat "$work/err"; fail "the estimate and the limit are not named"; }
[ ! -e "$work/big_analysed.xbw" ] || fail "a refused model was saved"
grep -q "analysing increment" "$work/out" && fail "a refused model was run"
echo "xeb-batch under ulimit -v $limit: a model beyond the bound is refused with the estimate"
