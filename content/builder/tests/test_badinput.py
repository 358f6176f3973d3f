#!/usr/bin/python3
"""Bad inputs to the builder and the drop-in folder: each gets one clear line
naming the file and its fault, no traceback, and leaves the pack as it was.

    test_badinput.py REPO PROGRAM

Small inputs are made here: a few spreads of the built-in pack as scans, a
page's recordings joined as its track. The builder stops on bad inputs before
any page is read, so a row needs only what its fault is about. PROGRAM is the
point reader whose checks the builder uses for its pack check.
"""
import errno
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

REPO = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(REPO, "content", "tools"))
sys.path.insert(0, os.path.join(REPO, "content", "builder"))

import inputcheck  # noqa: E402
import packcheck  # noqa: E402
import packdir  # noqa: E402

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else packcheck.find_program()
PACK = os.path.join(REPO, "content", "pack")
TOOL = os.path.join(REPO, "content", "builder", "pointreader_pack.py")


def run_tool(*args, program=True):
    """The builder's exit status and output; build and check get PROGRAM unless program is False."""
    extra = ["--program", PROGRAM] if program and args[0] in ("build", "check") else []
    r = subprocess.run([sys.executable, TOOL] + list(args) + extra, capture_output=True, text=True, timeout=600)
    return r.returncode, r.stdout + r.stderr


