"""The build step: scans, corrected texts and recordings into a pack folder.

Inputs are checked first, all of them, with one line per bad file (the shared
input check, content/tools/inputcheck.py). Then each page is done on its own
(in parallel): its scan straightened and read, its items placed, its
recording cut, heard and encoded. The pack is put together in memory and
written beside OUT, checked there by the program itself (packcheck.py), and
only then moved into place whole. The review sheets and the report are
written in any case.
"""
import hashlib
import io
import os
import re
import sys
import tempfile
import time
from dataclasses import dataclass, field
from multiprocessing import Pool

import contentsrc as cs
import inputcheck
import layoutfile
import packcheck
import packdir
import recordings as rec

import cutting
import places
import review
import scans
from wording import counted

SPREADS = 36
BASE_FILES = ["pictures/drill.jpg", "pictures/fillin.jpg", "pictures/wordorder.jpg", "pictures/tick.jpg",
              "pictures/cross.jpg", "pictures/listen.jpg", "pictures/loading.gif", "buttons/back.jpg",
              "buttons/next.jpg", "buttons/answer.jpg", "buttons/ok.jpg"]


@dataclass
class Item:
    """What the builder needs of one item of a page: its number, what is printed, what is said,
    and what it makes (a hot spot and/or a clip)."""
    k: int
    kind: str                 # "text", "button" (a "$" item), "none" (no hot spot)
    printed: str
    spoken: str
    clip: str = None          # pack path of the clip this item records, None when it shares one
    avg: int = 2000
    nopress: bool = False


@dataclass
class PageJob:
    number: int
    scan: str
    track: str
    items: list
    ticks: int = 0
    answers: list = field(default_factory=list)
    listen: bool = False
    places_fix: dict = None
    listen_icon: bytes = None


@dataclass
class PageResult:
    number: int
    spread: bytes = None
    sheet: bytes = None
    spots: dict = field(default_factory=dict)
    ticks: dict = field(default_factory=dict)
    answers: dict = field(default_factory=dict)
    listen: tuple = None
    clips: dict = field(default_factory=dict)     # pack path -> Clip bytes
    starts: dict = field(default_factory=dict)    # k -> (start, end) seconds in the page's recording
    faults: list = field(default_factory=list)    # could not place / cut: the pack cannot be made
    notes: list = field(default_factory=list)     # worth a look, the pack is still made
    angle: float = 0.0
    seconds: float = 0.0
    nopress: set = field(default_factory=set)
    guessed: list = field(default_factory=list)


def plan(book):
    """The jobs' items for every page: which items get a hot spot, which record a clip (the first
    that says a text; a repeat shares it), which clips are at 3000 bytes a second."""
    fast = cs.fast_speech_keys(book)
    first = {}
    pages, lists = [], []
    for page in book.pages:
        items, paths = [], []
        for k, it in enumerate(page.items, 1):
            key = cs.speech_key(it)
            kind = "none" if not it.has_spot else ("button" if it.kind == "blank" else "text")
            spoken = "tune" if key[0] == "tune" else it.spoken
            x = Item(k, kind, it.english, spoken, nopress=it.kind == "press-off")
            if key not in first:
                first[key] = "clips/p%02d_%02d.wav" % (page.number, k)
                x.clip = first[key]
                x.avg = 3000 if key in fast else 2000
            paths.append(first[key])
            items.append(x)
        pages.append(items)
        lists.append(paths)
    words = [w for lesson in book.words.lessons for w in lesson]
    for number, ws in ((34, words), (35, book.words.more)):
        items = [Item(i, "text", w.english, w.english, "words/w%d_%03d.wav" % (number, i))
                 for i, w in enumerate(ws, 1)]
        pages.append(items)
    return pages, lists


# --- Inputs -------------------------------------------------------------------
# Every input file is named as the teacher gave it: the folder argument as
# typed joined with the file's path below it, so that with several copies of
# the inputs it is clear which folder is meant.

