"""Where each item of a page is printed: its text found among the spread's OCR
lines, its hot spot drawn around it; listen buttons, boxes and the listen icon
taken from the marks the scan shows.

Matching works on words. Every item is looked for in every line (the best run
of the line's words that spells it, letters compared loosely since OCR errs);
longer items are placed first, since a short one ("garden") may also stand
inside a longer one ("Go to the garden."); an item that could stand in several
places takes the one that keeps the items in reading order.
"""
import math
from dataclasses import dataclass

import numpy as np

import scans

SPOT_MIN_H, SPOT_MAX_H = 18, 24
PAD_X = 3          # design pixels of room left and right of the printed text
ASCENDER = 0.76    # height of l, d, k and capitals above the baseline, in font sizes
X_HEIGHT = 0.55


@dataclass
class Place:
    rect: tuple        # design (left, top, width, height)
    line: int = -1     # the OCR line it lies on
    order: float = 0.0  # reading position on the page
    score: float = 1.0


def _edits(a, b):
    if a == b:
        return 0
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i]
        for j, cb in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
        prev = cur
    return prev[-1]


def likeness(a, b):
    """0..1: how alike two words are, letter by letter."""
    if not a or not b:
        return 0.0
    return max(0.0, 1.0 - _edits(a, b) / float(max(len(a), len(b))))


def best_run(item_words, line_words, used):
    """The best local alignment of an item's words with a run of a line's words:
    (score 0..1, first, last) in line word indexes, or None. A word the OCR split or joined
    costs a little; a word not found costs its letters."""
    n, m = len(item_words), len(line_words)
    if n == 0 or m == 0:
        return None
    total = float(sum(len(w) for w in item_words))
    # score[i][j]: best alignment of item words :i ending at line word j-1, with its start.
    NEG = -1e9
    score = [[NEG] * (m + 1) for _ in range(n + 1)]
    start = [[-1] * (m + 1) for _ in range(n + 1)]
    for j in range(m + 1):
        score[0][j] = 0.0
        start[0][j] = j
    for i in range(1, n + 1):
        wi = item_words[i - 1]
        for j in range(0, m + 1):
            best, st = NEG, -1
            # item word not found (missed by the OCR)
            if score[i - 1][j] > NEG:
                best, st = score[i - 1][j] - len(wi), start[i - 1][j]
            if j > 0 and not used[j - 1]:
                lw = line_words[j - 1]
                # One line word for the last one, two or three item words (the OCR joined them).
                for g in (1, 2, 3):
                    if i - g < 0 or score[i - g][j - 1] <= NEG:
                        continue
                    joined = "".join(item_words[i - g:i])
                    s = likeness(joined, lw)
                    if s >= 0.5:
                        v = score[i - g][j - 1] + len(joined) * s - len(joined) * (1 - s)
                        if v > best:
                            best, st = v, start[i - g][j - 1]
                # One item word for the last two line words (the OCR split it).
                if j > 1 and not used[j - 2] and score[i - 1][j - 2] > NEG:
                    s = likeness(wi, line_words[j - 2] + lw)
                    if s >= 0.5:
                        v = score[i - 1][j - 2] + len(wi) * s - len(wi) * (1 - s) - 0.5
                        if v > best:
                            best, st = v, start[i - 1][j - 2]
                # an extra word in the line between item words (OCR noise)
                if score[i][j - 1] > NEG and start[i][j - 1] >= 0:
                    v = score[i][j - 1] - 0.5 * len(lw)
                    if v > best:
                        best, st = v, start[i][j - 1]
            score[i][j], start[i][j] = best, st
    best_j = max(range(m + 1), key=lambda j: score[n][j])
    s = score[n][best_j] / total
    if s <= 0.3 or start[n][best_j] < 0 or best_j <= start[n][best_j]:
        return None
    return s, start[n][best_j], best_j - 1


