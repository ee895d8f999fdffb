# shellcheck shell=bash
# Shared by compare-outputs and cross-checks: sourced, not run.

# Masks the values that change from run to run (date, CPU time), never their layout.
mask() {
  sed -E -e 's/^ [0-9]{2}\.[0-9]{2}\.[0-9]{4} at [0-9]{2}:[0-9]{2}$/ DD.MM.YYYY at HH:MM/' \
    -e 's/^( CPU time )[ 0-9.*]{7}( sec)$/\1#######\2/'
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
