#!/usr/bin/python3
"""The voice check's reading of the recogniser's output and its choice of each voice's warp, and
the flite worker count of the synthesis.

    /usr/bin/python3 content/tools/tests/test_voicecheck.py

Needs numpy; runs no recogniser and no synthesiser.
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import recordings as rec  # noqa: E402
import voicecheck as vc  # noqa: E402

# Two utterances as pocketsphinx_batch writes them with -hypseg: the header (total, acoustic and
# language scores) and then start frame, acoustic score, language score and word for each word.
HYPSEG = (
    "c0001 S 0 T -8158314 A -7107584 L -1050730 0 -292864 0 <s> 3 -205824 -524288 [SPEECH] "
    "7 -1017856 -387 well 28 -827392 -272 i'm 47 -1311744 -618 amy 93 -160768 -524288 <sil> "
    "104 -319488 -502 nice 131 -308224 -117 to(2) 145 -859136 -108 meet 174 -902144 -87 you 202 -902144 -63 </s> 218\n"
    "c0002 S 0 T -90112 A -80000 L -10112 0 -90112 0 <s> 3 -1 -1 </s> 40\n"
    "not a hypothesis line\n")


class ParseHypseg(unittest.TestCase):
    def test_words_scores_and_frames(self):
        got = vc.parse_hypseg(HYPSEG)
        self.assertEqual(sorted(got), ["c0001", "c0002"])
        cases = [
            # id, words (fillers and silences dropped, alternative pronunciations merged), T, A, frames
            ("c0001", ["well", "i'm", "amy", "nice", "to", "meet", "you"], -8158314, -7107584, 218),
            ("c0002", [], -90112, -80000, 40),
        ]
        for uid, words, total, acoustic, frames in cases:
            with self.subTest(uid=uid):
                self.assertEqual(got[uid], (words, total, acoustic, frames))


class ChooseWarp(unittest.TestCase):
    def test_highest_summed_score_wins(self):
        # Per warp: {path: (words, path score, acoustic score, frames)}. The plain run (None) takes
        # no part; the sum over the voice's recordings decides, not any single recording.
        decoded = {
            None: {"a": ([], 0, 0, 1), "b": ([], 0, 0, 1)},
            0.9: {"a": ([], -50, -10, 1), "b": ([], -10, -90, 1)},
            1.0: {"a": ([], -20, -30, 1), "b": ([], -60, -30, 1)},
            1.1: {"a": ([], -30, -20, 1), "b": ([], -40, -20, 1)},
        }
        cases = [
            (["a", "b"], 1, 0.9, -60),   # path score: 0.9 sums to -60, 1.0 to -80, 1.1 to -70
            (["a", "b"], 2, 1.1, -40),   # acoustic score: 1.1 sums to -40
            (["a"], 1, 1.0, -20),        # one recording alone
        ]
        for paths, score, want, best in cases:
            with self.subTest(paths=paths, score=score):
                warp, sums = vc.choose_warp(decoded, paths, score)
                self.assertEqual(warp, want)
                self.assertNotIn(None, sums)
                self.assertEqual(sums[want], best)

    def test_grid_brackets_the_neutral_warp(self):
        self.assertIn(1.0, vc.WARPS)
        self.assertLess(min(vc.WARPS), 1.0)
        self.assertGreater(max(vc.WARPS), 1.0)
        self.assertEqual(vc.WARPS, sorted(set(vc.WARPS)))


class FakePool:
    """Stands in for multiprocessing.Pool: records the worker count, runs nothing."""
    made = []

    def __init__(self, n):
        FakePool.made.append(n)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        return False

    def map(self, fn, work):
        return [([], []) for _ in work]


class FliteJobs(unittest.TestCase):
    def test_synthesis_uses_the_given_worker_count(self):
        saved = rec.Pool
        rec.Pool = FakePool
        try:
            for jobs in (1, 3, 6):
                with self.subTest(jobs=jobs):
                    FakePool.made = []
                    recipe = rec.Recipe("speech", "Hello, Mike.", 16000, 2000, voice="mike")
                    with tempfile.TemporaryDirectory() as tmp:
                        rec.synthesise([recipe], tmp, jobs)
                    self.assertEqual(FakePool.made, [jobs])
        finally:
            rec.Pool = saved


if __name__ == "__main__":
    unittest.main()
