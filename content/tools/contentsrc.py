"""Reading and checking the content sources (content/src).

The sources are UTF-8 text files with one item per line and TAB-separated
fields; this module turns them into plain Python objects and checks every
count the program relies on. It draws nothing and records nothing.
"""
import os
import re
from dataclasses import dataclass, field

# Items and "$" items per page 0..33, in page order.
PAGE_COUNTS = [
    (9, 0), (31, 1), (28, 2), (24, 2), (28, 6), (16, 0), (31, 1), (27, 6), (24, 0), (16, 2),
    (10, 0), (28, 5), (29, 4), (28, 0), (19, 2), (21, 1), (20, 1), (8, 0), (28, 5), (23, 4),
    (22, 0), (24, 2), (8, 0), (26, 0), (26, 4), (25, 0), (22, 5), (8, 0), (24, 0), (41, 3),
    (18, 0), (23, 5), (20, 1), (16, 2),
]
SCRIPT_PAGES = len(PAGE_COUNTS)

# Expected states of the tick boxes, K order.
TICK_KEYS = {
    14: [1, 0, 0, 1, 1, 0, 1, 0],
    21: [1, 0, 1, 0, 0, 1, 0, 1],
    26: [1, 1, 0, 1],
    31: [1, 0, 0, 1],
}
# Expected answers of the answer boxes, K order, with each box's size.
ANSWER_KEYS = {
    2: ["dinner", "water", "computer"],
    4: ["1", "2", "4", "3"],
    7: ["girl", "bird", "nurse", "hamburger"],
    9: ["3", "1", "4", "2", "3", "4", "5", "1", "2", "7", "6"],
    12: ["3", "1", "5", "4", "7", "8", "2", "6", "ball", "wall", "arm", "arm", "car", "car"],
    19: ["1", "4", "3", "2", "6", "5", "fork", "homework", "horse"],
    24: ["apple", "little", "table"],
}


def answer_box_size(page, k, answer):
    """Width and height of answer box k (from 1) of a page."""
    if page == 2:
        return [(48, 22), (44, 22), (68, 22)][k - 1]
    if page == 4:
        return (24, 24)
    if page == 7:
        return (48, 22)
    if page == 9:
        return (28, 28) if k <= 4 else (16, 16)
    if page == 12:
        return (16, 16) if k <= 8 else ((48, 16) if len(answer) > 3 else (44, 16))
    if page == 19:
        return (20, 20) if k <= 6 else (56, 20)
    if page == 24:
        return (44, 20)
    raise ValueError("page %d has no answer boxes" % page)


LESSON_SIZES = [13, 18, 22, 16, 16, 19]
MORE_WORDS = 44
LISTEN_ICON_PAGES = {1, 4, 6, 9, 11, 12, 14, 15, 16, 18, 19, 21, 24, 32}
FEEDBACK = [("practiceIntro", 6.0), ("findIntro", 6.0), ("quizDone", 5.9), ("right1", 2.7), ("right2", 3.0),
            ("right3", 2.0), ("tryAgain1", 3.9), ("tryAgain2", 3.0), ("tryAgain3", 2.8), ("tryAgain4", 4.5)]
# Printed pictures an exercise works on (not items: no hot spot, no recording).
PICTURE_KINDS = ("row", "clocks", "map", "match", "scene")
ITEM_KINDS = {"title", "section", "instr", "talk", "word", "chant", "read", "ex", "blank", "norect", "press-off"}
MAX_TRANSLATION_BYTES = 53
# The fill-in and word-order windows set a sentence in a label 600 px wide at 11 px a byte, and
# the translation hint likewise: no English line of a page may be longer.
MAX_SENTENCE_BYTES = 54


class SourceError(Exception):
    pass


@dataclass
class Item:
    kind: str
    english: str
    chinese: str
    extra: str = ""
    line: int = 0

    @property
    def spoken(self):
        """What the recording says: the English line, or for a "$" item its extra field."""
        return self.extra if self.kind == "blank" else self.english

    @property
    def has_spot(self):
        return self.kind != "norect"


