#!/usr/bin/env bash
# The program's answers on the command line: --help names --pack, the data
# folders and --check-pack and exits 0; a command line it refuses gets the short usage on the
# error output, nothing on the standard output, and exit status 2.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$program" --help > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--help exited $?"
for text in "--pack FOLDER" "~/.local/share/pointreader/pack" "XDG_DATA_DIRS" "built-in" "--check-pack FOLDER"; do
  grep -qF -- "$text" "$work/out" || fail "--help does not say '$text'"
done
[ ! -s "$work/err" ] || fail "--help wrote to the error output"

"$program" --version > "$work/out" 2>&1 || fail "--version failed"
grep -q '^pointreader [0-9]' "$work/out" || fail "--version printed: $(cat "$work/out")"

for args in "--bogus" "--pack" "book" "--pack a --pack b"; do
  # shellcheck disable=SC2086
  "$program" $args > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  [ ! -s "$work/out" ] || fail "'$args' wrote to the standard output"
  grep -q '^Usage: pointreader' "$work/err" || fail "'$args' gave no usage: $(cat "$work/err")"
done
echo PASS
