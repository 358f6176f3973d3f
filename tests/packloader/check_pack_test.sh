#!/usr/bin/env bash
# pointreader --check-pack on copies of the built-in pack, one row each: a
# good copy prints "ok" and exits 0; a spoilt one prints its fault as one line
# naming the file and exits 1, also for a fault only decoding the whole
# picture finds; a bad command line gets exit status 2. Every row runs with
# no display and the X platform asked for, so a check that opened a window
# system would fail.
set -uo pipefail
program=$1
pack_source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

check() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@" > "$work/out" 2> "$work/err"
}

# A stray restart marker in the middle of a JPEG's scan: the file still ends
# properly and its header is sound, the decoder finds the data corrupt.
stray_marker() {
  python3 - "$1" <<'EOF'
import sys
path = sys.argv[1]
b = bytearray(open(path, "rb").read())
at = b.find(b"\xff\xda")
at += (len(b) - at) // 2
while b[at] == 0xFF or b[at - 1] == 0xFF:
    at += 1
b[at:at] = b"\xff\xd3"
open(path, "wb").write(bytes(b))
EOF
}

# row NAME SPOIL STATUS LINE: a fresh copy in $work/pack, spoilt by the shell
# code SPOIL (run inside it), must give exit status STATUS and print one line
# matching LINE (a pattern: "*" for what the image library words its own way;
# {pack} stands for the copy's folder).
row() {
  local name=$1 spoil=$2 status=$3 want=$4
  rm -rf "$work/pack"
  cp -r "$pack_source" "$work/pack"
  (cd "$work/pack" && eval "$spoil") || fail "$name: could not spoil the copy"
  check --check-pack "$work/pack"
  local got=$?
  want=${want//\{pack\}/$work/pack}
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status ($(head -c 300 "$work/out"))"
  # shellcheck disable=SC2053
  [[ $(cat "$work/out") == $want ]] || fail "$name: printed '$(cat "$work/out")', not '$want'"
  [ ! -s "$work/err" ] || fail "$name: wrote to the error output: $(head -c 300 "$work/err")"
  echo "ok: $name"
}

row "good copy" ":" 0 "ok"
row "good copy with a file the pack does not name" "mkfifo notes.fifo" 0 "ok"
row "truncated spread" \
  'head -c 100000 "'"$pack_source"'/pictures/spread03.jpg" > pictures/spread03.jpg' 1 \
  "pictures/spread03.jpg: JPEG 不完整：文件在结束标记之前就断了"
row "spread whose data only decoding finds corrupt" "stray_marker pictures/spread04.jpg" 1 \
  "pictures/spread04.jpg: 图片解不开：Corrupt JPEG data*"
row "clip list one short" "sed -i '\$d' pages/p03.clips" 1 "pages/p03.clips: 有 23 个录音名，应有 24 个"
row "clip linked out of the pack" \
  'mv clips/p00_01.wav ../outside.wav && ln -s ../../outside.wav clips/p00_01.wav' 1 \
  "clips/p00_01.wav: 是指向教材包外面的链接：不能用教材包外面的文件（pages/p00.clips 第 1 行提到它）"
row "folder that is not there" 'rm -rf "'"$work"'/pack"' 1 "{pack}: 找不到这个文件夹"

for args in "--check-pack" "--check-pack a --pack b" "--check-pack a b" "--check-pack a --check-pack b"; do
  # shellcheck disable=SC2086
  check $args
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  [ ! -s "$work/out" ] || fail "'$args' wrote to the standard output"
  grep -q '^Usage: pointreader' "$work/err" || fail "'$args' gave no usage: $(cat "$work/err")"
  echo "ok: '$args' refused"
done
echo PASS
