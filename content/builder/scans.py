"""Reading a scanned spread: straightening it, reading its printed lines with
tesseract, and finding its printed marks (listen buttons, tick and answer
boxes, the listen icon) by their shapes.

Everything here is in pixels of the straightened scan until `to_design`
turns it into design coordinates of the 800 x 540 page picture.
"""
import os
import re
import subprocess
import tempfile
from dataclasses import dataclass, field

import numpy as np
from PIL import Image

DESIGN_W, DESIGN_H = 800, 540
SPREAD_W, SPREAD_H = 2136, 1530
OCR_MAX_WIDTH = 3000  # wider scans are read at this width: more costs time and reads no better
MAX_SKEW = 3.0        # degrees a scan may lie askew


@dataclass
class Word:
    text: str
    x0: float
    y0: float
    x1: float
    y1: float
    conf: float
    line: int          # index of its line in reading order


@dataclass
class Line:
    words: list = field(default_factory=list)

    @property
    def box(self):
        return (min(w.x0 for w in self.words), min(w.y0 for w in self.words),
                max(w.x1 for w in self.words), max(w.y1 for w in self.words))

    @property
    def text(self):
        return " ".join(w.text for w in self.words)


def grey(img):
    return np.asarray(img.convert("L"), dtype=np.float32)


def skew_angle(img):
    """The angle (degrees, counter-clockwise) by which the printed lines lie askew: the one whose
    row profile of dark pixels is sharpest, found coarse then fine."""
    small = img.convert("L")
    scale = 1200.0 / small.width
    small = small.resize((1200, max(1, int(round(small.height * scale)))), Image.BILINEAR)
    g = np.asarray(small, dtype=np.float32)
    ys, xs = np.nonzero(g < min(140.0, float(np.percentile(g, 8))))
    # Leave out the edges, where a scanner's border or shadow lies.
    keep = (xs > 0.03 * small.width) & (xs < 0.97 * small.width) & (ys > 0.03 * g.shape[0]) & (ys < 0.97 * g.shape[0])
    ys, xs = ys[keep], xs[keep]
    if len(xs) < 200:
        return 0.0
    if len(xs) > 150000:
        pick = np.random.default_rng(1).choice(len(xs), 150000, replace=False)
        ys, xs = ys[pick], xs[pick]
    height = g.shape[0]
    # Each half of the spread on its own: the two pages' lines need not lie at the same heights,
    # and a tilt that lines one page's rows up with the other's would look sharp.
    halves = []
    for side in (xs < small.width / 2.0, xs >= small.width / 2.0):
        hx, hy = xs[side], ys[side]
        halves.append((hx - (hx.mean() if len(hx) else 0.0), hy))

    def sharpness(a):
        t = np.tan(np.radians(a))
        total = 0.0
        for hx, hy in halves:
            y = hy + hx * t
            hist = np.bincount(np.clip(y, 0, height - 1).astype(np.int64), minlength=height).astype(np.float64)
            total += float((hist ** 2).sum())
        return total

    best = max(np.arange(-MAX_SKEW, MAX_SKEW + 1e-9, 0.2), key=sharpness)
    best = max(np.arange(best - 0.2, best + 0.2 + 1e-9, 0.02), key=sharpness)
    return float(best)


def straighten(img):
    """(straightened image, angle): the scan turned so its printed lines lie level, the corners
    filled with the paper's colour."""
    angle = skew_angle(img)
    if abs(angle) < 0.02:
        return img, 0.0
    g = np.asarray(img.convert("RGB"))
    paper = tuple(int(v) for v in np.median(g[::16, ::16].reshape(-1, 3), axis=0))
    return img.rotate(-angle, resample=Image.BICUBIC, expand=False, fillcolor=paper), angle


def spread_picture(img):
    """The page picture of a straightened scan: the pack's spread size."""
    return img.resize((SPREAD_W, SPREAD_H), Image.LANCZOS)


def _tesseract(img, langs, psm=3):
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "scan.png")
        img.convert("L").save(path)
        r = subprocess.run(["tesseract", path, "-", "-l", langs, "--psm", str(psm), "tsv"],
                           capture_output=True, text=True, env=env)
    if r.returncode != 0:
        raise RuntimeError("tesseract failed: %s" % r.stderr.strip()[-300:])
    return r.stdout