def find_scans(folder, report):
    """The spreads' scans in book order (file names in natural order)."""
    if not os.path.isdir(folder):
        report.error(folder, "no such folder")
        return []
    pictures = []
    for rel in inputcheck.files_under(folder):
        if os.path.splitext(rel)[1].lower() in inputcheck.PICTURE_EXTS:
            pictures.append(rel)
        else:
            report.skip(os.path.join(folder, rel), "not a picture (scans are JPEG or PNG)")
    for rel in pictures[SPREADS:]:
        report.skip(os.path.join(folder, rel), "no such page (the book has %d spreads; this is number %d)"
                    % (SPREADS, pictures.index(rel) + 1))
    if len(pictures) < SPREADS:
        report.error(folder, "%s, the book has %d spreads" % (counted(len(pictures), "scan"), SPREADS))
    return [os.path.join(folder, rel) for rel in pictures[:SPREADS]]


TRACK = re.compile(r"p(\d\d)")


def find_tracks(folder, report):
    """{page: recording} from AUDIO/pNN.* (a page's recording or CD track); feedback/NAME.* and
    lesson6_extra.* are taken too."""
    tracks, extra, feedback = {}, None, {}
    if not os.path.isdir(folder):
        report.error(folder, "no such folder")
        return tracks, extra, feedback
    names = [n for n, _ in cs.FEEDBACK]
    for rel in inputcheck.files_under(folder):
        given = os.path.join(folder, rel)
        stem, ext = os.path.splitext(rel)
        if ext.lower() not in inputcheck.AUDIO_EXTS:
            report.skip(given, "not a recording (WAV, FLAC, MP3 or Ogg)")
            continue
        if rel.startswith("feedback/"):
            name = stem.split("/", 1)[1]
            if name in names and name not in feedback:
                feedback[name] = given
            else:
                report.skip(given, "no such recording (feedback/ holds %s)" % ", ".join(names)
                            if name not in names else "another file already gives it")
            continue
        if stem == "lesson6_extra":
            extra = given
            continue
        m = TRACK.fullmatch(stem)
        if not m:
            report.skip(given, "unknown name (a page's recording is named pNN, for example p05.mp3)")
        elif int(m.group(1)) >= SPREADS:
            report.skip(given, "no such page (pages 00 to %02d)" % (SPREADS - 1))
        elif int(m.group(1)) in tracks:
            report.skip(given, "another file already gives page %s" % m.group(1))
        else:
            tracks[int(m.group(1))] = given
    for n in range(SPREADS):
        if n not in tracks:
            report.error(folder, "no recording of page %02d (p%02d.mp3, .wav, .flac or .ogg)" % (n, n))
    return tracks, extra, feedback


def read_places_fix(texts):
    """The teacher's own places (TEXTS/places.txt, layout format), which replace what was found."""
    path = os.path.join(texts, "places.txt")
    if not os.path.isfile(path):
        return {}, []
    with open(path, encoding="utf-8", errors="replace") as f:
        lay = layoutfile.parse_layout(f.read())
    # The parser names the file layout.txt; here it is the teacher's places.txt.
    return lay, ["line " + p.split(":", 1)[1].strip() for p in lay.pop("problems")]


# --- One page -----------------------------------------------------------------

def do_page(job):
    """Everything of one page; never raises (a fault is reported in the result)."""
    res = PageResult(job.number)
    try:
        _place(job, res)
    except Exception as e:  # a page that breaks the finder is reported, the others go on
        res.faults.append("the scan could not be read (%s)" % str(e).splitlines()[0][:160])
    try:
        _cut(job, res)
    except Exception as e:
        res.faults.append("the recording could not be cut (%s)" % str(e).splitlines()[0][:160])
    return res


