#!/usr/bin/env bash
# Runs the real program under Xvfb and openbox with SDL's disk audio driver
# and works the page exercises as a child would:
#  - answer boxes on textbook page 16: "nurse" typed shows the tick beside its
#    box; a wrong word asks the question (答案不正确！), and No leaves the cross;
#  - practice on textbook page 46: the introduction, after 7 s a question; a
#    press away from every hot spot gives a try-again clip and 4 s later the
#    same sentence; a press on the sentence asked gives a praise and 3 s later
#    another sentence;
#  - find mode: a translation in the large popup; a press on its sentence is
#    praised and the next translation follows.
# Which sentence is asked is told by its sound: each hot spot is pressed once
# first and the opening of its recording kept as a reference. Which sentence
# the popup shows is told by its width (15 pixels per byte); when several
# translations have that width, their sentences are pressed in turn until the
# question moves on.
# QUIZ_SHOTS=dir keeps the screenshots.
set -euo pipefail
program=$1
pack=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
e2e_xvfb "$@"
e2e_workdir

audio() { python3 "$here/quiz_audio.py" "$@"; }

e2e_start_wm
e2e_start_program
e2e_wait_reading_window wid

shot() {
  import -window root "$work/$1.png"
  if [ -n "${QUIZ_SHOTS:-}" ]; then mkdir -p "$QUIZ_SHOTS"; cp "$work/$1.png" "$QUIZ_SHOTS/"; fi
}
# Mean red and green (0..1) of a w x h region at window x, y of a screenshot.
colour() { convert "$work/$1.png" -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage -format '%[fx:mean.r] %[fx:mean.g]\n' info:; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
size() { stat -c %s "$work/audio.raw"; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended"; }

# Tool-bar buttons (the bar lies at 1, 536; buttons 40 x 30 at top 15).
tool() { click $((1 + $1 + 20)) $((536 + 30)); }
NEXT=157 PRACTICE=243 FIND=286
turn_to() {  # from page 0, by the next-page button
  for _ in $(seq "$1"); do tool $NEXT; sleep 0.15; done
  sleep 0.5
}
spot() { awk -v p="$1" -v k="$2" '$1=="page"{cur=$2} cur==p && $1=="spot" && $2==k {print $3, $4, $5, $6}' "$pack/layout.txt"; }
answer_box() { awk -v p="$1" -v k="$2" '$1=="page"{cur=$2} cur==p && $1=="answer" && $2==k {print $3, $4, $5, $6}' "$pack/layout.txt"; }

# --- Answer boxes: textbook page 16 (page 7) -----------------------------------
turn_to 7
read -r bl bt bw bh < <(answer_box 7 3)
click $((bl + bw / 2)) $((bt + bh / 2))
xdotool type --delay 80 nurse
sleep 0.5
shot boxes_tick
read -r r g < <(colour boxes_tick $((bl + bw + 5 + 4)) $((bt - 20 + 4)) 12 12)
echo "beside 编辑框16_3: red $r green $g"
awk -v r="$r" -v g="$g" 'BEGIN{exit !(g > r + 0.1)}' || fail "no tick beside the box answered nurse"

read -r al at aw ah < <(answer_box 7 1)
click $((al + aw / 2)) $((at + ah / 2))
xdotool type --delay 80 gorl
timeout 10 xdotool search --sync --onlyvisible --name "答案不正确！" > /dev/null 2>&1 || fail "a wrong answer asked nothing"
sleep 0.3
shot boxes_question
xdotool key Escape   # closing the question counts as No
sleep 0.5
shot boxes_cross
read -r r g < <(colour boxes_cross $((al + aw + 5 + 4)) $((at - 20 + 4)) 12 12)
echo "beside 编辑框16_1: red $r green $g"
awk -v r="$r" -v g="$g" 'BEGIN{exit !(r > g + 0.1)}' || fail "no cross beside the box answered gorl"
alive

# --- Practice on textbook page 46 (page 22) --------------------------------------
page=22
turn_to $((page - 7))
spots=$(awk -v p=$page '$1=="page"{cur=$2} cur==p && $1=="spot"' "$pack/layout.txt" | wc -l)
refs=()
for k in $(seq "$spots"); do
  read -r l t w h < <(spot $page "$k")
  from=$(size)
  click $((l + w / 2)) $((t + h / 2))
  on=$(audio onset "$work/audio.raw" "$from" 10) || fail "hot spot $k played nothing"
  refs+=("$on")
  # Heard to its end (a pause inside a sentence is shorter), so that the
  # next reference starts from quiet.
  audio quiet "$work/audio.raw" "$on" 400 10 > /dev/null || fail "hot spot $k did not end"
done
echo "references of $spots hot spots kept"
[ -n "${E2E_DEBUG:-}" ] && echo "refs ${refs[*]}"
tool $PRACTICE
from=$(size)
intro=$(audio onset "$work/audio.raw" "$((from - $(audio bytes 200)))" 10) || fail "no introduction"
intro_end=$(audio quiet "$work/audio.raw" "$intro" 400 15) || fail "the introduction did not end"
question=$(audio onset "$work/audio.raw" "$intro_end" 12) || fail "no question after the introduction"
gap=$(( (question - intro) * 1000 / $(audio bytes 1000) ))
echo "question $gap ms after the introduction began"
# The 7000 ms wait, plus the question's leading silence less the introduction's
# (both Clips start within about 0.05 s of their beginning).
[ "$gap" -ge 6820 ] && [ "$gap" -le 7520 ] || fail "the question came $gap ms after the introduction"
# Heard whole before the child presses (a press cuts the sentence off).
audio quiet "$work/audio.raw" "$question" 400 10 > /dev/null || fail "the question did not end"
asked=$(audio match "$work/audio.raw" "$question" "${refs[@]}") || fail "the question matches no hot spot"
echo "asked: hot spot $asked"
[ -n "${E2E_DEBUG:-}" ] && echo "question at $question"
shot practice_running

# A press away from every hot spot: a try-again clip, then 4 s on the same sentence.
from=$(size)
click 400 420
again=$(audio onset "$work/audio.raw" "$from" 5) || fail "a wrong press gave no sound"
again_end=$(audio quiet "$work/audio.raw" "$again" 400 10) || fail "the try-again clip did not end"
repeat=$(audio onset "$work/audio.raw" "$again_end" 8) || fail "the sentence was not played again"
gap=$(( (repeat - again) * 1000 / $(audio bytes 1000) ))
echo "sentence again $gap ms after the try-again clip"
[ "$gap" -ge 3820 ] && [ "$gap" -le 4520 ] || fail "the repeat came $gap ms after the try-again clip"
audio quiet "$work/audio.raw" "$repeat" 400 10 > /dev/null || fail "the repeated sentence did not end"
same=$(audio match "$work/audio.raw" "$repeat" "${refs[@]}") || fail "the repeat matches no hot spot"
[ "$same" = "$asked" ] || fail "after a wrong press hot spot $same was asked instead of $asked"

# A press on the sentence asked: a praise, then 3 s on another sentence.
read -r l t w h < <(spot $page "$asked")
from=$(size)
click $((l + w / 2)) $((t + h / 2))
praise=$(audio onset "$work/audio.raw" "$from" 5) || fail "a right press gave no sound"
praise_end=$(audio quiet "$work/audio.raw" "$praise" 400 10) || fail "the praise did not end"
next=$(audio onset "$work/audio.raw" "$praise_end" 8) || fail "no next question"
gap=$(( (next - praise) * 1000 / $(audio bytes 1000) ))
echo "next question $gap ms after the praise"
[ "$gap" -ge 2820 ] && [ "$gap" -le 3520 ] || fail "the next question came $gap ms after the praise"
other=$(audio match "$work/audio.raw" "$next" "${refs[@]}") || fail "the next question matches no hot spot"
[ "$other" != "$asked" ] || fail "the answered sentence was asked again"
echo "next asked: hot spot $other"
alive

# --- Find mode on the same page -----------------------------------------------------
# The popup's colour, on the band where find mode shows its question.
popup_width() {
  convert "$work/$1.png" -crop "800x1+$X+$((Y + 41))" +repage -fill black +opaque 'rgb(255,244,184)' \
    -fill white -opaque 'rgb(255,244,184)' -format '%[fx:round(mean*w)]\n' info:
}
from=$(size)
tool $FIND
audio onset "$work/audio.raw" "$((from - $(audio bytes 200)))" 10 > /dev/null || fail "no find introduction"
width=0
for _ in $(seq 60); do
  shot find_popup
  width=$(popup_width find_popup)
  [ "$width" -gt 0 ] && break
  sleep 0.25
done
[ "$width" -gt 0 ] || fail "no question popup"
bytes=$(( (width + 7) / 15 ))  # the popup row above its text
echo "find popup $width pixels wide: $bytes bytes"
# The hot spots whose translation has that many bytes; when several have, each
# is pressed in turn until the question moves on (a wrong press asks the same
# question again after its try-again clip and wait).
read -r -a candidates < <(python3 - "$pack/pages/p$(printf %02d $page).script" "$bytes" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
print(*[i // 2 + 1 for i in range(1, len(lines), 2) if len(lines[i]) == int(sys.argv[2]) and lines[i] != b'$'])
PY
)
[ "${#candidates[@]}" -gt 0 ] || fail "no translation of $bytes bytes"
band() { convert "$work/$1.png" -crop "800x40+$X+$((Y + 40))" +repage "$work/$1_band.png"; }
band find_popup
changed=0
for k in "${candidates[@]}"; do
  echo "find asks: hot spot $k?"
  # Press the sentence where the popup (top 40, 35 high) does not cover it.
  read -r l t w h < <(spot $page "$k")
  py=$((t + h / 2)); [ $py -lt 80 ] && py=$((t + h - 2))
  from=$(size)
  click $((l + 8)) $py
  audio onset "$work/audio.raw" "$from" 5 > /dev/null || fail "the press on the sentence gave no sound"
  sleep 2.5
  for _ in $(seq 32); do
    shot find_next
    band find_next
    w2=$(popup_width find_next)
    if [ "$w2" -gt 0 ] && [ "$(compare -metric AE "$work/find_popup_band.png" "$work/find_next_band.png" null: 2>&1 || true)" != 0 ]; then
      changed=1; break
    fi
    sleep 0.25
  done
  [ "$changed" = 1 ] && break
done
[ "$changed" = 1 ] || fail "the popup kept the answered translation"
echo "next translation: $w2 pixels wide"
alive
e2e_quit "$wid"
echo "PASS"
