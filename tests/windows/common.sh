# shellcheck shell=bash
# Shared by compare-outputs, cross-checks and kernel-families: sourced, not run.

# Masks the values that change from run to run (date, CPU time), never their layout: a filter,
# with the rules of the end-to-end cases (tests/e2e/mask.cmake).
solv_mask_rules=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)/mask.cmake
mask() {
  local in out
  in=$(mktemp)
  out=$(mktemp)
  cat >"$in"
  cmake -DMASK_IN="$in" -DMASK_OUT="$out" -P "$solv_mask_rules"
  cat "$out"
  rm -f "$in" "$out"
}

# Prints why a file written by the Windows build is not CR LF text: a line without CR, a CR
# inside a line, or no line end at the end. Prints nothing when it is.
crlf_problem() {
  local f=$1
  if [[ ! -s $f ]]; then
    return 0
  fi
  if grep -qv $'\r$' "$f"; then
    echo "a line of $(basename "$f") ends without CR"
  elif grep -q $'\r.' "$f"; then
    echo "$(basename "$f") holds a CR inside a line"
  elif [[ $(tail -c 1 "$f" | od -An -tx1) != *0a* ]]; then
    echo "$(basename "$f") does not end with a line end"
  fi
}

# Prints why a file written by the Linux build is not LF text.
lf_problem() {
  local f=$1
  if grep -q $'\r' "$f"; then
    echo "$(basename "$f") from Linux holds a CR"
  elif [[ -s $f && $(tail -c 1 "$f" | od -An -tx1) != *0a* ]]; then
    echo "$(basename "$f") from Linux does not end with a line end"
  fi
}

# The largest of the given charges files (the most atom lines; the first of a tie).
largest_example() {
  local c
  for c in "$@"; do
    printf '%s %s\n' "$(awk '/Atomic coordinates/ { on = 1; next } on && !NF { exit } on { n++ }
                            END { print n + 0 }' "$c")" "$c"
  done | sort -s -k1,1nr | head -n 1 | cut -d ' ' -f 2-
}