@dataclass
class Piece:
    """One printed thing of a page half: an item, a tick box, an answer box or a note."""
    kind: str              # "item", "tick", "box", "note", "pic"
    item: Item = None
    index: int = 0         # item number K, or the box number K
    text: str = ""
    value: str = ""        # tick key ("1"/"0") or the answer; a picture's arguments
    picture: str = ""      # a box's picture (what is numbered), drawn after its gap


@dataclass
class Page:
    number: int
    unit: str = ""
    left_band: str = ""
    right_band: str = ""
    halves: list = field(default_factory=lambda: [[], []])
    items: list = field(default_factory=list)
    ticks: list = field(default_factory=list)   # keys as ints
    boxes: list = field(default_factory=list)   # answers
    path: str = ""


@dataclass
class Word:
    english: str
    chinese: str


@dataclass
class Words:
    lessons: list = field(default_factory=list)  # six lists of Word
    extra: Word = None                           # lesson 6's unplayed 20th recording
    more: list = field(default_factory=list)


def _lines(path):
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            yield number, line


def gbk_length(text):
    return len(text.encode("gbk"))


def _check_texts(where, english, chinese, problems):
    if english != "$":
        if any(ord(c) > 126 or ord(c) < 32 for c in english):
            problems.append("%s: English line is not plain ASCII: %r" % (where, english))
        if len(english) > MAX_SENTENCE_BYTES:
            problems.append("%s: English line is %d bytes (the exercise windows hold %d)"
                            % (where, len(english), MAX_SENTENCE_BYTES))
    try:
        n = gbk_length(chinese)
        if n > MAX_TRANSLATION_BYTES:
            problems.append("%s: translation is %d bytes in GBK (at most %d)" % (where, n, MAX_TRANSLATION_BYTES))
    except UnicodeEncodeError:
        problems.append("%s: translation has characters outside GBK: %r" % (where, chinese))


def read_page(path, number, problems):
    page = Page(number=number, path=path)
    half = 0
    where = os.path.basename(path)
    for lineno, line in _lines(path):
        at = "%s:%d" % (where, lineno)
        f = line.split("\t")
        head = f[0]
        if head == "---":
            if half == 1:
                problems.append("%s: a second '---'" % at)
            half = 1
            continue
        if head in ("@unit", "@left", "@right"):
            if len(f) != 2:
                problems.append("%s: header needs one field" % at)
                continue
            setattr(page, {"@unit": "unit", "@left": "left_band", "@right": "right_band"}[head], f[1])
            continue
        if head == "tick":
            if len(f) != 3 or f[1] not in ("0", "1"):
                problems.append("%s: tick line must be tick<TAB>1|0<TAB>statement" % at)
                continue
            page.ticks.append(int(f[1]))
            page.halves[half].append(Piece("tick", index=len(page.ticks), text=f[2], value=f[1]))
            continue
        if head == "box":
            if len(f) not in (3, 4) or f[2].count("___") != 1:
                problems.append("%s: box line must be box<TAB>answer<TAB>prompt with one ___[<TAB>picture]" % at)
                continue
            page.boxes.append(f[1])
            page.halves[half].append(Piece("box", index=len(page.boxes), text=f[2], value=f[1],
                                           picture=f[3] if len(f) == 4 else ""))
            continue
        if head == "pic":
            if len(f) not in (2, 3) or f[1] not in PICTURE_KINDS:
                problems.append("%s: picture line must be pic<TAB>%s[<TAB>arguments]" % (at, "|".join(PICTURE_KINDS)))
                continue
            page.halves[half].append(Piece("pic", text=f[1], value=f[2] if len(f) == 3 else ""))
            continue
        if head == "note":
            if len(f) != 2:
                problems.append("%s: note line must be note<TAB>text" % at)
                continue
            page.halves[half].append(Piece("note", text=f[1]))
            continue
        if head not in ITEM_KINDS:
            problems.append("%s: unknown line kind %r" % (at, head))
            continue
        if len(f) not in (3, 4):
            problems.append("%s: item needs 3 or 4 fields, has %d" % (at, len(f)))
            continue
        item = Item(head, f[1], f[2], f[3] if len(f) == 4 else "", lineno)
        if item.kind == "blank":
            if item.english != "$" or item.chinese != "$" or not item.extra:
                problems.append("%s: a blank item is blank<TAB>$<TAB>$<TAB>spoken text or tune" % at)
        elif item.english == "$" or not item.english:
            problems.append("%s: item without English text" % at)
        if item.english != item.english.strip() or "  " in item.english:
            # The word-order window joins the words with single spaces: such a line could
            # never be put back in order.
            problems.append("%s: English line with a space at an end or two in a row: %r" % (at, item.english))
        _check_texts(at, item.english, item.chinese, problems)
        page.items.append(item)
        page.halves[half].append(Piece("item", item=item, index=len(page.items)))
    return page


