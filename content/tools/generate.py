#!/usr/bin/python3
"""Builds the content pack (content/pack) from the content sources (content/src).

    /usr/bin/python3 content/tools/generate.py            # check the sources, then rebuild the pack
    /usr/bin/python3 content/tools/generate.py --lenient  # write the pack even if counts are off

Needs the Debian packages festival, festvox-us-slt-hts, flite, praat, lame, sox,
python3-pil, python3-numpy, fonts-dejavu-core, fonts-noto-cjk and fonts-noto-color-emoji,
and installs those that are missing (apt-get, as root or through sudo). The run is deterministic: a file of the pack is rewritten only
when its bytes change, and a recording whose text and settings are unchanged is
never encoded again (its key is kept in content/pack.keys; encoded Clips are also
cached in content/.cache, which git ignores).

Files placed under content/school/ with the path of a pack file replace the
generated file (a school's own scans and recordings); see content/README.md.
Every drop-in is checked first (content/tools/inputcheck.py: pictures decoded
whole, recordings decoded whatever their format, unused files named with the
reason); any bad one stops the run with one line per bad file and nothing
written. The pack is written beside its folder and moved into place whole
(content/tools/packdir.py), so an interrupted run leaves the old pack.
"""
import argparse
import hashlib
import io
import os
import sys
import tempfile
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import recordings as rec  # noqa: E402


def install_missing():
    """Installs the Debian packages the generator needs when a tool, voice or module is missing."""
    missing = rec.tools_present()
    try:
        import PIL  # noqa: F401
    except ImportError:
        missing.append("python3-pil")
    for f in ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
              "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"):
        if not os.path.exists(f):
            missing.append(f)
    if not missing:
        return
    if "python3-pil" in missing and sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        # Debian's PIL belongs to Debian's Python.
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("missing: %s; installing %s" % (" ".join(missing), " ".join(rec.PACKAGES)))
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    import subprocess
    subprocess.run(sudo + ["apt-get", "update", "-qq"], env=env)
    r = subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] + rec.PACKAGES, env=env)
    if r.returncode != 0 or rec.tools_present():
        sys.exit("could not install %s" % " ".join(rec.PACKAGES))


install_missing()

import artwork  # noqa: E402
import assets  # noqa: E402
import contentsrc as cs  # noqa: E402
import inputcheck  # noqa: E402
import packdir  # noqa: E402
import pages  # noqa: E402
from PIL import Image  # noqa: E402

CONTENT = os.path.dirname(HERE)


def jpeg(img, quality=85):
    out = io.BytesIO()
    img.convert("RGB").save(out, format="JPEG", quality=quality, optimize=False, progressive=False)
    return out.getvalue()


# --- Recordings ---------------------------------------------------------------

def plan_recordings(book):
    """Pack path -> Recipe, and the clip list (pack paths) of every page, lesson and word-list page."""
    recipes = {}
    page_lists = []
    first_path = {}
    fast = cs.fast_speech_keys(book)
    for page in book.pages:
        paths = []
        section = ""
        for k, item in enumerate(page.items, 1):
            if item.kind in ("section", "title"):
                section = item.english.lower()
            key = cs.speech_key(item)
            if key not in first_path:
                path = "clips/p%02d_%02d.wav" % (page.number, k)
                first_path[key] = path
                avg = 3000 if key in fast else 2000
                if key[0] == "tune":
                    recipes[path] = rec.Recipe("tune", "tune p%02d k%02d" % (page.number, k), 16000, avg)
                else:
                    voice = rec.speaker_voice(item.extra) if item.kind in ("talk", "press-off") else "narrator"
                    # Chant lines go on a beat; the lines of a song are sung to a tune.
                    style = ("song" if " sing " in " %s " % section.replace(":", " ") else "chant") \
                        if item.kind == "chant" else "plain"
                    recipes[path] = rec.Recipe("speech", cs.normalise_speech(item.spoken), 16000, avg,
                                               voice=voice, style=style)
            paths.append(first_path[key])
        page_lists.append(paths)
    word_paths = {34: [], 35: []}
    lesson_words = [w for lesson in book.words.lessons for w in lesson]
    for page, words in ((34, lesson_words), (35, book.words.more)):
        for i, w in enumerate(words, 1):
            path = "words/w%d_%03d.wav" % (page, i)
            recipes[path] = rec.Recipe("speech", cs.normalise_speech(w.english), 16000, 2000, rec.WORD_STRETCH)
            word_paths[page].append(path)
    lessons = []
    start = 0
    for n, lesson in enumerate(book.words.lessons, 1):
        paths = word_paths[34][start:start + len(lesson)]
        start += len(lesson)
        if n == 6 and book.words.extra:
            path = "words/lesson6_extra.wav"
            recipes[path] = rec.Recipe("speech", cs.normalise_speech(book.words.extra.english), 16000, 2000,
                                       rec.WORD_STRETCH)
            paths = paths + [path]
        lessons.append(paths)
    for name, text, seconds in book.feedback:
        recipes["feedback/%s.wav" % name] = rec.Recipe("speech", text, 24000, 3000, rec.FEEDBACK_STRETCH, seconds)
    return recipes, page_lists, word_paths, lessons


