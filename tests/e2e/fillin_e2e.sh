#!/usr/bin/env bash
# Runs the real program under Xvfb with openbox and SDL's disk audio driver
# and uses the fill-in window as a child would: opens it from the tool bar of
# the first spread, hears the sentence, types the missing word at once
# without clicking into the box (the word found from the edit box's place and
# width over the page's sentences; opened anew until one word fits), hears the praise
# and a new sentence 4 s later, answers wrong and hears a try-again and the
# sentence again with the box where it was, shows the answer, and goes back
# with "返回" to the reading window on the same page.
# Usage: fillin_e2e.sh PROGRAM PAGES_DIR [SHOT_DIR]
set -euo pipefail
program=$1
pages=$2
shots=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_begin "$@"

cat > "$work/tool.py" <<'PY'
import sys, struct, subprocess

def runs(raw, offset):
    """Sound runs after a byte offset of the 48 kHz 16-bit mono recording, in
    ms from the offset; pauses under 400 ms inside a run are kept in it."""
    data = open(raw, 'rb').read()[offset:]
    win = 480  # 10 ms
    loud = []
    for i in range(0, len(data) // 2 - win, win):
        chunk = struct.unpack_from('<%dh' % win, data, i * 2)
        loud.append(max(abs(v) for v in chunk) > 400)
    out, start, quiet = [], None, 0
    for k, on in enumerate(loud):
        if on:
            if start is None: start = k
            quiet = 0
        elif start is not None:
            quiet += 1
            if quiet >= 40:
                out.append((start * 10, (k - quiet + 1) * 10)); start = None; quiet = 0
    if start is not None: out.append((start * 10, (len(loud) - quiet) * 10, 'open'))
    return out

def box(png):
    """Left and width of the edit box: its grey frame on row 157 of the window."""
    txt = subprocess.run(['convert', png, '-crop', '620x1+180+157', '+repage', '-depth', '8', 'txt:-'],
                         capture_output=True, text=True, check=True).stdout.splitlines()[1:]
    dark = []
    for line in txt:
        x = int(line.split(',')[0]); rgb = line.split('#')[1][:6]
        if min(int(rgb[i:i + 2], 16) for i in (0, 2, 4)) < 0xD8: dark.append(x + 180)
    # Dark pixels a few apart are one frame (a focused box draws two lines):
    # the box runs from the first frame's start to the second frame's end.
    groups = []
    for x in dark:
        if groups and x - groups[-1][1] <= 3: groups[-1][1] = x
        else: groups.append([x, x])
    if len(groups) < 2: return (0, 0)
    return (groups[0][0], groups[1][1] - groups[0][0] + 1)

def inked(png, left, width):
    """Dark pixels inside the box, below its frame and within its sides."""
    txt = subprocess.run(['convert', png, '-crop', '%dx24+%d+160' % (width - 8, left + 4), '+repage',
                          '-depth', '8', 'txt:-'], capture_output=True, text=True, check=True).stdout
    return sum(1 for line in txt.splitlines()[1:] if int(line.split('#')[1][:2], 16) < 0x80)

def words(script):
    lines = open(script, 'rb').read().split(b'\r\n')
    for sentence in lines[0::2]:
        for w in sentence.split(b' '):
            if w[-1:] in (b',', b'!', b'.', b'?', b':', b';'): w = w[:-1]
            if any(65 <= c <= 90 or 97 <= c <= 122 for c in w):
                yield sentence, w

def answer(script, left, width):
    """The missing word a box at left, width can cover, if only one can."""
    found = {w for s, w in words(script)
             if 190 + 11 * s.lower().find(w.lower()) == left and 12 * len(w) == width}
    return found.pop().decode('ascii') if len(found) == 1 else ''

def envelope(data):
    win = 480
    env = []
    for i in range(0, len(data) // 2 - win, win):
        chunk = struct.unpack_from('<%dh' % win, data, i * 2)
        env.append((sum(v * v for v in chunk) / win) ** 0.5)
    return env

def onset(env):
    return next((k for k, v in enumerate(env) if v > 100), None)

def refs(feedback, out):
    """Decodes the feedback Clips' MPEG frames with lame to 48 kHz raw audio."""
    import os
    for name in sorted(os.listdir(feedback)):
        if not name.startswith(('right', 'tryAgain')): continue
        d = open(os.path.join(feedback, name), 'rb').read()
        i = d.index(b'data'); n = struct.unpack_from('<I', d, i + 4)[0]
        base = os.path.join(out, name[:-4])
        open(base + '.mp3', 'wb').write(d[i + 8:i + 8 + n])
        subprocess.run(['lame', '--quiet', '--decode', base + '.mp3', base + '.wav'], check=True)
        subprocess.run(['sox', base + '.wav', '-r', '48000', '-c', '1', '-b', '16', '-e', 'signed',
                        '-t', 'raw', base + '.raw'], check=True)

def pearson(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    den = (sum((x - ma) ** 2 for x in a) * sum((y - mb) ** 2 for y in b)) ** 0.5
    return num / den if den else 0.0

def identify(raw, offset, refdir, until_ms):
    """Which feedback recording sounded after the offset, until the next
    sentence began (until_ms after it; 3.9 s when none began):
    the best Pearson match of the 10 ms loudness envelopes, the recording slid
    along what was heard. What sounded before the feedback began (the end of
    the sentence, until the press was handled: longer on a loaded machine)
    then does not shift the comparison."""
    import glob, os
    until_ms = until_ms if until_ms > 0 else 3900
    rec = envelope(open(raw, 'rb').read()[offset:offset + 96 * until_ms])
    if onset(rec) is None: return ('none', 0.0)
    best = ('none', -1.0)
    for path in sorted(glob.glob(os.path.join(refdir, '*.raw'))):
        ref = envelope(open(path, 'rb').read())
        ref = ref[onset(ref):]
        padded = rec + [0.0] * len(ref)
        for lag in range(len(rec)):
            if rec[lag] <= 100: continue  # the recording starts loud, by its onset
            score = pearson(ref, padded[lag:lag + len(ref)])
            if score > best[1]: best = (os.path.basename(path)[:-4], score)
    return best

cmd = sys.argv[1]
if cmd == 'runs':
    for r in runs(sys.argv[2], int(sys.argv[3])): print(*r)
elif cmd == 'box': print(*box(sys.argv[2]))
elif cmd == 'inked': print(inked(sys.argv[2], int(sys.argv[3]), int(sys.argv[4])))
elif cmd == 'refs': refs(sys.argv[2], sys.argv[3])
elif cmd == 'identify': print('%s %.3f' % identify(sys.argv[2], int(sys.argv[3]), sys.argv[4], int(sys.argv[5])))
elif cmd == 'answer': print(answer(sys.argv[2], int(sys.argv[3]), int(sys.argv[4])))
PY
tool() { python3 "$work/tool.py" "$@"; }
command -v lame > /dev/null || fail "lame is needed to decode the feedback recordings for comparison"
mkdir -p "$work/refs"
tool refs "$pages/../feedback" "$work/refs"

e2e_open_reading rwid
import -window "$rwid" "$work/reading0.png"

# Waits (up to $2 s) until the recording has a sound run after offset $1 that
# is followed by silence; prints "start end" of the runs seen.
finished_runs() {
  local offset=$1 limit=$2 t=0 out
  while [ "$t" -lt $((limit * 10)) ]; do
    out=$(tool runs "$work/audio.raw" "$offset")
    if [ -n "$out" ] && ! grep -q open <<< "$out"; then echo "$out"; return 0; fi
    sleep 0.1; t=$((t + 1))
  done
  echo "$out"
}
shot() { import -window "$fwid" "$work/$1.png"; }
click() { xdotool mousemove --window "$fwid" "$1" "$2" click 1; }
# Clip lengths (ms) of the built-in feedback: praise and try-again.

# Opens the window from the tool bar (填一填 on the first spread) into fwid
# and waits until it is the active window, as a child sees it come up.
open_fillin() {
  xdotool mousemove --window "$rwid" 350 566 click 1
  fwid=""
  for _ in $(seq 1 100); do
    fwid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$rwid" | tail -n 1) || true
    [ -n "$fwid" ] && break
    sleep 0.1
  done
  [ -n "$fwid" ] || fail "the fill-in window did not open"
  eval "$(xdotool getwindowgeometry --shell "$fwid")"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "fill-in window is ${WIDTH}x${HEIGHT}"
  until_true 5 active_is "$fwid" || fail "the fill-in window did not become active"
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
close_fillin() {
  click 524 495
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$fwid" || return 0
    sleep 0.1
  done
  fail "返回 did not close the window"
}

# Opened anew until the box names one word of the page; that word is typed
# at once, without a click into the box: the box has the focus from the start.
word=""
for _ in $(seq 1 30); do
  offset=$(e2e_audio_bytes)
  open_fillin
  shot question
  read -r left width < <(tool box "$work/question.png")
  word=$(tool answer "$pages/p00.script" "$left" "$width")
  echo "box at $left, $width px: ${word:-more than one word fits}"
  [ -n "$word" ] && break
  close_fillin
done
[ -n "$word" ] || fail "no question whose word the box tells apart"
echo "the missing word is \"$word\""
xdotool type --delay 50 "$word"
sentence=$(finished_runs "$offset" 10 | head -n 1)
[ -n "$sentence" ] || fail "no sentence heard at opening"
echo "sentence heard at opening: $sentence (ms after the press)"
[ -n "$shots" ] && cp "$work/question.png" "$shots/fillin_question.png"

# Waits (up to 12 s) until, after offset $1, a sound begins 3.8 s or more
# after the first one began (the sentence after the 4-second wait that
# follows the feedback recording); prints the span of what sounded before it
# (the feedback), when the later sound began, and how long after the
# feedback's start, all in ms. A press handled late on a loaded machine
# delays both alike.
feedback_then_sentence() {
  local offset=$1 t=0 out
  local split='NR == 1 {s = $1} $1 < s + 3800 {e = $2} $1 >= s + 3800 && n == "" {n = $1}'
  while [ "$t" -lt 120 ]; do
    out=$(tool runs "$work/audio.raw" "$offset")
    if [ -n "$out" ] && awk "$split END{exit n == \"\"}" <<< "$out"; then break; fi
    sleep 0.1; t=$((t + 1))
  done
  echo "runs: $(tr '\n' ';' <<< "$out")" >&2
  awk "$split"' END {print (e == "" ? 0 : e - s), (n == "" ? -1 : n), (n == "" ? -1 : n - s)}' <<< "$out"
}

# Presses Enter on what the box holds; prints how long the feedback ran,
# how long after its start the next sentence began, and which feedback
# recording it was, with its match.
judge() {
  local offset span next
  offset=$(e2e_audio_bytes)
  xdotool key Return
  local gap
  read -r span next gap < <(feedback_then_sentence "$offset")
  echo "$span $gap $(tool identify "$work/audio.raw" "$offset" "$work/refs" "$next")"
}
# Clicks into the box, types $1 and judges it.
answer() {
  click $((left + width / 2)) 172
  xdotool type --delay 50 "$1"
  judge
}

# Right, typed at the opening, and Enter: the praise, then 4 s after its
# start the new sentence.
read -r span next clip score < <(judge)
echo "after the right answer: $clip (match $score) over $span ms, the next sentence $next ms after its start"
[[ "$clip" == right[123] ]] && awk -v s="$score" 'BEGIN{exit !(s > 0.8)}' || fail "no praise recording heard ($clip $score)"
[ "$next" -ge 3800 ] || fail "no new sentence 4 s after the praise"
shot right
read -r left width < <(tool box "$work/right.png")
echo "new question: box at $left, $width px (\"$(tool answer "$pages/p00.script" "$left" "$width")\")"
finished_runs "$(e2e_audio_bytes)" 10 > /dev/null

# Wrong: the try-again, 4 s later the sentence again, the box where it was and empty.
read -r span next clip score < <(answer "qqzx")
echo "after the wrong answer: $clip (match $score) over $span ms, the sentence again $next ms after its start"
[[ "$clip" == tryAgain[123] ]] && awk -v s="$score" 'BEGIN{exit !(s > 0.8)}' || fail "no try-again recording heard ($clip $score)"
[ "$next" -ge 3800 ] || fail "the sentence was not read again 4 s later"
shot wrong
read -r left3 width3 < <(tool box "$work/wrong.png")
[ "$left3 $width3" = "$left $width" ] || fail "the box moved after a wrong answer ($left3 $width3)"
ink=$(tool inked "$work/wrong.png" "$left" "$width")
echo "box after the wrong answer: $ink dark pixels inside (the caret at most)"
[ "$ink" -le 40 ] || fail "the box was not emptied ($ink dark pixels)"

# 答案 shows the missing word below.
click 312 495
sleep 0.5
shot answer
convert "$work/wrong.png" -crop 378x36+188+354 +repage "$work/a0.png"
convert "$work/answer.png" -crop 378x36+188+354 +repage "$work/a1.png"
changed=$(compare -metric AE "$work/a0.png" "$work/a1.png" null: 2>&1 || true)
echo "answer label: $changed pixels changed"
[ "${changed%%.*}" -gt 50 ] || fail "答案 showed nothing"
[ -n "$shots" ] && cp "$work/answer.png" "$shots/fillin_answer.png"

# 返回: back to the reading window on the same page.
close_fillin
kill -0 "$pid" 2>/dev/null || fail "the program ended"
sleep 0.5
import -window "$rwid" "$work/reading1.png"
diff=$(compare -metric AE "$work/reading0.png" "$work/reading1.png" null: 2>&1 || true)
echo "reading window after 返回: $diff pixels differ from before"
[ "${diff%%.*}" -lt 2000 ] || fail "the reading window does not show the same page"
e2e_quit "$rwid"
echo "PASS"
