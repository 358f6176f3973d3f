#!/usr/bin/env bash
# Rebuilds the test Clips in this folder: speech from flite, encoded by lame
# as MPEG-2 layer III without an info frame, wrapped by the clipwrap tool.
#   make_testdata.sh BUILD_DIR     (BUILD_DIR holds src/ui/sound/tests/clipwrap)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wrap="$1/src/ui/sound/tests/clipwrap"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# name, text, sample rate (kHz), bit rate (kbps), average bytes/s, block size
make() {
  flite -voice slt -t "$2" -o "$tmp/$1.wav"
  lame -S -m m --resample "$3" -b "$4" --cbr -t "$tmp/$1.wav" "$tmp/$1.mp3" 2>/dev/null
  "$wrap" "$tmp/$1.mp3" "$(( $3 * 1000 ))" "$5" "$6" "$here/$1.wav"
}
make good_morning_16k "Good morning." 16 16 2000 72
make well_done_24k "Well done!" 24 24 3000 72
make open_the_door_16k_108 "Open the door." 16 24 3000 108
