#!/usr/bin/env bash
# The Windows zol under wine against the Linux zol on the same solutes, run in turn so that both
# see the same load: a cluster of 3x3x2 benzene molecules with VDW (6984 tesserae), a chain cut
# from examples/large/peg39.charges (about 7000 tesserae) and the whole of it (about 11400). For
# each: the surface build alone (a C1 sphere that holds every tessera stops the run after it),
# the whole run with its wall time and peak resident memory, and the load; the best of the runs
# of each build. The two reports must agree once CR LF, the date and the CPU time are set aside.
# BLAS threads as the user gets them (OPENBLAS_NUM_THREADS as set, or unset). The exe's OpenBLAS
# picks its kernels itself, as on a user's machine: OPENBLAS_CORETYPE is unset for it unless
# SOLV_CORETYPE names a family (NEHALEM, BARCELONA, ...). SOLV_FAMILIES=1 times the cluster
# once more with each family of the exe's OpenBLAS that this CPU can run. SOLV_SOLUTES picks
# among "benzene_cluster peg_cut peg39" (all by default).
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
# The exe's own choice of kernels, or the family asked for.
coretype=(env -u OPENBLAS_CORETYPE)
[[ -z ${SOLV_CORETYPE:-} ]] || coretype=(env "OPENBLAS_CORETYPE=$SOLV_CORETYPE")

# 3x3x2 copies of examples/benzene.charges, 7 A apart side by side and 4 A apart in stacks.
benzene_cluster() {
  awk '
    /^Atomic coordinates/ { atoms = 1; next }
    atoms && NF == 4 { ++n; z[n] = $1; x[n] = $2; y[n] = $3; w[n] = $4; next }
    atoms && NF != 4 { atoms = 0 }
    /^Ground state charges/ { charges = 1; next }
    charges { for (i = 1; i <= NF; ++i) q[++nq] = $i }
    END {
      print "benzene, 3x3x2 cluster"
      print "Atomic coordinates"
      for (a = 0; a < 3; ++a) for (b = 0; b < 3; ++b) for (c = 0; c < 2; ++c)
        for (i = 1; i <= n; ++i)
          printf "%3d %12.6f %12.6f %12.6f\n", z[i], x[i] + 7 * a, y[i] + 7 * b, w[i] + 4 * c
      print ""
      print "Ground state charges"
      k = 0
      for (m = 0; m < 18; ++m)
        for (i = 1; i <= n; ++i) printf "%8.4f%s", q[i], (++k % 10 == 0) ? "\n" : ""
      if (k % 10) print ""
    }' "$SOLV_ROOT/examples/benzene.charges"
}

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