def read_lines(img, langs="eng", psm=3):
    """The printed lines of a straightened spread in tesseract's reading order (columns kept
    apart), each line's words left to right, in pixels of img. A line is split where a gap wider
    than twice its height separates its words (a grid of words is several pieces)."""
    scale = 1.0
    work = img
    if img.width > OCR_MAX_WIDTH:
        scale = img.width / float(OCR_MAX_WIDTH)
        work = img.resize((OCR_MAX_WIDTH, int(round(img.height / scale))), Image.LANCZOS)
    tsv = _tesseract(work, langs, psm)
    groups = {}
    order = []
    for row in tsv.splitlines()[1:]:
        f = row.split("\t")
        if len(f) < 12 or f[0] != "5":
            continue
        text = f[11].strip()
        if not text:
            continue
        key = (int(f[2]), int(f[3]), int(f[4]))
        x, y, w, h = (float(v) * scale for v in f[6:10])
        if key not in groups:
            groups[key] = []
            order.append(key)
        groups[key].append(Word(text, x, y, x + w, y + h, float(f[10]), 0))
    lines = []
    for key in order:
        words = sorted(groups[key], key=lambda w: w.x0)
        height = np.median([w.y1 - w.y0 for w in words])
        piece = [words[0]]
        for w in words[1:]:
            if w.x0 - piece[-1].x1 > 2.0 * height:
                lines.append(Line(piece))
                piece = []
            piece.append(w)
        lines.append(Line(piece))
    for n, line in enumerate(lines):
        for w in line.words:
            w.line = n
    return lines


def to_design(img, rect):
    """A rectangle (x0, y0, x1, y1) in pixels of img as design (x0, y0, x1, y1)."""
    sx, sy = DESIGN_W / float(img.width), DESIGN_H / float(img.height)
    return (rect[0] * sx, rect[1] * sy, rect[2] * sx, rect[3] * sy)


# --- Printed marks ------------------------------------------------------------

@dataclass
class Ring:
    """A closed outline: a listen button (rounded, with a mark inside) or a box (square
    corners, empty inside); design coordinates."""
    x0: float
    y0: float
    x1: float
    y1: float
    kind: str          # "button" or "box"


