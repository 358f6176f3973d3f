# Set-up shared by the end-to-end runs; a run sources this file and calls, in
# this order:
#   e2e_begin "$@"              the next two in one call:
#   e2e_xvfb "$@"               runs the script again under its own X server
#   e2e_workdir                 makes $work; at exit the program and the window
#                               manager are ended and $work is removed
#   e2e_open_reading VAR        the next three in one call (with no DRIVER):
#   e2e_start_wm                openbox, once it has taken the screen over
#   e2e_start_program [DRIVER]  $program in the background ($pid), its output in
#                               $work/out.log, its sound (SDL's disk driver unless
#                               another is named) in $work/audio.raw; with the
#                               arguments in the array program_args, if set, and
#                               the user's data folder $work/data (so no pack of
#                               the user's is taken) unless E2E_DATA_HOME names one
#   e2e_wait_reading_window VAR the reading window's id into VAR, with X, Y,
#                               WIDTH and HEIGHT of its client area
#   e2e_quit WID                退出 on reading window WID; the program must end
#                               with exit status 0 (under the sanitizers: with
#                               no report)
# fail MESSAGE ends the run with the last lines of the program's output.
# The caller sets program before e2e_start_program. What was heard so far:
# e2e_audio_bytes (its length in bytes), e2e_audio_reached N (it is N bytes
# or more), e2e_audio_peak (its loudest sample, 0 to 1).
# e2e_press_spot WID LEFT TOP WIDTH HEIGHT WHAT: a click on a hot spot must
# be heard and show its popup. Of screenshots: e2e_changed REGION A B (pixels
# that differ), e2e_coloured REGION SHOT COLOUR (pixels of that colour).

# Runs the calling script again under an X server of its own, unless it
# already is, inside a D-Bus session of its own as a desktop has one (Qt's
# accessibility and SDL's start use it). Call it with the script's arguments
# before anything else is made. E2E_SCREEN sets the screen (1024x768 unless
# told). The server picks a free display itself (-displayfd): runs started
# side by side cannot take the same one, as xvfb-run -a's search can.
# A run whose program ended with LeakSanitizer's own tracer crashing (it
# stops every thread to look for leaks, and on a loaded machine the tracer
# sometimes dies: no leak was reported, none was looked for) is run once more;
# a leak report or any other failure is not.
e2e_xvfb() {
  if [ -z "${E2E_INNER:-}" ]; then
    export E2E_INNER=1
    local session=() status=0 shown xvfb number=""
    if command -v dbus-run-session > /dev/null; then session=(dbus-run-session --); fi
    shown=$(mktemp)
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${E2E_SCREEN:-1024x768}x24" 3> "$shown" > /dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do
      number=$(head -n 1 "$shown")
      [ -n "$number" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$shown"
    if [ -z "$number" ]; then
      kill "$xvfb" 2>/dev/null || true
      echo "FAIL: Xvfb did not start"
      exit 1
    fi
    export DISPLAY=":$number"
    local run=("${session[@]}" bash "$0" "$@")
    "${run[@]}" || status=$?
    if [ "$status" -eq "$e2e_tracer_crashed" ]; then
      echo "LeakSanitizer's tracer crashed as the program ended (no leak report): the run once more"
      status=0
      "${run[@]}" || status=$?
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    exit "$status"
  fi
}
e2e_tracer_crashed=75

e2e_begin() {
  e2e_xvfb "$@"
  e2e_workdir
}

e2e_workdir() {
  work=$(mktemp -d)
  trap e2e_finish EXIT
}

e2e_finish() {
  kill "${pid:-}" "${wm:-}" 2>/dev/null || true
  kill "${appender:-}" 2>/dev/null || true
  rm -rf "${work:?}"
}

# E2E_DEBUG=1 keeps the recorded sound of a failed run in /tmp.
fail() {
  echo "FAIL: $*"
  if [ -n "${E2E_DEBUG:-}" ] && [ -f "${work:-}/audio.raw" ]; then
    cp "$work/audio.raw" "/tmp/$(basename "$0" _e2e.sh)_audio.raw"
  fi
  if [ -f "${work:-}/out.log" ]; then tail -n 20 "$work/out.log" | sed 's/^/  program: /'; fi
  exit 1
}

# Polls a command every 0.1 s for up to $1 seconds.
until_true() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# A window mapped while the window manager is still starting may never be
# shown: openbox has taken the screen over once it names its check window and
# the current desktop on the root window.
e2e_wm_ready() {
  kill -0 "$wm" 2>/dev/null || return 2
  local props
  props=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CURRENT_DESKTOP 2>/dev/null) || return 1
  grep -q '^_NET_SUPPORTING_WM_CHECK(WINDOW): window id' <<< "$props" &&
    grep -q '^_NET_CURRENT_DESKTOP(CARDINAL) = ' <<< "$props"
}