class Inputs(unittest.TestCase):
    """A complete set of inputs for a build, made once: 36 scans, 36 tracks, the texts."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="badinput-")
        cls.scans = os.path.join(cls.root, "scans")
        cls.audio = os.path.join(cls.root, "audio")
        cls.texts = os.path.join(cls.root, "texts")
        os.makedirs(cls.scans)
        os.makedirs(cls.audio)
        shutil.copytree(os.path.join(REPO, "content", "src"), cls.texts)
        for n in range(36):
            shutil.copy(os.path.join(PACK, "pictures", "spread%02d.jpg" % n), os.path.join(cls.scans, "%02d.jpg" % n))
            # A stand-in track: any decodable recording will do until a row breaks it.
            shutil.copy(os.path.join(PACK, "feedback", "right1.wav"), os.path.join(cls.audio, "p%02d.wav" % n))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def copy(self):
        work = tempfile.mkdtemp(dir=self.root)
        for name in ("scans", "audio", "texts"):
            shutil.copytree(os.path.join(self.root, name), os.path.join(work, name))
        return work


def truncate(path, keep=0.5):
    with open(path, "rb") as f:
        b = f.read()
    with open(path, "wb") as f:
        f.write(b[:int(len(b) * keep)])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class BuilderBadInputs(Inputs):
    # (row name, how to break the inputs, words the one line about it must hold, exit status; None:
    # the build goes on, and ends on the stand-in tracks, which are too short for their pages)
    ROWS = [
        ("truncated scan", lambda w: truncate(os.path.join(w, "scans", "05.jpg")),
         ["05.jpg", "cut short"], 2),
        ("scan that is not a picture", lambda w: write(os.path.join(w, "scans", "07.jpg"), b"not a picture at all"),
         ["07.jpg", "not a picture"], 2),
        ("huge scan", lambda w: write(os.path.join(w, "scans", "09.png"), huge_png()),
         ["09.png", "too large"], 2),
        ("too few scans", lambda w: os.remove(os.path.join(w, "scans", "35.jpg")),
         ["35 scans", "36 spreads"], 2),
        ("recording that does not decode", lambda w: write(os.path.join(w, "audio", "p03.wav"), b"RIFF1234WAVEjunk"),
         ["p03.wav", "does not decode"], 2),
        ("missing recording", lambda w: os.remove(os.path.join(w, "audio", "p04.wav")),
         ["p04", "no recording"], 2),
        ("misnamed recording", lambda w: shutil.copy(os.path.join(w, "audio", "p04.wav"),
                                                     os.path.join(w, "audio", "page 4.wav")),
         ["page 4.wav", "not used: unknown name"], None),
        ("texts with a page too short", lambda w: drop_lines(os.path.join(w, "texts", "pages", "p05.txt"), 3),
         ["p05", "items, needs 16"], 2),
        ("no texts folder", lambda w: shutil.rmtree(os.path.join(w, "texts")), ["texts", "no such folder"], 2),
    ]

    def test_bad_inputs(self):
        for name, spoil, words, status in self.ROWS:
            with self.subTest(name):
                work = self.copy()
                spoil(work)
                out = os.path.join(work, "pack")
                code, text = run_tool("build", os.path.join(work, "scans"), os.path.join(work, "texts"),
                                      os.path.join(work, "audio"), out)
                if status is not None:
                    self.assertEqual(code, status, text)
                self.assertNotIn("Traceback", text)
                self.assertTrue(any(all(w in line for w in words) for line in text.splitlines()),
                                "no line with %s in:\n%s" % (words, text))
                self.assertFalse(os.path.exists(out), "a pack was written")

    def test_every_bad_file_in_one_run(self):
        work = self.copy()
        truncate(os.path.join(work, "scans", "02.jpg"))
        write(os.path.join(work, "audio", "p06.wav"), b"junk")
        write(os.path.join(work, "audio", "p40.wav"), open(os.path.join(work, "audio", "p01.wav"), "rb").read())
        code, text = run_tool("build", os.path.join(work, "scans"), os.path.join(work, "texts"),
                              os.path.join(work, "audio"), os.path.join(work, "pack"))
        self.assertEqual(code, 2)
        for words in (["02.jpg", "cut short"], ["p06.wav", "not a recording"], ["p40.wav", "no such page"]):
            self.assertTrue(any(all(w in l for w in words) for l in text.splitlines()), "%s in\n%s" % (words, text))

    def test_page_with_fewer_lines_than_items(self):
        """Page 0's texts with page 1's scan: most items are not on it; the pack is not written."""
        work = self.copy()
        shutil.copy(os.path.join(PACK, "pictures", "spread01.jpg"), os.path.join(work, "scans", "00.jpg"))
        import build
        job = build.PageJob(0, os.path.join(work, "scans", "00.jpg"), os.path.join(work, "audio", "p00.wav"),
                            build.plan(__import__("contentsrc").read_book(os.path.join(work, "texts")))[0][0])
        res = build.PageResult(0)
        build._place(job, res)
        self.assertTrue(any("only" in f and "found on the spread" in f for f in res.faults), res.faults)

    def test_audio_shorter_than_its_texts(self):
        """A page's track with fewer pieces than the page has items cannot be cut."""
        import cutting
        import numpy as np
        rate = cutting.RATE
        tone = np.sin(np.arange(int(0.8 * rate)) * 2 * np.pi * 220 / rate) * 8000
        quiet = np.zeros(int(0.8 * rate))
        track = np.concatenate([quiet, tone, quiet, tone, quiet, tone, quiet])
        spans, why = cutting.cut(track, ["Hello there.", "How are you?", "Fine.", "Thank you.", "Goodbye."])
        self.assertIsNone(spans)
        self.assertIn("3 pauses for 5 items", why.replace("has ", ""))
        spans, why = cutting.cut(track, ["Hello there.", "How are you?", "Fine."])
        self.assertIsNone(why)
        self.assertEqual(len(spans), 3)
        for (a, b), start in zip(spans, (0.8, 2.4, 4.0)):
            self.assertLess(a, start)
            self.assertGreater(a, start - 0.5)


