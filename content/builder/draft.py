"""The draft step: page texts from the scans, for the teacher to correct.

Each spread is straightened and read by tesseract (English and simplified
Chinese). Every printed line becomes an item line of the content sources'
format, in reading order, the left page before the right one ("---" between
them): `read<TAB>English<TAB>Chinese`, or `talk<TAB>...<TAB>...<TAB>Speaker`
when the line starts with a name and a colon; a listen button becomes a "$"
item, a tick box a `tick` line and an answer box a `box` line with "___"
where the box is. The word-list spreads (the last two) become words.txt.
Nothing the teacher already corrected is overwritten (--force does).
"""
import os
import re
import shutil
from multiprocessing import Pool

import inputcheck
import packdir

import build
import scans
from wording import counted

CJK = re.compile(r"[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef\u3000-\u303f]")
HEAD = ("# Draft of page %02d, read from %s. Correct each line against the book: one item per\n"
        "# line (KIND<TAB>English<TAB>Chinese), in the order of the hot spots; add the\n"
        "# translations; \"$\" items are the listen buttons (blank<TAB>$<TAB>$<TAB>what the\n"
        "# recording says); tick<TAB>1|0<TAB>statement; box<TAB>answer<TAB>prompt with ___.\n")
UNKNOWN = "(what the recording says)"


def split_text(text):
    """(English, Chinese) parts of an OCR line."""
    en = " ".join(t for t in text.split() if not CJK.search(t))
    zh = "".join(t for t in text.split() if CJK.search(t))
    return en.strip(), zh.strip()


def read_spread(args):
    number, path = args
    img, why = inputcheck.load_picture(path)
    if why:
        return number, None, why
    img, _ = scans.straighten(img)
    lines = scans.read_lines(img, "eng+chi_sim")
    sx, sy = scans.DESIGN_W / float(img.width), scans.DESIGN_H / float(img.height)
    entries = []
    for i, line in enumerate(lines):
        x0, y0, x1, y1 = line.box
        entries.append({"kind": "line", "x": x0 * sx, "y": (y0 + y1) / 2 * sy, "h": (y1 - y0) * sy,
                        "half": int((x0 + x1) / 2 > img.width / 2), "rank": float(i), "text": line.text,
                        "x1": x1 * sx})
    for ring in scans.find_rings(img):
        yc = (ring.y0 + ring.y1) / 2
        half = int((ring.x0 + ring.x1) / 2 > 400)
        same_row = [e for e in entries if e["kind"] == "line" and e["half"] == half and abs(e["y"] - yc) < 10]
        left = [e for e in same_row if e["x"] < ring.x0]
        if left:
            rank = max(left, key=lambda e: e["x"])["rank"] + 0.1 + ring.x0 / 10000.0
        else:
            above = [e for e in entries if e["kind"] == "line" and e["half"] == half and e["y"] < yc]
            rank = (max(above, key=lambda e: e["y"])["rank"] if above else -1) + 0.5 + ring.x0 / 10000.0
        after = [e for e in same_row if e["x"] >= ring.x1 - 2]
        entries.append({"kind": ring.kind, "x": ring.x0, "y": yc, "half": half, "rank": rank,
                        "text": min(after, key=lambda e: e["x"])["text"] if after else ""})
    entries.sort(key=lambda e: (e["half"], e["rank"]))
    return number, entries, None


def page_text(number, scan, entries):
    out = [HEAD % (number, os.path.basename(scan)), "@unit\t?", "@left\t?", "@right\t?"]
    half = 0
    for e in entries:
        if e["half"] != half:
            out.append("---")
            half = e["half"]
        if e["kind"] == "button":
            out.append("blank\t$\t$\t" + UNKNOWN)
            continue
        if e["kind"] == "box":
            en, _ = split_text(e["text"])
            out.append("box\t?\t___ %s" % en)
            continue
        en, zh = split_text(e["text"])
        if not en and zh:
            out.append("# %s" % zh)
            continue
        if not re.search(r"[A-Za-z]", en):
            continue  # page numbers and marks
        m = re.match(r"^(?:[^A-Za-z]{0,3}\s)?([A-Z][A-Za-z]+(?: [A-Z][a-z]+)?):\s+(.*)$", en)
        if m:
            out.append("talk\t%s\t%s\t%s" % (m.group(2), zh, m.group(1)))
        else:
            out.append("read\t%s\t%s" % (re.sub(r"^[^A-Za-z0-9(\"']+\s", "", en), zh))
    return "\n".join(out) + "\n"


def words_text(entries34, entries35):
    out = ["# Draft of the word lists, read from the last two spreads. One word a line:",
           "# English<TAB>Chinese. Split the first list into its six lessons (@lesson 1 ... @lesson 6),",
           "# give lesson 6's unplayed twentieth word as @extra<TAB>English<TAB>Chinese; the second",
           "# list's words follow @more.", "@lesson 1"]
    for entries, head in ((entries34, None), (entries35, "@more")):
        if head:
            out.append(head)
        for e in entries or []:
            if e["kind"] != "line":
                continue
            en, zh = split_text(e["text"])
            en = re.sub(r"[.\u2026_]{2,}.*$", "", en).strip(" .")
            # A coloured bar before a word reads as "I" or "|"; a word list has no "I" of its own.
            en = re.sub(r"^(?:[|Il!\[\]]\s+|\d+\s+[^A-Za-z\s]+\s+)", "", en)
            if re.search(r"[A-Za-z]", en):
                out.append("%s\t%s" % (en, zh))
    out.append("@extra\t?\t?")
    return "\n".join(out) + "\n"


def run(scans_dir, texts, jobs, force, base):
    report = inputcheck.Report()
    paths = build.find_scans(scans_dir, report)
    if report.errors and not paths:
        for line in report.lines():
            print(line)
        return 2
    for line in report.lines():
        print(line)
    if report:
        return 2
    os.makedirs(os.path.join(texts, "pages"), exist_ok=True)
    results = {}
    with Pool(max(1, jobs)) as pool:
        for number, entries, why in pool.imap_unordered(read_spread, list(enumerate(paths))):
            if why:
                report.error(paths[number], why)
            results[number] = entries
            print("spread %02d: %s" % (number, why or "%s, %s, %s" % (
                counted(sum(e["kind"] == "line" for e in entries), "line"),
                counted(sum(e["kind"] == "button" for e in entries), "listen button"),
                counted(sum(e["kind"] == "box" for e in entries), "box", "boxes"))), flush=True)
    if report:
        for line in report.lines():
            print(line)
        print("nothing written")
        return 2
    written, kept = 0, 0
    outputs = {"pages/p%02d.txt" % n: page_text(n, paths[n], results[n]) for n in range(34)}
    outputs["words.txt"] = words_text(results.get(34), results.get(35))
    feedback = next((p for p in (os.path.join(base, "feedback.txt"), os.path.join(base, "..", "src", "feedback.txt"))
                     if os.path.isfile(p)), None)
    if feedback:
        outputs["feedback.txt"] = open(feedback, encoding="utf-8").read()
    try:
        for rel, text in sorted(outputs.items()):
            path = os.path.join(texts, rel)
            if os.path.exists(path) and not force:
                kept += 1
                continue
            packdir.write_file(path, text.encode("utf-8"))
            written += 1
    except packdir.WriteError as e:
        print(e)
        return 1
    print("%s written to %s%s" % (counted(written, "draft text"), texts,
                                  "; %d already there kept (--force replaces them)" % kept if kept else ""))
    return 0
