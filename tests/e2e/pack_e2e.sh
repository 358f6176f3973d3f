#!/usr/bin/env bash
# Packs opened at run time, with the real program under Xvfb:
# 1. --pack on a copy of the pack whose first spread is drawn in negative and
#    whose hot spot 2 of page 0 lies where the built-in page has none: the
#    window shows the negative, and a click there plays a recording and shows
#    the popup below it.
# 2. --pack on a copy with a cut-off spread: one message box names the file
#    and the fault (also on the error output); after OK the window shows the
#    built-in spread.
# 3. No --pack, the copy of 1 in the user's data folder: it is taken.
set -euo pipefail
program=$1
pack_source=$2
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_begin "$@"
e2e_start_wm

shot() { import -window root "$1"; }
crop() { convert "$1" -crop "$2" +repage "$3"; }
# Mean brightness (0..1) of the page picture in the reading window.
page_brightness() {
  shot "$work/page.png"
  convert "$work/page.png" -crop "800x540+$X+$Y" +repage -colorspace gray -format '%[fx:mean]' info:
}
# The spot moved to an empty stretch of the right-hand page of page 0.
spot_left=520 spot_top=250 spot_width=200 spot_height=22
cp -r "$pack_source" "$work/pack"
convert "$work/pack/pictures/spread00.jpg" -negate -quality 90 "$work/pack/pictures/spread00.jpg"
awk -v s="spot 2 $spot_left $spot_top $spot_width $spot_height" \
  '/^page /{p=$2} p==0 && $1=="spot" && $2==2 {$0=s} {print}' "$pack_source/layout.txt" > "$work/pack/layout.txt"
grep -q "^spot 2 $spot_left $spot_top " "$work/pack/layout.txt" || fail "could not move hot spot 2 in the copy"

echo "1. --pack on a copy of the pack"
program_args=(--pack "$work/pack")
e2e_start_program
e2e_wait_reading_window wid
bright=$(page_brightness)
echo "page brightness $bright"
awk -v b="$bright" 'BEGIN{exit !(b < 0.4)}' || fail "the first spread is not the pack's negative (brightness $bright)"
e2e_press_spot "$wid" "$spot_left" "$spot_top" "$spot_width" "$spot_height" "the moved hot spot"
e2e_quit "$wid"

echo "2. --pack on a copy with a cut-off spread"
cp -r "$pack_source" "$work/broken"
size=$(stat -c %s "$work/broken/pictures/spread03.jpg")
head -c $((size / 2)) "$pack_source/pictures/spread03.jpg" > "$work/broken/pictures/spread03.jpg"
program_args=(--pack "$work/broken")
e2e_start_program
box_found() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its message"
  box=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$box" ]
}
until_true 30 box_found || fail "no message box appeared"
sleep 0.5
e2e_geometry "$box"
echo "message box $WIDTH x $HEIGHT"
[ "${WIDTH}x$HEIGHT" != 800x600 ] || fail "the reading window came up instead of the message box"
[ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -eq 1 ] || fail "more than the message box is on the screen"
title=$(xprop -id "$box" _NET_WM_NAME)
echo "its title: $title"
grep -qF '信息：' <<< "$title" || fail "the message box's title is not 信息："
grep -qF "$work/broken/pictures/spread03.jpg" "$work/out.log" || fail "the message does not name the file"
grep -qF 'JPEG 不完整' "$work/out.log" || fail "the message does not name the fault"
shot "$work/box.png"
crop "$work/box.png" "${WIDTH}x$HEIGHT+$X+$Y" "$work/boxonly.png"
colours=$(convert "$work/boxonly.png" -format %k info:)
[ "$colours" -gt 10 ] || fail "the message box looks empty ($colours colours)"
xdotool windowactivate --sync "$box" key Return
e2e_wait_reading_window wid
bright=$(page_brightness)
echo "page brightness $bright"
awk -v b="$bright" 'BEGIN{exit !(b > 0.6)}' || fail "the built-in first spread is not shown (brightness $bright)"
e2e_quit "$wid"

echo "3. the copy in the user's data folder"
mkdir -p "$work/home-data/pointreader"
ln -s "$work/pack" "$work/home-data/pointreader/pack"
program_args=()
E2E_DATA_HOME="$work/home-data" e2e_start_program
e2e_wait_reading_window wid
bright=$(page_brightness)
echo "page brightness $bright"
awk -v b="$bright" 'BEGIN{exit !(b < 0.4)}' || fail "the data folder's pack is not shown (brightness $bright)"
[ "$(grep -c '教材包不能用' "$work/out.log")" -eq 0 ] || fail "the data folder's pack was refused"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
e2e_quit "$wid"
echo "PASS"
