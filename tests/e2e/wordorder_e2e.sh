#!/usr/bin/env bash
# Runs the real program under Xvfb (openbox as window manager) with SDL's
# disk audio driver and does the word-order exercise as a child would: turn
# to a textbook page, open 排序题, hear the sentence, answer one wrong (a
# single word) and hear the try-again, press every word once, show the
# answer, then press the words in the sentence's order and hear the praise,
# and close with 返回 back to the reading window on the same page.
#
# The words are told apart by the program's own drawing: the line of words
# pressed in label order and the answer line are drawn in the same font at
# the same place, so each pressed word is matched with the answer word that
# looks the same.
#
# Usage: wordorder_e2e.sh PROGRAM [SHOT_DIR]  (SHOT_DIR keeps the screenshots)
set -euo pipefail
program=$1
shots=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_begin "$@"
keep_audio() { [ -z "$shots" ] || cp "$work/audio.raw" "$shots/wordorder_audio.raw" 2>/dev/null || true; }
trap 'keep_audio; e2e_finish' EXIT

e2e_open_reading reading

windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true; }
window_named() {
  local w
  for w in $(windows); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
  done
  return 1
}
[ "$(xdotool getwindowname "$reading")" = "英语点读" ] || fail "the 800 x 600 window is not the reading window"

# --- Screen helpers ---------------------------------------------------------
n_shot=0
shot() {
  n_shot=$((n_shot + 1))
  import -window root "$work/shot.png"
  [ -z "$shots" ] || cp "$work/shot.png" "$shots/wordorder_$(printf %02d "$n_shot")_$1.png"
}
# WIDTH, HEIGHT and the screen place X, Y of a window's client area, with the
# pointer parked in its corner, off every button.
geometry() {
  xdotool mousemove --window "$1" 0 0
  e2e_geometry "$1" || fail "window $1 went away"
}
# Crop of the last shot, in window coordinates of the geometry last read.
crop() { convert "$work/shot.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage "$5"; }
# "start end" of each run of ink columns (dark pixels) in a picture; runs
# closer than $2 columns are joined.
ink_runs() {
  convert "$1" -colorspace gray -threshold 35% -negate -scale "$(identify -format %w "$1")x1!" -depth 8 txt:- |
    awk -F'[,:() ]+' -v gap="$2" 'NR > 1 { x = $1; ink = ($3 > 0) }
      ink && start == "" { start = x }
      ink { last = x }
      !ink && start != "" && x - last > gap { print start, last; start = "" }
      END { if (start != "") print start, last }'
}
# The n words of a line of text: its ink runs joined across all but the n - 1
# widest gaps (a space is wider than any gap inside a word).
line_words() {
  ink_runs "$1" 0 | awk -v n="$2" '{ s[NR] = $1; e[NR] = $2 }
    END {
      for (i = 1; i < NR; i++) { g[i] = s[i + 1] - e[i]; cut[i] = 0 }
      for (c = 1; c < n && c < NR; c++) {
        best = 0
        for (i = 1; i < NR; i++) if (!cut[i] && (best == 0 || g[i] > g[best])) best = i
        cut[best] = 1
      }
      start = s[1]
      for (i = 1; i <= NR; i++) if (i == NR || cut[i]) { print start, e[i]; start = s[i + 1] }
    }'
}
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }

