#!/usr/bin/python3
"""Finds recordings in the sound the program wrote through SDL's disk driver
(48 kHz, signed 16-bit, mono) while it is still being written. Each
recording's output samples are known (clip_pcm writes them, REFDIR/NAME.raw):
it is found where its opening lines up with what was heard, sample for
sample, so where it began is exact and no loudness threshold or pause length
decides anything. When it began is the time the piece of output holding its
first sample came (FILE's .times beside it, see sound_reader.py): the
program's waits are counted on that clock, which the driver's pace is not.

  find FILE FROM TIMEOUT REFDIR NAME...  the first of the named recordings that
                              began at or after byte FROM: prints its name, the
                              byte offset of its first sample, the match and
                              when it began, in ms (waits up to TIMEOUT s for it)
  length REFDIR NAME          the byte count of the recording
  bytes MS                    the byte count of MS ms of sound
"""
import os
import sys
import time

import numpy as np

from disk_audio import AUDIBLE, RATE, read

OPENING = RATE * 6 // 10     # 0.6 s of a recording from its first audible sample
GOOD = 0.95                  # a match at least this close is the recording


class Reference:
    def __init__(self, refdir, name):
        self.name = name
        samples = read(os.path.join(refdir, name + '.raw'))
        loud = np.nonzero(np.abs(samples) > AUDIBLE)[0]
        self.lead = int(loud[0]) if len(loud) else 0
        self.opening = samples[self.lead:self.lead + OPENING]
        self.norm = float(np.sqrt(np.sum(self.opening ** 2))) or 1.0


def scores(heard, ref):
    """Normalised correlation of the reference's opening at every place of heard."""
    n = len(ref.opening)
    if len(heard) < n:
        return np.zeros(0)
    size = 1 << int(np.ceil(np.log2(len(heard) + n)))
    corr = np.fft.irfft(np.fft.rfft(heard, size) * np.conj(np.fft.rfft(ref.opening, size)), size)[: len(heard) - n + 1]
    energy = np.concatenate(([0.0], np.cumsum(heard ** 2)))
    window = np.sqrt(np.maximum(energy[n:] - energy[:-n], 0.0))
    return corr / (ref.norm * np.maximum(window, ref.norm * 1e-3))


def find(path, start, timeout, refs):
    """(name, byte offset of the first sample, score) of the earliest
    recording at or after start, or None after the timeout."""
    start -= start % 2
    end_time = time.time() + timeout
    longest = max(r.lead + len(r.opening) for r in refs)
    searched = start  # bytes before this were searched already for every opening
    while True:
        size = os.path.getsize(path)
        begin = max(start, searched - 2 * longest)
        heard = read(path, begin)
        best = None
        for ref in refs:
            s = scores(heard, ref)
            hits = np.nonzero(s >= GOOD)[0]
            for at in hits:
                # Places a few samples apart match nearly as well: the best
                # of the next 10 ms is where the recording lines up.
                at = int(at) + int(np.argmax(s[at:at + RATE // 100]))
                first = begin + 2 * (at - ref.lead)
                if first < start:
                    continue
                if best is None or first < best[1] or (first == best[1] and s[at] > best[2]):
                    best = (ref.name, first, float(s[at]))
                break
        if best is not None:
            return best
        searched = size
        if time.time() > end_time:
            return None
        time.sleep(0.2)


def came(path, offset):
    """The clock in ms when the piece of output holding byte offset came."""
    when = None
    with open(os.path.splitext(path)[0] + '.times') as f:
        for line in f:
            at, ns = line.split()
            if int(at) > offset:
                break
            when = int(ns) / 1e6
    return when


def main(argv):
    cmd = argv[1] if len(argv) > 1 else ''
    if cmd == 'bytes':
        print(int(argv[2]) * RATE // 1000 * 2)
        return 0
    if cmd == 'length':
        print(os.path.getsize(os.path.join(argv[2], argv[3] + '.raw')))
        return 0
    if cmd == 'find':
        path, start, timeout, refdir = argv[2], int(argv[3]), float(argv[4]), argv[5]
        got = find(path, start, timeout, [Reference(refdir, n) for n in argv[6:]])
        if got is None:
            return 1
        print(got[0], got[1], '%.3f' % got[2], '%.1f' % came(path, got[1]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
