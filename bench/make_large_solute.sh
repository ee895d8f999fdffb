#!/usr/bin/env bash
# Writes a large test solute for the zol benchmarks in the charges-file layout: the chain
# CH3-(O-CH2-CH2)n-O-CH3 (default n = 39: 282 atoms, about 11400 tesserae in zol's default
# surface) in a 3D conformation from Open Babel (Debian package openbabel), with Gasteiger
# charges rounded to four decimals; the rounding residue goes to the atom with the largest
# charge, so that the charges sum to exactly zero. The conformer search is randomised: each
# run gives another geometry. examples/large/peg39.charges was made with n = 39.
#   make_large_solute.sh [n] > solute.charges
set -euo pipefail
n=${1:-39}
command -v obabel >/dev/null || {
  echo "needs obabel (apt-get install openbabel)" >&2
  exit 1
}
smiles=CO
for ((k = 0; k < n; ++k)); do smiles+=CCO; done
smiles+=C
obabel -:"$smiles" -h --gen3d --partialcharge gasteiger -omol2 2>/dev/null |
  awk -v n="$n" '
    /^@<TRIPOS>ATOM/ { atoms = 1; next }
    /^@<TRIPOS>/ { atoms = 0 }
    atoms && NF >= 9 {
      split($6, type, ".")
      z = type[1] == "H" ? 1 : type[1] == "C" ? 6 : type[1] == "O" ? 8 : 0
      if (!z) { print "unexpected element " type[1] > "/dev/stderr"; exit 1 }
      ++count
      line[count] = sprintf("%3d %10.4f %10.4f %10.4f", z, $3, $4, $5)
      q[count] = int($9 * 10000 + ($9 < 0 ? -0.5 : 0.5))  # units of 0.0001
      sum += q[count]
      if (!big || (q[count] < 0 ? -q[count] : q[count]) > (q[big] < 0 ? -q[big] : q[big]))
        big = count
    }
    END {
      if (!count) { print "no atoms from obabel" > "/dev/stderr"; exit 1 }
      q[big] -= sum
      printf "peg%d CH3-(OCH2CH2)%d-OCH3, Open Babel geometry, Gasteiger charges\n", n, n
      print "Atomic coordinates"
      for (i = 1; i <= count; ++i) print line[i]
      print ""
      print "Ground state charges"
      for (i = 1; i <= count; ++i)
        printf "%8.4f%s", q[i] / 10000, (i % 10 == 0 || i == count) ? "\n" : ""
    }'
