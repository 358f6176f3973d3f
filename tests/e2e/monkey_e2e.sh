#!/usr/bin/env bash
# A child let loose on the real program under Xvfb. First the tool bar: a
# click on 背单词, the button beside 退出, then Right and Space over and over
# (no key may walk the bar and press 退出). Then a few hundred random clicks
# and keys (seeded, so a failure can be replayed) over the whole window, page
# turning, unit choice, full screen and back included, Space, Return and the
# arrows among the keys. The program must still be running and answering at
# the end. Only clicks on the exit button are spared, since it ends the
# program by design.
set -euo pipefail
program=$1
seed=${2:-4}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_begin "$@"

e2e_start_program dummy
e2e_wait_reading_window wid

# 背单词 lies at 416..456 across and 551..581 down in the 800 x 600 window.
xdotool mousemove --window "$wid" 436 566 click 1
sleep 0.5
for i in $(seq 1 20); do
  xdotool key --window "$wid" Right space Left space Return 2>/dev/null || true
  kill -0 "$pid" 2>/dev/null || fail "the program ended after a tool-bar click and keys (round $i)"
done

RANDOM=$seed
keys=(Next Prior Return Escape a b space space BackSpace Tab 1 Down Up Left Right Right)
for step in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended at step $step"
  wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1) || true
  [ -n "$wid" ] || { sleep 0.2; continue; }
  eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)" || continue
  if [ $((RANDOM % 4)) -eq 0 ]; then
    xdotool key --window "$wid" "${keys[$((RANDOM % ${#keys[@]}))]}" 2>/dev/null || true
  else
    x=$((RANDOM % WIDTH)); y=$((RANDOM % HEIGHT))
    # The exit button lies at 461..501 across in the tool bar, whatever the build.
    if [ "$y" -gt $((HEIGHT - 70)) ] && [ "$x" -ge 455 ] && [ "$x" -le 510 ]; then continue; fi
    xdotool mousemove --window "$wid" "$x" "$y" click 1 2>/dev/null || true
  fi
  sleep 0.02
done
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended"
xdotool search --onlyvisible --pid "$pid" > /dev/null 2>&1 || fail "no window left"
[ -n "${MONKEY_SHOT:-}" ] && import -window root "$MONKEY_SHOT"

# Whatever the actions left open goes the way a child would close it: a
# message box with Return, an exercise window with its 返回 (the fill-in
# window's at 524, 495, the word-order window's at 744, 466); then 退出 on the
# reading window, whatever its build.
reading=""
for _ in $(seq 1 40); do
  reading="" others=0
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    case "$(xdotool getwindowname "$w" 2>/dev/null)" in
      英语点读) reading=$w ;;
      填一填) others=1; xdotool mousemove --window "$w" 524 495 click 1 ;;
      排序题) others=1; xdotool mousemove --window "$w" 744 466 click 1 ;;
      *) others=1; xdotool windowactivate --sync "$w" key Return 2>/dev/null ||
           xdotool key --window "$w" Return 2>/dev/null || true ;;
    esac
  done
  [ -n "$reading" ] && [ "$others" = 0 ] && break
  sleep 0.5
done
[ -n "$reading" ] && [ "$others" = 0 ] || fail "the windows left open could not be closed"
sleep 0.5
e2e_quit "$reading"
echo "PASS after 300 random actions (seed $seed)"
