#!/usr/bin/env bash
# Runs the real program under Xvfb and openbox with SDL's disk audio driver
# and works the page exercises as a child would:
#  - answer boxes on textbook page 16: "nurse" typed puts a tick beside its
#    box; a wrong word asks the question (答案不正确！), and No leaves the cross
#    (each mark's place is compared before and after, and with both marks'
#    pictures, so what the page shows there cannot pass for a mark);
#  - practice on textbook page 46: the introduction, after 7 s a question; a
#    press away from every hot spot gives a try-again clip and 4 s later the
#    same sentence; a press on the sentence asked gives a praise and 3 s later
#    another sentence;
#  - find mode: a translation in the large popup; a press on its sentence is
#    praised and the next translation follows.
# What was heard is told by the recordings themselves: clip_pcm gives the
# samples each feedback recording and each sentence of the page sends to the
# output, and each is found in what the disk driver wrote, to the sample; when
# it began is when the driver gave out the buffer holding its first sample
# (sound_reader.py notes it). Counting the samples between two recordings
# instead would run a few per cent short on a loaded machine: the driver's
# pace falls behind the clock the program waits by. Which sentence the popup
# shows is told by its width (15 pixels per byte); when several translations
# have that width, their sentences are pressed in turn until the question
# moves on.
# Usage: quiz_e2e.sh PROGRAM PACK CLIP_PCM; QUIZ_SHOTS=dir keeps the screenshots.
set -euo pipefail
program=$1
pack=$2
clip_pcm=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
e2e_begin "$@"

