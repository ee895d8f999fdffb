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
SOLV_LINUX_PACKAGES=(cmake make g++ libgtest-dev libopenblas-dev libbenchmark-dev clang-format git)
SOLV_WINDOWS_PACKAGES=(g++-mingw-w64-i686-posix gfortran-mingw-w64-i686-posix wine wine32:i386)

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

# The 32-bit wine needs the i386 architecture; the Windows LAPACK is built from Debian's source.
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

# The Windows packages, with the Linux ones when given "linux" too (one update for all).
solv_setup_windows() {
  local more=()
  [[ ${1:-} == linux ]] && more=("${SOLV_LINUX_PACKAGES[@]}")
  solv_enable_i386
  if [[ ! -f $(solv_abs "$SOLV_BUILD_WIN")/lapack/libreflapack.a ]]; then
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