def read_keys(path):
    keys = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    keys[parts[0]] = parts[1]
    return keys


def read_dropins(school, recipes, page_lists, book, report):
    """The pack bytes of every usable drop-in under school ({pack path: bytes}); every bad or
    unused file goes to report, one line each."""
    wanted = set(recipes) | {"layout.txt", "pictures/loading.gif"} | set(PICTURE_SIZES) | {
        "pictures/spread%02d.jpg" % n for n in range(cs.SCRIPT_PAGES + 2)}
    first_paths = {"clips/p%02d_%02d.wav" % (page.number, k): p
                   for page, paths in zip(book.pages, page_lists) for k, p in enumerate(paths, 1)}
    found = inputcheck.dropins(school, wanted, [n for n, _ in cs.PAGE_COUNTS], [n for n, _ in cs.FEEDBACK],
                               first_paths, report)
    out = {}
    for path, rel in sorted(found.items()):
        own = os.path.join(school, rel)
        if path in recipes:
            r = recipes[path]
            with open(own, "rb") as f:
                b = f.read()
            if rec.check_clip(b) is None and rec.clip_format(b)[:2] == (r.rate, r.avg):
                out[path], seconds = b, rec.clip_seconds(b)
            else:
                with tempfile.TemporaryDirectory() as tmp:
                    b, seconds, why = inputcheck.clip_from_audio(own, r.rate, r.avg, tmp, rec)
                if why:
                    report.error(rel, why)
                    continue
                out[path] = b
            long = inputcheck.long_recording(seconds)
            if long:
                report.warn(rel, long)
        elif path == "layout.txt":
            with open(own, "rb") as f:
                out[path] = f.read()
        elif path == "pictures/loading.gif":
            report.skip(rel, "the loading indicator is made by the generator")
        else:
            size = (pages.SPREAD_W, pages.SPREAD_H) if path.startswith("pictures/spread") else PICTURE_SIZES[path]
            b, why = school_picture(own, path, size)
            if why:
                report.error(rel, why)
            else:
                out[path] = b
    return out


def build_recordings(recipes, pack_dir, cache, school_clips, jobs, problems):
    keys_path = pack_dir.rstrip("/") + ".keys"
    old_keys = read_keys(keys_path)
    out, new_keys, todo = {}, {}, []
    for path, r in sorted(recipes.items()):
        if path in school_clips:
            out[path] = school_clips[path]
            new_keys[path] = "school-" + hashlib.sha256(out[path]).hexdigest()[:24]
            continue
        key = r.key()
        new_keys[path] = key
        existing = os.path.join(pack_dir, path)
        if old_keys.get(path) == key and os.path.exists(existing):
            with open(existing, "rb") as f:
                b = f.read()
            if rec.check_clip(b) is None:
                out[path] = b
                continue
        todo.append((path, r))
    if todo:
        made = rec.build_all([r for _, r in todo], cache, jobs, problems)
        for path, r in todo:
            if r.key() in made:
                out[path] = made[r.key()]
            else:
                problems.append("%s: not made" % path)
    for path, b in out.items():
        why = rec.check_clip(b)
        if why:
            problems.append("%s: %s" % (path, why))
    return out, new_keys