# --- Sound helpers: the disk file grows in real time, 48 kHz mono 16 bit ------
# Seconds of sound (first to last sample above 2 % of full scale) after mark $1.
sound_span() {
  tail -c +$(($1 + 1)) "$work/audio.raw" > "$work/seg.raw"
  sox -t raw -r 48000 -e signed -b 16 -c 1 "$work/seg.raw" -t dat - 2>/dev/null |
    awk '$1 !~ /;/ { v = $2 < 0 ? -$2 : $2; if (v > 0.02) { if (first == "") first = $1; last = $1 } }
         END { if (first == "") print 0; else printf "%.2f\n", last - first }'
}
# Waits until sound has started after mark $1 and then been quiet for 0.6 s.
quiet_after() {
  local from=$1 span
  tail -c +$(($1 + 1)) "$work/audio.raw" > "$work/seg.raw"
  local total=$(( $(stat -c %s "$work/seg.raw") / 2 ))
  span=$(sox -t raw -r 48000 -e signed -b 16 -c 1 "$work/seg.raw" -t dat - 2>/dev/null |
    awk -v n="$total" '$1 !~ /;/ { v = $2 < 0 ? -$2 : $2; if (v > 0.02) last = NR }
         END { print (last == "" ? -1 : (n - last) / 48000) }')
  awk -v s="$span" 'BEGIN { exit !(s > 0.6) }'
}
hear() {  # hear MARK WHAT: waits for the sound and prints its length
  until_true 12 quiet_after "$1" || fail "no $2 was heard"
  heard=$(sound_span "$1")
  echo "heard $2: ${heard} s"
}

# --- To a textbook page, then open the word-order window ---------------------
geometry "$reading"
click_at "$reading" 177 566   # 下一页
click_at "$reading" 177 566   # 下一页: page 2, the book's page 6
sleep 0.5
shot reading_before
crop 0 0 800 540 "$work/page_before.png"

mark=$(e2e_audio_bytes)
click_at "$reading" 392 566   # 排序题
wo=""
found_wo() { wo=$(window_named "排序题"); }
until_true 10 found_wo || fail "the word-order window did not open"
geometry "$wo"
echo "word-order window $WIDTH x $HEIGHT at $X,$Y"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "word-order window is ${WIDTH}x${HEIGHT}"
hear "$mark" "sentence"
awk -v s="$heard" 'BEGIN { exit !(s > 0.3) }' || fail "the sentence was not heard"

# Places in the window (the background lies 2 pixels up).
row_y=163 row_h=34          # the word labels
line_x=25 line_y=330 line_w=755 line_h=34   # short of the frame's right edge   # the arranged line
check_x=356 answer_x=458 redo_x=254 back_x=744 button_y=466

shot opened
crop 20 "$row_y" 760 "$row_h" "$work/row.png"
mapfile -t words < <(ink_runs "$work/row.png" 12)
n=${#words[@]}
echo "$n word labels shown"
[ "$n" -ge 2 ] && [ "$n" -le 9 ] || fail "$n words shown"
centre() { local s e; read -r s e <<< "${words[$1]}"; echo $((20 + (s + e) / 2)); }

line_shot() { shot "$1"; crop "$line_x" "$line_y" "$line_w" "$line_h" "$2"; }
line_changed_from() { line_shot poll "$work/now.png"; differs "$1" "$work/now.png"; }
# Shoots the line until two shots in a row agree: every queued press is drawn.
settled_line() {
  line_shot "$1" "$2"
  local end=$((SECONDS + 5))
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.2
    line_shot "$1" "$work/again.png"
    differs "$2" "$work/again.png" || return 0
    cp "$work/again.png" "$2"
  done
  fail "the line did not settle"
}
line_shot prompt "$work/line0.png"

# --- One wrong: a single word, then 确定 ----------------------------------------
click_at "$wo" "$(centre 0)" 180
until_true 5 line_changed_from "$work/line0.png" || fail "a pressed word did not reach the line"
cp "$work/now.png" "$work/line1.png"
mark=$(e2e_audio_bytes)
click_at "$wo" "$check_x" "$button_y"
until_true 5 line_changed_from "$work/line1.png" || fail "确定 changed nothing"
hear "$mark" "try-again"
line_shot wrong "$work/wrong.png"
# "重新开始吧！" is grey: no black ink is left in the line.
[ "$(ink_runs "$work/wrong.png" 12 | wc -l)" -eq 0 ] || fail "the line is not grey after a wrong order"
convert "$work/wrong.png" -colorspace gray -threshold 80% -negate -format '%[fx:mean>0.01]' info: | grep -q 1 ||
  fail "nothing is written after a wrong order"

# --- Every word once, in label order; then the answer ----------------------------
for ((k = 0; k < n; k++)); do click_at "$wo" "$(centre "$k")" 180; sleep 0.1; done
until_true 5 line_changed_from "$work/wrong.png" || fail "the words did not reach the line"
settled_line label_order "$work/ordered.png"
click_at "$wo" "$answer_x" "$button_y"
until_true 5 line_changed_from "$work/ordered.png" || fail "答案 showed nothing"
settled_line answer "$work/answer.png"
mapfile -t pressed < <(line_words "$work/ordered.png" "$n")
mapfile -t answer < <(line_words "$work/answer.png" "$n")
[ "${#pressed[@]}" -eq "$n" ] && [ "${#answer[@]}" -eq "$n" ] ||
  fail "found ${#pressed[@]} pressed and ${#answer[@]} answer words for $n labels"

# Label k goes to the answer word that looks most like it (same font, same
# line): the closest pairs are matched first.
word_pic() {  # picture, "start end", width, out
  local s e; read -r s e <<< "$2"
  convert "$1" -crop "$3x$line_h+$s+0" +repage -colorspace gray "$4"
}
# The difference of two word pictures: grey-level RMSE, the best over a few
# pixels of shift (the words may sit at another sub-pixel phase).
word_diff() {  # k j
  local ks ke js je wk wj width dx best="" d
  read -r ks ke <<< "${pressed[$1]}"; read -r js je <<< "${answer[$2]}"
  wk=$((ke - ks)) wj=$((je - js))
  width=$(( (wk > wj ? wk : wj) + 3 ))
  word_pic "$work/ordered.png" "$((ks - 1)) 0" "$width" "$work/a.png"
  for dx in -2 -1 0 1 2; do
    word_pic "$work/answer.png" "$((js - 1 + dx)) 0" "$width" "$work/b.png"
    d=$(compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
    if [ -z "$best" ] || awk -v a="$d" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$d; fi
  done
  echo "$best"
}
pairs=()
for ((k = 0; k < n; k++)); do
  read -r ks ke <<< "${pressed[$k]}"
  for ((j = 0; j < n; j++)); do
    read -r js je <<< "${answer[$j]}"
    spread=$(( (ke - ks) - (je - js) )); spread=${spread#-}
    if [ "$spread" -le 5 ]; then
      pairs+=("$(awk -v d="$(word_diff "$k" "$j")" -v s="$spread" 'BEGIN { print d + s / 100 }') $k $j")
    else
      pairs+=("$((1 + spread)) $k $j")   # another number of letters: matched last
    fi
  done
done
[ -z "${E2E_DEBUG:-}" ] || { echo "pressed: ${pressed[*]}"; echo "answer: ${answer[*]}"; printf "%s\n" "${pairs[@]}" | sort -g | head -20; }
order=()
declare -A label_taken=() word_taken=()
while read -r _ k j; do
  [ -z "${label_taken[$k]:-}" ] && [ -z "${word_taken[$j]:-}" ] || continue
  label_taken[$k]=1 word_taken[$j]=1 order[$j]=$k
done < <(printf '%s\n' "${pairs[@]}" | sort -g)
[ "${#order[@]}" -eq "$n" ] || fail "could not match the pressed words with the answer"
echo "sentence order of the labels: ${order[*]}"

# --- The right order ---------------------------------------------------------------
click_at "$wo" "$redo_x" "$button_y"   # 重做: the next press starts a new line
until_true 5 line_changed_from "$work/answer.png" || fail "重做 changed nothing"
for ((j = 0; j < n; j++)); do click_at "$wo" "$(centre "${order[$j]}")" 180; sleep 0.1; done
settled_line right_order "$work/right.png"
mark=$(e2e_audio_bytes)
click_at "$wo" "$check_x" "$button_y"
hear "$mark" "praise"
line_shot praised "$work/praised.png"
differs "$work/right.png" "$work/praised.png" && fail "the line changed after a right order"
# The line is the answer, one space to the right.
mapfile -t praised < <(line_words "$work/praised.png" "$n")
for ((j = 0; j < n; j++)); do
  read -r ps pe <<< "${praised[$j]:-0 0}"; read -r as ae <<< "${answer[$j]}"
  [ $((pe - ps - (ae - as))) -le 2 ] && [ $((ae - as - (pe - ps))) -le 2 ] || fail "praised word $((j + 1)) is not the answer's"
done

# --- 返回: the reading window again, on the same page ----------------------------------
click_at "$wo" "$back_x" "$button_y"
gone() { ! window_named "排序题" > /dev/null; }
until_true 10 gone || fail "返回 did not close the word-order window"
sleep 0.5
geometry "$reading"
shot reading_after
crop 0 0 800 540 "$work/page_after.png"
changed=$(compare -metric AE -fuzz 5% "$work/page_before.png" "$work/page_after.png" null: 2>&1 || true)
echo "reading page: ${changed} pixels differ from before"
[ "${changed%%.*}" -lt 2000 ] || fail "the reading window is not on the same page"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
e2e_quit "$reading"
echo "PASS"