class QuickBuild(Inputs):
    """Builds whose pages' own work (OCR, cutting) is replaced by the built-in pack's places and
    clips, so a run takes seconds."""

    @staticmethod
    def page_from_the_built_in_pack(job):
        import build
        import layoutfile
        with open(os.path.join(PACK, "layout.txt")) as f:
            lay = layoutfile.parse_layout(f.read())[job.number]
        res = build.PageResult(job.number, spread=read(os.path.join(PACK, "pictures", "spread%02d.jpg" % job.number)))
        res.spots, res.ticks, res.answers, res.listen = dict(lay["spot"]), dict(lay["tick"]), dict(lay["answer"]), \
            lay.get("listen")
        for x in job.items:
            res.starts[x.k] = (float(x.k), x.k + 0.5)
            if x.clip:
                res.clips[x.clip] = read(os.path.join(PACK, x.clip))
        # The teacher's own places win, as in the real page step.
        res.spots.update((job.places_fix or {}).get("spot", {}))
        return res

    def build(self, work, pack=None, review=None):
        import contextlib
        import io
        import build
        pack = pack or os.path.join(work, "pack")
        out = io.StringIO()
        with mock.patch.object(build, "do_page", self.page_from_the_built_in_pack), contextlib.redirect_stdout(out):
            code = build.run(os.path.join(work, "scans"), os.path.join(work, "texts"), os.path.join(work, "audio"),
                             pack, review or pack.rstrip("/") + "-review", 4, PACK, PROGRAM)
        return code, out.getvalue()


class BuildEndsWithTheProgramsCheck(QuickBuild):
    """The end of a build: the pack assembled from its pages is written beside OUT and checked
    by the program; only a pack the program passes is put in place."""

    def test_a_pack_the_program_passes_is_put_in_place(self):
        work = self.copy()
        code, text = self.build(work)
        self.assertEqual(code, 0, text)
        self.assertIn("pack written to", text)
        self.assertEqual(packcheck.check_folder(PROGRAM, os.path.join(work, "pack")), [])

    def test_a_pack_the_program_refuses_is_not_put_in_place(self):
        """A hot spot the teacher gave too high a place: the texts and inputs are fine, only the
        program's check knows the height a hot spot may have."""
        work = self.copy()
        code, text = self.build(work)
        self.assertEqual(code, 0, text)
        before = tree(os.path.join(work, "pack"))
        write(os.path.join(work, "texts", "places.txt"), b"page 5\nspot 3 100 100 200 30\n")
        code, text = self.build(work)
        self.assertEqual(code, 1, text)
        words = ["pack: layout.txt: ", "热点 3（100 100 200 30）的高度应在 16 到 24 之间"]
        self.assertTrue(any(all(w in line for w in words) for line in text.splitlines()), text)
        with open(os.path.join(work, "pack-review", "report.txt"), encoding="utf-8") as f:
            self.assertIn(words[1], f.read())
        self.assertEqual(tree(os.path.join(work, "pack")), before)
        self.assertEqual(sorted(n for n in os.listdir(work) if n.startswith("pack")), ["pack", "pack-review"])