# --- Pictures -----------------------------------------------------------------

NUMBER_WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


def chip_label(spoken):
    """The question numbers a listening recording says ("One. ... Four. ..." -> "1-4"), or None."""
    import re
    said = [NUMBER_WORDS.index(w.lower()) + 1 for w in
            re.findall(r"(?:^|[.?!] )(%s)[.,]" % "|".join(NUMBER_WORDS), spoken, flags=re.I)]
    if not said:
        return None
    return str(said[0]) if len(said) == 1 else "%d-%d" % (said[0], said[-1])


def prepare(book):
    """Numbers the listen buttons as the questions they belong to: by the numbers the recording
    says, or else counted from 1 in each exercise (an instruction or section starts one)."""
    for page in book.pages:
        page.blank_numbers = {}
        n = 0
        for k, item in enumerate(page.items, 1):
            if item.kind in ("instr", "section", "title"):
                n = 0
            if item.kind == "blank":
                n += 1
                page.blank_numbers[k] = chip_label(item.extra) or str(n)
        for half in page.halves:
            for p in half:
                if p.kind == "box":
                    p.box_size = cs.answer_box_size(page.number, p.index, p.value)


def _render_spread(args):
    kind, number, data = args
    if kind == "page":
        img, spots, problems = pages.layout_spread(data, number in cs.LISTEN_ICON_PAGES, True)
    else:
        words, sizes = data
        img, spots, problems = pages.layout_word_list(number, words, sizes, True)
    return number, jpeg(img), spots, problems


def render_spreads(book, jobs):
    tasks = [("page", p.number, p) for p in book.pages]
    lesson_words = [w for lesson in book.words.lessons for w in lesson]
    tasks.append(("words", 34, (lesson_words, [len(x) for x in book.words.lessons])))
    tasks.append(("words", 35, (book.words.more, [])))
    if jobs > 1:
        with Pool(jobs) as pool:
            results = pool.map(_render_spread, tasks)
    else:
        results = [_render_spread(t) for t in tasks]
    return sorted(results, key=lambda r: r[0])


def check_spots(book, results, problems):
    for number, _, spots, _ in results:
        if number < cs.SCRIPT_PAGES:
            page = book.pages[number]
            want = [k for k, i in enumerate(page.items, 1) if i.has_spot]
            if sorted(spots.spots) != want:
                problems.append("p%02d: hot spots %s drawn, %s wanted" % (number, sorted(spots.spots), want))
            if sorted(spots.ticks) != list(range(1, len(page.ticks) + 1)):
                problems.append("p%02d: tick boxes drawn %s" % (number, sorted(spots.ticks)))
            if sorted(spots.answers) != list(range(1, len(page.boxes) + 1)):
                problems.append("p%02d: answer boxes drawn %s" % (number, sorted(spots.answers)))
            if (number in cs.LISTEN_ICON_PAGES) != (spots.listen is not None):
                problems.append("p%02d: listen icon %s" % (number, spots.listen))
            # Find mode asks with the translation in a popup at the top of the page (15 px a
            # byte, 35 high at 40, centred): the sentence asked must still be there to press.
            for k, item in enumerate(page.items, 1):
                if k not in spots.spots or item.chinese == "$":
                    continue
                w = 15 * cs.gbk_length(item.chinese)
                px0, py0, px1, py1 = (pages.DESIGN_W - w) // 2, 40, (pages.DESIGN_W - w) // 2 + w, 75
                l, t, sw, sh = spots.spots[k]
                cover = max(0, min(l + sw, px1) - max(l, px0)) * max(0, min(t + sh, py1) - max(t, py0))
                if cover > 0.6 * sw * sh:
                    problems.append("p%02d: hot spot %d lies under its own find question" % (number, k))
        rects = sorted(spots.spots.items())
        for i, (k1, a) in enumerate(rects):
            for k2, b in rects[i + 1:]:
                if a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]:
                    problems.append("p%02d: hot spots %d and %d overlap" % (number, k1, k2))
        # A unit picture covers nothing: no hot spot, tick box, answer box or listen icon.
        marks = list(spots.spots.values()) + list(spots.ticks.values()) + list(spots.answers.values()) + (
            [spots.listen] if spots.listen else [])
        for x0, y0, x1, y1 in spots.scenes:
            for l, t, w, h in marks:
                if l < x1 and x0 < l + w and t < y1 and y0 < t + h:
                    problems.append("p%02d: unit picture %s covers %s" % (number, (x0, y0, x1, y1), (l, t, w, h)))
        for k, (l, t, w, h) in spots.spots.items():
            if l < 0 or t < 0 or l + w > pages.DESIGN_W or t + h > pages.DESIGN_H or w <= 0 or not 16 <= h <= 24:
                problems.append("p%02d: hot spot %d outside the page or odd size: %s" % (number, k, (l, t, w, h)))


