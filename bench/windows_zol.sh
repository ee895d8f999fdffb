#!/usr/bin/env bash
# The Windows zol under wine against the Linux zol on the same solutes, run in turn so that both
# see the same load: a chain cut from examples/large/peg39.charges (about 7000 tesserae) and the
# whole of it (about 11400). For each: the surface build alone (a C1 sphere that holds every
# tessera stops the run after it), the whole run with its wall time and peak resident memory,
# and the load. The two reports must agree once CR LF, the date and the CPU time are set aside.
# BLAS threads as the user gets them (OPENBLAS_NUM_THREADS as set, or unset); OPENBLAS_CORETYPE
# (NEHALEM, BARCELONA, ...) makes the exe's OpenBLAS take the kernels named instead of its pick.
#   bench/windows_zol.sh [repeats (3)] [linux zol] [zol.exe]
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/../scripts/lib.sh"
repeats=${1:-3}
linux=${2:-$(solv_abs "$SOLV_BUILD")/zol/zol}
exe=${3:-$(solv_abs "$SOLV_BUILD_WIN")/zol/zol.exe}
wine_run=$SOLV_ROOT/cmake/windows/wine-run
for f in "$linux" "$exe"; do
  [[ -f $f ]] || { echo "no $f (scripts/build-windows, or the Linux build)" >&2; exit 1; }
done
linux=$(realpath "$linux") exe=$(realpath "$exe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first n heavy atoms of the chain with the hydrogens bonded to them, their charges kept but
# for the cut's net charge, which goes to the atom with the largest one: zol takes only neutral
# solutes.
cut_chain() {
  awk -v n="$1" '
    FNR == 1 { title = $0 }
    /^Atomic coordinates/ { atoms = 1; next }
    atoms && NF == 4 { ++count; z[count] = $1; x[count] = $2; y[count] = $3; w[count] = $4; next }
    atoms && NF != 4 { atoms = 0 }
    /^Ground state charges/ { charges = 1; next }
    charges { for (i = 1; i <= NF; ++i) q[++nq] = $i }
    END {
      heavy = 0
      for (i = 1; i <= count; ++i) if (z[i] != 1) rank[i] = ++heavy
      for (i = 1; i <= count; ++i) {
        if (z[i] != 1) { keep[i] = rank[i] <= n; continue }
        best = 0
        for (j = 1; j <= count; ++j) {
          if (z[j] == 1) continue
          d = (x[i] - x[j]) ^ 2 + (y[i] - y[j]) ^ 2 + (w[i] - w[j]) ^ 2
          if (!best || d < dmin) { best = j; dmin = d }
        }
        keep[i] = rank[best] <= n
      }
      big = 0
      for (i = 1; i <= count; ++i) {
        if (!keep[i]) continue
        u[i] = int(q[i] * 10000 + (q[i] < 0 ? -0.5 : 0.5))  # units of 0.0001
        sum += u[i]
        if (!big || (u[i] < 0 ? -u[i] : u[i]) > (u[big] < 0 ? -u[big] : u[big])) big = i
      }
      u[big] -= sum
      printf "%s, first %d heavy atoms\nAtomic coordinates\n", title, n
      for (i = 1; i <= count; ++i)
        if (keep[i]) printf "%3d %10.4f %10.4f %10.4f\n", z[i], x[i], y[i], w[i]
      print ""
      print "Ground state charges"
      k = 0
      for (i = 1; i <= count; ++i)
        if (keep[i]) printf "%8.4f%s", u[i] / 10000, (++k % 10 == 0) ? "\n" : ""
      if (k % 10) print ""
    }' "$SOLV_ROOT/examples/large/peg39.charges"
}

mask() {
  tr -d '\r' | sed -E -e 's/^ [0-9]{2}\.[0-9]{2}\.[0-9]{4} at [0-9]{2}:[0-9]{2}$/ (date)/' \
    -e 's/^( CPU time ).*/\1(masked)/'
}

# run <label> <folder> <program...>: wall seconds and peak resident MB of one run of zol.
run() {
  local label=$1 dir=$2
  shift 2
  (cd "$dir" && /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/$label.out" 2>&1 </dev/null)
  read -r secs kb <"$work/time"
  printf '%-8s %8.2f s %7d MB peak resident  %s\n' "$label" "$secs" "$((kb / 1024))" \
    "$(uptime | sed 's/.*load/load/')"
}

machine() {
  printf 'machine: %s online processors, CPU %s\n' "$(nproc)" \
    "$(sed -n 's/^model name\t*: //p' /proc/cpuinfo | head -n 1)"
  printf 'OPENBLAS_NUM_THREADS %s, OPENBLAS_CORETYPE %s; %s\n' "${OPENBLAS_NUM_THREADS:-unset}" \
    "${OPENBLAS_CORETYPE:-unset}" "$(uptime)"
}

solute() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir/linux" "$dir/windows"
  cp "$work/$name.charges" "$dir/linux/"
  cp "$work/$name.charges" "$dir/windows/"
  printf ' C1=(0,0,0,1.0E6)\n' >"$dir/linux/build.kw"
  cp "$dir/linux/build.kw" "$dir/windows/"
  echo
  run "linux" "$dir/linux" "$linux" -m "$name.charges" -q cm5 -i build.kw
  local np
  np=$(sed -n 's/^ Check of *\([0-9]*\) .*/\1/p' "$work/linux.out")
  echo "$name: $np tesserae; surface build alone above (Linux) and below (Windows)"
  run "windows" "$dir/windows" "$wine_run" "$exe" -m "$name.charges" -q cm5 -i build.kw
  for ((k = 1; k <= repeats; ++k)); do
    run "linux" "$dir/linux" "$linux" -m "$name.charges" -q cm5
    mask <"$work/linux.out" >"$work/linux.masked"
    run "windows" "$dir/windows" "$wine_run" "$exe" -m "$name.charges" -q cm5
    mask <"$work/windows.out" >"$work/windows.masked"
    grep -q "Free solvation energy" "$work/linux.masked" || echo "no energy line from Linux"
    cmp -s "$work/linux.masked" "$work/windows.masked" || echo "the two reports DIFFER"
  done
}

machine
cut_chain 74 >"$work/peg_cut.charges"
cp "$SOLV_ROOT/examples/large/peg39.charges" "$work/"
# wine starts its server and prefix once, outside the timing.
"$wine_run" --init "$(dirname "$(dirname "$exe")")"
solute peg_cut
solute peg39
