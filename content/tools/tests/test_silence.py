#!/usr/bin/python3
"""The silence around a recording: what the trimming keeps of faint beginnings and endings, and
the check of encoded Clips that stops the generator (first sound at most 0.12 s after the start,
last sound at most 0.3 s before the end, as lame decodes them).

    /usr/bin/python3 content/tools/tests/test_silence.py

Needs numpy and lame.
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import numpy as np  # noqa: E402

import recordings as rec  # noqa: E402

RATE = 16000


def tone(seconds, db, f=220.0):
    """A voiced-like sound: a tone with two overtones at an RMS of about db dBFS."""
    t = np.arange(int(seconds * RATE)) / RATE
    x = np.sin(2 * np.pi * f * t) + 0.5 * np.sin(4 * np.pi * f * t) + 0.3 * np.sin(6 * np.pi * f * t)
    return x / np.sqrt((x ** 2).mean()) * 10 ** (db / 20)


def noise(seconds, db, seed=1):
    """A breath or hiss: noise below 4 kHz at an RMS of about db dBFS."""
    x = np.random.default_rng(seed).standard_normal(int(seconds * RATE))
    x = rec._band(x, RATE, 4000.0)
    return x / np.sqrt((x ** 2).mean()) * 10 ** (db / 20)


def silence(seconds):
    return np.zeros(int(seconds * RATE))


def clip_of(x, trim=True):
    """The Clip the generator makes of speech x: trimmed, lead-in and lead-out added, encoded."""
    if trim:
        x = rec._trim(x, RATE)
    pcm = np.concatenate([silence(rec.LEAD_IN), x, silence(rec.LEAD_OUT)])
    with tempfile.TemporaryDirectory() as tmp:
        path, mp3 = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        rec._write(path, RATE, pcm)
        opts, block = rec.FORMATS[(16000, 2000)]
        rec._run(["lame", "-S", "-m", "m"] + opts + ["--cbr", "-t", path, mp3])
        with open(mp3, "rb") as f:
            return rec.make_clip(f.read(), 16000, 2000, block)


def seconds_outside_core(y):
    """(faint sound before the core, after it) of trimmed speech y, in seconds."""
    first, last = rec.sound_bounds(rec._band(y, RATE), RATE, rec.CORE_DB)
    return first / RATE, (len(y) - last) / RATE


# Speech at the level the generator sets, with the faint edges that made Clips start late or end
# early once encoded: a breath and a hiss about the silence threshold (the encoder's rounding
# decides whether they still count as sound), a faint final consonant after its closure, long
# stretches at the stricter level.
CASES = [
    ("plain", [silence(0.2), tone(0.8, -19), silence(0.3)]),
    ("breath before the first word", [silence(0.1), noise(0.2, -41), tone(0.6, -19), silence(0.2)]),
    ("hiss after the last word", [silence(0.1), tone(0.6, -19), noise(0.3, -41.5), silence(0.2)]),
    ("faint final consonant", [tone(0.6, -19), silence(0.07), noise(0.03, -40), silence(0.2)]),
    ("long faint ending", [tone(0.6, -19), noise(0.5, -50), silence(0.2)]),
    ("long faint beginning", [noise(0.5, -50), tone(0.6, -19), silence(0.2)]),
]


class Trimming(unittest.TestCase):
    def test_faint_edges_are_kept_short(self):
        for name, parts in CASES:
            with self.subTest(name):
                lead, tail = seconds_outside_core(rec._trim(np.concatenate(parts), RATE))
                self.assertLessEqual(lead, rec.FAINT_LEAD + 0.006)
                self.assertLessEqual(tail, rec.FAINT_TAIL + 0.001)
                self.assertGreater(lead + tail, 0.0)

    def test_final_consonant_is_kept(self):
        x = np.concatenate([tone(0.6, -19), silence(0.07), noise(0.03, -40), silence(0.2)])
        y = rec._trim(x, RATE)
        self.assertGreaterEqual(len(y), int(0.69 * RATE))
        burst = y[int(0.675 * RATE):int(0.69 * RATE)]
        self.assertGreater(10 * np.log10((burst ** 2).mean() + 1e-12), -46.0)

    def test_tone_is_kept_whole(self):
        y = rec._trim(np.concatenate([silence(0.2), tone(0.8, -19), silence(0.3)]), RATE)
        self.assertGreaterEqual(len(y), int(0.8 * RATE))
        self.assertLessEqual(len(y), int(0.84 * RATE))


class EncodedClips(unittest.TestCase):
    def test_trimmed_clips_within_both_bounds_at_both_levels(self):
        for name, parts in CASES:
            with self.subTest(name):
                sound = rec.clip_sound(clip_of(np.concatenate(parts)))
                self.assertEqual(set(sound), {rec.SILENCE_DB, rec.FAINT_DB})
                self.assertEqual(rec.silence_problems("x", sound, False), [])
                for db, (first, tail) in sound.items():
                    self.assertGreater(first, 0.0, db)
                    self.assertGreater(tail, rec.LEAD_OUT * 0.9, db)

    def test_silence_left_in_is_found(self):
        x = np.concatenate([silence(0.2), tone(0.6, -19), silence(0.3)])
        sound = rec.clip_sound(clip_of(x, trim=False))
        for db, (first, tail) in sound.items():
            self.assertAlmostEqual(first, 0.2 + rec.LEAD_IN, delta=0.04)
            self.assertAlmostEqual(tail, 0.3 + rec.LEAD_OUT, delta=0.04)
        self.assertEqual(len(rec.silence_problems("x", sound, False)), 4)
        self.assertEqual(len(rec.silence_problems("x", sound, True)), 2)


class SilenceProblems(unittest.TestCase):
    def test_table(self):
        ok, late, long_tail = 0.05, rec.FIRST_SOUND_MAX + 0.01, rec.TAIL_MAX + 0.01
        cases = [
            ("within", {-42.0: (ok, 0.2), -54.0: (ok, 0.15)}, False, 0),
            ("late start", {-42.0: (late, 0.2), -54.0: (ok, 0.15)}, False, 1),
            ("late start, padded", {-42.0: (late, 2.0), -54.0: (ok, 2.0)}, True, 1),
            ("long tail", {-42.0: (ok, long_tail), -54.0: (ok, 0.15)}, False, 1),
            ("long tail, padded to its length", {-42.0: (ok, long_tail), -54.0: (ok, long_tail)}, True, 0),
            ("both at both levels", {-42.0: (late, long_tail), -54.0: (late, long_tail)}, False, 4),
            ("at the bounds", {-42.0: (rec.FIRST_SOUND_MAX, rec.TAIL_MAX)}, False, 0),
        ]
        for name, sound, padded, n in cases:
            with self.subTest(name):
                problems = rec.silence_problems("clips/p01_01.wav", sound, padded)
                self.assertEqual(len(problems), n, problems)
                for p in problems:
                    self.assertTrue(p.startswith("clips/p01_01.wav: "), p)


if __name__ == "__main__":
    unittest.main()
