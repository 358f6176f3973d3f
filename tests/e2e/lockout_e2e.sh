#!/usr/bin/env bash
# Runs the real program under Xvfb and openbox and taps as an impatient child
# does while the program waits after its spoken feedback:
#  - practice on textbook page 46: ten quick taps beside the sentences (the
#    first one is judged wrong and starts the 4 s wait), then 下一页: the page
#    turns within 5 s of 下一页;
#  - the fill-in window: ten quick presses of 确定 with the box empty, then
#    返回: the window closes within 5 s of 返回;
#  - practice again: three taps beside the sentences, then 退出: the window
#    goes within 5 s of 退出 (when the wait ends), and the program ends with
#    status 0.
# Each control must also have waited for the wait the first tap started (3 s
# or more after that tap): otherwise the taps were not judged and nothing was
# tried. The times are printed as a child meets them.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_begin "$@"

e2e_open_reading wid

now() { date +%s.%N; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (b - a) * 1000 }'; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Tool-bar buttons of the 800 x 600 build (the bar lies at 1, 536; buttons 40
# x 30 at top 15).
tool() { click "$wid" $((1 + $1 + 20)) $((536 + 30)); }
PREVIOUS=51 NEXT=157 PRACTICE=243 FILLIN=329
read -r EXIT_X EXIT_Y < <(e2e_quit_button 800 600)
# A band of the page without hot spots on textbook page 46, where the quiz
# overlay takes the taps.
tap() { click "$wid" $((150 + 50 * $1)) 420; }
# The page shown, as a small picture of a band of the spread.
page_shot() { import -window "$wid" -crop 600x200+100+250 +repage "$work/$1.png"; }
differs() {
  page_shot now
  [ "$(compare -metric AE "$work/$1.png" "$work/now.png" null: 2>&1 || true)" != 0 ]
}
visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$1"; }
gone() { ! visible "$1"; }
# Polls every 0.05 s until the command succeeds, up to $1 s; the time it did.
until_at() {
  local limit=$1; shift
  local end
  end=$(awk -v t="$(now)" -v l="$limit" 'BEGIN { printf "%.3f", t + l }')
  until "$@"; do
    awk -v t="$(now)" -v e="$end" 'BEGIN { exit !(t > e) }' && return 1
    sleep 0.05
  done
  now
}
# The control came through: within 5 s of the control, and at least 3 s after
# the first tap (whose wait it waited for).
check() {
  local what=$1 first=$2 control=$3 done=$4
  local after_control after_first
  after_control=$(ms "$control" "$done")
  after_first=$(ms "$first" "$done")
  echo "$what: $after_control ms after it was pressed, $after_first ms after the first tap"
  [ "$after_control" -le 5000 ] || fail "$what took $after_control ms"
  [ "$after_first" -ge 3000 ] || fail "$what came $after_first ms after the first tap: no wait ran"
}

start_practice() {
  tool $PRACTICE
  sleep 8  # the introduction and its 7 s wait; then the first question is heard
}

# --- Practice: ten taps, then 下一页 ---------------------------------------------
for _ in $(seq 22); do tool $NEXT; sleep 0.15; done
sleep 0.5
start_practice
page_shot page46
first=$(now)
for i in $(seq 0 9); do tap "$i"; sleep 0.05; done
pressed=$(now)
tool $NEXT
turned=$(until_at 60 differs page46) || fail "the page did not turn within 60 s of 下一页"
check "下一页 after ten taps: the page turned" "$first" "$pressed" "$turned"

# --- The fill-in window: ten 确定, then 返回 -------------------------------------
tool $FILLIN
fwid=""
for _ in $(seq 1 100); do
  fwid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" | tail -n 1) || true
  [ -n "$fwid" ] && break
  sleep 0.1
done
[ -n "$fwid" ] || fail "the fill-in window did not open"
sleep 1
first=$(now)
for _ in $(seq 10); do click "$fwid" 422 495; sleep 0.05; done
pressed=$(now)
click "$fwid" 524 495
closed=$(until_at 60 gone "$fwid") || fail "the fill-in window did not close within 60 s of 返回"
check "返回 after ten 确定: the window closed" "$first" "$pressed" "$closed"

# --- Practice again: three taps, then 退出 --------------------------------------
sleep 0.5
tool $PREVIOUS
sleep 0.5
start_practice
first=$(now)
for i in 3 4 5; do tap "$i"; sleep 0.05; done
pressed=$(now)
click "$wid" "$EXIT_X" "$EXIT_Y"
ended=$(until_at 60 gone "$wid") || fail "the reading window did not go within 60 s of 退出"
check "退出 during the wait: the window went" "$first" "$pressed" "$ended"
until_true 60 e2e_ended || fail "the program did not end within 60 s of 退出"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit status $status"
echo "PASS"
