#!/usr/bin/python3
"""pointreader-pack: a content pack for the point reader from a school's own
textbook: its scanned spreads and its CD.

    pointreader-pack draft SCANS TEXTS
        reads the 36 spreads in SCANS (JPEG or PNG, file names in book order)
        and writes draft page texts into TEXTS for the teacher to correct.
    pointreader-pack build SCANS TEXTS AUDIO OUT
        finds every item of TEXTS on its spread, cuts the recordings in AUDIO
        (one per page: pNN.wav, .flac or .mp3) into one clip per item, and
        writes the pack folder OUT, with a review sheet per spread and a
        report in OUT-review/.
    pointreader-pack check PACK
        checks a pack folder with the program's own checks
        (pointreader --check-pack), as the program checks a pack it opens.

build and check use the point reader program installed beside the builder
(or, in a checkout, the one built in build/); --program PATH names another.

Exit status: 0 when the pack is written and passes every check; 1 when
something could not be placed, cut or checked (the report says what, and OUT
is left as it was); 2 for bad input files or texts (one line each).
"""
import argparse
import io
import os
import sys
import tempfile
import time
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
for tools in (os.path.join(HERE, "..", "tools"),):
    if os.path.isdir(tools):
        sys.path.insert(0, os.path.abspath(tools))
sys.path.insert(0, HERE)

NEEDS = [("tesseract", "tesseract-ocr tesseract-ocr-eng tesseract-ocr-chi-sim"), ("sox", "sox libsox-fmt-mp3"),
         ("lame", "lame")]


def base_folder():
    """The built-in pack's files the builder takes as they are (feedback, drill panel, buttons,
    marks, the quiz overlays' places): the source tree's content/pack, or the installed copy."""
    for d in (os.path.join(HERE, "..", "base"), os.path.join(HERE, "..", "pack")):
        if os.path.isfile(os.path.join(d, "layout.txt")):
            return os.path.abspath(d)
    return None


def missing_tools(ocr_langs=("eng",)):
    import shutil
    out = []
    for tool, package in NEEDS:
        if shutil.which(tool) is None:
            out.append("%s (Debian %s)" % (tool, package))
    try:
        import numpy  # noqa: F401
    except ImportError:
        out.append("numpy (Debian python3-numpy)")
    try:
        import PIL  # noqa: F401
    except ImportError:
        out.append("PIL (Debian python3-pil)")
    if shutil.which("tesseract"):
        import subprocess
        r = subprocess.run(["tesseract", "--list-langs"], capture_output=True, text=True)
        have = set(r.stdout.split())
        for lang, package in (("eng", "tesseract-ocr-eng"), ("chi_sim", "tesseract-ocr-chi-sim")):
            if lang in ocr_langs and lang not in have:
                out.append("tesseract's %s (Debian %s)" % (lang, package))
    return out


def say(text):
    print(text, flush=True)


def main(argv=None):
    ap = argparse.ArgumentParser(prog="pointreader-pack", description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog="\n\n".join(__doc__.split("\n\n")[1:]))
    sub = ap.add_subparsers(dest="command", required=True)
    d = sub.add_parser("draft", help="draft page texts from the scans")
    d.add_argument("scans")
    d.add_argument("texts")
    d.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    d.add_argument("--force", action="store_true", help="replace texts that are already there")
    b = sub.add_parser("build", help="build the pack from scans, corrected texts and recordings")
    b.add_argument("scans")
    b.add_argument("texts")
    b.add_argument("audio")
    b.add_argument("out")
    b.add_argument("--review", help="folder for the review sheets and the report (default: OUT-review)")
    b.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    c = sub.add_parser("check", help="check a pack folder with the program's own checks")
    c.add_argument("pack")
    for p in (b, c):
        p.add_argument("--program", help="the point reader program whose checks are used "
                                         "(default: the one installed beside the builder)")
    args = ap.parse_args(argv)
    try:
        import packcheck
        program = None
        if args.command in ("build", "check"):
            program = packcheck.find_program(args.program)
            if program is None:
                say("needs: " + packcheck.missing_program(args.program))
                return 2
        if args.command == "check":
            return check_command(args.pack, program)
        langs = ("eng", "chi_sim") if args.command == "draft" else ("eng",)
        gone = missing_tools(langs)
        if gone:
            say("needs: " + "; ".join(gone))
            return 2
        import build
        import draft
        if args.command == "draft":
            return draft.run(args.scans, args.texts, args.jobs, args.force, base_folder())
        return build.run(args.scans, args.texts, args.audio, args.out, args.review or args.out.rstrip("/") + "-review",
                         args.jobs, base_folder(), program)
    except KeyboardInterrupt:
        say("interrupted; nothing was changed")
        return 130


def check_command(folder, program):
    import packcheck
    if not os.path.isdir(folder):
        say("%s: no such folder" % folder)
        return 2
    problems = packcheck.check_folder(program, folder)
    for p in problems:
        say(p)
    say("%s: %s" % (folder, "passes every check of the program" if not problems else
                    "does not pass the program's check (%s)" % program))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
