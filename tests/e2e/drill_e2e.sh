#!/usr/bin/env bash
# Runs the real program under Xvfb and openbox with SDL's disk audio driver
# and does a word drill as a pupil would: 背单词 brings up the drill page,
# 开始 plays the first word (the disk file stops being silent), the word typed
# and Enter give a green "√", a wrong word a red "×", PageUp typed in the word
# box leaves the drill page alone, and skipping the rest of lesson 1 ends the
# run with the message box; after its OK the error record shows in place of
# the word box.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_begin "$@"

e2e_open_reading wid

# Pixels of a colour (within a fuzz) in a region of the window's client area,
# WxH+L+T.
count_colour() {
  local region=$1 colour=$2 w h l t
  IFS='x+' read -r w h l t <<< "$region"
  import -window "$wid" "$work/shot.png"
  convert "$work/shot.png" -crop "${w}x${h}+${l}+${t}" +repage -fuzz 25% \
    -fill white +opaque "$colour" -fill black -opaque "$colour" -format '%[fx:round(w*h*(1-mean))]' info:
}
# Polls up to 10 s until the region holds more than min pixels of the colour.
wait_colour() {
  local region=$1 colour=$2 min=$3 what=$4 n=0
  for _ in $(seq 1 50); do
    n=$(count_colour "$region" "$colour")
    [ "$n" -gt "$min" ] && { echo "$what: $n pixels"; return 0; }
    sleep 0.2
  done
  fail "$what ($n pixels of $colour in $region)"
}
click_at() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# Places in the 800 x 600 build: the tool bar's 下一页 and 背单词, and on the drill page
# Start (orange face), 下一题, the mark and the error record below the word box.
next_page="178 566"; drill_button="436 566"; start="170 420"; skip="450 420"
mark="44x40+534+200"; below_word_box="300x120+200+260"
orange="rgb(240,160,60)"; green="rgb(20,150,50)"; red="rgb(220,40,40)"; box_green="rgb(128,224,0)"

# From page 1, so that a PageUp reaching the page book would turn to page 0.
click_at $next_page
sleep 0.5
click_at $drill_button
wait_colour "60x40+140+400" "$orange" 500 "the drill page with its Start button"

quiet=$(e2e_audio_peak)
click_at $start
for _ in $(seq 1 50); do
  loud=$(e2e_audio_peak)
  awk -v a="$loud" 'BEGIN{exit !(a > 0.05)}' && break
  sleep 0.2
done
echo "audio: max amplitude $quiet before Start, $loud after"
awk -v a="$loud" 'BEGIN{exit !(a > 0.05)}' || fail "Start played no word"

# The word box has the focus: type lesson 1's first word.
xdotool type --delay 30 "library"
xdotool key Return
wait_colour "$mark" "$green" 15 "a right answer marked"
[ "$(count_colour "$mark" "$red")" -lt 5 ] || fail "a right answer shows a red mark"

xdotool type --delay 30 "ofice"
xdotool key Return
wait_colour "$mark" "$red" 15 "a wrong answer marked"
[ "$(count_colour "$mark" "$green")" -lt 5 ] || fail "a wrong answer still shows the green mark"

# PageUp in the word box: the panel above the box stays as it is.
grab_panel() { import -window "$wid" "$work/shot.png"; convert "$work/shot.png" -crop 800x190+0+0 +repage "$1"; }
grab_panel "$work/panel0.png"
xdotool key Prior
sleep 1  # a page turn would come at once; give it time to show
grab_panel "$work/panel1.png"
changed=$(compare -metric AE "$work/panel0.png" "$work/panel1.png" null: 2>&1 || true)
echo "PageUp in the word box: ${changed} pixels of the panel changed"
[ "${changed%%.*}" -lt 50 ] || fail "PageUp in the word box left the drill page"
xdotool search --onlyvisible --name "信息" > /dev/null 2>&1 && fail "PageUp in the word box brought up a message"

# Eleven more words skipped: the run ends with its message box.
for _ in $(seq 1 11); do
  click_at $skip
  sleep 0.15
done
box=""
for _ in $(seq 1 50); do
  box=$(xdotool search --onlyvisible --name "信息" 2>/dev/null | head -n 1) || true
  [ -n "$box" ] && break
  sleep 0.2
done
[ -n "$box" ] || fail "no message box at the end of the run"
echo "message box $box"
shown=$(count_colour "$below_word_box" "$box_green")
[ "$shown" -lt 100 ] || fail "the error record shows before the OK ($shown pixels)"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key --window "$box" Return
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name "信息" > /dev/null 2>&1 || break
  sleep 0.2
done
xdotool search --onlyvisible --name "信息" > /dev/null 2>&1 && fail "the message box stayed after OK"
wait_colour "$below_word_box" "$box_green" 10000 "the error record after OK"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
e2e_quit "$wid"
echo "PASS"
