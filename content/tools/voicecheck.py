#!/usr/bin/python3
"""Measures the voices of the pack's dialogue: each character's median pitch (Praat), a speaker
check (nearest centroid on MFCC statistics, each recording left out of its own character's
centroid) and the recogniser's word error rate on the clean audio (pocketsphinx), against the
narrator's on a sample of the narrator's recordings.

    /usr/bin/python3 content/tools/voicecheck.py [--narrator N] [--jobs N] [--no-recogniser]

Needs the generator's packages and pocketsphinx, pocketsphinx-en-us. The audio is the 16-bit
PCM before MPEG encoding, as the generator makes it; nothing is written to the pack.
"""
import argparse
import math
import os
import re
import subprocess
import sys
import tempfile
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

import contentsrc as cs  # noqa: E402
import generate  # noqa: E402
import recordings as rec  # noqa: E402

PITCH = """form p
  sentence in
endform
s = Read from file: in$
p = To Pitch: 0, 70, 600
m = Get quantile: 0, 0, 0.5, "Hertz"
writeInfoLine: m
"""


def mfcc_stats(path):
    """Mean and spread of MFCC 1..12 over the voiced 25 ms frames (10 ms apart)."""
    rate, x = rec._read(path)
    n, hop = int(0.025 * rate), int(0.010 * rate)
    frames = np.array([x[i:i + n] for i in range(0, len(x) - n, hop)])
    if len(frames) == 0:
        return None
    energy = (frames ** 2).mean(axis=1)
    frames = frames[energy > energy.max() / 1000]
    power = np.abs(np.fft.rfft(frames * np.hamming(n), 512)) ** 2
    mel = lambda f: 2595 * np.log10(1 + f / 700.0)  # noqa: E731
    edges = 700 * (10 ** (np.linspace(mel(100), mel(rate / 2 - 200), 28) / 2595) - 1)
    bins = np.floor((512 + 1) * edges / rate).astype(int)
    bank = np.zeros((26, power.shape[1]))
    for j in range(26):
        a, b, c = bins[j], bins[j + 1], bins[j + 2]
        bank[j, a:b] = (np.arange(a, b) - a) / max(1, b - a)
        bank[j, b:c] = (c - np.arange(b, c)) / max(1, c - b)
    logmel = np.log(power @ bank.T + 1e-10)
    k = np.arange(26)
    dct = np.cos(np.pi / 26 * (k[None, :] + 0.5) * np.arange(13)[:, None])
    c = logmel @ dct.T
    return np.concatenate([c[:, 1:].mean(axis=0), c[:, 1:].std(axis=0)])


def pitch(path):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "p.praat")
        with open(script, "w") as f:
            f.write(PITCH)
        out = subprocess.run(["praat", "--run", script, path], capture_output=True, text=True).stdout
    try:
        return float(out.split()[0])
    except (ValueError, IndexError):
        return float("nan")


def recognise(path):
    return subprocess.run(["pocketsphinx_continuous", "-infile", path], capture_output=True, text=True).stdout


