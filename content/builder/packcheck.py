"""The checks a pack folder must pass before the program can use it: every
page's script, clip list and hot spots with their counts, the Clip format
frame by frame, the word lists and drill lessons, the feedback recordings, the
pictures (decoded whole, at their sizes), the layout's places and the keys.
They are the checks the program's own pack test makes on the built-in pack,
made here on a folder.
"""
import hashlib
import io
import os

import contentsrc as cs
import recordings as rec

PICTURE_SIZES = {"pictures/drill.jpg": (4000, 2800), "pictures/fillin.jpg": (800, 600),
                 "pictures/wordorder.jpg": (800, 600), "pictures/tick.jpg": (20, 20), "pictures/cross.jpg": (20, 20),
                 "pictures/listen.jpg": (40, 40), "buttons/back.jpg": (40, 40), "buttons/next.jpg": (104, 40),
                 "buttons/answer.jpg": (60, 40), "buttons/ok.jpg": (60, 40)}
WORD_PAGES = {34: 104, 35: 44}


def parse_layout(text):
    """{page: {"spot": {K: rect}, "nopress": [K], "tick": {K: rect}, "answer": {K: rect},
    "overlay": (rect, digit), "listen": rect}} of a layout text; problems in "problems"."""
    pages, cur, problems = {}, None, []
    for n, raw in enumerate(text.splitlines(), 1):
        f = raw.split()
        if not f or f[0].startswith("#"):
            continue
        try:
            if f[0] == "page":
                cur = pages.setdefault(int(f[1]), {"spot": {}, "nopress": [], "tick": {}, "answer": {}})
            elif cur is None:
                problems.append("layout.txt:%d: a place before the first page line" % n)
            elif f[0] in ("spot", "tick", "answer"):
                k, rect = int(f[1]), tuple(int(v) for v in f[2:6])
                if len(rect) != 4:
                    raise ValueError
                cur[f[0]][k] = rect
                if f[0] == "spot" and len(f) > 6 and f[6] == "nopress":
                    cur["nopress"].append(k)
            elif f[0] == "overlay":
                cur["overlay"] = (tuple(int(v) for v in f[1:5]), int(f[5]))
            elif f[0] == "listen":
                cur["listen"] = tuple(int(v) for v in f[1:5])
            else:
                problems.append("layout.txt:%d: unknown line %r" % (n, f[0]))
        except (ValueError, IndexError):
            problems.append("layout.txt:%d: malformed line %r" % (n, raw[:60]))
    pages["problems"] = problems
    return pages


def _lines(b, what, problems):
    try:
        text = b.decode("gbk")
    except UnicodeDecodeError:
        problems.append("%s: not GBK text" % what)
        return []
    if not text or text.endswith("\r\n") or "\r\n\r\n" in text or text.replace("\r\n", "").count("\n") or \
            text.replace("\r\n", "").count("\r"):
        problems.append("%s: lines must be separated by CR LF, with no empty line and none after the last" % what)
    return text.split("\r\n")


def _inside(r, w=800, h=540):
    return r[0] >= 0 and r[1] >= 0 and r[2] > 0 and r[3] > 0 and r[0] + r[2] <= w and r[1] + r[3] <= h