# openbox now and then ends at its start on a heavily loaded machine (seen
# once in a parallel sanitizer run); it is started again, up to three times,
# and its own words are shown if it never stays.
e2e_start_wm() {
  local attempt status
  for attempt in 1 2 3; do
    openbox > "$work/openbox.log" 2>&1 &
    wm=$!
    status=0
    until_true 10 e2e_wm_ready || status=$?
    [ "$status" -eq 0 ] && return 0
    kill -0 "$wm" 2>/dev/null && fail "openbox did not take the screen over"
    sed 's/^/  openbox: /' "$work/openbox.log" | tail -n 5
  done
  fail "openbox ended at its start three times"
}

# The program closes its sound device after a few idle seconds and opens it
# again for the next sound, and SDL's disk driver starts its file anew at
# every opening. So the driver writes into a FIFO, and one reader that holds
# it open for reading and writing (it never sees an end) appends everything
# to $work/audio.raw: offsets into it stay valid for the whole run. While the
# device is closed nothing is added. The reader also notes when each piece
# came, in $work/audio.times (sound_reader.py).
e2e_start_program() {
  # A run may start the program more than once: each start hears anew.
  kill "${appender:-}" 2>/dev/null || true
  rm -f "$work/audio.fifo"
  mkfifo "$work/audio.fifo"
  : > "$work/audio.raw"
  : > "$work/audio.times"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/sound_reader.py" "$work/audio.fifo" "$work/audio.raw" \
    "$work/audio.times" &
  appender=$!
  export SDL_AUDIODRIVER=${1:-disk} SDL_DISKAUDIOFILE="$work/audio.fifo"
  XDG_DATA_HOME=${E2E_DATA_HOME:-$work/data} "$program" ${program_args[@]+"${program_args[@]}"} > "$work/out.log" 2>&1 &
  pid=$!
}

e2e_audio_bytes() { stat -c %s "$work/audio.raw"; }
e2e_audio_reached() { [ "$(e2e_audio_bytes)" -ge "$1" ]; }
e2e_audio_peak() {
  sox -t raw -r 48000 -e signed -b 16 -c 1 "$work/audio.raw" -n stat 2>&1 | awk '/Maximum amplitude/{print $3}'
}

# The centre of the 40 x 30 tool-bar button at LEFT, 15 in the tool bar, in a
# reading window of the given client size: the tool bar is at 1, 536 in the
# 800 x 600 build and scaled with the window in the full-screen one.
e2e_bar_button() {
  local left=$1 w=$2 h=$3
  echo "$((w / 800 + left + 20)) $(((h - 60) * 536 / 540 + 30))"
}
# 退出 lies at 461 in the tool bar, 下一页 at 157.
e2e_quit_button() { e2e_bar_button 461 "$1" "$2"; }
e2e_next_button() { e2e_bar_button 157 "$1" "$2"; }

# Presses 退出 on the reading window $1 and waits (up to 60 s: a sanitized
# program checks its memory at exit) for the program to end; it must end
# with status 0.
e2e_quit() {
  local bx by status=0
  e2e_geometry "$1" || fail "the reading window is gone before 退出"
  read -r bx by < <(e2e_quit_button "$WIDTH" "$HEIGHT")
  xdotool mousemove --window "$1" "$bx" "$by" click 1
  until_true 60 e2e_ended || fail "the program did not end within 60 s of 退出"
  wait "$pid" || status=$?
  pid=""
  if [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$work/out.log" &&
     grep -q 'LeakSanitizer has encountered a fatal error' "$work/out.log" &&
     ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$work/out.log"; then
    echo "FAIL: LeakSanitizer's tracer crashed as the program ended"
    tail -n 5 "$work/out.log" | sed 's/^/  program: /'
    exit "$e2e_tracer_crashed"
  fi
  [ "$status" -eq 0 ] || fail "the program ended with exit status $status"
  echo "退出: the program ended with status 0"
}
e2e_ended() { ! kill -0 "$pid" 2>/dev/null; }

# X, Y (on the screen), WIDTH and HEIGHT of window $1's client area; the
# window manager's frame around it is not counted (xdotool's position may
# count it).
e2e_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  eval "$(awk '/Absolute upper-left X:/ { print "X=" $4 } /Absolute upper-left Y:/ { print "Y=" $4 }
               /^ *Width:/ { print "WIDTH=" $2 } /^ *Height:/ { print "HEIGHT=" $2 }' <<< "$info")"
}