class TextFinder:
    """Finds the items' texts among a spread's OCR lines; lines read again in another mode
    (`add_lines`) join the search, each printed word claimed by one item at most."""

    def __init__(self, lines):
        self.lines, self.words, self.used, self.rank, self.heights = [], [], [], [], []
        self.add_lines(lines)

    def add_lines(self, lines):
        primary = len(self.lines)
        for line in lines:
            rank = float(len(self.lines)) if primary == 0 else self._rank_of(line)
            # A word the earlier reading already gave to an item stays given.
            used = [self._claimed(w) for w in line.words]
            self.lines.append(line)
            self.words.append([(scans.words_of(w.text) or [""])[0] for w in line.words])
            self.used.append(used)
            self.rank.append(rank)
            self.heights.append(float(np.median([w.y1 - w.y0 for w in line.words])))

    def _rank_of(self, line):
        """The reading position of a line found by a later reading: that of the first reading's
        line it lies on, or just after the nearest one above it on the same half."""
        x0, y0, x1, y1 = line.box
        half = (x0 + x1) / 2 > self.mid
        best, above = None, None
        for i, other in enumerate(self.lines):
            if self.rank[i] != float(i):
                continue
            a0, b0, a1, b1 = other.box
            if ((a0 + a1) / 2 > self.mid) != half:
                continue
            overlap = min(y1, b1) - max(y0, b0)
            if overlap > 0.5 * min(y1 - y0, b1 - b0) and a0 < x1 and x0 < a1:
                return float(i)
            if b1 <= (y0 + y1) / 2 and a0 < x1 + 200 and x0 < a1 + 200 and (above is None or b1 > above[1]):
                above = (i, b1)
        return above[0] + 0.5 if above else -0.5

    def _claimed(self, w):
        for li, line in enumerate(self.lines):
            for j, o in enumerate(line.words):
                if self.used[li][j] and o.x0 < w.x1 and w.x0 < o.x1 and o.y0 < w.y1 and w.y0 < o.y1:
                    return True
        return False

    def _claim(self, li, a, b):
        for j in range(a, b + 1):
            self.used[li][j] = True
        for j in range(a, b + 1):
            w = self.lines[li].words[j]
            for lj, line in enumerate(self.lines):
                for jj, o in enumerate(line.words):
                    if o.x0 < w.x1 and w.x0 < o.x1 and o.y0 < w.y1 and w.y0 < o.y1:
                        self.used[lj][jj] = True

    mid = 10 ** 9

    def locate(self, items, found, strict):
        """Places the items of [(k, text)] (page order) not yet in found ({k: (line, first,
        last, score)}). strict: an item whose best places all break the reading order of the
        items around it waits for a later pass."""
        wanted = {k: scans.words_of(text) for k, text in items}
        position = {k: n for n, (k, _) in enumerate(items)}
        # Long items first: they are the least ambiguous.
        for k, _ in sorted(items, key=lambda it: -sum(len(w) for w in wanted[it[0]])):
            iw = wanted[k]
            if not iw or k in found:
                continue
            cands = []
            for li, lw in enumerate(self.words):
                r = best_run(iw, lw, self.used[li])
                if r:
                    cands.append((r[0], li, r[1], r[2]))
            if not cands:
                continue
            before = [found[j] for j in found if position[j] < position[k]]
            after = [found[j] for j in found if position[j] > position[k]]
            lo = max(((self.rank[f[0]], f[1]) for f in before), default=(-1e9, -1))
            hi = min(((self.rank[f[0]], f[1]) for f in after), default=(1e9, 0))

            def fits(c):
                return lo < (self.rank[c[1]], c[2]) and (self.rank[c[1]], c[2]) < hi

            top = max(c[0] for c in cands)
            close = [c for c in cands if c[0] >= top - 0.15]
            # The place that keeps the reading order, then the better match, then the larger type
            # (a title rather than the running head that repeats it).
            close.sort(key=lambda c: (not fits(c), -round(c[0], 1), -self.heights[c[1]], (c[1], c[2])))
            if strict and not fits(close[0]) and (before or after):
                continue
            score, li, a, b = close[0]
            self._claim(li, a, b)
            found[k] = (li, a, b, score)
        return found