def layout_text(results):
    lines = ["# Page layout in design coordinates of the 800 x 540 page picture (left top width height).",
             "# overlay: the quiz overlay's place and size and its name digit; spot K: hot spot K",
             "# ('nopress': drawn and recorded, no press handling); tick K: the tick box's design place",
             "# (the printed square less 7 across and 8 down); answer K: answer box K; listen: the listen icon."]
    for number, _, spots, _ in results:
        lines.append("page %d" % number)
        if number < cs.SCRIPT_PAGES:
            ox, oy, digit = pages.overlay_place(number)
            lines.append("overlay %d %d 20 20 %d" % (ox, oy, digit))
        for k in sorted(spots.spots):
            l, t, w, h = spots.spots[k]
            lines.append("spot %d %d %d %d %d%s" % (k, l, t, w, h, " nopress" if k in spots.nopress else ""))
        for k in sorted(spots.ticks):
            l, t, w, h = spots.ticks[k]
            lines.append("tick %d %d %d %d %d" % (k, l - 7, t - 8, w, h))
        for k in sorted(spots.answers):
            l, t, w, h = spots.answers[k]
            lines.append("answer %d %d %d %d %d" % (k, l, t, w, h))
        if spots.listen:
            lines.append("listen %d %d %d %d" % spots.listen)
    return ("\n".join(lines) + "\n").encode()


def keys_text():
    lines = ["# Exercise keys: ticks PAGE states... / answers PAGE answers..."]
    for page, states in sorted(cs.TICK_KEYS.items()):
        lines.append("ticks %d %s" % (page, " ".join(map(str, states))))
    for page, answers in sorted(cs.ANSWER_KEYS.items()):
        lines.append("answers %d %s" % (page, " ".join(answers)))
    return ("\n".join(lines) + "\n").encode()


def other_pictures():
    out = {
        "pictures/drill.jpg": jpeg(assets.drill_panel()),
        "pictures/fillin.jpg": jpeg(assets.fillin_background()),
        "pictures/wordorder.jpg": jpeg(assets.wordorder_background()),
        "pictures/tick.jpg": jpeg(assets.tick_mark(), 92),
        "pictures/cross.jpg": jpeg(assets.cross_mark(), 92),
        "pictures/listen.jpg": jpeg(assets.listen_icon(), 92),
        "pictures/loading.gif": assets.loading_gif(),
        "buttons/back.jpg": jpeg(assets.button_face(40, 40, (90, 150, 215)), 92),
        "buttons/next.jpg": jpeg(assets.button_face(104, 40, (90, 150, 215)), 92),
        "buttons/answer.jpg": jpeg(assets.button_face(60, 40, (240, 160, 60)), 92),
        "buttons/ok.jpg": jpeg(assets.button_face(60, 40, (90, 180, 100)), 92),
    }
    return out


PICTURE_SIZES = {"pictures/drill.jpg": (4000, 2800), "pictures/fillin.jpg": (800, 600),
                 "pictures/wordorder.jpg": (800, 600), "pictures/tick.jpg": (20, 20), "pictures/cross.jpg": (20, 20),
                 "pictures/listen.jpg": (40, 40), "buttons/back.jpg": (40, 40), "buttons/next.jpg": (104, 40),
                 "buttons/answer.jpg": (60, 40), "buttons/ok.jpg": (60, 40)}