# run <label> <folder> <program...>: wall seconds and peak resident MB of one run of zol; the
# seconds are kept in $work/<label>.times.
run() {
  local label=$1 dir=$2
  shift 2
  (cd "$dir" && /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/$label.out" 2>&1 </dev/null)
  read -r secs kb <"$work/time"
  echo "$secs" >>"$work/$label.times"
  printf '%-8s %8.2f s %7d MB peak resident  %s\n' "$label" "$secs" "$((kb / 1024))" \
    "$(uptime | sed 's/.*load/load/')"
}

best() { sort -g "$work/$1.times" | head -n 1; }

machine() {
  printf 'machine: %s online processors, CPU %s\n' "$(nproc)" \
    "$(sed -n 's/^model name\t*: //p' /proc/cpuinfo | head -n 1)"
  printf 'OPENBLAS_NUM_THREADS %s; the exe with OPENBLAS_CORETYPE %s; %s\n' \
    "${OPENBLAS_NUM_THREADS:-unset}" "${SOLV_CORETYPE:-unset}" "$(uptime)"
}

# The family of kernels the exe's OpenBLAS takes, as it reports it with OPENBLAS_VERBOSE=2.
family() {
  local dir=$work/family
  mkdir -p "$dir"
  cp "$SOLV_ROOT/examples/water.charges" "$dir/"
  (cd "$dir" && "${coretype[@]}" OPENBLAS_VERBOSE=2 "$wine_run" "$exe" -m water.charges -q cm5 \
    2>&1 >/dev/null </dev/null | tr -d '\r' | sed -n 's/^Core: //p' | head -n 1)
}

# solute <name> [keyword line]
solute() {
  local name=$1 dir=$work/$1 kw=(-q cm5)
  mkdir -p "$dir/linux" "$dir/windows"
  cp "$work/$name.charges" "$dir/linux/"
  cp "$work/$name.charges" "$dir/windows/"
  printf '%s C1=(0,0,0,1.0E6)\n' "${2:-}" >"$dir/linux/build.kw"
  cp "$dir/linux/build.kw" "$dir/windows/"
  if [[ -n ${2:-} ]]; then
    printf '%s\n' "$2" >"$dir/linux/run.kw"
    cp "$dir/linux/run.kw" "$dir/windows/"
    kw+=(-i run.kw)
  fi
  echo
  run "linux" "$dir/linux" "$linux" -m "$name.charges" -q cm5 -i build.kw
  local np
  np=$(sed -n 's/^ Check of *\([0-9]*\) .*/\1/p' "$work/linux.out")
  echo "$name: $np tesserae; surface build alone above (Linux) and below (Windows)"
  run "windows" "$dir/windows" "${coretype[@]}" "$wine_run" "$exe" -m "$name.charges" -q cm5 \
    -i build.kw
  rm -f "$work/linux.times" "$work/windows.times"
  for ((k = 1; k <= repeats; ++k)); do
    run "linux" "$dir/linux" "$linux" -m "$name.charges" "${kw[@]}"
    mask <"$work/linux.out" >"$work/linux.masked"
    run "windows" "$dir/windows" "${coretype[@]}" "$wine_run" "$exe" -m "$name.charges" "${kw[@]}"
    mask <"$work/windows.out" >"$work/windows.masked"
    grep -q "Free solvation energy" "$work/linux.masked" || echo "no energy line from Linux"
    cmp -s "$work/linux.masked" "$work/windows.masked" || echo "the two reports DIFFER"
  done
  echo "$name best of $repeats: Linux $(best linux) s, Windows $(best windows) s," \
    "ratio $(awk -v w="$(best windows)" -v l="$(best linux)" 'BEGIN { printf "%.2f", w / l }')"
  grep "Free solvation energy" "$work/linux.masked" || true
}

machine
# wine starts its server and prefix once, outside the timing.
"$wine_run" --init "$(dirname "$(dirname "$exe")")"
echo "the exe's OpenBLAS takes $(family)'s kernels"
solutes=" ${SOLV_SOLUTES:-benzene_cluster peg_cut peg39} "
if [[ $solutes == *" benzene_cluster "* ]]; then
  benzene_cluster >"$work/benzene_cluster.charges"
  solute benzene_cluster " VDW"
fi
if [[ $solutes == *" benzene_cluster "* && ${SOLV_FAMILIES:-0} == 1 ]]; then
  dir=$work/benzene_cluster/windows
  echo
  echo "benzene_cluster, once with each family of the exe's OpenBLAS:"
  for f in "${SOLV_OPENBLAS_FAMILIES[@]}"; do
    if ! solv_cpu_runs_core "$f"; then
      printf '%-10s not run: this CPU lacks its instructions\n' "$f"
      continue
    fi
    run "$f" "$dir" env OPENBLAS_CORETYPE="$f" "$wine_run" "$exe" -m benzene_cluster.charges \
      -q cm5 -i run.kw
    mask <"$work/$f.out" | cmp -s "$work/linux.masked" - || echo "$f: the report DIFFERS from Linux's"
  done
fi
if [[ $solutes == *" peg_cut "* ]]; then
  cut_chain 74 >"$work/peg_cut.charges"
  solute peg_cut
fi
if [[ $solutes == *" peg39 "* ]]; then
  cp "$SOLV_ROOT/examples/large/peg39.charges" "$work/"
  solute peg39
fi
