#!/usr/bin/env bash
# Draws the program's icon (an open book with sound coming from its page)
# with ImageMagick and writes it at the hicolor theme's sizes into
# icons/hicolor/NxN/apps/. The PNGs are committed; run this again only to
# change the icon.
set -euo pipefail
cd "$(dirname "$0")"
id=org.pointreader.PointReader
master=$(mktemp --suffix=.png)
trap 'rm -f "$master"' EXIT

convert -size 256x256 xc:none \
  -fill '#2f6fb3' -draw 'roundrectangle 8,8 247,247 44,44' \
  -fill '#ffffff' -draw 'polygon 34,96 124,110 124,214 34,200' \
  -fill '#f3f0e6' -draw 'polygon 132,110 222,96 222,200 132,214' \
  -fill '#1d4f86' -draw 'rectangle 124,108 132,216' \
  -stroke '#9bb3cc' -strokewidth 5 \
  -draw 'line 50,128 108,137' -draw 'line 50,150 108,159' -draw 'line 50,172 96,179' \
  -draw 'line 148,137 206,128' -draw 'line 148,159 206,150' -draw 'line 148,181 194,173' \
  -stroke none -fill '#f5a623' -draw 'circle 128,74 128,60' \
  -fill none -stroke '#f5a623' -strokewidth 8 \
  -draw 'ellipse 128,74 30,30 225,315' -draw 'ellipse 128,74 50,50 230,310' \
  "$master"

for n in 16 24 32 48 64 128 256; do
  dir=icons/hicolor/${n}x${n}/apps
  mkdir -p "$dir"
  convert "$master" -filter Lanczos -resize ${n}x${n} -strip "PNG32:$dir/$id.png"
done