def locate_texts(items, lines, more=None, mid=None):
    """items: [(k, text)] in page order; lines: OCR lines (scans.Line) in reading order; more: a
    function giving further lines (a second reading) when some item is still missing. Returns
    (finder, {k: (line index, first word, last word, score)})."""
    finder = TextFinder([])
    if mid is not None:
        finder.mid = mid
    finder.add_lines(lines)
    found = finder.locate(items, {}, strict=True)
    if len(found) < len([1 for _, t in items if scans.words_of(t)]) and more is not None:
        finder.add_lines(more())
        finder.locate(items, found, strict=True)
    finder.locate(items, found, strict=False)
    return finder, found


def text_spot(img, line, a, b, pitch):
    """The hot spot (design left, top, width, height) of words a..b of an OCR line (in pixels of
    the straightened scan img): PAD_X left and right of the ink, as high as the type (18 to 24),
    centred on the body of the letters."""
    ws = line.words[a:b + 1]
    x0, x1 = min(w.x0 for w in ws), max(w.x1 for w in ws)
    y0, y1 = min(w.y0 for w in ws), max(w.y1 for w in ws)
    pad = (y1 - y0) * 0.1
    prof = scans.ink_rows(img, (x0, y0 - pad, x1, y1 + pad))
    sy = scans.DESIGN_H / float(img.height)
    sx = scans.DESIGN_W / float(img.width)
    top_ink, baseline, px = None, None, None
    if prof.size and prof.max() > 0:
        rows = np.nonzero(prof > 0.02)[0]
        strong = np.nonzero(prof > 0.35 * prof.max())[0]
        if rows.size and strong.size:
            top_ink = rows[0]
            baseline = strong[-1] + 1
            text = " ".join(w.text for w in ws)
            tall = any(c.isupper() or c.isdigit() or c in "bdfhklt'!?" for c in text)
            body = (baseline - top_ink) * sy
            px = body / (ASCENDER if tall else X_HEIGHT)
            yb = (y0 - pad) + baseline
    if px is None or not 6 <= px <= 40:
        px = (y1 - y0) * sy / 1.0
        yb = y1 - (y1 - y0) * 0.2
    h = int(max(SPOT_MIN_H, min(SPOT_MAX_H, round(px + 7), max(SPOT_MIN_H, math.floor(pitch)))))
    yc = yb * sy - 0.33 * px
    left = max(0, int(math.floor(x0 * sx - PAD_X)))
    right = min(scans.DESIGN_W, int(math.ceil(x1 * sx + PAD_X)))
    top = int(round(yc - h / 2.0))
    top = max(0, min(scans.DESIGN_H - h, top))
    return (left, top, right - left, h)


def line_pitch(lines, img, li):
    """The distance (design pixels) from line li to the nearest line above or below it that
    shares some of its width."""
    sy = scans.DESIGN_H / float(img.height)
    x0, y0, x1, y1 = lines[li].box
    yc = (y0 + y1) / 2.0
    best = 1e9
    for j, other in enumerate(lines):
        if j == li:
            continue
        a0, b0, a1, b1 = other.box
        if a1 < x0 or a0 > x1:
            continue
        d = abs((b0 + b1) / 2.0 - yc)
        if d > (y1 - y0) * 0.5:
            best = min(best, d)
    return best * sy if best < 1e9 else 30.0


def reading_order(half, y, x):
    return half * 10000.0 + y * 10 + x / 100.0


def assign_in_order(wanted, rings):
    """Assigns rings (design rectangles) to the wanted numbers 1..n in reading order: by half,
    then by rows (rings whose middles lie within half a ring's height are one row), then left to
    right."""
    rows = []
    for r in sorted(rings, key=lambda r: (r.x0 >= 400, (r.y0 + r.y1) / 2)):
        half = r.x0 >= 400
        yc = (r.y0 + r.y1) / 2
        if rows and rows[-1][0] == half and abs(rows[-1][1] - yc) < (r.y1 - r.y0) / 2:
            rows[-1][2].append(r)
        else:
            rows.append([half, yc, [r]])
    ordered = [r for _, _, rs in rows for r in sorted(rs, key=lambda r: r.x0)]
    return dict(zip(range(1, wanted + 1), ordered)), len(ordered)
