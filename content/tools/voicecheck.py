#!/usr/bin/python3
"""Measures the voices of the pack's dialogue: each character's median pitch and median third
formant (Praat), a speaker check (nearest centroid on MFCC statistics, each recording left out of
its own character's centroid) and the recogniser's word error rate on the clean audio
(pocketsphinx), plain and with each voice's vocal tract length normalised, against the
narrator's on a sample of the narrator's recordings.

    /usr/bin/python3 content/tools/voicecheck.py [--narrator N] [--jobs N] [--no-recogniser]
                                                 [--keep DIR | --audio DIR]

Needs the generator's packages and pocketsphinx, pocketsphinx-en-us. The audio is the 16-bit
PCM before MPEG encoding, as the generator makes it; nothing is written to the pack. --keep
keeps the measured recordings, --audio measures kept ones again (the synthesis is not bit for
bit the same from run to run).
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

# Median pitch, and the third formant of every voiced 10 ms frame (Burg, five formants under
# 6 kHz for every voice, so that the figures of a man, a woman and a child compare).
MEASURE = """form p
  sentence in
endform
s = Read from file: in$
p = To Pitch: 0, 70, 600
m = Get quantile: 0, 0, 0.5, "Hertz"
writeInfoLine: m
selectObject: s
f = To Formant (burg): 0.01, 5, 6000, 0.025, 50
n = Get number of frames
for i to n
  selectObject: f
  t = Get time from frame number: i
  f3 = Get value at time: 3, t, "hertz", "linear"
  selectObject: p
  f0 = Get value at time: t, "Hertz", "linear"
  if f0 <> undefined and f3 <> undefined
    appendInfoLine: f3
  endif
endfor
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


def voice_measures(path):
    """(median pitch, [third formant of each voiced frame]) of a recording, by Praat."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "p.praat")
        with open(script, "w") as f:
            f.write(MEASURE)
        out = subprocess.run(["praat", "--run", script, path], capture_output=True, text=True).stdout.split()
    values = []
    for v in out:
        try:
            values.append(float(v))
        except ValueError:
            values.append(float("nan"))
    if not values:
        return float("nan"), []
    return values[0], [v for v in values[1:] if not math.isnan(v)]


# Vocal tract length normalisation: pocketsphinx's "inverse_linear" warp builds its mel filter
# bank on the frequency axis divided by the warp, with the bank's outer edges (130 and 6800 Hz)
# kept where they are; so a warp above 1 moves the filters in between up, and a shorter vocal
# tract's formants fall where the adult models expect them. The move is much smaller than the
# warp: at 1.2 the filters between 500 Hz and 2.5 kHz lie about 6% higher, at 1.4 about 11%.
# Each voice's warp is the one of this grid under which the recogniser's own best-path scores,
# summed over that voice's recordings, are highest; the reference text plays no part in it.
WARPS = [round(0.6 + 0.1 * i, 1) for i in range(25)]
FILLERS = {"<s>", "</s>", "<sil>"}


def parse_hypseg(text):
    """{utterance id: (words, path score, acoustic score, frames)} from pocketsphinx's -hypseg
    output: "id S s T total A acoustic L lm", (start frame, acoustic, lm, word) fours and the
    end frame."""
    out = {}
    for line in text.splitlines():
        f = line.split()
        if len(f) < 8 or f[1] != "S" or f[3] != "T" or f[5] != "A" or f[7] != "L":
            continue
        segs = f[9:]
        # The last field is the frame where the last word ends.
        words, frames = [], int(segs[-1]) if len(segs) % 4 == 1 else 0
        for i in range(0, len(segs) - 3, 4):
            w = re.sub(r"\(\d+\)$", "", segs[i + 3])
            if w not in FILLERS and not w.startswith("["):
                words.append(w)
        out[f[0]] = (words, int(f[4]), int(f[6]), frames)
    return out


def _decode(args):
    """One pocketsphinx_batch run over 16 kHz WAVE files of one folder at one warp (None: none)."""
    folder, names, warp, tmp = args
    tag = "%s_%d" % (warp, os.getpid())
    ctl, seg = os.path.join(tmp, "ctl_" + tag), os.path.join(tmp, "seg_" + tag)
    with open(ctl, "w") as f:
        f.write("".join(n + "\n" for n in names))
    cmd = ["pocketsphinx_batch", "-adcin", "yes", "-cepdir", folder, "-cepext", ".wav", "-ctl", ctl,
           "-hypseg", seg, "-logfn", os.devnull]
    if warp is not None:
        cmd += ["-warp_type", "inverse_linear", "-warp_params", "%g" % warp]
    subprocess.run(cmd, check=True, capture_output=True)
    with open(seg) as f:
        got = parse_hypseg(f.read())
    return {n: got.get(n, ([], 0, 0, 0)) for n in names}


def decode_all(paths, warps, jobs, tmp):
    """{warp: {path: (words, path score, acoustic score, frames)}} for WAVE files of one folder,
    each warp's files split over the jobs, one recogniser process (one model load) each."""
    folders = {os.path.dirname(os.path.abspath(p)) for p in paths}
    if len(folders) != 1:
        raise ValueError("the recordings to decode must lie in one folder")
    folder = folders.pop()
    names = [os.path.splitext(os.path.basename(p))[0] for p in paths]
    n = max(1, min(jobs, len(names)))
    work = [(folder, names[i::n], w, tmp) for w in warps for i in range(n)]
    with Pool(jobs) as pool:
        parts = pool.map(_decode, work)
    by_name = {w: {} for w in warps}
    for (_, _, w, _), part in zip(work, parts):
        by_name[w].update(part)
    return {w: {p: by_name[w][n] for p, n in zip(paths, names)} for w in warps}


