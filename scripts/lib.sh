# shellcheck shell=bash
# Shared by the scripts in this folder: sourced, not run.
# Build folders (relative to the repository root unless absolute):
#   SOLV_BUILD (build), SOLV_BUILD_ASAN (build-asan), SOLV_BUILD_TSAN (build-tsan),
#   SOLV_BUILD_WIN (build-win).

set -euo pipefail

SOLV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SOLV_BUILD=${SOLV_BUILD:-build}
SOLV_BUILD_ASAN=${SOLV_BUILD_ASAN:-build-asan}
SOLV_BUILD_TSAN=${SOLV_BUILD_TSAN:-build-tsan}
SOLV_BUILD_WIN=${SOLV_BUILD_WIN:-build-win}
SOLV_JOBS=${SOLV_JOBS:-$(nproc)}
export DEBIAN_FRONTEND=noninteractive
# CI may start us without standard input; the tools below expect one.
[[ -e /proc/$$/fd/0 ]] || exec </dev/null

# What a Linux build and its checks need, and what the Windows build adds.
SOLV_LINUX_PACKAGES=(cmake make g++ libgtest-dev libopenblas-dev libbenchmark-dev clang-format git
  shellcheck)
# make, gcc (OpenBLAS's HOSTCC), xz-utils (its .orig.tar.xz) and patch for the OpenBLAS build.
SOLV_WINDOWS_PACKAGES=(g++-mingw-w64-i686-posix gfortran-mingw-w64-i686-posix wine wine32:i386
  make gcc cmake xz-utils patch)

solv_log() { printf '== %s\n' "$*"; }

solv_as_root() {
  if [[ $(id -u) == 0 ]]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Runs a command with its output kept aside; shows it only when the command fails.
solv_quiet() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "failed: $*" >&2
    return 1
  fi
  rm -f "$log"
}

solv_missing_packages() {
  local p
  for p in "$@"; do
    if [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) != "install ok installed" ]]; then
      echo "$p"
    fi
  done
}

# The 32-bit wine needs the i386 architecture; the Windows OpenBLAS and LAPACK routines are
# built from Debian's source.
solv_apt_sources_changed=0
solv_enable_i386() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    solv_as_root dpkg --add-architecture i386
    solv_apt_sources_changed=1
  fi
}

# Adds deb-src entries for the Debian suites the machine already uses.
solv_enable_deb_src() {
  local list=/etc/apt/sources.list.d/solv-deb-src
  if [[ -e $list.sources || -e $list.list ]] || apt-cache showsrc lapack 2>/dev/null | grep -q .; then
    return 0
  fi
  local tmp f
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e $f ]] || continue
    # deb822 stanzas: copy those of Debian's archive with their type changed.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
           out = ""
           n = split($0, line, "\n")
           for (i = 1; i <= n; i++) {
             if (line[i] ~ /^#/) continue
             if (line[i] ~ /^Types:/) line[i] = "Types: deb-src"
             out = out line[i] "\n"
           }
           printf "%s\n", out
         }' "$f" >>"$tmp"
  done
  if [[ -s $tmp ]]; then
    solv_as_root install -m 644 "$tmp" "$list.sources"
  else
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -n 's/^deb \(\(\[[^]]*\] \)\?[^ ]*debian.*\)$/deb-src \1/p' >"$tmp"
    solv_as_root install -m 644 "$tmp" "$list.list"
  fi
  rm -f "$tmp"
  solv_apt_sources_changed=1
}

# Installs those of the given packages that are missing, quietly; updates the lists once.
solv_apt_updated=${solv_apt_updated:-0}
solv_install() {
  local missing
  missing=$(solv_missing_packages "$@")
  if [[ -z $missing && $solv_apt_sources_changed == 0 ]]; then
    return 0
  fi
  if [[ $solv_apt_updated == 0 || $solv_apt_sources_changed == 1 ]]; then
    solv_log "apt-get update"
    solv_quiet solv_as_root apt-get update -q
    solv_apt_updated=1
    solv_apt_sources_changed=0
  fi
  if [[ -n $missing ]]; then
    # shellcheck disable=SC2086
    solv_log "installing" $missing
    # shellcheck disable=SC2086
    solv_quiet solv_as_root apt-get install -y -q --no-install-recommends \
      -o DPkg::Lock::Timeout=600 $missing
  fi
}

solv_setup_linux() { solv_install "${SOLV_LINUX_PACKAGES[@]}"; }

