#!/usr/bin/env bash
# Rebuilds the test Clips in this folder: speech from flite and a tone from
# sox, encoded by lame as MPEG-2 layer III without an info frame, wrapped by
# the clipwrap tool.
#   make_testdata.sh BUILD_DIR     (BUILD_DIR holds src/ui/sound/tests/clipwrap)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wrap="$1/src/ui/sound/tests/clipwrap"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# name, sample rate (kHz), bit rate (kbps), average bytes/s, block size; from $tmp/name.wav
encode() {
  lame -S -m m --resample "$2" -b "$3" --cbr -t "$tmp/$1.wav" "$tmp/$1.mp3" 2>/dev/null
  "$wrap" "$tmp/$1.mp3" "$(( $2 * 1000 ))" "$4" "$5" "$here/$1.wav"
}
# name, text, then as encode
make() {
  flite -voice slt -t "$2" -o "$tmp/$1.wav"
  encode "$1" "${@:3}"
}
make good_morning_16k "Good morning." 16 16 2000 72
make well_done_24k "Well done!" 24 24 3000 72
make open_the_door_16k_108 "Open the door." 16 24 3000 108
# Two seconds of a 200 Hz sawtooth (a voice-like tone rich in harmonics)
# faded in and out: a known pitch for the slowed plays.
sox -D -n -r 16000 -b 16 -c 1 "$tmp/tone_200_16k.wav" synth 2 sawtooth 200 gain -10 fade q 0.05 2 0.05
encode tone_200_16k 16 24 3000 108