def check_files(files):
    """Problems of a pack given as {relative path: bytes}; an empty list when it passes."""
    problems = []

    def get(path):
        b = files.get(path)
        if b is None:
            problems.append("%s: missing" % path)
        return b

    def clip_list(path):
        b = get(path)
        if b is None:
            return []
        entries = [p for p in b.decode("ascii", "replace").split("\n") if p]
        for p in entries:
            if ".." in p.split("/") or p.startswith("/") or p not in files:
                problems.append("%s: names %s, which is not in the pack" % (path, p))
        return [p for p in entries if p in files]

    formats = {}

    def clip_format(path):
        if path not in formats:
            why = rec.check_clip(files[path])
            if why:
                problems.append("%s: not a Clip (%s)" % (path, why))
                formats[path] = None
            else:
                formats[path] = rec.clip_format(files[path])
        return formats[path]

    page_clip_paths = []
    for page, (n, dollars) in enumerate(cs.PAGE_COUNTS):
        script = get("pages/p%02d.script" % page)
        lines = _lines(script, "pages/p%02d.script" % page, problems) if script is not None else []
        clips = clip_list("pages/p%02d.clips" % page)
        page_clip_paths += clips
        if script is not None and len(lines) != 2 * n:
            problems.append("pages/p%02d.script: %d lines, needs %d" % (page, len(lines), 2 * n))
        if len(clips) != n:
            problems.append("pages/p%02d.clips: %d clips, needs %d" % (page, len(clips), n))
        both = sum(1 for j in range(0, len(lines) - 1, 2) if lines[j] == "$" and lines[j + 1] == "$")
        only = sum(1 for j in range(0, len(lines) - 1, 2) if lines[j] != "$" and lines[j + 1] == "$")
        if lines and both != dollars:
            problems.append("pages/p%02d.script: %d items without text, needs %d" % (page, both, dollars))
        if lines and only != (1 if page == 32 else 0):
            problems.append("pages/p%02d.script: %d items with text but no translation" % (page, only))
        for j in range(0, len(lines) - 1, 2):
            if any(not 32 <= ord(c) < 127 for c in lines[j]):
                problems.append("pages/p%02d.script: item %d: English line is not plain ASCII" % (page, j // 2 + 1))
            if len(lines[j + 1].encode("gbk", "replace")) > cs.MAX_TRANSLATION_BYTES:
                problems.append("pages/p%02d.script: item %d: translation too long" % (page, j // 2 + 1))
        for p in clips:
            f = clip_format(p)
            if f and not (f[0] == 16000 and (f[1:] == (2000, 72) or f[1:] == (3000, 108))):
                problems.append("%s: a page Clip must be 16000 Hz at 2000 or 3000 bytes a second" % p)
    if len(page_clip_paths) != 751:
        problems.append("the page clip lists hold %d entries, need 751" % len(page_clip_paths))
    distinct = {files[p] for p in page_clip_paths}
    if len(set(page_clip_paths)) != 746 or len(distinct) != len(set(page_clip_paths)):
        problems.append("the page clip lists name %d recordings with %d different contents, need 746"
                        % (len(set(page_clip_paths)), len(distinct)))
    fast = sum(1 for p in set(page_clip_paths) if formats.get(p) and formats[p][1] == 3000)
    if fast != 15:
        problems.append("%d page Clips at 3000 bytes a second, need 15" % fast)
    word_lists = {}
    for page, n in WORD_PAGES.items():
        word_lists[page] = clip_list("pages/p%d.clips" % page)
        if len(word_lists[page]) != n:
            problems.append("pages/p%d.clips: %d clips, needs %d" % (page, len(word_lists[page]), n))
    word_paths = word_lists[34] + word_lists[35]
    for p in word_paths:
        f = clip_format(p)
        if f and f != (16000, 2000, 72):
            problems.append("%s: a word Clip must be 16000 Hz at 2000 bytes a second" % p)
        if p in files and files[p] in distinct:
            problems.append("%s: a word Clip has the bytes of a page Clip" % p)
    if len({files[p] for p in word_paths}) != len(word_paths):
        problems.append("the word-list Clips are not all different")
    k = 0
    for lesson, size in enumerate(cs.LESSON_SIZES, 1):
        words = get("drill/lesson%d.words" % lesson)
        lines = _lines(words, "drill/lesson%d.words" % lesson, problems) if words is not None else []
        if words is not None and len(lines) != 2 * size:
            problems.append("drill/lesson%d.words: %d lines, needs %d" % (lesson, len(lines), 2 * size))
        for j in range(0, len(lines), 2):
            if not lines[j] or lines[j].endswith(" "):
                problems.append("drill/lesson%d.words: word %d is empty or ends with a space" % (lesson, j // 2 + 1))
        clips = clip_list("drill/lesson%d.clips" % lesson)
        want = size + (1 if lesson == 6 else 0)
        if len(clips) != want:
            problems.append("drill/lesson%d.clips: %d clips, needs %d" % (lesson, len(clips), want))
            continue
        if clips[:size] != word_lists[34][k:k + size]:
            problems.append("drill/lesson%d.clips: not the word list's recordings in order" % lesson)
        k += size
        if lesson == 6:
            extra = clips[-1]
            f = clip_format(extra)
            if f and f != (16000, 2000, 72):
                problems.append("%s: must be 16000 Hz at 2000 bytes a second" % extra)
            if files[extra] in distinct or extra in word_lists[35]:
                problems.append("%s: lesson 6's extra word must be a recording of its own" % extra)
    feedback = []
    for name, seconds in cs.FEEDBACK:
        path = "feedback/%s.wav" % name
        b = get(path)
        if b is None:
            continue
        f = clip_format(path)
        if f and f != (24000, 3000, 72):
            problems.append("%s: a feedback Clip must be 24000 Hz at 3000 bytes a second" % path)
        elif f and abs(rec.clip_seconds(b) - seconds) > 0.35:
            problems.append("%s: lasts %.1f s, needs %.1f s" % (path, rec.clip_seconds(b), seconds))
        feedback.append(b)
    if len(set(feedback)) != len(feedback):
        problems.append("the feedback Clips are not all different")
    problems += check_pictures(files)
    problems += check_layout(files)
    return problems


def check_pictures(files):
    from PIL import Image
    problems = []
    sizes = set()

    def decode(path):
        b = files.get(path)
        if b is None:
            problems.append("%s: missing" % path)
            return None
        try:
            with Image.open(io.BytesIO(b)) as img:
                img.load()
                return img.format, img.size
        except (OSError, ValueError, SyntaxError) as e:
            problems.append("%s: does not decode (%s)" % (path, str(e)[:80]))
            return None

    for n in range(36):
        path = "pictures/spread%02d.jpg" % n
        r = decode(path)
        if r:
            fmt, (w, h) = r
            if fmt != "JPEG" or not (2101 <= w <= 2152 and 1517 <= h <= 1549):
                problems.append("%s: a %s of %d x %d, needs a JPEG of 2101..2152 x 1517..1549" % (path, fmt, w, h))
            sizes.add((w, h))
    if len(sizes) > 1:
        problems.append("the spreads are not all of one size: %s" % sorted(sizes))
    for path, size in sorted(PICTURE_SIZES.items()):
        r = decode(path)
        if r and (r[0] != "JPEG" or r[1] != size):
            problems.append("%s: a %s of %s, needs a JPEG of %d x %d" % (path, r[0], r[1], size[0], size[1]))
    g = files.get("pictures/loading.gif")
    info = None
    if g:
        try:
            with Image.open(io.BytesIO(g)) as img:
                delays = []
                for i in range(getattr(img, "n_frames", 1)):
                    img.seek(i)
                    img.load()
                    delays.append(img.info.get("duration"))
                info = (img.format, img.size, delays, "loop" in img.info)
        except (OSError, ValueError, EOFError):
            info = None
    if not info or info[:3] != ("GIF", (32, 32), [200] * 8) or not info[3]:
        problems.append("pictures/loading.gif: needs a looping GIF of 32 x 32 with 8 frames of 200 ms")
    return problems


def check_layout(files):
    problems = []
    b = files.get("layout.txt")
    if b is None:
        return ["layout.txt: missing"]
    lay = parse_layout(b.decode("utf-8", "replace"))
    problems += lay.pop("problems")
    keys = parse_keys(files.get("keys.txt", b""), problems)
    for page in range(36):
        p = lay.get(page)
        if p is None:
            problems.append("layout.txt: no page %d" % page)
            continue
        where = "layout.txt page %d" % page
        want = WORD_PAGES.get(page) or (25 if page == 23 else cs.PAGE_COUNTS[page][0])
        if sorted(p["spot"]) != list(range(1, want + 1)):
            problems.append("%s: hot spots %s, needs 1 to %d" % (where, _ranges(sorted(p["spot"])), want))
        for k, r in p["spot"].items():
            if not _inside(r) or not 16 <= r[3] <= 24:
                problems.append("%s: hot spot %d %s is off the page or not 16 to 24 high" % (where, k, r))
        if p["nopress"] != ([20] if page == 16 else []):
            problems.append("%s: hot spots without press handling %s" % (where, p["nopress"]))
        if page < 34:
            ov = p.get("overlay")
            digit = 0 if page in (0, 1) else (2 if page in (3, 5) else 1)
            if not ov or ov[0][2:] != (20, 20) or not 0 <= ov[0][0] <= 16 or not -4 <= ov[0][1] <= 12 or ov[1] != digit:
                problems.append("%s: quiz overlay %s" % (where, ov))
        if ("listen" in p) != (page in cs.LISTEN_ICON_PAGES):
            problems.append("%s: %s listen icon" % (where, "a" if "listen" in p else "no"))
        elif "listen" in p and (p["listen"][2:] != (20, 20) or not _inside(p["listen"])):
            problems.append("%s: listen icon %s" % (where, p["listen"]))
        ticks, answers = keys["ticks"].get(page, []), keys["answers"].get(page, [])
        if sorted(p["tick"]) != list(range(1, len(ticks) + 1)):
            problems.append("%s: %d tick boxes, the keys have %d" % (where, len(p["tick"]), len(ticks)))
        for k, r in p["tick"].items():
            if r[2:] != (15, 16) or not _inside((r[0] + 7, r[1] + 8, 15, 16)):
                problems.append("%s: tick box %d %s" % (where, k, r))
        if sorted(p["answer"]) != list(range(1, len(answers) + 1)):
            problems.append("%s: %d answer boxes, the keys have %d" % (where, len(p["answer"]), len(answers)))
        for k, r in p["answer"].items():
            if not _inside(r) or (k <= len(answers) and r[2:] != cs.answer_box_size(page, k, answers[k - 1])):
                problems.append("%s: answer box %d %s" % (where, k, r))
    if keys["ticks"] != cs.TICK_KEYS:
        problems.append("keys.txt: tick keys differ from the book's")
    if keys["answers"] != cs.ANSWER_KEYS:
        problems.append("keys.txt: answer keys differ from the book's")
    return problems


def parse_keys(b, problems):
    keys = {"ticks": {}, "answers": {}}
    for line in b.decode("gbk", "replace").splitlines():
        f = line.split()
        if not f or f[0].startswith("#"):
            continue
        try:
            if f[0] == "ticks":
                keys["ticks"][int(f[1])] = [int(v) for v in f[2:]]
            elif f[0] == "answers":
                keys["answers"][int(f[1])] = f[2:]
        except ValueError:
            problems.append("keys.txt: malformed line %r" % line[:60])
    return keys


def _ranges(ks):
    if not ks:
        return "none"
    return "%d to %d (%d)" % (ks[0], ks[-1], len(ks)) if ks == list(range(ks[0], ks[-1] + 1)) else str(ks)


def read_folder(folder):
    """{relative path: bytes} of a pack folder (files only; links and names leaving it refused)."""
    out, problems = {}, []
    for root, dirs, names in os.walk(folder):
        for n in names:
            full = os.path.join(root, n)
            rel = os.path.relpath(full, folder).replace(os.sep, "/")
            if os.path.islink(full):
                problems.append("%s: a link" % rel)
                continue
            if os.path.getsize(full) > 64 * 1024 * 1024:
                problems.append("%s: too large" % rel)
                continue
            with open(full, "rb") as f:
                out[rel] = f.read()
    return out, problems


def digest(files):
    h = hashlib.sha256()
    for p in sorted(files):
        h.update(p.encode() + b"\0" + files[p])
    return h.hexdigest()[:16]