def school_picture(own, path, size):
    """(JPEG bytes, None) of a school's picture for pack path, or (None, what is wrong)."""
    img, why = inputcheck.load_picture(own)
    if why:
        return None, why
    if img.format_name == "JPEG" and (
            img.size == size or (path.startswith("pictures/spread") and 2101 <= img.size[0] <= 2152
                                 and 1517 <= img.size[1] <= 1549)):
        with open(own, "rb") as f:
            return f.read(), None
    return jpeg(img.resize(size, Image.LANCZOS)), None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--src", default=os.path.join(CONTENT, "src"))
    ap.add_argument("--pack", default=os.path.join(CONTENT, "pack"))
    ap.add_argument("--school", default=os.path.join(CONTENT, "school"))
    ap.add_argument("--cache", default=os.path.join(CONTENT, ".cache", "clips"))
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--lenient", action="store_true", help="write the pack even when the sources break a count")
    ap.add_argument("--verify", type=int, default=0, metavar="N",
                    help="recognise the speech of N page recordings with pocketsphinx (a spot check)")
    args = ap.parse_args()

    book = cs.read_book(args.src)
    problems = list(book.problems)
    if problems and not args.lenient:
        print("\n".join("source: " + p for p in problems))
        sys.exit("the sources break %d rules; nothing written (--lenient writes anyway)" % len(problems))
    prepare(book)

    files = {}
    recipes, page_lists, word_paths, lessons = plan_recordings(book)
    report = inputcheck.Report()
    school = read_dropins(args.school, recipes, page_lists, book, report)
    for line in report.lines():
        print("school: " + line)
    if report:
        sys.exit("%d drop-in files cannot be used; nothing written" % len(report.errors))
    clips, new_keys = build_recordings(recipes, args.pack, args.cache, school, args.jobs, problems)
    files.update(clips)
    # Every recording says only what its text prints (no symbol read aloud), and every lexicon
    # word with the lexicon's phones.
    said_faults, lex_checked = rec.check_said([r for p, r in recipes.items() if p not in school], args.jobs)
    for text, probs in sorted(said_faults.items()):
        problems += ["said: %r: %s" % (text, p) for p in probs]
    print("said: %d recordings checked word by word, %d say a lexicon word; %d with a fault"
          % (sum(1 for r in recipes.values() if r.kind == "speech"), lex_checked, len(said_faults)))

    # Every made Clip starts at once and ends soon after its last sound, as a player decodes it.
    made = sorted(p for p in clips if p not in school)
    with Pool(args.jobs) as pool:
        sounds = dict(zip(made, pool.map(rec.clip_sound, [clips[p] for p in made], chunksize=8)))
    for path in made:
        problems += rec.silence_problems(path, sounds[path], bool(recipes[path].seconds))
    print(silence_summary(sounds, recipes))

    # Distinctness: identical spoken text shares a file, everything else differs byte for byte.
    digests = {}
    for path, b in clips.items():
        d = hashlib.sha256(b).hexdigest()
        if d in digests:
            problems.append("%s has the same bytes as %s" % (path, digests[d]))
        digests[d] = path
    entries = sum(len(x) for x in page_lists)
    distinct = len({p for x in page_lists for p in x})
    print("page clip entries %d, distinct %d; word-list clips %d; lesson clips %d; feedback %d"
          % (entries, distinct, len(word_paths[34]) + len(word_paths[35]), sum(len(x) for x in lessons),
             sum(1 for p in clips if p.startswith("feedback/"))))

    for page, paths in zip(book.pages, page_lists):
        files.update(cs.page_files(page, paths))
    for n, lesson in enumerate(book.words.lessons, 1):
        files.update(cs.lesson_files(n, lesson, lessons[n - 1]))
    for page in (34, 35):
        files["pages/p%d.clips" % page] = cs.clip_list(word_paths[page])

    results = render_spreads(book, args.jobs)
    check_spots(book, results, problems)
    problems += pages.picture_problems(book)
    for number, data, spots, probs in results:
        problems += probs
        path = "pictures/spread%02d.jpg" % number
        files[path] = school.get(path, data)
    files["layout.txt"] = school.get("layout.txt") or layout_text(results)
    files["keys.txt"] = keys_text()
    files["licences.txt"] = artwork.licence_text().encode()
    for path, data in other_pictures().items():
        files[path] = school.get(path, data)
    g = assets.gif_frames(files["pictures/loading.gif"])
    if not g or g[:3] != (32, 32, 8) or g[3] != [20] * 8:
        problems.append("loading.gif: %s" % (g,))

    try:
        written, removed, _ = packdir.write_pack(args.pack, files)
        keys_blob = "".join("%s %s\n" % (p, k) for p, k in sorted(new_keys.items())).encode()
        keys_path = args.pack.rstrip("/") + ".keys"
        if not os.path.exists(keys_path) or open(keys_path, "rb").read() != keys_blob:
            packdir.write_file(keys_path, keys_blob)
    except packdir.WriteError as e:
        sys.exit(str(e))
    size = sum(len(b) for b in files.values())
    print("pack: %d files, %.1f MB; %d written, %d removed" % (len(files), size / 1e6, written, removed))
    if args.verify:
        verify(recipes, clips, args.verify, args.jobs)
    if problems:
        print("\n".join("problem: " + p for p in problems))
        sys.exit(1 if not args.lenient else 0)