class TheFolderThePackReplaces(QuickBuild):
    """A pack folder is replaced whole, so the builder only writes into a new or empty folder or one
    it wrote before; never into foreign files or an input folder, whichever way the folders are given."""

    # (row name, how to make the folders in work, the pack folder, the review folder (None: beside it),
    # words of the one line for a refused build (None: the build goes on and writes the pack))
    ROWS = [
        ("missing folder", lambda w: None, "new/pack", None, None),
        ("empty folder", lambda w: os.makedirs(os.path.join(w, "pack")), "pack", None, None),
        ("an earlier pack and its review", lambda w: None, "pack", None, None),
        ("foreign files", lambda w: write(os.path.join(w, "pack", "homework.doc"), b"my homework"), "pack", None,
         ["pack", "not a pack made by pointreader-pack"]),
        ("the built-in pack's copy", lambda w: shutil.copytree(PACK, os.path.join(w, "pack")), "pack", None,
         ["pack", "not a pack made by pointreader-pack"]),
        ("a file", lambda w: write(os.path.join(w, "pack"), b"a file"), "pack", None, ["pack", "is a file"]),
        ("foreign files in the review folder", lambda w: write(os.path.join(w, "notes", "a.txt"), b"notes"),
         "pack", "notes", ["notes", "not a pack made by pointreader-pack"]),
        ("the scans folder", lambda w: None, "scans", None, ["scans", "is the scans folder"]),
        ("the recordings folder", lambda w: None, "audio", None, ["audio", "is the recordings folder"]),
        ("a folder inside the texts", lambda w: None, "texts/pack", None, ["texts/pack", "is inside the texts folder"]),
        ("a folder around the inputs", lambda w: None, ".", None, ["holds the scans folder"]),
        ("the review sheets inside the scans", lambda w: None, "pack", "scans/review",
         ["scans/review", "is inside the scans folder"]),
        ("the review sheets in the pack", lambda w: None, "pack", "pack/review", ["two separate folders"]),
    ]

    def test_the_folders_written(self):
        for name, make, pack, review, words in self.ROWS:
            with self.subTest(name):
                work = self.copy()
                pack_dir = os.path.normpath(os.path.join(work, pack))
                review_dir = os.path.join(work, review) if review else None
                if name.startswith("an earlier pack"):
                    code, text = self.build(work)
                    self.assertEqual(code, 0, text)
                make(work)
                before = tree(work)
                code, text = self.build(work, pack_dir, review_dir)
                if words is None:
                    self.assertEqual(code, 0, text)
                    self.assertEqual(packcheck.check_folder(PROGRAM, pack_dir), [])
                    continue
                self.assertEqual(code, 2, text)
                lines = text.splitlines()
                self.assertEqual(len(lines), 1, text)
                self.assertTrue(all(w in lines[0] for w in words), text)
                self.assertEqual(tree(work), before, "files were written or removed")

    def test_the_command_refuses_before_any_work(self):
        work = self.copy()
        write(os.path.join(work, "out", "homework.doc"), b"my homework")
        code, text = run_tool("build", os.path.join(work, "scans"), os.path.join(work, "texts"),
                              os.path.join(work, "audio"), os.path.join(work, "out"))
        self.assertEqual(code, 2, text)
        self.assertIn("out: holds files that are not a pack", text)
        self.assertEqual(tree(os.path.join(work, "out")), {"homework.doc": b"my homework"})
        self.assertFalse(os.path.exists(os.path.join(work, "out-review")))


def tree(folder):
    """{relative path: bytes} of every file under folder."""
    out = {}
    for root, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(root, n)
            out[os.path.relpath(p, folder)] = read(p)
    return out


def drop_lines(path, n):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    items = [i for i, l in enumerate(lines) if l.startswith(("read\t", "talk\t", "word\t", "instr\t"))]
    for i in reversed(items[-n:]):
        del lines[i]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def huge_png():
    """A PNG whose header says 20000 x 20000 (it is refused before any pixel is decoded)."""
    import struct
    import zlib
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 20000, 20000, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(b"\0" * 100)) + chunk(b"IEND", b"")


