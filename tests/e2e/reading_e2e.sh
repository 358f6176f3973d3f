#!/usr/bin/env bash
# Runs the real program under Xvfb with SDL's disk audio driver: the window
# opens at 800 x 600 with its tool bar; a click on a hot spot of the first
# spread plays its recording (the disk file stops being silent) and shows the
# translation popup below the hot spot (the pixels there change).
#   reading_e2e.sh PROGRAM LAYOUT [PACK]
# With PACK the program is started with --pack PACK (LAYOUT is then that
# pack's layout.txt), which it must take without a word.
# E2E_SHOTS=FOLDER keeps the screenshots there.
set -euo pipefail
program=$1
layout=$2
pack=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_begin "$@"

if [ -n "$pack" ]; then program_args=(--pack "$pack"); fi
e2e_start_program
e2e_wait_reading_window wid
if [ -n "$pack" ] && grep -q '教材包不能用' "$work/out.log"; then fail "the program refused the pack $pack"; fi

shot() { import -window root "$1"; }
crop() { convert "$1" -crop "$2" +repage "$3"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# The tool bar lies in the window's bottom band: it must not be blank.
shot "$work/before.png"
crop "$work/before.png" "792x59+$((X + 1))+$((Y + 536))" "$work/toolbar.png"
colours=$(convert "$work/toolbar.png" -format %k info:)
[ "$colours" -gt 20 ] || fail "tool bar looks empty ($colours colours)"

# Hot spot 2 of page 0, from the layout the pictures were drawn from.
read -r _ k left top width height < <(awk '/^page 0$/{p=1;next} /^page /{p=0} p && $1=="spot" && $2==2' "$layout")
[ -n "${left:-}" ] || fail "no hot spot 2 on page 0 in $layout"
cx=$((left + width / 2)); cy=$((top + height / 2))

before_max=$(e2e_audio_peak)
echo "audio before the press: max amplitude $before_max"

xdotool mousemove --window "$wid" "$cx" "$cy" click 1
sleep 3
after_max=$(e2e_audio_peak)
echo "audio after the press: max amplitude $after_max"
awk -v a="$after_max" 'BEGIN{exit !(a > 0.05)}' || fail "no sound reached the audio output"

# The popup: 75 pixels below the hot spot's top, left-aligned with it.
shot "$work/after.png"
region="300x25+$((X + left))+$((Y + top + 75))"
crop "$work/before.png" "$region" "$work/p0.png"
crop "$work/after.png" "$region" "$work/p1.png"
changed=$(differing "$work/p0.png" "$work/p1.png")
echo "popup region: $changed pixels changed"
[ "${changed%%.*}" -gt 200 ] || fail "no translation popup below the hot spot"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
if [ -n "${E2E_SHOTS:-}" ]; then mkdir -p "$E2E_SHOTS" && cp "$work/before.png" "$work/after.png" "$E2E_SHOTS/"; fi
e2e_quit "$wid"
echo "PASS"