def silence_summary(sounds, recipes):
    """One line: median and largest first sound and silence after the last sound over the Clips."""
    import statistics
    parts = []
    for db in (rec.SILENCE_DB, rec.FAINT_DB):
        first = [s[db][0] for s in sounds.values()]
        tail = [s[db][1] for p, s in sounds.items() if not recipes[p].seconds]
        if first and tail:
            parts.append("at %g dB first sound median %.3f s, at most %.3f s; last sound median %.3f s, "
                         "at most %.3f s before the end" % (db, statistics.median(first), max(first),
                                                            statistics.median(tail), max(tail)))
    return "silence: %d Clips (%d padded to a length); %s" % (
        len(sounds), sum(1 for p in sounds if recipes[p].seconds), "; ".join(parts))


def _edits(a, b):
    d = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        prev, d[0] = d[:], i
        for j in range(1, len(b) + 1):
            d[j] = min(prev[j] + 1, d[j - 1] + 1, prev[j - 1] + (a[i - 1] != b[j - 1]))
    return d[len(b)]


def _recognise(pcm):
    import subprocess
    return subprocess.run(["pocketsphinx_continuous", "-infile", pcm], capture_output=True, text=True).stdout


def verify(recipes, clips, n, jobs):
    """Optional spot check: recognise the speech of a sample of page recordings with pocketsphinx
    and report the word error rate, overall and per voice. The speech is taken before MPEG
    encoding: at 16 kbit/s the audio ends near 5.5 kHz, too narrow for the recogniser's
    wide-band model."""
    import re
    import shutil
    if not shutil.which("pocketsphinx_continuous"):
        print("verify: needs pocketsphinx_continuous (apt-get install pocketsphinx pocketsphinx-en-us)")
        return
    speech = [p for p in sorted(recipes) if p.startswith("clips/") and recipes[p].kind == "speech"]
    step = max(1, len(speech) // max(1, n))
    sample = speech[::step][:n]
    words = lambda t: re.findall(r"[a-z']+", t.lower())  # noqa: E731
    with tempfile.TemporaryDirectory() as tmp:
        said, _ = rec.synthesise([recipes[p] for p in sample], tmp, jobs)
        pcms = []
        for k, path in enumerate(sample):
            sub = os.path.join(tmp, "v%04d" % k)
            os.makedirs(sub)
            pcms.append(rec.make_pcm(recipes[path], sub, said[recipes[path]]))
        with Pool(jobs) as pool:
            heard = pool.map(_recognise, pcms)
    per_voice = {}
    for path, out in zip(sample, heard):
        r = recipes[path]
        ref = words(r.text)
        e = _edits(ref, words(out))
        v = per_voice.setdefault(r.voice, [0, 0])
        v[0] += e
        v[1] += len(ref)
        print("%s [%s] %d/%d  %r -> %r" % (path, r.voice, e, len(ref), r.text, out.strip()))
    total = [sum(v[0] for v in per_voice.values()), sum(v[1] for v in per_voice.values())]
    for name, (e, w) in sorted(per_voice.items()) + [("all", total)]:
        if w:
            print("verify: %-8s %4d words, word error rate %.1f%%" % (name, w, 100.0 * e / w))


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit("interrupted; the pack is unchanged")