def _pcm(args):
    recipe, speech, out = args
    with tempfile.TemporaryDirectory() as tmp:
        made = rec.make_pcm(recipe, tmp, speech)
        # The recogniser wants 16 kHz.
        subprocess.run(["sox", "-R", made, "-r", "16000", out], check=True)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--narrator", type=int, default=120, help="narrator recordings in the sample")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--no-recogniser", action="store_true",
                    help="pitch and speaker check only (much faster, for trying voices)")
    args = ap.parse_args()
    book = cs.read_book(os.path.join(os.path.dirname(HERE), "src"))
    generate.prepare(book)
    recipes, _, _, _ = generate.plan_recordings(book)
    who = {}
    for page in book.pages:
        for item in page.items:
            if item.kind in ("talk", "press-off") and item.extra.strip():
                who[cs.normalise_speech(item.spoken)] = item.extra.strip()
    talk = [(p, r) for p, r in sorted(recipes.items()) if r.kind == "speech" and r.text in who and r.style == "plain"]
    narr = [(p, r) for p, r in sorted(recipes.items())
            if p.startswith("clips/") and r.kind == "speech" and r.voice == "narrator" and r.style == "plain"]
    narr = narr[::max(1, len(narr) // args.narrator)][:args.narrator]
    # The narrator also reads every dialogue line: each voice is compared with the narrator on
    # the same words, besides the narrator's own recordings.
    twins = [] if args.no_recogniser else [
        (p, rec.Recipe("speech", r.text, r.rate, r.avg, r.stretch, voice="narrator")) for p, r in talk]
    sample = talk + narr + twins
    with tempfile.TemporaryDirectory() as tmp:
        said, _ = rec.synthesise([r for _, r in sample], tmp)
        jobs = [(r, said[r], os.path.join(tmp, "c%04d.wav" % i)) for i, (_, r) in enumerate(sample)]
        with Pool(args.jobs) as pool:
            pcms = pool.map(_pcm, jobs)
            pitches = pool.map(pitch, pcms)
            feats = pool.map(mfcc_stats, pcms)
            heard = [""] * len(pcms) if args.no_recogniser else pool.map(recognise, pcms)
    label = [who[r.text] for _, r in talk] + ["(narrator)"] * len(narr) + ["(twin)"] * len(twins)
    words = lambda t: re.findall(r"[a-z']+", t.lower())  # noqa: E731
    per = {}
    same = {}
    for i, ((path, r), h) in enumerate(zip(twins, heard[len(talk) + len(narr):])):
        d = same.setdefault(label[i], [0, 0])
        d[0] += generate._edits(words(r.text), words(h))
        d[1] += len(words(r.text))
    for (path, r), name, f0, h in zip(sample, label, pitches, heard):
        if name == "(twin)":
            continue
        d = per.setdefault(name, {"voice": r.voice, "f0": [], "err": 0, "words": 0})
        d["f0"].append(f0)
        ref = words(r.text)
        d["err"] += generate._edits(ref, words(h))
        d["words"] += len(ref)
    # Speaker check: nearest centroid on standardised MFCC statistics, leave one out.
    X = np.array(feats[:len(talk) + len(narr)])
    X = (X - X.mean(axis=0)) / (X.std(axis=0) + 1e-9)
    # Characters with fewer than three lines have no centroid worth the name once a line is
    # left out; they take no part in the check.
    names = sorted(n for n in set(label) if label.count(n) >= 3 and n != "(twin)")
    right = {n: [0, 0] for n in names}
    confused = {}
    for i, name in enumerate(label[:len(talk) + len(narr)]):
        if name not in right:
            continue
        best, best_d = None, math.inf
        for n in names:
            idx = [j for j, m in enumerate(label[:len(X)]) if m == n and j != i]
            if not idx:
                continue
            d = np.linalg.norm(X[i] - X[idx].mean(axis=0))
            if d < best_d:
                best, best_d = n, d
        right[name][1] += 1
        if best == name:
            right[name][0] += 1
        else:
            confused[(name, best)] = confused.get((name, best), 0) + 1
    narrator_wer = per["(narrator)"]["err"] / max(1, per["(narrator)"]["words"])
    print("%-12s %-14s %5s %9s %8s %9s %9s" % ("speaker", "voice", "lines", "pitch Hz", "WER", "narrator", "check"))
    for name in sorted(per, key=lambda n: (per[n]["voice"], n)):
        d = per[name]
        f0 = float(np.nanmedian(d["f0"]))
        # Without the recogniser nothing was heard: no word error to show.
        wer = "%8s" % "-" if args.no_recogniser else "%7.1f%%" % (100.0 * d["err"] / max(1, d["words"]))
        check = "%d/%d" % tuple(right[name]) if name in right else "-"
        twin = same.get(name)
        twin_wer = "%8.1f%%" % (100.0 * twin[0] / max(1, twin[1])) if twin else "%9s" % "-"
        print("%-12s %-14s %5d %9.0f %s %s %9s" % (name, d["voice"], len(d["f0"]), f0, wer, twin_wer, check))
    total = sum(v[0] for v in right.values()), sum(v[1] for v in right.values())
    print("speaker check (%d speakers with 3 lines or more): %d of %d recordings nearest their own "
          "speaker's centroid" % ((len(names),) + total))
    for (a, b), n in sorted(confused.items(), key=lambda x: -x[1])[:12]:
        print("  %s taken for %s: %d" % (a, b, n))
    if args.no_recogniser:
        return
    ratios = [(per[n]["err"] / max(1, same[n][0]), n) for n in same if same[n][0]]
    print("each voice against the narrator reading the same lines: highest ratio %s %.2f x (all lines: %.1f%% "
          "against %.1f%%)" % (max(ratios)[1], max(ratios)[0],
                               100.0 * sum(per[n]["err"] for n in same) / max(1, sum(per[n]["words"] for n in same)),
                               100.0 * sum(v[0] for v in same.values()) / max(1, sum(v[1] for v in same.values()))))
    worst = max((per[n]["err"] / max(1, per[n]["words"]), n) for n in per if per[n]["words"] >= 20)
    print("narrator WER %.1f%%; the highest of the voices with 20 words or more: %s %.1f%% (%.2f x)"
          % (100 * narrator_wer, worst[1], 100 * worst[0], worst[0] / max(1e-9, narrator_wer)))


if __name__ == "__main__":
    main()