def read_words(path, problems):
    words = Words()
    section = None
    where = os.path.basename(path)
    for lineno, line in _lines(path):
        at = "%s:%d" % (where, lineno)
        f = line.split("\t")
        m = re.fullmatch(r"@lesson (\d)", f[0])
        if m and len(f) == 1:
            n = int(m.group(1))
            if n != len(words.lessons) + 1:
                problems.append("%s: lessons out of order" % at)
            words.lessons.append([])
            section = "lesson"
            continue
        if f[0] == "@more" and len(f) == 1:
            section = "more"
            continue
        if f[0] == "@extra":
            if len(f) != 3 or len(words.lessons) != 6:
                problems.append("%s: @extra<TAB>English<TAB>Chinese belongs to lesson 6" % at)
                continue
            words.extra = Word(f[1], f[2])
            continue
        if len(f) != 2 or section is None:
            problems.append("%s: word line must be English<TAB>Chinese inside a section" % at)
            continue
        w = Word(f[0], f[1])
        if w.english.endswith(" ") or not w.english.strip():
            problems.append("%s: English word is empty or ends with a space" % at)
        _check_texts(at, w.english, w.chinese, problems)
        (words.lessons[-1] if section == "lesson" else words.more).append(w)
    return words


def read_feedback(path, problems):
    found = {}
    for lineno, line in _lines(path):
        f = line.split("\t")
        if len(f) != 3:
            problems.append("feedback.txt:%d: name<TAB>text<TAB>seconds" % lineno)
            continue
        found[f[0]] = (f[1], float(f[2]))
    out = []
    for name, seconds in FEEDBACK:
        if name not in found:
            problems.append("feedback.txt: %s missing" % name)
            found[name] = (name, seconds)
        out.append((name, found[name][0], found[name][1]))
    return out


@dataclass
class Book:
    pages: list
    words: Words
    feedback: list
    problems: list


def read_book(src):
    problems = []
    pages = []
    for k in range(SCRIPT_PAGES):
        path = os.path.join(src, "pages", "p%02d.txt" % k)
        if not os.path.exists(path):
            problems.append("pages/p%02d.txt missing" % k)
            pages.append(Page(number=k, path=path))
            continue
        pages.append(read_page(path, k, problems))
    words = read_words(os.path.join(src, "words.txt"), problems) if os.path.exists(
        os.path.join(src, "words.txt")) else Words()
    fb = read_feedback(os.path.join(src, "feedback.txt"), problems)
    book = Book(pages, words, fb, problems)
    check_book(book)
    return book


