#!/usr/bin/env bash
# Runs the real program under Xvfb and openbox with SDL's disk audio driver,
# whose capture device reads a file of noise, and tries the learning aids as
# a child would, on textbook page 0 and last on page 2:
#  - a press on sentence 2 plays it and puts the aids' strip beside its popup;
#  - M plays it again slowed: it lasts 1/0.75 of the recording and keeps its
#    median pitch, within 3%;
#  - D reads the page through: each sentence's recording is heard in hot-spot
#    order, 0.6 s apart (and the moment the next sentence takes to start),
#    each framed in the screenshot taken while it plays;
#    at the end the frame is gone and the page is not turned;
#  - G (listen and repeat): the sentence, then, after it and a pause, exactly
#    the samples the capture device gave, as long as the sentence and 1.5 s;
#  - on the third spread, a click into the first answer box while the page
#    is read through: the reading stops at once (silence from 0.15 s after
#    the click, no sentence after it, the frame gone), the strip stays as it
#    was before the reading (读整页 again), and the box takes what is typed.
# Which recording was heard is told by its own samples (clip_pcm and
# quiz_audio.py, as in the quiz run).
# Usage: aids_e2e.sh PROGRAM PACK CLIP_PCM LAYOUT; E2E_SHOTS=dir keeps the screenshots.
set -euo pipefail
program=$1
pack=$2
clip_pcm=$3
layout=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
e2e_begin "$@"

audio() { /usr/bin/python3 "$here/quiz_audio.py" "$@"; }
aids() { /usr/bin/python3 "$here/aids_audio.py" "$@"; }
refs=$work/refs
mkdir -p "$refs"
mapfile -t clips < <(sed 's|.*/||; s|\.wav$||' "$pack/pages/p00.clips")
"$clip_pcm" "$refs" $(sed "s|^|$pack/|" "$pack/pages/p00.clips") || fail "the recordings did not decode"
# The hot spots of page 0: "k left top width height".
mapfile -t spots < <(awk '/^page 0$/{p=1;next} /^page /{p=0} p && $1=="spot" {print $2, $3, $4, $5, $6}' "$layout")
[ "${#spots[@]}" -eq "${#clips[@]}" ] || fail "page 0 has ${#spots[@]} hot spots and ${#clips[@]} recordings"

aids noise "$work/capture.raw" 30
export SDL_DISKAUDIOFILEIN=$work/capture.raw
e2e_open_reading wid

shot() {
  import -window root "$work/$1.png"
  if [ -n "${E2E_SHOTS:-}" ]; then mkdir -p "$E2E_SHOTS"; cp "$work/$1.png" "$E2E_SHOTS/aids_$1.png"; fi
}
heard() {
  local from=$1 limit=$2; shift 2
  audio find "$work/audio.raw" "$from" "$limit" "$refs" "$@"
}
# Presses the sentence at LEFT TOP WIDTH HEIGHT and waits until one of the
# named recordings has been heard to its end; its name is left in name.
press_sentence() {
  local left=$1 top=$2 width=$3 height=$4 from at
  shift 4
  from=$(e2e_audio_bytes)
  xdotool mousemove --window "$wid" $((left + width / 2)) $((top + height / 2)) click 1
  read -r name at _ _ < <(heard "$from" 15 "$@") || fail "the pressed sentence was not heard"
  until_true 15 e2e_audio_reached $((at + $(audio length "$refs" "$name") + $(audio bytes 300))) ||
    fail "the pressed sentence did not end"
}
shot before

# Sentence 2, pressed.
read -r _ left top width height <<< "${spots[1]}"
press_sentence "$left" "$top" "$width" "$height" "${clips[1]}"
shot pressed
# The strip: a pale blue band on the popup's line (75 below the hot spot's top).
blue=$(e2e_coloured "800x30+$X+$((Y + top + 73))" "$work/pressed.png" 'rgb(232,243,255)')
echo "strip beside the popup: $blue pale blue pixels"
[ "$blue" -gt 2000 ] || fail "no strip of aids beside the popup"

# M: slowed to 0.75.
from=$(e2e_audio_bytes)
xdotool key --window "$wid" m
aids slowed "$work/audio.raw" "$from" "$refs" "${clips[1]}" 0.75 || fail "the slowed sentence is not 1/0.75 as long at its pitch"

# D: the page read through.
until_true 10 e2e_audio_reached $(($(e2e_audio_bytes) + $(audio bytes 200))) || true
from=$(e2e_audio_bytes)
xdotool key --window "$wid" d
last_end=""
for k in "${!clips[@]}"; do
  read -r name at _ _ < <(heard "$from" 20 "${clips[@]}") || fail "sentence $((k + 1)) of the reading was not heard"
  [ "$name" = "${clips[$k]}" ] || fail "the reading played $name where ${clips[$k]} comes"
  shot "reading$((k + 1))"
  read -r _ left top width height <<< "${spots[$k]}"
  framed=$(aids frame "$work/reading$((k + 1)).png" "$work/before.png" "$X" "$Y" "$left" "$top" "$width" "$height")
  echo "sentence $((k + 1)) ($name) heard; its frame: $framed of its edge orange"
  awk -v f="$framed" 'BEGIN { exit !(f >= 0.8) }' || fail "sentence $((k + 1)) is not framed while it plays"
  if [ -n "$last_end" ]; then
    gap=$(( (at - last_end) * 1000 / $(audio bytes 1000) ))
    echo "  $gap ms after the one before"
    [ "$gap" -ge 590 ] && [ "$gap" -le 900 ] || fail "the break before sentence $((k + 1)) is $gap ms"
  fi
  last_end=$((at + $(audio length "$refs" "$name")))
  from=$last_end
