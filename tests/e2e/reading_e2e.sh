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

# The tool bar lies in the window's bottom band: it must not be blank.
import -window root "$work/start.png"
convert "$work/start.png" -crop "792x59+$((X + 1))+$((Y + 536))" +repage "$work/toolbar.png"
colours=$(convert "$work/toolbar.png" -format %k info:)
[ "$colours" -gt 20 ] || fail "tool bar looks empty ($colours colours)"

# Hot spot 2 of page 0, from the layout the pictures were drawn from.
read -r _ k left top width height < <(awk '/^page 0$/{p=1;next} /^page /{p=0} p && $1=="spot" && $2==2' "$layout")
[ -n "${left:-}" ] || fail "no hot spot 2 on page 0 in $layout"
e2e_press_spot "$wid" "$left" "$top" "$width" "$height" "hot spot 2"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
if [ -n "${E2E_SHOTS:-}" ]; then mkdir -p "$E2E_SHOTS" && cp "$work/before.png" "$work/after.png" "$E2E_SHOTS/"; fi
e2e_quit "$wid"
echo "PASS"