audio() { /usr/bin/python3 "$here/quiz_audio.py" "$@"; }
page=22
refs=$work/refs
mkdir -p "$refs"
# The page's recordings by item (several items may share one).
mapfile -t page_clips < <(sed 's|.*/||; s|\.wav$||' "$pack/pages/p$page.clips")
"$clip_pcm" "$refs" "$pack"/feedback/*.wav $(sed "s|^|$pack/|" "$pack/pages/p$page.clips" | sort -u) ||
  fail "the recordings did not decode"
sentences=$(printf '%s\n' "${page_clips[@]}" | sort -u | tr '\n' ' ')
praises="right1 right2 right3"
try_agains="tryAgain1 tryAgain2 tryAgain3 tryAgain4"
# The first of the named recordings heard from byte $1 on, waiting up to $2 s:
# "name offset match ms" (ms: when it began).
heard() {
  local from=$1 limit=$2; shift 2
  audio find "$work/audio.raw" "$from" "$limit" "$refs" "$@"
}
# The first item of the page that plays the recording.
item_of() {
  local k
  for k in "${!page_clips[@]}"; do [ "${page_clips[$k]}" = "$1" ] && { echo $((k + 1)); return; }; done
}
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", b - a }'; }
# The same two recordings' distance counted in output samples, in ms (shown
# beside the time: they part on a loaded machine).
in_samples() { echo "$(( ($2 - $1) * 1000 / $(audio bytes 1000) )) ms in samples"; }
# Waits until the recording that began at byte $2 has been heard to its end.
heard_whole() {
  local end=$(( $2 + $(audio length "$refs" "$1") ))
  until_true 15 e2e_audio_reached "$end" || fail "the recording $1 did not end"
}

e2e_open_reading wid

shot() {
  import -window root "$work/$1.png"
  if [ -n "${QUIZ_SHOTS:-}" ]; then mkdir -p "$QUIZ_SHOTS"; cp "$work/$1.png" "$QUIZ_SHOTS/"; fi
}
# The 20 x 20 region at window x, y of a screenshot, as a picture of its own.
crop20() { convert "$work/$1.png" -crop "20x20+$((X + $2))+$((Y + $3))" +repage "$work/$4.png"; }
# How far two pictures of the same size are apart (normalised RMSE, 0..1).
apart() { { compare -metric RMSE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'; }
# The marks as the program draws them, stretched to their 20 x 20.
for m in tick cross; do convert "$pack/pictures/$m.jpg" -resize '20x20!' "$work/$m.png"; done
# A mark came at a place between two screenshots: many of its pixels changed,
# and what is there now looks more like the mark wanted ("tick" or "cross")
# than like the other one, and more than the place did before.
mark_came() {
  local before=$1 after=$2 x=$3 y=$4 want=$5 what=$6 other n now was against
  other=$([ "$want" = tick ] && echo cross || echo tick)
  crop20 "$before" "$x" "$y" place0
  crop20 "$after" "$x" "$y" place1
  n=$(compare -metric AE -fuzz 10% "$work/place0.png" "$work/place1.png" null: 2>&1 || true)
  now=$(apart place1 "$want"); was=$(apart place0 "$want"); against=$(apart place1 "$other")
  echo "$what: ${n%%.*} of 400 pixels changed; apart from the $want $was before, $now after ($against from the $other)"
  [ "${n%%.*}" -ge 40 ] || fail "no mark came for $what"
  awk -v now="$now" -v was="$was" -v against="$against" 'BEGIN{exit !(now < against && now < was)}' ||
    fail "the mark for $what is not the $want"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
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
# A mark of an answer box lies 5 pixels past its right end, 20 above its top.
turn_to 7
read -r bl bt bw bh < <(answer_box 7 3)
shot boxes_before
click $((bl + bw / 2)) $((bt + bh / 2))
xdotool type --delay 80 nurse
sleep 0.5
shot boxes_tick
mark_came boxes_before boxes_tick $((bl + bw + 5)) $((bt - 20)) tick "编辑框16_3 answered nurse"

read -r al at aw ah < <(answer_box 7 1)
click $((al + aw / 2)) $((at + ah / 2))
xdotool type --delay 80 gorl
timeout 10 xdotool search --sync --onlyvisible --name "答案不正确！" > /dev/null 2>&1 || fail "a wrong answer asked nothing"
sleep 0.3
shot boxes_question
xdotool key Escape   # closing the question counts as No
sleep 0.5
shot boxes_cross
mark_came boxes_tick boxes_cross $((al + aw + 5)) $((at - 20)) cross "编辑框16_1 answered gorl"
alive

# --- Practice on textbook page 46 (page 22) --------------------------------------
turn_to $((page - 7))
from=$(e2e_audio_bytes)
tool $PRACTICE
read -r _ intro _ intro_ms < <(heard "$((from - $(audio bytes 200)))" 10 practiceIntro) || fail "no introduction"
read -r asked question score question_ms < <(heard "$((intro + 2))" 12 $sentences) ||
  fail "no question after the introduction"
gap=$(ms_between "$intro_ms" "$question_ms")
echo "question ($asked, match $score) $gap ms after the introduction began ($(in_samples "$intro" "$question"))"
[ "$gap" -ge 6900 ] && [ "$gap" -le 7600 ] || fail "the question came $gap ms after the introduction"
# Heard whole before the child presses (a press cuts the sentence off).
heard_whole "$asked" "$question"
shot practice_running

# A press away from every hot spot: a try-again clip, then 4 s on the same sentence.
from=$(e2e_audio_bytes)
click 400 420
read -r again_clip again _ again_ms < <(heard "$from" 5 $try_agains) || fail "a wrong press gave no try-again clip"
read -r same repeat _ repeat_ms < <(heard "$((again + 2))" 8 $sentences) || fail "the sentence was not played again"
gap=$(ms_between "$again_ms" "$repeat_ms")
echo "$again_clip, then the sentence again $gap ms after it began ($(in_samples "$again" "$repeat"))"
[ "$gap" -ge 3900 ] && [ "$gap" -le 4600 ] || fail "the repeat came $gap ms after the try-again clip"
[ "$same" = "$asked" ] || fail "after a wrong press $same was asked instead of $asked"
heard_whole "$same" "$repeat"

# A press on the sentence asked: a praise, then 3 s on another sentence.
read -r l t w h < <(spot $page "$(item_of "$asked")")
from=$(e2e_audio_bytes)
click $((l + w / 2)) $((t + h / 2))
read -r praise_clip praise _ praise_ms < <(heard "$from" 5 $praises) || fail "a right press gave no praise"
read -r other next _ next_ms < <(heard "$((praise + 2))" 8 $sentences) || fail "no next question"
gap=$(ms_between "$praise_ms" "$next_ms")
echo "$praise_clip, then the next question ($other) $gap ms after it began ($(in_samples "$praise" "$next"))"
[ "$gap" -ge 2900 ] && [ "$gap" -le 3600 ] || fail "the next question came $gap ms after the praise"
[ "$other" != "$asked" ] || fail "the answered sentence was asked again"
alive

# --- Find mode on the same page -----------------------------------------------------
# The popup's colour, on the band where find mode shows its question.
popup_width() {
  convert "$work/$1.png" -crop "800x1+$X+$((Y + 41))" +repage -fill black +opaque 'rgb(255,244,184)' \
    -fill white -opaque 'rgb(255,244,184)' -format '%[fx:round(mean*w)]\n' info:
}
from=$(e2e_audio_bytes)
tool $FIND
heard "$((from - $(audio bytes 200)))" 10 findIntro > /dev/null || fail "no find introduction"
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
  from=$(e2e_audio_bytes)
  click $((l + 8)) $py
  heard "$from" 5 $praises $try_agains > /dev/null || fail "the press on the sentence gave no praise or try-again"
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
