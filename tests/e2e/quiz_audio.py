#!/usr/bin/env python3
"""Reads the sound the program wrote through SDL's disk driver (48 kHz,
signed 16-bit, mono) while it is still being written, in blocks of 10 ms.

  onset FILE FROM [TIMEOUT]   byte offset of the first sound that starts after
                              a quiet stretch, at or after FROM (waits for it)
  quiet FILE FROM MS [TIMEOUT] byte offset where MS ms of quiet begin after
                              sound, at or after FROM (waits for it)
  match FILE AT REF...        1-based index of the reference whose opening
                              sounds most like the sound at AT; the score
                              goes to stderr
  bytes MS                    the byte count of MS ms of sound
"""
import array
import os
import sys
import time

RATE = 48000
BLOCK = RATE // 100          # 10 ms
BLOCK_BYTES = BLOCK * 2
LOUD = 250                   # mean absolute sample of a block with sound
QUIET_BEFORE = 3             # quiet blocks that must precede an onset


def envelope(path, start, count):
    """Mean absolute sample of `count` blocks from byte `start` (block aligned)."""
    start -= start % BLOCK_BYTES
    with open(path, 'rb') as f:
        f.seek(start)
        data = f.read(count * BLOCK_BYTES)
    samples = array.array('h')
    samples.frombytes(data[: len(data) - len(data) % 2])
    if sys.byteorder != 'little':
        samples.byteswap()
    out = []
    for b in range(len(samples) // BLOCK):
        chunk = samples[b * BLOCK:(b + 1) * BLOCK]
        out.append(sum(abs(s) for s in chunk) / BLOCK)
    return out


def poll(fn, timeout):
    end = time.time() + timeout
    while True:
        got = fn()
        if got is not None:
            return got
        if time.time() > end:
            return None
        time.sleep(0.05)


def onset(path, start, timeout=20.0):
    start -= start % BLOCK_BYTES

    def look():
        blocks = envelope(path, start, (os.path.getsize(path) - start) // BLOCK_BYTES)
        quiet = 0
        for i, v in enumerate(blocks):
            if v >= LOUD and quiet >= QUIET_BEFORE:
                return start + i * BLOCK_BYTES
            quiet = quiet + 1 if v < LOUD else 0
        return None

    return poll(look, timeout)


def quiet_after(path, start, ms, timeout=20.0):
    start -= start % BLOCK_BYTES
    need = ms // 10

    def look():
        blocks = envelope(path, start, (os.path.getsize(path) - start) // BLOCK_BYTES)
        heard, run = False, 0
        for i, v in enumerate(blocks):
            if v >= LOUD:
                heard, run = True, 0
            elif heard:
                run += 1
                if run >= need:
                    return start + (i - run + 1) * BLOCK_BYTES
        return None

    return poll(look, timeout)


def similarity(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    da = sum((x - ma) ** 2 for x in a) ** 0.5
    db = sum((y - mb) ** 2 for y in b) ** 0.5
    return num / (da * db) if da and db else 0.0


def match(path, at, refs, span=120, lag=15):
    # The opening 1.2 s of the sound against each reference, shifted by up
    # to 150 ms either way (onsets are found to a block or two).
    poll(lambda: True if os.path.getsize(path) >= at + span * BLOCK_BYTES else None, 10)
    seg = envelope(path, at, span)
    best, best_score, scores = 0, -2.0, []
    for i, ref in enumerate(refs, 1):
        env = envelope(path, max(0, ref - lag * BLOCK_BYTES), span + 2 * lag)
        score = max(similarity(seg, env[s:s + span]) for s in range(0, 2 * lag + 1))
        scores.append(round(score, 3))
        if score > best_score:
            best, best_score = i, score
    print('scores', scores, file=sys.stderr)
    return best, best_score


def main(argv):
    cmd = argv[1]
    if cmd == 'bytes':
        print(int(argv[2]) * RATE // 1000 * 2)
        return 0
    path = argv[2]
    if cmd == 'onset':
        got = onset(path, int(argv[3]), float(argv[4]) if len(argv) > 4 else 20.0)
    elif cmd == 'quiet':
        got = quiet_after(path, int(argv[3]), int(argv[4]), float(argv[5]) if len(argv) > 5 else 20.0)
    elif cmd == 'match':
        best, score = match(path, int(argv[3]), [int(r) for r in argv[4:]])
        got = best if score > 0.8 else None
    else:
        print(__doc__, file=sys.stderr)
        return 2
    if got is None:
        return 1
    print(got)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
