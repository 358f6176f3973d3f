"""Cutting a page's recording into one clip per item.

The recording is decoded to 16 kHz mono; its pauses are the runs of 10 ms
frames well below the level of its speech. Of all pauses, the n - 1 that cut
it into n pieces are chosen together (a dynamic programme): long pauses are
preferred, and each piece should last about what its text takes to say, so a
pause inside a long sentence loses to the pause between two short ones. Each
clip starts LEAD_IN before its speech, whatever quiet the recording had
there, and ends a little after it.

The recogniser (pocketsphinx, from Debian) then hears each piece with a
grammar that allows only the page's own item texts; a piece it takes for its
own item is confirmed, any other is reported.
"""
import math
import os
import re
import shutil
import subprocess
import tempfile
import wave

import numpy as np

from wording import counted

RATE = 16000
FRAME = 0.01
MIN_PAUSE = 0.12
# The quiet kept before the speech: what a child waits, after pressing, before
# the voice starts, so it is short. At most half the pause before it.
LEAD_IN = 0.1
# The quiet kept after the speech, at most half the pause after it.
LEAD_OUT = 0.35
MODEL = "/usr/share/pocketsphinx/model/en-us"


def read_pcm(path):
    with wave.open(path) as w:
        if w.getframerate() != RATE or w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError("not 16 kHz 16-bit mono")
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float32)