def check_book(book):
    problems = book.problems
    for page in book.pages:
        n, blanks = PAGE_COUNTS[page.number]
        name = "p%02d" % page.number
        if len(page.items) != n:
            problems.append("%s: %d items, needs %d" % (name, len(page.items), n))
        nb = sum(1 for i in page.items if i.kind == "blank")
        if nb != blanks:
            problems.append("%s: %d blank items, needs %d" % (name, nb, blanks))
        norect = [k for k, i in enumerate(page.items, 1) if i.kind == "norect"]
        want_norect = [26] if page.number == 23 else []
        if norect != want_norect:
            problems.append("%s: norect items at %s, needs %s" % (name, norect, want_norect))
        pressoff = [k for k, i in enumerate(page.items, 1) if i.kind == "press-off"]
        if pressoff != ([20] if page.number == 16 else []):
            problems.append("%s: press-off items at %s" % (name, pressoff))
        half_dollar = [i for i in page.items if i.kind != "blank" and i.chinese == "$"]
        if len(half_dollar) != (1 if page.number == 32 else 0):
            problems.append("%s: %d items with English text and '$' translation" % (name, len(half_dollar)))
        if page.ticks != TICK_KEYS.get(page.number, []):
            problems.append("%s: tick keys %s, needs %s" % (name, page.ticks, TICK_KEYS.get(page.number, [])))
        if page.boxes != ANSWER_KEYS.get(page.number, []):
            problems.append("%s: answer keys %s, needs %s" % (name, page.boxes, ANSWER_KEYS.get(page.number, [])))
        if page.number in LISTEN_ICON_PAGES and not any(i.kind == "blank" for i in page.items):
            problems.append("%s: a listen icon page without a blank item" % name)
    # Repeats: identical spoken text means one shared recording.
    seen = {}
    repeats = []
    for page in book.pages:
        for k, item in enumerate(page.items, 1):
            key = speech_key(item)
            if key in seen:
                first = seen[key]
                fi = book.pages[first[0]].items[first[1] - 1]
                if fi.english != item.english:
                    problems.append("p%02d item %d speaks like p%02d item %d but prints differently"
                                    % (page.number, k, first[0], first[1]))
                repeats.append(((page.number, k), first))
            else:
                seen[key] = (page.number, k)
    if len(repeats) != 5:
        problems.append("%d repeated recordings (needs exactly 5): %s" % (
            len(repeats), ", ".join("p%02d/%d=p%02d/%d" % (a[0], a[1], b[0], b[1]) for a, b in repeats[:40])))
    w = book.words
    if [len(x) for x in w.lessons] != LESSON_SIZES:
        problems.append("words: lesson sizes %s, need %s" % ([len(x) for x in w.lessons], LESSON_SIZES))
    if len(w.more) != MORE_WORDS:
        problems.append("words: %d @more words, need %d" % (len(w.more), MORE_WORDS))
    if w.extra is None:
        problems.append("words: lesson 6 @extra missing")
    allw = [x.english for l in w.lessons for x in l] + [x.english for x in w.more] + (
        [w.extra.english] if w.extra else [])
    dup = sorted({x for x in allw if allw.count(x) > 1})
    if dup:
        problems.append("words: repeated words %s" % dup)


# --- The pack's text files ------------------------------------------------------

def gbk_lines(lines):
    """Text lines as the program reads them: GBK, CR LF between them."""
    return b"\r\n".join(line.encode("gbk") for line in lines)


def clip_list(paths):
    """A clip list: one pack path a line, each ended by LF."""
    return ("\n".join(paths) + "\n").encode()


def page_files(page, paths):
    """A page's script (each item's English, then its Chinese) and its clip list
    (paths, in item order), by their paths in the pack."""
    script = []
    for item in page.items:
        script += [item.english, item.chinese]
    return {"pages/p%02d.script" % page.number: gbk_lines(script),
            "pages/p%02d.clips" % page.number: clip_list(paths)}


def lesson_files(n, lesson, paths):
    """Drill lesson n's word list (each word's English, then its Chinese) and
    its clip list, by their paths in the pack."""
    lines = []
    for w in lesson:
        lines += [w.english, w.chinese]
    return {"drill/lesson%d.words" % n: gbk_lines(lines), "drill/lesson%d.clips" % n: clip_list(paths)}


def speech_key(item):
    """Items that say the same thing share a recording; every tune is its own."""
    if item.kind == "blank" and item.extra == "tune":
        return ("tune", id(item))
    return ("speech", normalise_speech(item.spoken))


FAST_CLIPS = 15  # page Clips at 3000 bytes per second


def fast_speech_keys(book):
    """The speech keys of the 15 faster page Clips: chant lines first, then tunes, then
    reading texts, in book order."""
    fast = set()
    for wanted in ("chant", "tune", "read"):
        for page in book.pages:
            for item in page.items:
                kind = "tune" if item.kind == "blank" and item.extra == "tune" else item.kind
                if kind == wanted and len(fast) < FAST_CLIPS:
                    fast.add(speech_key(item))
    return fast


def normalise_speech(text):
    """What the synthesiser is given: single spaces, and a slash between two choices
    ("16 yuan / 60 yuan") read as the pause a reader makes there, not as "slash"."""
    text = re.sub(r"\s*/\s*", ", ", text)
    return " ".join(text.split())