def _place(job, res):
    from PIL import Image
    img, why = inputcheck.load_picture(job.scan)
    if why:
        res.faults.append("%s: %s" % (job.scan, why))
        return
    img, res.angle = scans.straighten(img)
    if abs(img.width / float(img.height) - scans.SPREAD_W / float(scans.SPREAD_H)) > 0.06:
        res.notes.append("the scan is %d x %d, not the shape of a spread; it is stretched to fit" % img.size)
    lines = scans.read_lines(img)
    texts = [(x.k, x.printed) for x in job.items if x.kind == "text"]
    finder, found = places.locate_texts(texts, lines, lambda: scans.read_lines(img, psm=11), img.width / 2.0)
    lines = finder.lines
    sx = scans.DESIGN_W / float(img.width)
    order = {}
    missing = [x for x in job.items if x.kind == "text" and x.k not in found]
    texts_wanted = sum(1 for x in job.items if x.kind == "text")
    if len(missing) > max(2, texts_wanted // 5):
        res.faults.append("only %d of the %d printed items of the texts were found on the spread (is it the "
                          "right scan, and are these the texts of this page?); not found: %s" % (
                              texts_wanted - len(missing), texts_wanted, ", ".join(str(x.k) for x in missing)))
    for x in job.items:
        if x.kind != "text":
            continue
        if x.k not in found:
            continue
        li, a, b, score = found[x.k]
        res.spots[x.k] = places.text_spot(img, lines[li], a, b, places.line_pitch(lines, img, li))
        order[x.k] = finder.rank[li], a
        if score < 0.6:
            res.notes.append("item %d %r: read as %r" % (x.k, x.printed, " ".join(w.text for w in lines[li].words[a:b + 1])))
    if len(missing) <= max(2, texts_wanted // 5):
        # A few items the OCR did not read: a guess below the item before, to be checked on the sheet.
        for x in missing:
            prev = [k for k in res.spots if k < x.k]
            l, t, w, h = res.spots[max(prev)] if prev else (30, 40, 200, 22)
            res.spots[x.k] = (l, min(scans.DESIGN_H - h, t + h + 4), w, h)
            res.guessed.append(x.k)
            res.notes.append("item %d %r: not found on the spread; its hot spot is a guess, check it (places.txt "
                             "gives its place)" % (x.k, x.printed))
    rings = scans.find_rings(img)
    buttons = [r for r in rings if r.kind == "button"]
    boxes = [r for r in rings if r.kind == "box"]
    wanted = [x for x in job.items if x.kind == "button"]
    got, n = places.assign_in_order(len(wanted), buttons)
    if n != len(wanted):
        res.notes.append("%s found, the texts have %s" % (counted(n, "listen button"),
                                                          counted(len(wanted), "\"$\" item")))
    if n >= len(wanted):
        for i, x in enumerate(wanted, 1):
            r = got[i]
            res.spots[x.k] = (int(round(r.x0)), int(round(r.y0)), int(round(r.x1 - r.x0)), int(round(r.y1 - r.y0)))
    else:
        for x in wanted:
            res.faults.append("item %d (a \"$\" item): no listen button for it" % x.k)
    if job.ticks or job.answers:
        count = job.ticks or len(job.answers)
        got, n = places.assign_in_order(count, boxes)
        if n != count:
            kind = "tick box" if job.ticks else "answer box"
            res.faults.append("%s found on the spread, the texts have %s" % (
                counted(n, "box", "boxes"), counted(count, kind, kind + "es")))
        else:
            for k, r in got.items():
                if job.ticks:
                    res.ticks[k] = (int(round(r.x0)) - 7, int(round(r.y0)) - 8, 15, 16)
                else:
                    w, h = cs.answer_box_size(job.number, k, job.answers[k - 1])
                    yc = (r.y0 + r.y1) / 2.0
                    res.answers[k] = (int(round(r.x0)), int(round(yc - h / 2.0)), w, h)
    if job.listen:
        icon = None
        if job.listen_icon:
            icon = scans.find_icon(img, Image.open(io.BytesIO(job.listen_icon)).convert("RGB"))
        if icon:
            (x0, y0, _, _), _ = icon
            res.listen = (int(round(x0)), int(round(y0)), 20, 20)
        elif wanted and wanted[0].k in res.spots:
            l, t, _, h = res.spots[wanted[0].k]
            res.listen = (max(0, l - 28), max(0, t + h // 2 - 10), 20, 20)
            res.notes.append("the listen icon was not found; it is put before the first listen button")
        else:
            res.faults.append("the listen icon was not found")
    fix = job.places_fix or {}
    for k, r in fix.get("spot", {}).items():
        res.spots[k] = r
        res.guessed = [g for g in res.guessed if g != k]
        res.faults = [f for f in res.faults if not f.startswith("item %d " % k)]
    for k, r in fix.get("tick", {}).items():
        res.ticks[k] = r
    for k, r in fix.get("answer", {}).items():
        res.answers[k] = r
    if fix.get("tick") or fix.get("answer"):
        res.faults = [f for f in res.faults if "boxes found" not in f]
    if fix.get("listen"):
        res.listen = fix["listen"]
        res.faults = [f for f in res.faults if "listen icon" not in f]
    picture = scans.spread_picture(img)
    out = io.BytesIO()
    picture.save(out, format="JPEG", quality=85)
    res.spread = out.getvalue()
    res.sheet = review.sheet(picture, job, res)


def _cut(job, res):
    items = [x for x in job.items]
    with tempfile.TemporaryDirectory() as tmp:
        pcm = os.path.join(tmp, "page.wav")
        seconds, why = inputcheck.decode_audio(job.track, pcm)
        if why:
            res.faults.append("%s: %s" % (job.track, why))
            return
        res.seconds = seconds
        samples = cutting.read_pcm(pcm)
        texts = [x.spoken for x in items]
        spans, why = cutting.cut(samples, texts)
        if why:
            res.faults.append("%s: %s" % (job.track, why))
            return
        pieces = [samples[int(a * cutting.RATE):int(b * cutting.RATE)] for a, b in spans]
        heard = cutting.recognise(pieces, texts)
        if heard is None:
            res.notes.append("the recogniser (pocketsphinx) is not installed or failed; the clips are not confirmed")
        for i, (x, (a, b), piece) in enumerate(zip(items, spans, pieces)):
            res.starts[x.k] = (a, b)
            if heard is not None:
                want = cutting.phrase(x.spoken)
                if x.spoken != "tune" and want and heard[i] != want:
                    who = [y.k for y, t in zip(items, texts) if cutting.phrase(t) == heard[i]]
                    res.notes.append("item %d: the recogniser heard %r%s" % (
                        x.k, heard[i], " (item %s's text)" % ", ".join(map(str, who)) if who else ""))
            long = inputcheck.long_recording(b - a)
            if long:
                res.notes.append("item %d: %s" % (x.k, long))
            if x.clip is None:
                continue
            wav = os.path.join(tmp, "item.wav")
            cutting.write_pcm(wav, piece)
            with tempfile.TemporaryDirectory() as enc:
                res.clips[x.clip] = rec.encode_audio_file(wav, 16000, x.avg, enc)


# --- The pack -----------------------------------------------------------------

def assemble(book, lists, results, base, feedback, extra_clip):
    files = {}
    for page, paths in zip(book.pages, lists):
        files.update(cs.page_files(page, paths))
    words = [w for lesson in book.words.lessons for w in lesson]
    p34 = ["words/w34_%03d.wav" % i for i in range(1, len(words) + 1)]
    p35 = ["words/w35_%03d.wav" % i for i in range(1, len(book.words.more) + 1)]
    files["pages/p34.clips"] = cs.clip_list(p34)
    files["pages/p35.clips"] = cs.clip_list(p35)
    start = 0
    for n, lesson in enumerate(book.words.lessons, 1):
        paths = p34[start:start + len(lesson)] + (["words/lesson6_extra.wav"] if n == 6 else [])
        start += len(lesson)
        files.update(cs.lesson_files(n, lesson, paths))
    for r in results:
        files.update(r.clips)
        if r.spread:
            files["pictures/spread%02d.jpg" % r.number] = r.spread
    if extra_clip:
        files["words/lesson6_extra.wav"] = extra_clip
    for path in BASE_FILES:
        with open(os.path.join(base, path), "rb") as f:
            files[path] = f.read()
    for name, _ in cs.FEEDBACK:
        path = "feedback/%s.wav" % name
        if name in feedback:
            files[path] = feedback[name]
        else:
            with open(os.path.join(base, path), "rb") as f:
                files[path] = f.read()
    with open(os.path.join(base, "layout.txt"), encoding="utf-8") as f:
        base_layout = layoutfile.parse_layout(f.read())
    files["layout.txt"] = layout_text(results, base_layout)
    lines = ["# Exercise keys: ticks PAGE states... / answers PAGE answers..."]
    for page in book.pages:
        if page.ticks:
            lines.append("ticks %d %s" % (page.number, " ".join(map(str, page.ticks))))
    for page in book.pages:
        if page.boxes:
            lines.append("answers %d %s" % (page.number, " ".join(page.boxes)))
    files["keys.txt"] = ("\n".join(lines) + "\n").encode("gbk")
    return files


def layout_text(results, base_layout):
    lines = ["# Page layout in design coordinates of the 800 x 540 page picture (left top width height),",
             "# measured on the scans by pointreader-pack."]
    for r in sorted(results, key=lambda r: r.number):
        lines.append("page %d" % r.number)
        ov = base_layout.get(r.number, {}).get("overlay")
        if ov:
            lines.append("overlay %d %d %d %d %d" % (ov[0] + (ov[1],)))
        for k in sorted(r.spots):
            lines.append("spot %d %d %d %d %d%s" % ((k,) + tuple(r.spots[k]) + (" nopress" if k in r.nopress else "",)))
        for k in sorted(r.ticks):
            lines.append("tick %d %d %d %d %d" % ((k,) + tuple(r.ticks[k])))
        for k in sorted(r.answers):
            lines.append("answer %d %d %d %d %d" % ((k,) + tuple(r.answers[k])))
        if r.listen:
            lines.append("listen %d %d %d %d" % tuple(r.listen))
    return ("\n".join(lines) + "\n").encode()


def say(text):
    print(text, flush=True)


# The first lines of the files by which a pack and a review folder this builder wrote are known again.
PACK_SIGN = ("layout.txt", b"# Page layout in design coordinates", b"# measured on the scans by pointreader-pack.")
REVIEW_SIGN = ("report.txt", b"pointreader-pack report")


def _signed(folder, sign):
    name, *lines = sign
    try:
        with open(os.path.join(folder, name), "rb") as f:
            head = f.read(400).split(b"\n")
    except OSError:
        return False
    return len(head) > len(lines) and all(h.startswith(l) for h, l in zip(head, lines))


def _inside(a, b):
    """Whether the folder a is b or lies inside it (links resolved)."""
    a, b = os.path.realpath(a), os.path.realpath(b)
    return a == b or a.startswith(b.rstrip(os.sep) + os.sep)


def refuse_target(folder, sign, inputs, other):
    """Why the builder must not replace folder (None when it may): a pack folder is replaced whole,
    so it must be new, empty, or what this builder wrote there before, and neither an input
    folder nor around or inside one."""
    for name, given in inputs:
        if given and os.path.exists(given) and (_inside(folder, given) or _inside(given, folder)):
            return "%s: %s the %s folder %s; give the pack a folder of its own (nothing was written)" % (
                folder, "is" if _inside(given, folder) and _inside(folder, given) else
                "is inside" if _inside(folder, given) else "holds", name, given)
    if _inside(folder, other) or _inside(other, folder):
        return "%s: the pack and its review sheets need two separate folders (nothing was written)" % folder
    if not os.path.exists(folder) and not os.path.islink(folder):
        return None
    if not os.path.isdir(folder):
        return "%s: is a file, not a folder; give the pack a folder (nothing was written)" % folder
    try:
        if not os.listdir(folder) or _signed(folder, sign):
            return None
    except OSError as e:
        return "%s: cannot be read (%s); nothing was written" % (folder, e.strerror or e)
    return ("%s: holds files that are not a pack made by pointreader-pack, and would be replaced whole; give a "
            "new or empty folder (nothing was written)" % folder)


def run(scans_dir, texts, audio, out, review_dir, jobs, base, program):
    t0 = time.time()
    report = inputcheck.Report()
    if base is None:
        say("the built-in pack's files (feedback, drill panel, buttons) are not installed beside the builder")
        return 2
    inputs = [("scans", scans_dir), ("texts", texts), ("recordings", audio)]
    for folder, sign, other in ((out, PACK_SIGN, review_dir), (review_dir, REVIEW_SIGN, out)):
        why = refuse_target(folder, sign, inputs, other)
        if why:
            say(why)
            return 2
    book = None
    if not os.path.isdir(texts):
        report.error(texts, "no such folder")
    else:
        for name in ("words.txt", "feedback.txt"):
            if not os.path.isfile(os.path.join(texts, name)):
                report.error(os.path.join(texts, name), "missing (pointreader-pack draft writes one to correct)")
        if not report:
            try:
                book = cs.read_book(texts)
            except (OSError, UnicodeDecodeError, ValueError) as e:
                report.error(texts, "cannot be read (%s)" % e)
    if book:
        for p in book.problems:
            report.error(texts, p)
    fix, fix_problems = read_places_fix(texts) if os.path.isdir(texts) else ({}, [])
    for p in fix_problems:
        report.error(os.path.join(texts, "places.txt"), p)
    scan_paths = find_scans(scans_dir, report)
    tracks, extra_file, feedback_files = find_tracks(audio, report)
    # Every picture decoded whole and every recording decoded once before any work.
    with Pool(max(1, jobs)) as pool:
        checks = pool.map(_check_input, [("picture", p) for p in scan_paths] +
                          [("audio", p) for p in list(tracks.values()) + list(feedback_files.values()) +
                           ([extra_file] if extra_file else [])])
    for path, why in checks:
        if why:
            report.error(path, why)
    if report.errors or report.unused or report.warnings:
        for line in report.lines():
            say(line)
    if report:
        say("%s with the inputs; nothing written" % counted(len(report.errors), "problem"))
        return 2

    pages, lists = plan(book)
    listen_icon = open(os.path.join(base, "pictures/listen.jpg"), "rb").read()
    own_icon = [os.path.join(texts, n) for n in ("listen.png", "listen.jpg") if os.path.isfile(os.path.join(texts, n))]
    if own_icon:
        listen_icon = open(own_icon[0], "rb").read()
    jobs_list = []
    for n in range(SPREADS):
        items = pages[n]
        if n == 34 and not extra_file and book.words.extra:
            items = items + [Item(len(items) + 1, "none", book.words.extra.english, book.words.extra.english,
                                  "words/lesson6_extra.wav")]
        page = book.pages[n] if n < cs.SCRIPT_PAGES else None
        jobs_list.append(PageJob(n, scan_paths[n], tracks[n], items,
                                 ticks=len(page.ticks) if page else 0, answers=list(page.boxes) if page else [],
                                 listen=n in cs.LISTEN_ICON_PAGES, places_fix=fix.get(n),
                                 listen_icon=listen_icon))
    say("building %s with %s" % (counted(len(jobs_list), "page"), counted(jobs, "worker")))
    results = []
    with Pool(max(1, jobs)) as pool:
        for r in pool.imap_unordered(do_page, jobs_list):
            r.nopress = {x.k for x in jobs_list[r.number].items if x.nopress and x.k in r.spots}
            results.append(r)
            say("page %02d: %s, %s%s%s  [%d of %d, %.0f s]" % (
                r.number, counted(len(r.spots), "hot spot"), counted(len(r.starts), "clip"),
                ", " + counted(len(r.faults), "fault") if r.faults else "",
                ", " + counted(len(r.notes), "note") if r.notes else "", len(results), SPREADS, time.time() - t0))
    results.sort(key=lambda r: r.number)
    extra_clip = None
    if extra_file:
        with tempfile.TemporaryDirectory() as tmp:
            extra_clip, _, why = inputcheck.clip_from_audio(extra_file, 16000, 2000, tmp, rec)
    feedback = {}
    for name, path in feedback_files.items():
        with tempfile.TemporaryDirectory() as tmp:
            feedback[name], _, _ = inputcheck.clip_from_audio(path, 24000, 3000, tmp, rec)
    problems = []
    for r in results:
        problems += ["page %02d: %s" % (r.number, f) for f in r.faults]
    files = assemble(book, lists, results, base, feedback, extra_clip)
    write_error = None
    if not problems:
        say("checking the pack as the program does (%s --check-pack)" % program)
        try:
            packdir.write_pack(out, files, check=lambda folder: packcheck.check_folder(program, folder))
        except packdir.PackRefused as e:
            problems += ["pack: " + p for p in e.problems]
        except packdir.WriteError as e:
            write_error = str(e)
    lines = report_text(results, problems, time.time() - t0)
    sheets = {"spread%02d.png" % r.number: r.sheet for r in results if r.sheet}
    sheets["report.txt"] = "\n".join(lines).encode("utf-8") + b"\n"
    try:
        packdir.write_pack(review_dir, sheets)
    except packdir.WriteError as e:
        say("the review sheets and the report could not be written: %s" % e)
        if not problems and not write_error:
            say("the pack itself was written to %s and passes every check" % out)
        return 1
    if write_error:
        say(write_error)
        return 1
    if problems:
        for p in problems:
            say(p)
        say("the pack was not written: %s (see %s)" % (counted(len(problems), "problem"),
                                                       os.path.join(review_dir, "report.txt")))
        return 1
    notes = sum(len(r.notes) for r in results)
    guessed = ["p%02d item %d" % (r.number, k) for r in results for k in r.guessed]
    if guessed:
        say("%s, check %s on the review sheets: %s" % (
            "1 hot spot is a guess" if len(guessed) == 1 else "%d hot spots are guesses" % len(guessed),
            "it" if len(guessed) == 1 else "them", ", ".join(guessed)))
    say("pack written to %s: %s, %.1f MB; %s and the report in %s (%s); %.0f s"
        % (out, counted(len(files), "file"), sum(map(len, files.values())) / 1e6,
           counted(len(sheets) - 1, "review sheet"), review_dir, counted(notes, "note"), time.time() - t0))
    return 0


def _check_input(arg):
    kind, path = arg
    if kind == "picture":
        img, why = inputcheck.load_picture(path)
        return path, why
    with tempfile.TemporaryDirectory() as tmp:
        _, why = inputcheck.decode_audio(path, os.path.join(tmp, "check.wav"))
    return path, why


def report_text(results, problems, seconds):
    lines = ["pointreader-pack report", ""]
    if problems:
        lines += ["Not placed, cut or checked (the pack was not written):"] + ["  " + p for p in problems] + [""]
    for r in results:
        lines.append("page %02d: %s, %s, scan turned %.2f degrees, recording %.1f s"
                     % (r.number, counted(len(r.spots), "hot spot"), counted(len(r.starts), "clip"), r.angle,
                        r.seconds))
        for f in r.faults:
            lines.append("  fault: " + f)
        for n in r.notes:
            lines.append("  note: " + n)
        for k in sorted(r.starts):
            a, b = r.starts[k]
            lines.append("  item %d: %.2f-%.2f s%s" % (k, a, b, "  spot %s" % (r.spots[k],) if k in r.spots else ""))
    lines.append("")
    lines.append("%.0f s" % seconds)
    return lines
