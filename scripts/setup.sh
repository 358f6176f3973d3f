#!/usr/bin/env bash
# Installs the Debian packages this project needs (only those missing), then
# configures and builds incrementally in build/. Used by run.sh and test.sh.
# The pack builder and its tests need PIL and numpy, sox's MP3 format (drop-ins
# and CD tracks in MP3), tesseract with its English and simplified Chinese data
# (reading the scans) and pocketsphinx with its US English model (hearing the
# cut clips). SoundTouch (LGPL) stretches a Clip in time with its pitch kept,
# for playing a sentence slower.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev
  libsdl2-dev libmpg123-dev libsoundtouch-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  fonts-noto-cjk
  xvfb xauth openbox x11-utils xdotool imagemagick sox lame python3 dbus-daemon
  libxtst-dev desktop-file-utils appstream dpkg-dev file
  python3-pil python3-numpy libsox-fmt-mp3
  tesseract-ocr tesseract-ocr-eng tesseract-ocr-chi-sim pocketsphinx pocketsphinx-en-us
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Installing them needs root: run this command once as root (or install sudo), then again as yourself." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_ARGS:-} > /dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
