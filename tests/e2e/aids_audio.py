#!/usr/bin/python3
"""Measures the learning aids in what the program wrote through SDL's disk
driver (48 kHz, signed 16-bit, mono), and the frame over a sentence in a
screenshot.

  noise PATH SECONDS          writes a capture input of noise in which no
                              stretch of samples comes twice
  slowed FILE FROM REFDIR NAME FACTOR
                              the first sound heard from byte FROM on, once
                              it has had time to end: its audible length and
                              median pitch against the recording's (REFDIR/
                              NAME.raw) at FACTOR of its speed; exit status 1
                              when the length is not 1/FACTOR of the
                              recording's or the pitch not the same, within 3%
  captured FILE FROM INPUT REFDIR NAME GAP_MS
                              the recording NAME began at byte FROM; after it
                              and GAP_MS of silence the child's recording must
                              follow: a stretch of INPUT heard sample for
                              sample, as long as the recording and 1.5 s more
  frame SHOT BEFORE X Y LEFT TOP WIDTH HEIGHT
                              the share of the frame's top and bottom rows
                              round the hot spot at LEFT, TOP (window X, Y on
                              the screen) that turned orange since BEFORE
"""
import os
import sys
import time

import numpy as np

from disk_audio import AUDIBLE, RATE, read

TOLERANCE = 0.03


def wait_size(path, size, timeout):
    end = time.time() + timeout
    while os.path.getsize(path) < size:
        if time.time() > end:
            return False
        time.sleep(0.2)
    return True


def audible_span(samples):
    loud = np.nonzero(np.abs(samples) > AUDIBLE)[0]
    if len(loud) == 0:
        return None
    return int(loud[0]), int(loud[-1]) + 1


def median_pitch(samples):
    """The median fundamental of the voiced 40 ms frames, by normalised
    autocorrelation between 70 and 450 Hz."""
    frame, hop = RATE * 40 // 1000, RATE * 10 // 1000
    low, high = RATE // 450, RATE // 70
    loudest = np.max(np.abs(samples)) if len(samples) else 0
    found = []
    for at in range(0, len(samples) - frame - high, hop):
        x = samples[at:at + frame + high]
        x = x - np.mean(x)
        head = x[:frame]
        if np.sqrt(np.mean(head ** 2)) < 0.1 * loudest:
            continue
        energy = np.sum(head ** 2)
        best, lag = 0.0, 0
        for t in range(low, high):
            tail = x[t:t + frame]
            r = np.dot(head, tail) / np.sqrt(energy * np.sum(tail ** 2) + 1e-9)
            if r > best:
                best, lag = r, t
        if best > 0.6:
            found.append(RATE / lag)
    return float(np.median(found)) if found else 0.0


def slowed(path, start, refdir, name, factor):
    ref = read(os.path.join(refdir, name + '.raw'))
    want = int(len(ref) / factor)
    if not wait_size(path, start + 2 * (want + RATE), 30):
        print('the slowed recording was not heard whole')
        return 1
    heard = read(path, start, want + RATE)
    a, b = audible_span(ref), audible_span(heard)
    if b is None:
        print('nothing was heard')
        return 1
    ref_ms = (a[1] - a[0]) * 1000 / RATE
    heard_ms = (b[1] - b[0]) * 1000 / RATE
    ratio = heard_ms / ref_ms
    p0, p1 = median_pitch(ref[a[0]:a[1]]), median_pitch(heard[b[0]:b[1]])
    length_ok = abs(ratio * factor - 1) <= TOLERANCE
    pitch_ok = p0 > 0 and abs(p1 / p0 - 1) <= TOLERANCE
    print('length %.0f ms -> %.0f ms (x%.3f, want x%.3f); median pitch %.1f Hz -> %.1f Hz' %
          (ref_ms, heard_ms, ratio, 1 / factor, p0, p1))
    return 0 if length_ok and pitch_ok else 1


def captured(path, start, inpath, refdir, name, gap_ms):
    ref_len = os.path.getsize(os.path.join(refdir, name + '.raw')) // 2
    length_ms = ref_len * 1000 // RATE
    want = (length_ms + 1500) * RATE // 1000
    begin = start // 2 + ref_len + gap_ms * RATE // 1000
    if not wait_size(path, 2 * (begin + want + RATE // 2), 60):
        print('the recording was not heard whole')
        return 1
    heard = np.frombuffer(open(path, 'rb').read(), dtype='<i2')
    given = np.frombuffer(open(inpath, 'rb').read(), dtype='<i2')
    # Where the heard stretch begins in the input: its first 16 samples are
    # found once, since no stretch of the noise comes twice.
    key = heard[begin:begin + 16].tobytes()
    raw = given.tobytes()
    at = raw.find(key)
    while at >= 0 and at % 2:
        at = raw.find(key, at + 1)
    if at < 0:
        print('what follows the sentence and the gap is not the captured sound')
        return 1
    j = at // 2
    n = 0
    limit = min(len(heard) - begin, len(given) - j)
    same = heard[begin:begin + limit] == given[j:j + limit]
    n = int(np.argmin(same)) if not same.all() else limit
    before_silent = not np.any(np.abs(heard[begin - gap_ms * RATE // 1000 + 10:begin]) > 0)
    print('after the sentence and %d ms: %d samples heard exactly as captured (from input sample %d), want %d%s' %
          (gap_ms, n, j, want, '' if before_silent else '; the gap was not silent'))
    return 0 if n == want and before_silent else 1


def frame(shot, before, x, y, left, top, width, height):
    from PIL import Image
    now = Image.open(shot).convert('RGB')
    was = Image.open(before).convert('RGB')
    turned = total = 0
    for row in (top - 2, top + height + 1):
        for col in range(left, left + width):
            r, g, b = now.getpixel((x + col, y + row))
            r0, g0, b0 = was.getpixel((x + col, y + row))
            total += 1
            if (r - b) - (r0 - b0) > 60 and r > 200:
                turned += 1
    print('%.2f' % (turned / max(1, total)))
    return 0


def main(argv):
    cmd = argv[1] if len(argv) > 1 else ''
    if cmd == 'noise':
        n = int(float(argv[3]) * RATE)
        x, out = 12345, np.empty(n, dtype='<i2')
        for i in range(n):
            x = (x * 1664525 + 1013904223) & 0xFFFFFFFF
            out[i] = (x >> 16) % 16000 - 8000
        out.tofile(argv[2])
        return 0
    if cmd == 'slowed':
        return slowed(argv[2], int(argv[3]), argv[4], argv[5], float(argv[6]))
    if cmd == 'captured':
        return captured(argv[2], int(argv[3]), argv[4], argv[5], argv[6], int(argv[7]))
    if cmd == 'frame':
        return frame(argv[2], argv[3], *map(int, argv[4:10]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