done
until_true 15 e2e_audio_reached $((last_end + $(audio bytes 800))) || fail "the last sentence did not end"
sleep 0.5
shot read
read -r _ left top width height <<< "${spots[8]}"
framed=$(aids frame "$work/read.png" "$work/before.png" "$X" "$Y" "$left" "$top" "$width" "$height")
awk -v f="$framed" 'BEGIN { exit !(f < 0.1) }' || fail "the frame stayed after the reading ($framed)"
if heard "$last_end" 2 "${clips[@]}" > /dev/null; then fail "the reading went on after the page's end"; fi
echo "after the reading: no frame, nothing more played"

# G: listen and repeat.
from=$(e2e_audio_bytes)
xdotool key --window "$wid" g
read -r name first _ _ < <(heard "$from" 15 "${clips[1]}") || fail "listen and repeat did not play the sentence"
sleep 1
shot listening
read -r name again _ _ < <(heard $((first + $(audio length "$refs" "${clips[1]}"))) 30 "${clips[1]}") || fail "the sentence was not played again after the child's turn"
turn=$(( (again - first) * 1000 / $(audio bytes 1000) ))
echo "the sentence again $turn ms after it began (its length, the child's turn, the device's buffers)"
aids captured "$work/audio.raw" "$again" "$work/capture.raw" "$refs" "${clips[1]}" 500 ||
  fail "the child's recording was not played back exactly after the sentence"
shot compared

# The third spread (page 2): Mr Wang's first line, then 读整页 on the strip,
# then a click into answer box 1 while the first sentence is read.
mapfile -t clips2 < <(sed 's|.*/||; s|\.wav$||' "$pack/pages/p02.clips")
"$clip_pcm" "$refs" $(sed "s|^|$pack/|" "$pack/pages/p02.clips") || fail "page 2's recordings did not decode"
place() { awk -v what="$1" -v k="$2" '/^page /{p=$2} p==2 && $1==what && $2==k {print $3, $4, $5, $6}' "$layout"; }
read -r wl wt ww wh < <(place spot 18)
read -r first_left first_top first_width first_height < <(place spot 1)
read -r bl bt bw bh < <(place answer 1)
[ -n "${bl:-}" ] && [ -n "${wl:-}" ] || fail "no hot spot 18 or answer box 1 on page 2 in $layout"
read -r qx qy < <(e2e_next_button "$WIDTH" "$HEIGHT")
xdotool mousemove --window "$wid" "$qx" "$qy" click 1
sleep 1
xdotool mousemove --window "$wid" "$qx" "$qy" click 1
sleep 1.5
shot spread3
press_sentence "$wl" "$wt" "$ww" "$wh" "${clips2[@]}"
shot wang
# The strip's place: the pale blue box; 读整页 is its fourth button.
strip=$(convert "$work/wang.png" -crop "800x600+$X+$Y" +repage -fill black +opaque 'rgb(232,243,255)' \
  -trim -format '%w %h %X %Y' info:)
read -r sw sh sx sy <<< "${strip//+/}"
echo "the strip: $sw x $sh at $sx,$sy"
[ "$sw" -gt 150 ] && [ "$sh" -gt 20 ] || fail "no strip beside Mr Wang's line"
from=$(e2e_audio_bytes)
xdotool mousemove --window "$wid" $((sx + 2 + 3 * 46 + 22)) $((sy + 14)) click 1
read -r name at _ _ < <(heard "$from" 15 "${clips2[@]}") || fail "读整页 read nothing"
sleep 0.5
shot reading_page2
framed=$(aids frame "$work/reading_page2.png" "$work/spread3.png" "$X" "$Y" "$first_left" "$first_top" "$first_width" "$first_height")
awk -v f="$framed" 'BEGIN { exit !(f >= 0.8) }' || fail "the first sentence of page 2 is not framed while it plays ($framed)"
clicked=$(e2e_audio_bytes)
xdotool mousemove --window "$wid" $((bl + bw / 2)) $((bt + bh / 2)) click 1
sleep 0.3
shot clicked
until_true 10 e2e_audio_reached $((clicked + $(audio bytes 1650))) || fail "the sound output stopped"
skip=$((clicked + $(audio bytes 150)))
peak=$(tail -c +$((skip + 1)) "$work/audio.raw" | head -c "$(audio bytes 1500)" |
  sox -t raw -r 48000 -e signed -b 16 -c 1 - -n stat 2>&1 | awk '/Maximum amplitude/{print $3}')
echo "after the click into the box: loudest sample $peak from 0.15 s on"
awk -v p="$peak" 'BEGIN { exit !(p < 0.01) }' || fail "the reading did not stop at the click into the box"
if heard "$clicked" 2 "${clips2[@]}" > /dev/null; then fail "the reading went on after the click into the box"; fi
framed=$(aids frame "$work/clicked.png" "$work/spread3.png" "$X" "$Y" "$first_left" "$first_top" "$first_width" "$first_height")
awk -v f="$framed" 'BEGIN { exit !(f < 0.1) }' || fail "the frame stayed after the click into the box ($framed)"
moved=$(e2e_changed "${sw}x$sh+$((X + sx))+$((Y + sy))" "$work/wang.png" "$work/clicked.png")
echo "the strip: $moved pixels other than before the reading"
[ "${moved%%.*}" -lt 20 ] || fail "the strip is not as before the reading (读整页) after the click into the box"
xdotool type --window "$wid" "ab"
sleep 0.5
shot typed
typed=$(e2e_changed "${bw}x$bh+$((X + bl))+$((Y + bt))" "$work/clicked.png" "$work/typed.png")
echo "answer box 1: $typed pixels changed by the typing"
[ "${typed%%.*}" -gt 20 ] || fail "answer box 1 did not take what was typed"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
e2e_quit "$wid"
echo "PASS"
