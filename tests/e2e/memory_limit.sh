#!/bin/sh
# zol under address-space limits (ulimit -v, KiB), with OpenBLAS's own thread count unless a case
# sets one: every run ends in time, with the result of the run without a limit or with the one
# line of the memory report and status 2; none hangs, none dies of a signal.
#   memory_limit.sh ZOL EXAMPLES WORK
set -u
zol=$1 examples=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
unset OPENBLAS_NUM_THREADS GOTO_NUM_THREADS OMP_NUM_THREADS
failed=0

masked() { grep -v -e ' at [0-9][0-9]:[0-9][0-9]$' -e '^ CPU time ' "$1"; }

# run LIMIT THREADS(- for unset) ARGS...: status in $status, output in out and err.
run() {
  limit=$1 threads=$2
  shift 2
  (
    ulimit -v "$limit" || exit 99
    [ "$threads" = - ] || export OPENBLAS_NUM_THREADS="$threads"
    exec timeout -s KILL 300 "$zol" "$@"
  ) >out 2>err
  status=$?
}

fail() {
  echo "FAIL: $*"
  sed 's/^/  stderr: /' err
  failed=1
}

# check NAME EXPECT(result|memory) LIMIT THREADS ARGS...
check() {
  name=$1 expect=$2
  shift 2
  run "$@"
  case $status in
    137) fail "$name: hung (killed after 300 s)"; return ;;
    99) fail "$name: ulimit -v refused"; return ;;
  esac
  if [ "$expect" = result ]; then
    if [ "$status" -ne 0 ] || [ -s err ]; then
      fail "$name: status $status, expected a result"
    elif ! masked out | cmp -s - "ref.$name"; then
      fail "$name: the report differs from the run without a limit"
    fi
  else
    if [ "$status" -ne 2 ] || [ "$(wc -l <err)" -ne 1 ] ||
      ! grep -q '^zol: run-time error: .* does not fit in memory$' err; then
      fail "$name: status $status, expected the memory report"
    fi
  fi
}

# The references, without a limit.
for mol in acetone n_hexane; do
  cp "$examples/$mol.charges" .
  "$zol" -m "$mol.charges" -q cm5 >out 2>err || fail "$mol without a limit"
  masked out >"ref.$mol"
done

# n_hexane (about 850 tesserae) would take three BLAS threads: from the caller's buffer alone to
# all three, and below even the one buffer.
check n_hexane memory 150000 - -m n_hexane.charges -q cm5
check n_hexane result 400000 - -m n_hexane.charges -q cm5
check n_hexane result 1000000 - -m n_hexane.charges -q cm5
check n_hexane result 1966080 - -m n_hexane.charges -q cm5
check acetone result 1966080 - -m acetone.charges -q cm5
check acetone memory 150000 1 -m acetone.charges -q cm5
check acetone result 1966080 1 -m acetone.charges -q cm5

# A restored surface of 12000 tesserae whose matrix (1.15 GB, a hole in the file) cannot be had:
# the report, and an end without waiting for any thread.
le32() {
  printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"
  printf "\\$(printf %03o $(($1 >> 16 & 255)))\\$(printf %03o $(($1 >> 24 & 255)))"
}
zeros() { head -c "$1" /dev/zero; }
record() { le32 "$1" && zeros "$1" && le32 "$1"; }
p=12000
{
  le32 4 && le32 0 && le32 4 # no atoms
  record 0
  record 688 # 86 radii
  le32 20 && le32 $p && zeros 16 && le32 20
  record $((24 * p))
  record $((4 * p))
  record $((8 * p))
  le32 $((8 * p * p))
} >SURFACE
truncate -s $((776 + 36 * p + 8 * p * p)) SURFACE
echo 'SURFACE=SURFACE' >restore.kw
check restore memory 600000 - -m acetone.charges -q cm5 -i restore.kw

exit $failed