def choose_warp(decoded, paths, score=1):
    """The warp under which the recogniser's scores (index 1: path score, 2: acoustic score)
    summed over the paths are highest, and {warp: that sum}."""
    sums = {w: sum(decoded[w][p][score] for p in paths) for w in decoded if w is not None}
    return max(sums, key=lambda w: sums[w]), sums


def _pcm(args):
    recipe, speech, out = args
    with tempfile.TemporaryDirectory() as tmp:
        made = rec.make_pcm(recipe, tmp, speech)
        # The recogniser wants 16 kHz.
        subprocess.run(["sox", "-R", made, "-r", "16000", out], check=True)
    return out


def words(text):
    return re.findall(r"[a-z']+", text.lower())


def sample_items(args, tmp):
    """The recordings measured: (who, voice, text, 16 kHz WAVE path) for each dialogue line, a
    sample of the narrator's own recordings and, with the recogniser, the narrator reading each
    dialogue line ("(twin)"). With --audio, the recordings kept by an earlier --keep."""
    if args.audio:
        with open(os.path.join(args.audio, "manifest.tsv"), encoding="utf-8") as f:
            rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
        return [(who, voice, text, os.path.join(args.audio, name)) for who, voice, text, name in rows]
    book = cs.read_book(os.path.join(os.path.dirname(HERE), "src"))
    generate.prepare(book)
    recipes, _, _, _ = generate.plan_recordings(book)
    who = {}
    for page in book.pages:
        for item in page.items:
            if item.kind in ("talk", "press-off") and item.extra.strip():
                who[cs.normalise_speech(item.spoken)] = item.extra.strip()
    talk = [r for p, r in sorted(recipes.items()) if r.kind == "speech" and r.text in who and r.style == "plain"]
    narr = [r for p, r in sorted(recipes.items())
            if p.startswith("clips/") and r.kind == "speech" and r.voice == "narrator" and r.style == "plain"]
    narr = narr[::max(1, len(narr) // args.narrator)][:args.narrator]
    # The narrator also reads every dialogue line: each voice is compared with the narrator on
    # the same words, besides the narrator's own recordings.
    twins = [] if args.no_recogniser else [
        rec.Recipe("speech", r.text, r.rate, r.avg, r.stretch, voice="narrator") for r in talk]
    sample = talk + narr + twins
    labels = [who[r.text] for r in talk] + ["(narrator)"] * len(narr) + ["(twin)"] * len(twins)
    folder = args.keep or os.path.join(tmp, "audio")
    os.makedirs(folder, exist_ok=True)
    said, _ = rec.synthesise(sample, tmp, args.jobs)
    jobs = [(r, said[r], os.path.join(folder, "c%04d.wav" % i)) for i, r in enumerate(sample)]
    with Pool(args.jobs) as pool:
        pcms = pool.map(_pcm, jobs)
    items = [(name, r.voice, r.text, path) for name, r, path in zip(labels, sample, pcms)]
    if args.keep:
        with open(os.path.join(args.keep, "manifest.tsv"), "w", encoding="utf-8") as f:
            f.writelines("%s\t%s\t%s\t%s\n" % (n, v, t, os.path.basename(p)) for n, v, t, p in items)
    return items


def speaker_check(labels, feats):
    """Nearest centroid on standardised MFCC statistics, each recording left out of its own
    speaker's centroid: ({speaker: [right, all]}, {(speaker, taken for): count})."""
    X = np.array(feats)
    X = (X - X.mean(axis=0)) / (X.std(axis=0) + 1e-9)
    # Characters with fewer than three lines have no centroid worth the name once a line is
    # left out; they take no part in the check.
    names = sorted(n for n in set(labels) if labels.count(n) >= 3)
    right = {n: [0, 0] for n in names}
    confused = {}
    for i, name in enumerate(labels):
        if name not in right:
            continue
        best, best_d = None, math.inf
        for n in names:
            idx = [j for j, m in enumerate(labels) if m == n and j != i]
            d = np.linalg.norm(X[i] - X[idx].mean(axis=0))
            if d < best_d:
                best, best_d = n, d
        right[name][1] += 1
        if best == name:
            right[name][0] += 1
        else:
            confused[(name, best)] = confused.get((name, best), 0) + 1
    return right, confused


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--narrator", type=int, default=120, help="narrator recordings in the sample")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--no-recogniser", action="store_true",
                    help="pitch, formants and speaker check only (much faster, for trying voices)")
    ap.add_argument("--keep", metavar="DIR", help="keep the measured recordings (and a manifest) in DIR")
    ap.add_argument("--audio", metavar="DIR", help="measure the recordings kept in DIR by --keep")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        items = sample_items(args, tmp)
        if args.no_recogniser:
            items = [it for it in items if it[0] != "(twin)"]
        paths = [it[3] for it in items]
        with Pool(args.jobs) as pool:
            measured = pool.map(voice_measures, paths)
            feats = pool.map(mfcc_stats, paths)
        decoded = None if args.no_recogniser else decode_all(paths, [None] + WARPS, args.jobs, tmp)
    report(items, measured, feats, decoded)


def report(items, measured, feats, decoded):
    own = [i for i, it in enumerate(items) if it[0] != "(twin)"]
    labels = [items[i][0] for i in own]
    right, confused = speaker_check(labels, [feats[i] for i in own])
    per = {}
    for i in own:
        name, voice, text, path = items[i]
        d = per.setdefault(name, {"voice": voice, "f0": [], "f3": [], "idx": [], "twins": []})
        d["f0"].append(measured[i][0])
        d["f3"] += measured[i][1]
        d["idx"].append(i)
    twin_of = {}
    for i, it in enumerate(items):
        if it[0] == "(twin)":
            twin_of.setdefault(it[2], []).append(i)
    for name, d in per.items():
        if name != "(narrator)":
            for i in d["idx"]:
                if twin_of.get(items[i][2]):
                    d["twins"].append(twin_of[items[i][2]].pop(0))

    def errors(idx, warp):
        e = sum(generate._edits(words(items[i][2]), decoded[warp][items[i][3]][0]) for i in idx)
        return e, sum(len(words(items[i][2])) for i in idx)

    def rate(ew):
        return 100.0 * ew[0] / max(1, ew[1])

    order = sorted(per, key=lambda n: (per[n]["voice"], n))
    if decoded is not None:
        for name in order:
            d = per[name]
            d["warp"], d["sums"] = choose_warp(decoded, [items[i][3] for i in d["idx"]])
        # The narrator's readings of the dialogue lines are the narrator's: its own warp.
        narrator_warp = per["(narrator)"]["warp"]
        for name in order:
            d = per[name]
            d["plain"], d["norm"] = errors(d["idx"], None), errors(d["idx"], d["warp"])
            d["twin_plain"], d["twin_norm"] = errors(d["twins"], None), errors(d["twins"], narrator_warp)
    print("%-12s %-11s %5s %6s %6s %7s %7s %5s %7s %7s %7s" % (
        "speaker", "voice", "lines", "F0 Hz", "F3 Hz", "WER", "narr.", "warp", "normWER", "narr.", "check"))
    for name in order:
        d = per[name]
        f0 = float(np.nanmedian(d["f0"]))
        f3 = float(np.median(d["f3"])) if d["f3"] else float("nan")
        check = "%d/%d" % tuple(right[name]) if name in right else "-"
        if decoded is None:
            rest = "%7s %7s %5s %7s %7s" % ("-", "-", "-", "-", "-")
        else:
            tw = lambda ew: "%6.1f%%" % rate(ew) if ew[1] else "%7s" % "-"  # noqa: E731
            rest = "%6.1f%% %s %5.2f %6.1f%% %s" % (rate(d["plain"]), tw(d["twin_plain"]), d["warp"],
                                                  rate(d["norm"]), tw(d["twin_norm"]))
        print("%-12s %-11s %5d %6.0f %6.0f %s %7s" % (name[:12], d["voice"][:11], len(d["idx"]), f0, f3, rest, check))
    total = sum(v[0] for v in right.values()), sum(v[1] for v in right.values())
    print("speaker check (%d speakers with 3 lines or more): %d of %d recordings nearest their own "
          "speaker's centroid" % ((len(right),) + total))
    for (a, b), n in sorted(confused.items(), key=lambda x: -x[1])[:12]:
        print("  %s taken for %s: %d" % (a, b, n))
    if decoded is None:
        return
    print("recogniser scores (best path, summed) by warp, less the best:")
    for name in order:
        sums = per[name]["sums"]
        top = max(sums.values())
        print("  %-12s %s" % (name[:12], " ".join("%g:%d" % (w, (sums[w] - top) // 1000) for w in sorted(sums))))
    for kind, title in (("plain", "plain"), ("norm", "normalised")):
        narrator = rate(per["(narrator)"][kind])
        worst = max((rate(per[n][kind]), n) for n in per if per[n][kind][1] >= 20)
        print("%s: narrator WER %.1f%%; the highest of the voices with 20 words or more: %s %.1f%% (%.2f x)"
              % (title, narrator, worst[1], worst[0], worst[0] / max(1e-9, narrator)))


if __name__ == "__main__":
    main()