def _components(mask):
    """Connected components (8-neighbour) of a boolean mask, by runs: a list of
    (x0, y0, x1, y1, pixels) with x1, y1 exclusive."""
    h, w = mask.shape
    padded = np.zeros((h, w + 2), dtype=np.int8)
    padded[:, 1:-1] = mask
    d = np.diff(padded, axis=1)
    starts = [np.nonzero(d[y] == 1)[0] for y in range(h)]
    ends = [np.nonzero(d[y] == -1)[0] for y in range(h)]
    parent = []

    def find(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    runs = []  # (y, x0, x1, id)
    prev = []
    for y in range(h):
        cur = []
        j = 0
        for s, e in zip(starts[y], ends[y]):
            rid = len(parent)
            parent.append(rid)
            while j < len(prev) and prev[j][1] < s - 1:
                j += 1
            k = j
            while k < len(prev) and prev[k][0] <= e:
                a, b = find(prev[k][2]), find(rid)
                if a != b:
                    parent[b] = a
                k += 1
            cur.append((s, e, rid))
            runs.append((y, s, e, rid))
        prev = cur
    comps = {}
    for y, s, e, rid in runs:
        r = find(rid)
        c = comps.get(r)
        if c is None:
            comps[r] = [s, y, e, y + 1, e - s]
        else:
            c[0] = min(c[0], s)
            c[1] = min(c[1], y)
            c[2] = max(c[2], e)
            c[3] = y + 1
            c[4] += e - s
    return [tuple(c) for c in comps.values()]


def find_rings(img):
    """Listen buttons and boxes on a straightened spread (design coordinates): closed outlines
    14 to 32 design pixels high; a rounded one with a mark inside is a button, a square-cornered
    empty one a box."""
    per = 2.0  # work at two pixels a design pixel
    small = img.convert("RGB").resize((int(DESIGN_W * per), int(DESIGN_H * per)), Image.BILINEAR)
    a = np.asarray(small, dtype=np.int16)
    paper = np.median(a[::8, ::8].reshape(-1, 3), axis=0)
    diff = np.abs(a - paper).max(axis=2)
    dark = a.min(axis=2)
    mask = (diff > 55) | (dark < 190)
    out = []
    for x0, y0, x1, y1, n in _components(mask):
        w, h = (x1 - x0) / per, (y1 - y0) / per
        if not (12 <= h <= 32 and 12 <= w <= 140 and w >= 0.8 * h):
            continue
        area = (x1 - x0) * (y1 - y0)
        if n > 0.5 * area:
            continue
        m = int(per * 2)
        inner = mask[y0 + m:y1 - m, x0 + m:x1 - m]
        if inner.size == 0:
            continue
        # An outline: the middle row is marked near both ends and the middle column near both ends.
        mid_row = mask[(y0 + y1) // 2, x0:x1]
        mid_col = mask[y0:y1, (x0 + x1) // 2]
        edge = max(3, int(per * 2.5))
        if not (mid_row[:edge].any() and mid_row[-edge:].any() and mid_col[:edge].any() and mid_col[-edge:].any()):
            continue
        # The ring is one component: its own pixels must surround the inside on all four sides.
        c = int(per * 1.5)
        corners = [mask[y0:y0 + c, x0:x0 + c].any(), mask[y0:y0 + c, x1 - c:x1].any(),
                   mask[y1 - c:y1, x0:x0 + c].any(), mask[y1 - c:y1, x1 - c:x1].any()]
        ink_inside = inner.mean()
        if all(corners) and ink_inside < 0.02:
            kind = "box"
        elif not any(corners) and ink_inside > 0.04 and 1.6 * h <= w <= 4.5 * h and 16 <= h <= 26:
            kind = "button"
        else:
            continue
        out.append(Ring(x0 / per, y0 / per, x1 / per, y1 / per, kind))
    return out


def find_icon(img, template, threshold=0.75):
    """Where the printed icon `template` (a picture of it) appears on the spread: the design
    (x0, y0, x1, y1) of the best match, its score (-1..1), or None below threshold. The icon is
    looked for at the size it has in design coordinates (20 x 20)."""
    per = 2.0
    size = int(20 * per)
    g = grey(img.resize((int(DESIGN_W * per), int(DESIGN_H * per)), Image.BILINEAR)).astype(np.float64)
    t = grey(template.resize((size, size), Image.BILINEAR)).astype(np.float64)
    t = t - t.mean()
    tn = np.sqrt((t ** 2).sum())
    if tn == 0:
        return None
    H, W = g.shape
    fh, fw = H + size, W + size
    F = np.fft.rfft2(g, (fh, fw))
    T = np.fft.rfft2(t[::-1, ::-1], (fh, fw))
    corr = np.fft.irfft2(F * T, (fh, fw))[size - 1:H, size - 1:W]
    # Local sums for the window's mean and energy.
    c1 = np.cumsum(np.cumsum(np.pad(g, ((1, 0), (1, 0))), 0), 1)
    c2 = np.cumsum(np.cumsum(np.pad(g * g, ((1, 0), (1, 0))), 0), 1)

    def box(c):
        return c[size:, size:] - c[:-size, size:] - c[size:, :-size] + c[:-size, :-size]

    s1, s2 = box(c1), box(c2)
    var = s2 - s1 * s1 / (size * size)
    score = corr / (np.sqrt(np.maximum(var, 1e-6)) * tn)
    score[var < 1e-3 * size * size] = -1
    y, x = np.unravel_index(int(np.argmax(score)), score.shape)
    best = float(score[y, x])
    if best < threshold:
        return None
    return (x / per, y / per, (x + size) / per, (y + size) / per), best


def ink_rows(img, rect):
    """Row profile of dark ink (fraction of pixels per row) of img inside rect (pixels)."""
    x0, y0, x1, y1 = (int(round(v)) for v in rect)
    g = grey(img.crop((x0, y0, x1, y1)))
    if g.size == 0:
        return np.zeros(0)
    paper = np.percentile(g, 90)
    return ((paper - g) > 60).mean(axis=1)


def words_of(text):
    """The words of a text as OCR matching sees them: lower case letters, digits and apostrophes."""
    return [w for w in (re.sub(r"[^a-z0-9']", "", t.lower().replace("\u2019", "'")) for t in text.split()) if w]