class PackWrite(unittest.TestCase):
    """The pack is written beside its folder and swapped in whole."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="packwrite-")
        self.target = os.path.join(self.root, "pack")
        packdir.write_pack(self.target, {"a.txt": b"old a", "sub/b.txt": b"old b", "gone.txt": b"x"})

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def contents(self):
        out = {}
        for root, _, names in os.walk(self.target):
            for n in names:
                p = os.path.join(root, n)
                out[os.path.relpath(p, self.target)] = open(p, "rb").read()
        return out

    def test_new_pack_replaces_the_old_whole(self):
        before = os.stat(os.path.join(self.target, "a.txt")).st_mtime_ns
        written, removed, kept = packdir.write_pack(self.target, {"a.txt": b"old a", "sub/b.txt": b"new b"})
        self.assertEqual((written, removed, kept), (1, 1, 1))
        self.assertEqual(self.contents(), {"a.txt": b"old a", "sub/b.txt": b"new b"})
        # An unchanged file keeps its time stamp, so the build does not redo its work.
        self.assertEqual(os.stat(os.path.join(self.target, "a.txt")).st_mtime_ns, before)
        self.assertEqual(sorted(os.listdir(self.root)), ["pack"])

    def test_faults_while_writing_leave_the_old_pack(self):
        rows = [("full disk", OSError(errno.ENOSPC, "No space left on device"), "disk is full"),
                ("no permission", PermissionError(errno.EACCES, "Permission denied"), "cannot write the pack")]
        real_open = open
        for name, fault, words in rows:
            with self.subTest(name):
                calls = []

                def failing_open(path, mode="r", *a, **k):
                    if "w" in mode and ".new-" in str(path):
                        calls.append(path)
                        if len(calls) == 2:
                            raise fault
                    return real_open(path, mode, *a, **k)

                with mock.patch("builtins.open", failing_open):
                    with self.assertRaises(packdir.WriteError) as e:
                        packdir.write_pack(self.target, {"a.txt": b"new a", "sub/b.txt": b"new b", "c": b"c"})
                self.assertIn(words, str(e.exception))
                self.assertEqual(self.contents(), {"a.txt": b"old a", "sub/b.txt": b"old b", "gone.txt": b"x"})
                self.assertEqual(sorted(os.listdir(self.root)), ["pack"])

    def test_killed_run_leaves_the_old_pack_and_the_next_run_tidies(self):
        script = ("import sys, os; sys.path.insert(0, %r); import packdir\n"
                  "files = {'f%%04d' %% i: os.urandom(20000) for i in range(3000)}\n"
                  "print('go', flush=True); packdir.write_pack(%r, files)\n" % (os.path.join(REPO, "content", "tools"),
                                                                            self.target))
        p = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True)
        self.assertEqual(p.stdout.readline().strip(), "go")
        for _ in range(400):
            if packdir.leftovers(self.target):
                break
            import time
            time.sleep(0.005)
        p.kill()
        p.wait()
        self.assertEqual(self.contents(), {"a.txt": b"old a", "sub/b.txt": b"old b", "gone.txt": b"x"})
        packdir.write_pack(self.target, {"a.txt": b"a"})
        self.assertEqual(self.contents(), {"a.txt": b"a"})
        self.assertEqual(sorted(os.listdir(self.root)), ["pack"])


def read(path):
    with open(path, "rb") as f:
        return f.read()


def spoil_copy(folder, how):
    """A copy of the built-in pack in folder, spoilt by how(folder)."""
    shutil.copytree(PACK, folder)
    how(folder)
    return folder


class ProgramCheck(unittest.TestCase):
    """The builder's pack check is the program's --check-pack, on the folder about to be used."""

    # (row name, how to spoil a copy of the built-in pack, words of the line about it)
    FAULTS = [
        ("truncated spread", lambda d: truncate(os.path.join(d, "pictures", "spread03.jpg")),
         ["pictures/spread03.jpg", "JPEG 不完整"]),
        ("clip list one short", lambda d: write(os.path.join(d, "pages", "p03.clips"),
                                               read(os.path.join(PACK, "pages", "p03.clips")).rstrip(b"\n").rsplit(b"\n", 1)[0]),
         ["pages/p03.clips", "有 23 个录音名，应有 24 个"]),
        ("feedback missing", lambda d: os.remove(os.path.join(d, "feedback", "quizDone.wav")),
         ["feedback/quizDone.wav", "找不到这个文件"]),
    ]

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="programcheck-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_check_command_passes_the_built_in_pack(self):
        code, text = run_tool("check", PACK)
        self.assertEqual(code, 0, text)
        self.assertIn("passes every check of the program", text)

    def test_check_command_names_the_programs_fault(self):
        for name, spoil, words in self.FAULTS:
            with self.subTest(name):
                folder = spoil_copy(os.path.join(self.root, name.replace(" ", "_")), spoil)
                code, text = run_tool("check", folder)
                self.assertEqual(code, 1, text)
                self.assertNotIn("Traceback", text)
                self.assertTrue(any(all(w in line for w in words) for line in text.splitlines()),
                                "no line with %s in:\n%s" % (words, text))

    def test_a_pack_that_fails_the_programs_check_is_not_put_in_place(self):
        """The files the program checks are the ones then used: a refused pack leaves the old one."""
        target = os.path.join(self.root, "pack")
        packdir.write_pack(target, {"old.txt": b"old"})
        spoilt = spoil_copy(os.path.join(self.root, "spoilt"), self.FAULTS[0][1])
        files = {}
        for base, _, names in os.walk(spoilt):
            for n in names:
                p = os.path.join(base, n)
                files[os.path.relpath(p, spoilt)] = read(p)
        with self.assertRaises(packdir.PackRefused) as e:
            packdir.write_pack(target, files, check=lambda folder: packcheck.check_folder(PROGRAM, folder))
        self.assertTrue(any(p.startswith("pictures/spread03.jpg: ") for p in e.exception.problems), e.exception.problems)
        self.assertEqual(os.listdir(target), ["old.txt"])
        self.assertEqual(sorted(os.listdir(self.root)), ["pack", "spoilt"])
        # The same files whole are checked and put in place.
        files["pictures/spread03.jpg"] = read(os.path.join(PACK, "pictures", "spread03.jpg"))
        packdir.write_pack(target, files, check=lambda folder: packcheck.check_folder(PROGRAM, folder))
        self.assertEqual(read(os.path.join(target, "pictures", "spread03.jpg")),
                         files["pictures/spread03.jpg"])
        self.assertFalse(os.path.exists(os.path.join(target, "old.txt")))

    def test_a_program_that_does_not_answer_is_a_fault(self):
        def script(name, body):
            path = os.path.join(self.root, name)
            write(path, ("#!/bin/sh\n" + body + "\n").encode())
            os.chmod(path, 0o755)
            return path
        rows = [("crashes", script("crashes", "echo broken >&2; kill -SEGV $$"), "ended by signal 11): broken"),
                ("says nothing", script("silent", "exit 0"), "exit status 0"),
                ("fails without a word", script("mute", "exit 1"), "exit status 1"),
                ("not a program", os.path.join(PACK, "layout.txt"), "could not be started")]
        for name, program, words in rows:
            with self.subTest(name):
                problems = packcheck.check_folder(program, PACK)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(words, problems[0])

    def test_no_program_to_check_with(self):
        for command in (["check", PACK], ["build", "s", "t", "a", "o"]):
            with self.subTest(command[0]):
                code, text = run_tool(*command, "--program", os.path.join(self.root, "nowhere"), program=False)
                self.assertEqual(code, 2, text)
                self.assertIn("needs: the point reader program", text)
                self.assertNotIn("Traceback", text)


class NamesAsGiven(Inputs):
    """Every input file a message names is named as the teacher gave it: the folder argument as
    typed (here relative, with a space, once with a trailing "/") joined with the file's path below
    it; and each count reads right for one."""

    def case(self):
        """A copy of the inputs as "case 2" beside another copy, the scans named "scan 001.jpg" and on."""
        work = self.copy()
        case = os.path.join(work, "case 2")
        os.makedirs(case)
        for name in ("scans", "audio", "texts"):
            os.rename(os.path.join(work, name), os.path.join(case, name))
        shutil.copytree(case, os.path.join(work, "case 1"))
        for n in range(36):
            os.rename(os.path.join(case, "scans", "%02d.jpg" % n), os.path.join(case, "scans", "scan %03d.jpg" % (n + 1)))
        return work

    def build(self, work, audio="case 2/audio"):
        r = subprocess.run([sys.executable, TOOL, "build", "case 2/scans", "case 2/texts", audio, "out", "--jobs", "2",
                            "--program", PROGRAM], cwd=work, capture_output=True, text=True, timeout=600)
        return r.returncode, (r.stdout + r.stderr).splitlines()

    def test_every_path_is_the_folder_as_typed_and_the_file(self):
        a = lambda w, *p: os.path.join(w, "case 2", "audio", *p)
        sc = lambda w, *p: os.path.join(w, "case 2", "scans", *p)
        # (how the inputs are spoilt, the line the run must print)
        rows = [
            (lambda w: (os.remove(a(w, "p02.wav")), write(a(w, "p02.mp3"), b"garbage, not a CD track")),
             "case 2/audio/p02.mp3: not a recording this tool can read (WAV, MP3, FLAC, Ogg, AIFF)"),
            (lambda w: os.remove(a(w, "p04.wav")), "case 2/audio: no recording of page 04 (p04.mp3, .wav, .flac or .ogg)"),
            (lambda w: truncate(sc(w, "scan 003.jpg"), 0), "case 2/scans/scan 003.jpg: empty file"),
            (lambda w: write(sc(w, "readme.txt"), b"x"),
             "case 2/scans/readme.txt: not used: not a picture (scans are JPEG or PNG)"),
            (lambda w: shutil.copy(sc(w, "scan 001.jpg"), sc(w, "scan 037.jpg")),
             "case 2/scans/scan 037.jpg: not used: no such page (the book has 36 spreads; this is number 37)"),
            (lambda w: shutil.copy(a(w, "p01.wav"), a(w, "page 4.wav")),
             "case 2/audio/page 4.wav: not used: unknown name (a page's recording is named pNN, for example p05.mp3)"),
            (lambda w: shutil.copy(a(w, "p01.wav"), a(w, "p01.flac")),
             "case 2/audio/p01.wav: not used: another file already gives page 01"),
            (lambda w: write(a(w, "feedback", "bravo.txt"), b"x"),
             "case 2/audio/feedback/bravo.txt: not used: not a recording (WAV, FLAC, MP3 or Ogg)"),
            (lambda w: write(os.path.join(w, "case 2", "texts", "places.txt"), b"page 5\nbogus 1 2\n"),
             "case 2/texts/places.txt: line 2: unknown line 'bogus'"),
        ]
        work = self.case()
        for spoil, _ in rows:
            spoil(work)
        code, lines = self.build(work)
        self.assertEqual(code, 2, "\n".join(lines))
        for _, line in rows:
            with self.subTest(line):
                self.assertIn(line, lines)
        self.assertIn("%d problems with the inputs; nothing written" % 4, lines)
        self.assertFalse(any("case 1" in line for line in lines), "\n".join(lines))

    def test_counts_of_one(self):
        # (audio folder as typed, recordings to spoil, the last line)
        rows = [("case 2/audio/", ["p02"], "1 problem with the inputs; nothing written"),
                ("case 2/audio", ["p02", "p03"], "2 problems with the inputs; nothing written")]
        for audio, spoilt, last in rows:
            with self.subTest(last):
                work = self.case()
                for stem in spoilt:
                    os.remove(os.path.join(work, "case 2", "audio", stem + ".wav"))
                    write(os.path.join(work, "case 2", "audio", stem + ".mp3"), b"garbage")
                code, lines = self.build(work, audio)
                self.assertEqual(code, 2, "\n".join(lines))
                self.assertEqual(lines[-1], last)
                for stem in spoilt:
                    self.assertTrue(any(l.startswith("case 2/audio/%s.mp3: " % stem) for l in lines), "\n".join(lines))

    def test_counted(self):
        import wording
        rows = [((0, "note"), "0 notes"), ((1, "note"), "1 note"), ((2, "note"), "2 notes"),
                ((1, "box", "boxes"), "1 box"), ((3, "box", "boxes"), "3 boxes"),
                ((1, "listen button"), "1 listen button"), ((12, "listen button"), "12 listen buttons")]
        for args, text in rows:
            with self.subTest(text):
                self.assertEqual(wording.counted(*args), text)


class DropIns(unittest.TestCase):
    """The drop-in folder's names and files through the shared input check."""

    def setUp(self):
        self.school = tempfile.mkdtemp(prefix="school-")
        self.tmp = tempfile.mkdtemp(prefix="decode-")

    def tearDown(self):
        shutil.rmtree(self.school, ignore_errors=True)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_unused_files_are_named_with_their_reason(self):
        rows = [("clips/p00_03 副本.wav", "unknown name"), ("pictures/第六页.png", "unknown name"),
                ("clips/p00 04.wav", "unknown name"), ("pictures/spread 06.png", "unknown name"),
                ("clips/p99_01.wav", "no such page"), ("clips/p00_12.wav", "no such item"),
                ("feedback/bravo.wav", "no such recording"), ("pictures/spread40.jpg", "no such page"),
                ("notes.docx", "unknown name"), ("clips/p01_05.txt", "not a recording")]
        for rel, _ in rows:
            write(os.path.join(self.school, rel), b"x")
        write(os.path.join(self.school, "clips/p00_03.mp3"), b"x")
        report = inputcheck.Report()
        wanted = {"clips/p00_03.wav", "clips/p01_05.wav", "pictures/spread06.jpg", "feedback/right1.wav"}
        found = inputcheck.dropins(self.school, wanted, [9, 31], ["right1"], {}, report)
        self.assertEqual(found, {"clips/p00_03.wav": "clips/p00_03.mp3"})
        unused = dict(report.unused)
        for rel, reason in rows:
            with self.subTest(rel):
                self.assertIn(rel, unused)
                self.assertIn(reason, unused[rel])

    def test_recordings_by_their_bytes(self):
        tone = os.path.join(self.tmp, "tone.wav")
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", tone, "synth", "1.5", "sine", "440"], check=True)
        mp3 = os.path.join(self.tmp, "tone.mp3")
        subprocess.run(["lame", "--quiet", tone, mp3], check=True)
        mp3_as_wav = os.path.join(self.tmp, "named.wav")
        shutil.copy(mp3, mp3_as_wav)
        flac = os.path.join(self.tmp, "tone.flac")
        subprocess.run(["sox", tone, flac], check=True)
        clip24 = os.path.join(PACK, "feedback", "right1.wav")
        long_one = os.path.join(self.tmp, "long.wav")
        subprocess.run(["sox", "-n", "-r", "16000", long_one, "synth", "40", "sine", "300"], check=True)
        rows = [("WAV 44.1 kHz stereo", tone, 1.5), ("MP3", mp3, 1.5), ("MP3 named .wav", mp3_as_wav, 1.5),
                ("FLAC", flac, 1.5), ("24 kHz Clip", clip24, 2.7), ("forty seconds", long_one, 40.0)]
        for name, path, seconds in rows:
            with self.subTest(name):
                got, why = inputcheck.decode_audio(path, os.path.join(self.tmp, "out.wav"))
                self.assertIsNone(why)
                self.assertAlmostEqual(got, seconds, delta=0.4)
        self.assertIsNotNone(inputcheck.long_recording(40.0))
        self.assertIsNone(inputcheck.long_recording(12.0))

    def test_bad_pictures_and_recordings(self):
        cut = os.path.join(self.tmp, "cut.jpg")
        write(cut, open(os.path.join(PACK, "pictures", "spread05.jpg"), "rb").read()[:150000])
        png = os.path.join(self.tmp, "cut.png")
        from PIL import Image
        Image.new("RGB", (300, 300), (200, 10, 10)).save(png)
        truncate(png, 0.6)
        big = os.path.join(self.tmp, "big.png")
        write(big, huge_png())
        empty = os.path.join(self.tmp, "empty.wav")
        write(empty, b"")
        junk = os.path.join(self.tmp, "junk.mp3")
        write(junk, b"ID3" + b"\0" * 50)
        rows = [("truncated JPEG", inputcheck.load_picture, cut, "cut short"),
                ("truncated PNG", inputcheck.load_picture, png, "cut short"),
                ("20000 x 20000", inputcheck.load_picture, big, "too large"),
                ("empty recording", lambda p: inputcheck.decode_audio(p, os.path.join(self.tmp, "o.wav")), empty,
                 "empty"),
                ("MP3 without audio", lambda p: inputcheck.decode_audio(p, os.path.join(self.tmp, "o.wav")), junk,
                 "")]
        for name, fn, path, words in rows:
            with self.subTest(name):
                got, why = fn(path)
                self.assertIsNone(got)
                self.assertIsNotNone(why)
                self.assertIn(words, why)


if __name__ == "__main__":
    unittest.main(verbosity=2)