def write_pcm(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(np.clip(samples, -32768, 32767).astype("<i2").tobytes())


def frame_levels(samples):
    n = int(RATE * FRAME)
    frames = len(samples) // n
    if frames == 0:
        return np.zeros(0)
    x = samples[:frames * n].reshape(frames, n)
    return 10 * np.log10((x * x).mean(axis=1) + 1.0)


def pauses(samples):
    """The pauses of a recording as (start, end) seconds, and the level threshold used."""
    db = frame_levels(samples)
    if db.size == 0:
        return [], 0.0
    loud = float(np.percentile(db, 95))
    floor = float(np.percentile(db, 5))
    threshold = max(floor + 6.0, loud - 30.0)
    quiet = db < threshold
    out = []
    i = 0
    while i < len(quiet):
        if quiet[i]:
            j = i
            while j < len(quiet) and quiet[j]:
                j += 1
            out.append((i * FRAME, j * FRAME))
            i = j
        else:
            i += 1
    return out, threshold


def syllables(text):
    """About how many syllables a text has (vowel groups of each word, at least one)."""
    n = 0
    for w in re.findall(r"[a-z']+|\d+", text.lower()):
        if w.isdigit():
            n += 2 * len(w)
            continue
        groups = re.findall(r"[aeiouy]+", w)
        k = len(groups) - (1 if w.endswith("e") and len(groups) > 1 and not w.endswith("le") else 0)
        n += max(1, k)
    return n


def expected_weight(text):
    """What one item takes to say, in relative units (a tune counts as twelve syllables)."""
    if text is None:
        return 8.0
    if text.strip().lower() == "tune":
        return 12.0
    return float(syllables(text)) + 2.0


def choose_cuts(speech, gaps, weights):
    """speech: (start, end) of the speech in the recording; gaps: pauses inside it (start, end),
    in order; weights: the items' expected lengths. Returns the indexes of the len(weights) - 1
    pauses to cut at, or None when there are too few pauses."""
    n = len(weights)
    m = len(gaps)
    if n == 1:
        return []
    if m < n - 1:
        return None
    # The speech the items share: all of it less the n - 1 longest pauses (those most likely cut).
    longest = sorted((e - s for s, e in gaps), reverse=True)[:n - 1]
    total = max(0.1 * n, speech[1] - speech[0] - sum(longest))
    wsum = float(sum(weights))
    exp = [total * w / wsum for w in weights]
    starts = [speech[0]] + [e for _, e in gaps]
    ends = [s for s, _ in gaps] + [speech[1]]
    gain = [4.0 * math.log(max(e - s, MIN_PAUSE) / MIN_PAUSE) for s, e in gaps]
    INF = float("inf")
    # best[i][j]: cost of items 0..i with item i ending at the start of gap j (j = m: the end).
    best = np.full((n, m + 1), INF)
    back = np.full((n, m + 1), -1, dtype=np.int64)

    def piece_cost(a, b, e):
        d = max(ends[b] - starts[a], 0.05)
        return (math.log(d / e)) ** 2

    for j in range(m + 1):
        if j <= m - (n - 1):
            best[0][j] = piece_cost(0, j, exp[0]) - (gain[j] if j < m else 0.0)
    for i in range(1, n):
        last = i == n - 1
        for j in range(i, m + 1):
            if last and j != m:
                continue
            if not last and (j == m or j > m - (n - 1 - i)):
                continue
            g = gain[j] if j < m else 0.0
            row = best[i - 1]
            cand = INF
            arg = -1
            for k in range(i - 1, j):
                if row[k] == INF:
                    continue
                c = row[k] + piece_cost(k + 1, j, exp[i]) - g
                if c < cand:
                    cand, arg = c, k
            best[i][j], back[i][j] = cand, arg
    if best[n - 1][m] == INF:
        return None
    cuts = []
    j = m
    for i in range(n - 1, 0, -1):
        j = int(back[i][j])
        cuts.append(j)
    return sorted(cuts)


def cut(samples, texts):
    """Cuts a recording into len(texts) clips: a list of (start, end) seconds for each, or a
    reason why it cannot."""
    duration = len(samples) / float(RATE)
    ps, _ = pauses(samples)
    if not ps:
        return None, "the recording has no pause at all"
    # Speech runs from the end of a leading pause to the start of a trailing one.
    s0 = ps[0][1] if ps[0][0] <= 0.0 else 0.0
    s1 = ps[-1][0] if ps[-1][1] >= duration - FRAME else duration
    inner = [(a, b) for a, b in ps if a > s0 and b < s1 and b - a >= MIN_PAUSE]
    if s1 - s0 < 0.2 * len(texts):
        return None, "the recording holds %.1f s of speech, too little for %s" % (
            max(0, s1 - s0), counted(len(texts), "item"))
    weights = [expected_weight(t) for t in texts]
    chosen = choose_cuts((s0, s1), inner, weights)
    if chosen is None:
        return None, "the recording has %s for %s (it is shorter than its texts, or the items " \
                     "follow each other without a pause)" % (counted(len(inner) + 1, "pause", "pauses"),
                                                             counted(len(texts), "item"))
    bounds = [s0] + [x for j in chosen for x in inner[j]] + [s1]
    spans = []
    for i in range(len(texts)):
        a, b = bounds[2 * i], bounds[2 * i + 1]
        before = (a - (bounds[2 * i - 1] if i else 0.0))
        after = ((bounds[2 * i + 2] if i + 1 < len(texts) else duration) - b)
        start = a - min(LEAD_IN, before if i == 0 else before / 2)
        end = b + min(LEAD_OUT, after if i + 1 == len(texts) else after / 2)
        spans.append((max(0.0, start), min(duration, end)))
    return spans, None


# --- The recogniser -----------------------------------------------------------

_dictionary = None


def dictionary():
    global _dictionary
    if _dictionary is None:
        words = set()
        path = os.path.join(MODEL, "cmudict-en-us.dict")
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if line.strip():
                        words.add(line.split()[0].split("(")[0])
        _dictionary = words
    return _dictionary


def phrase(text):
    """The words of text the recogniser knows, as its grammar writes them."""
    known = dictionary()
    return " ".join(w for w in re.findall(r"[a-z']+", (text or "").lower()) if w in known)


def recogniser_present():
    return shutil.which("pocketsphinx_batch") is not None and os.path.isdir(os.path.join(MODEL, "en-us"))


def recognise(pieces, texts):
    """Hears each piece (16 kHz samples) with a grammar of the page's texts; returns, for each
    piece, the text the recogniser chose (its phrase), or None when it could not run."""
    phrases = [phrase(t) for t in texts]
    choices = sorted({p for p in phrases if p})
    if not choices or not recogniser_present():
        return None
    with tempfile.TemporaryDirectory() as tmp:
        gram = os.path.join(tmp, "page.gram")
        with open(gram, "w") as f:
            f.write("#JSGF V1.0;\ngrammar page;\npublic <item> = %s;\n" % " | ".join("( %s )" % c for c in choices))
        names = []
        for i, piece in enumerate(pieces):
            name = "p%03d" % i
            piece.astype("<i2").tofile(os.path.join(tmp, name + ".raw"))
            names.append(name)
        ctl = os.path.join(tmp, "ctl")
        with open(ctl, "w") as f:
            f.write("\n".join(names) + "\n")
        hyp = os.path.join(tmp, "out.hyp")
        r = subprocess.run(["pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"),
                            "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-adcin", "yes",
                            "-cepdir", tmp, "-cepext", ".raw", "-ctl", ctl, "-jsgf", gram, "-hyp", hyp],
                           capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(hyp):
            return None
        heard = {}
        with open(hyp) as f:
            for line in f:
                m = re.match(r"^(.*)\((\S+) [-\d]+\)\s*$", line)
                if m:
                    heard[m.group(2)] = m.group(1).strip()
    return [heard.get(n, "") for n in names]