# The Windows build's OpenBLAS: Debian's source cross-compiled with these settings once per
# machine, into a cache outside the clones (solv_openblas_cache).
# The exe must run on every CPU with SSE2, which the project's own arithmetic needs, so no fixed
# TARGET: DYNAMIC_ARCH picks the kernels at run time, and TARGET=NORTHWOOD keeps its common code
# to SSE2 (without a TARGET it takes the build machine's SSE4.1). The library's own choice goes by
# a table of CPU models: a model it does not know (newer Intel and AMD ones, K10) fell back to
# Prescott's kernels, which need SSE3; AMD's cores since Bulldozer got Barcelona's, as it sees no
# AVX on 32-bit x86; VIA's C7 and Eden got Nehalem's, which need SSSE3. The patch
# (SOLV_OPENBLAS_PATCH) keeps the table's answer only where it names listed kernels whose
# instructions the CPU has (solv_cpu_runs_core), and otherwise takes the first of these that the
# CPUID bits allow: Nehalem's (SSE4.1 and SSSE3; on a Zen CPU under wine, the 6984-tessera
# benzene cluster of bench/windows_zol.sh took 24-33 s with them, 18-32 s with Penryn's, which
# are the same kernels with other block sizes, and 29 s with Barcelona's: no clear winner over
# Penryn's, faster than Barcelona's), Penryn's, Barcelona's (AMD's SSE4a, unaligned SSE
# operands and prefetchw: K10), Core 2's (SSSE3), Prescott's (SSE3), Northwood's (SSE2). So
# Intel's cores since Nehalem, AMD's since Bulldozer, and any later model get Nehalem's; K10 gets
# Barcelona's; Bobcat, Atom and Core 2 their own; VIA's C7 Prescott's. OPENBLAS_CORETYPE, when
# set, still wins. The list drops the kernels of CPUs without SSE2 (they cannot run the exe) and
# of a few rare ones that then take the next family by their CPUID bits (Dunnington, Nano, K8
# with SSE3), which cuts the build by about a third.
# DYNAMIC_ARCH builds every precision: its Windows thread server needs them all.
SOLV_OPENBLAS_CORES=(NORTHWOOD BANIAS OPTERON CORE2 PENRYN NEHALEM BARCELONA BOBCAT ATOM)
SOLV_OPENBLAS_MAKE=(
  CC=i686-w64-mingw32-gcc-posix HOSTCC=gcc AR=i686-w64-mingw32-ar
  RANLIB=i686-w64-mingw32-ranlib OSNAME=WINNT BINARY=32 NOFORTRAN=1 NO_LAPACKE=1 NO_CBLAS=1
  NO_SHARED=1 USE_THREAD=1 USE_OPENMP=0 NUM_THREADS=16 NO_AFFINITY=1 NO_WARMUP=1
  DYNAMIC_ARCH=1 TARGET=NORTHWOOD "DYNAMIC_LIST=${SOLV_OPENBLAS_CORES[*]}"
)
# The families the library carries: it always builds Prescott's beside the list.
# shellcheck disable=SC2034  # read by tests/windows/kernel-families
SOLV_OPENBLAS_FAMILIES=(PRESCOTT "${SOLV_OPENBLAS_CORES[@]}")
# Applied to the source before the build: the library's choice of kernels (see above).
SOLV_OPENBLAS_PATCH=$SOLV_ROOT/cmake/windows/openblas-kernel-choice.patch

# Whether this machine's CPU has the instructions of a listed family's kernels (the patch tests
# the same CPUID bits): solv_cpu_runs_core <family> [cpuinfo flags, default this CPU's].
solv_cpu_runs_core() {
  local flags=${2:-} need
  [[ -n $flags ]] || flags=$(sed -n 's/^flags\t*: //p' /proc/cpuinfo | head -n 1)
  case ${1^^} in
    NORTHWOOD | BANIAS) need="sse2" ;;
    OPTERON) need="sse2 3dnow 3dnowext" ;;
    PRESCOTT) need="sse2 pni" ;;
    CORE2 | ATOM) need="sse2 pni ssse3" ;;
    PENRYN | NEHALEM) need="sse2 pni ssse3 sse4_1" ;;
    BARCELONA) need="sse2 pni sse4a misalignsse 3dnowprefetch" ;;
    BOBCAT) need="sse2 pni ssse3 sse4a misalignsse 3dnowprefetch" ;;
    *) return 2 ;;
  esac
  local f
  for f in $need; do
    [[ " $flags " == *" $f "* ]] || return 1
  done
}

# The cache folder of that OpenBLAS: named by the source version that `apt-get source` would
# fetch and a digest of the settings, the patch and the cross compiler. Fails while Debian's
# source entries are missing.
solv_openblas_cache() {
  local version digest
  version=$(apt-get source --print-uris openblas 2>/dev/null |
    sed -n "s/^'[^']*' openblas_\([^ ]*\)\.dsc .*/\1/p" | head -n 1)
  [[ -n $version ]] || return 1
  digest=$({
    printf '%s\n' "$version" "${SOLV_OPENBLAS_MAKE[@]}"
    cat "$SOLV_OPENBLAS_PATCH"
    # `--version` says only "12-posix": the package versions tell a Debian update apart.
    dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-i686-posix mingw-w64-i686-dev \
      binutils-mingw-w64-i686 2>/dev/null
  } | sha256sum | cut -c 1-12)
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/solv/openblas-$version-$digest"
}

# The Windows packages, with the Linux ones when given "linux" too (one update for all).
solv_setup_windows() {
  local more=() cache
  [[ ${1:-} == linux ]] && more=("${SOLV_LINUX_PACKAGES[@]}")
  solv_enable_i386
  # Either library missing: its source is needed.
  if [[ ! -f $(solv_abs "$SOLV_BUILD_WIN")/lapack/libgetri.a ]] ||
    ! cache=$(solv_openblas_cache) || [[ ! -f $cache/libopenblas.a ]]; then
    solv_enable_deb_src
  fi
  solv_install "${more[@]}" "${SOLV_WINDOWS_PACKAGES[@]}"
}

solv_abs() {
  case $1 in
    /*) echo "$1" ;;
    *) echo "$SOLV_ROOT/$1" ;;
  esac
}

# Configures and builds a folder: solv_build <folder> [cmake options...] [-- targets...]
solv_build() {
  local dir t opts=() targets=()
  dir=$(solv_abs "$1")
  shift
  while (($#)) && [[ $1 != -- ]]; do
    opts+=("$1")
    shift
  done
  (($#)) && shift
  for t in "$@"; do targets+=(--target "$t"); done
  solv_log "building $dir"
  solv_quiet cmake -S "$SOLV_ROOT" -B "$dir" -DCMAKE_RULE_MESSAGES=OFF "${opts[@]}" || return 1
  cmake --build "$dir" -j "$SOLV_JOBS" "${targets[@]}" || return 1
}