# The program's visible window of 800 x 600 into the variable named $1: the
# loading indicator, shown first, is a small window of its own (a slow start,
# under the sanitizers say, finds it before it goes).
e2e_found_reading() {
  local w size
  if ! kill -0 "$pid" 2>/dev/null; then
    local status=0
    wait "$pid" || status=$?
    fail "the program ended (exit status $status) before its window appeared"
  fi
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    size=$(xwininfo -id "$w" 2>/dev/null | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = 800x600 ] && { printf -v "$1" %s "$w"; return 0; }
    e2e_seen=$size
  done
  return 1
}

# Waits until window $1 has stayed in one place for 0.3 s: the window manager
# may still be placing it. Leaves its geometry in X, Y, WIDTH and HEIGHT.
e2e_settle() {
  local last="" now same=0
  for _ in $(seq 1 50); do
    e2e_geometry "$1" || fail "window $1 went away"
    now="$X,$Y ${WIDTH}x$HEIGHT"
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -lt 3 ] || return 0
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
  echo "window $1 was still moving after 5 s"
}

# Waits up to 30 s for the reading window and sets the variable named $1 to
# its id, then gives the first spread a second to be drawn and waits until
# the window stays put; X, Y, WIDTH and HEIGHT are its client area's.
e2e_wait_reading_window() {
  e2e_seen=""
  until_true 30 e2e_found_reading "$1" ||
    fail "no 800 x 600 window appeared${e2e_seen:+ (a window of $e2e_seen did)}"
  sleep 1
  e2e_settle "${!1}"
  echo "window $WIDTH x $HEIGHT at $X,$Y"
}

e2e_open_reading() {
  e2e_start_wm
  e2e_start_program
  e2e_wait_reading_window "$1"
}

# Clicks the middle of the hot spot at LEFT TOP WIDTH HEIGHT (the page
# picture's coordinates, which are the reading window's) on reading window
# WID, whose client area e2e_wait_reading_window left in X and Y. Within 3 s
# a recording must be heard (the output is no longer silent) and the
# translation popup must show 75 pixels below the hot spot's top, left-aligned
# with it: the pixels there change, and more of them have the popup's colour
# (the aids' strip, on the popup's line, changes pixels there too). WHAT
# names the hot spot in the messages. The screen before and after the click
# is left in $work/before.png and $work/after.png.
e2e_press_spot() {
  local wid=$1 left=$2 top=$3 width=$4 height=$5 what=$6 before_max after_max region changed was shown
  import -window root "$work/before.png"
  before_max=$(e2e_audio_peak)
  xdotool mousemove --window "$wid" $((left + width / 2)) $((top + height / 2)) click 1
  sleep 3
  after_max=$(e2e_audio_peak)
  echo "audio: max amplitude $before_max before the press, $after_max after"
  awk -v a="$after_max" 'BEGIN{exit !(a > 0.05)}' || fail "no recording played from $what"
  import -window root "$work/after.png"
  region="300x25+$((X + left))+$((Y + top + 75))"
  changed=$(e2e_changed "$region" "$work/before.png" "$work/after.png")
  was=$(e2e_coloured "$region" "$work/before.png" 'rgb(255,244,184)')
  shown=$(e2e_coloured "$region" "$work/after.png" 'rgb(255,244,184)')
  echo "popup region: $changed pixels changed, $((shown - was)) more in the popup's colour"
  [ "${changed%%.*}" -gt 200 ] && [ $((shown - was)) -gt 200 ] || fail "no translation popup below $what"
}

# How many pixels of REGION (WxH+X+Y on the screen) differ between the
# screenshots $2 and $3.
e2e_changed() {
  convert "$2" -crop "$1" +repage "$work/region_a.png"
  convert "$3" -crop "$1" +repage "$work/region_b.png"
  compare -metric AE "$work/region_a.png" "$work/region_b.png" null: 2>&1 || true
}

# How many pixels of REGION of the screenshot $2 have the colour $3.
e2e_coloured() {
  convert "$2" -crop "$1" +repage -fill black +opaque "$3" -fill white -opaque "$3" -format '%[fx:int(mean*w*h)]' info:
}
