#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs:
# the program, the desktop entry and the metainfo where desktops look for
# them, the icon the entry names at every hicolor size, and both files
# accepted by desktop-file-validate and appstreamcli validate; and that the
# installed pack builder checks packs with the installed program.
set -euo pipefail
build=$1
id=$2
src=${3:-}
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -x "$prefix/bin/pointreader" ] || fail "no program in bin/"
[ -f "$desktop" ] || fail "no desktop entry in share/applications/"
[ -f "$metainfo" ] || fail "no metainfo in share/metainfo/"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

grep -qx 'Exec=pointreader' "$desktop" || fail "the entry does not start the installed program"
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "no Chinese name"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for n in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${n}x${n}/apps/$icon.png
  [ -f "$png" ] || fail "no ${n}x${n} icon $icon"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$size" = "${n}x${n}" ] || fail "icon $png is $size"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not name the entry"

# The pack builder runs from where it is installed, with the tools and the
# built-in pack's files installed beside it, and checks packs with the
# program installed beside it (its --check-pack): it passes the built-in
# pack, names the file of a spoilt copy, and without that program says so
# (no other program's checks are taken).
[ -x "$prefix/bin/pointreader-pack" ] || fail "no pack builder in bin/"
"$prefix/bin/pointreader-pack" --help | grep -q "draft SCANS TEXTS" || fail "pointreader-pack --help"
if [ -n "$src" ]; then
  "$prefix/bin/pointreader-pack" check "$src/content/pack" || fail "the installed builder does not pass the built-in pack"
  cp -r "$src/content/pack" "$prefix/spoilt"
  head -c 1000 "$src/content/pack/pictures/spread07.jpg" > "$prefix/spoilt/pictures/spread07.jpg"
  status=0
  "$prefix/bin/pointreader-pack" check "$prefix/spoilt" > "$prefix/out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "the installed builder's check of a spoilt pack exited $status: $(cat "$prefix/out")"
  grep -q '^pictures/spread07.jpg: ' "$prefix/out" || fail "the installed builder's check did not name the file: $(cat "$prefix/out")"
  mv "$prefix/bin/pointreader" "$prefix/pointreader.away"
  status=0
  "$prefix/bin/pointreader-pack" check "$src/content/pack" > "$prefix/out" 2>&1 || status=$?
  [ "$status" -eq 2 ] && grep -q "needs: the point reader program" "$prefix/out" ||
    fail "the installed builder checked without its program (exit $status): $(cat "$prefix/out")"
  mv "$prefix/pointreader.away" "$prefix/bin/pointreader"
fi
[ -f "$prefix/share/pointreader/base/feedback/right1.wav" ] || fail "no base files for the builder"
echo "PASS"
