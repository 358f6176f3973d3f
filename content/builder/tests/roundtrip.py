#!/usr/bin/python3
"""The builder's round trip on the stand-in book.

The built-in pack is turned into what a school would have: its spreads
re-rendered at another resolution, turned by up to a degree, with scanner
noise, saved as JPEG and PNG scans; its recordings, page by page, joined with
0.3 to 1.0 s of quiet between them and mixed to 44.1 kHz stereo, saved as WAV,
FLAC and MP3 tracks. The builder then makes a pack from these and the content
sources, and its result is compared with the pack it came from:

- the hot spots of text items: intersection over union at least 0.8 for at
  least 95% of them;
- the clips: the speech of each begins within 150 ms of where the original
  recording's speech begins in its track, for at least 95% of the items. The
  onsets are compared rather than the clip starts, since the builder keeps
  its own lead of quiet before the speech (cutting.LEAD_IN), whatever the
  recordings it was given began with. That lead, as a child meets it (clip
  start to speech), is at most LEAD_IN + 0.1 s for at least 95% of the
  builder's clips (printed beside the originals' own);
- the pack passes the builder's pack check (the program's own, its exit status);
- the program started with --pack on the result passes the reading
  end-to-end run (tests/e2e/reading_e2e.sh) on the pack's own hot spots.

    roundtrip.py REPO WORK --program POINTREADER [--jobs N]

prints its figures and exits non-zero when a figure misses its mark.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("repo")
    ap.add_argument("work")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--program", help="the point reader program (default: the builder's own choice)")
    ap.add_argument("--pages", default="", help="only these spreads' figures (for trying things out)")
    args = ap.parse_args()
    sys.path.insert(0, os.path.join(args.repo, "content", "tools"))
    sys.path.insert(0, os.path.join(args.repo, "content", "builder"))
    import cutting
    import layoutfile
    import packcheck

    pack = os.path.join(args.repo, "content", "pack")
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    scans_dir, audio_dir, texts, mono_dir = (os.path.join(work, d) for d in ("scans", "audio", "texts", "mono"))
    for d in (scans_dir, audio_dir, mono_dir):
        os.makedirs(d)
    program = packcheck.find_program(args.program)
    if program is None:
        print("FAIL: needs " + packcheck.missing_program(args.program))
        return 1
    shutil.copytree(os.path.join(args.repo, "content", "src"), texts)
    rnd = random.Random(19)
    t0 = time.time()

    # Scans: 1.3 times the spread's resolution, turned, with grain, as a flatbed gives them.
    from multiprocessing import Pool
    with Pool(args.jobs) as pool:
        angles = pool.map(_scan, [(pack, scans_dir, n, rnd.uniform(-1.0, 1.0), 19 + n) for n in range(36)])
    print("scans: 36 spreads, turned %.2f to %.2f degrees, %.0f s" % (min(angles), max(angles), time.time() - t0))

    # Tracks: each page's recordings in the order of its clip list, quiet between them.
    starts, onsets = {}, {}
    t1 = time.time()
    lists = {}
    for n in range(36):
        with open(os.path.join(pack, "pages", "p%02d.clips" % n)) as f:
            lists[n] = [p for p in f.read().split("\n") if p]
    lists[34] = lists[34] + ["words/lesson6_extra.wav"]
    tasks = [(pack, audio_dir, mono_dir, n, lists[n], 100 + n, ["wav", "flac", "mp3"][n % 3]) for n in range(36)]
    with Pool(args.jobs) as pool:
        for n, offsets, speech in pool.map(_track, tasks):
            starts[n], onsets[n] = offsets, speech
    print("tracks: 36 pages, 44.1 kHz stereo, WAV, FLAC and MP3, %.0f s" % (time.time() - t1))

    out = os.path.join(work, "pack")
    t2 = time.time()
    tool = os.path.join(args.repo, "content", "builder", "pointreader_pack.py")
    r = subprocess.run([sys.executable, tool, "build", scans_dir, texts, audio_dir, out, "--jobs", str(args.jobs),
                        "--program", program], capture_output=True, text=True)
    took = time.time() - t2
    print(r.stdout[-3000:])
    if r.stderr.strip():
        print(r.stderr[-3000:])
    print("build: exit %d, %.0f s" % (r.returncode, took))

    # The builder's places and cuts, from its layout and its report.
    ok = True
    with open(os.path.join(pack, "layout.txt")) as f:
        ours = layoutfile.parse_layout(f.read())
    theirs = {}
    if os.path.isfile(os.path.join(out, "layout.txt")):
        with open(os.path.join(out, "layout.txt")) as f:
            theirs = layoutfile.parse_layout(f.read())
    cuts = {}
    report = os.path.join(out + "-review", "report.txt")
    if os.path.isfile(report):
        page = None
        for line in open(report, encoding="utf-8"):
            m = re.match(r"page (\d\d):", line)
            if m:
                page = int(m.group(1))
            m = re.match(r"  item (\d+): ([\d.]+)-([\d.]+) s", line)
            if m and page is not None:
                cuts[(page, int(m.group(1)))] = (float(m.group(2)), float(m.group(3)))
    import contentsrc as cs
    book = cs.read_book(os.path.join(args.repo, "content", "src"))
    only = {int(p) for p in args.pages.split(",") if p}
    ious, misses = [], []
    for n in range(36):
        if only and n not in only:
            continue
        if n < 34:
            text_items = [k for k, it in enumerate(book.pages[n].items, 1) if it.kind not in ("blank", "norect")]
        else:
            text_items = sorted(ours[n]["spot"])
        for k in text_items:
            a = ours[n]["spot"][k]
            b = theirs.get(n, {}).get("spot", {}).get(k)
            v = iou(a, b) if b else 0.0
            ious.append(v)
            if v < 0.8:
                misses.append("p%02d spot %d: ours %s, builder's %s, IoU %.2f" % (n, k, a, b, v))
    near, late, leads, our_leads = 0, [], [], []
    total = 0
    for n in range(36):
        if only and n not in only:
            continue
        track = _read_mono(os.path.join(mono_dir, "p%02d.wav" % n))
        for k, (start, onset) in enumerate(zip(starts[n], onsets[n]), 1):
            total += 1
            our_leads.append(onset - start)
            span = cuts.get((n, k))
            got = speech_onset(track, span[0], span[1]) if span else None
            if got is not None:
                leads.append(got - span[0])
            if got is not None and abs(got - onset) <= 0.150:
                near += 1
            else:
                late.append("p%02d item %d: speech at %.3f s, in the builder's clip (%s) at %s" % (
                    n, k, onset, "%.2f-%.2f s" % span if span else "none",
                    "%.3f s" % got if got is not None else "none"))
    good = sum(1 for v in ious if v >= 0.8)
    print("hot spots: %d of %d text hot spots with IoU >= 0.8 (%.1f%%), median IoU %.3f"
          % (good, len(ious), 100.0 * good / max(1, len(ious)), float(np.median(ious)) if ious else 0))
    for m in misses[:30]:
        print("  " + m)
    print("clips: the speech of %d of %d begins within 150 ms of ours (%.1f%%)" % (near, total,
                                                                                100.0 * near / max(1, total)))
    for m in late[:30]:
        print("  " + m)
    if leads:
        print("lead before the speech: the builder's clips %.2f s (median), %.2f s at the 95th percentile, "
              "set %.2f s; the originals %.2f s (median)" % (float(np.median(leads)), float(np.percentile(leads, 95)),
                                                             cutting.LEAD_IN, float(np.median(our_leads))))
    if good < 0.95 * len(ious):
        ok = False
        print("FAIL: fewer than 95% of the text hot spots agree")
    if near < 0.95 * total:
        ok = False
        print("FAIL: the speech of fewer than 95% of the clips begins within 150 ms of ours")
    prompt = sum(1 for v in leads if v <= cutting.LEAD_IN + 0.1)
    if prompt < 0.95 * total:
        ok = False
        print("FAIL: only %d of %d clips let their speech begin within %.2f s" % (prompt, total, cutting.LEAD_IN + 0.1))
    if r.returncode != 0:
        ok = False
        print("FAIL: the builder exited with %d" % r.returncode)
    else:
        # The program on the built pack, pressing the pack's own hot spot as a child would.
        t3 = time.time()
        e2e = os.path.join(args.repo, "tests", "e2e", "reading_e2e.sh")
        run = subprocess.run(["bash", e2e, program, os.path.join(out, "layout.txt"), out],
                             capture_output=True, text=True, timeout=300)
        print("".join("  e2e: " + line + "\n" for line in run.stdout.splitlines()), end="")
        print("reading end-to-end run with --pack on the built pack: exit %d, %.0f s" % (run.returncode,
                                                                                          time.time() - t3))
        if run.returncode != 0:
            ok = False
            print(run.stderr[-2000:])
            print("FAIL: the program on the built pack did not pass the reading end-to-end run")
    print("round trip: %s, %.0f s in all" % ("PASS" if ok else "FAIL", time.time() - t0))
    return 0 if ok else 1


ONSET_DB = -45.0  # dBFS of a 10 ms frame: the digital or taped quiet lies far below, speech above


def frame_db(samples):
    n = 160
    frames = samples[:len(samples) // n * n].reshape(-1, n)
    return 10 * np.log10((frames * frames).mean(axis=1) + 1.0) - 20 * np.log10(32768.0)


def speech_onset(samples, a, b, rate=16000):
    """Seconds at which speech begins in samples[a:b] (a, b in seconds), or None."""
    i0 = int(a * rate)
    loud = np.nonzero(frame_db(samples[i0:int(b * rate)]) > ONSET_DB)[0]
    return a + loud[0] * 0.01 if len(loud) else None


def _read_mono(path):
    with wave.open(path) as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float32)


def iou(a, b):
    ix = max(0, min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]))
    iy = max(0, min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]))
    i = ix * iy
    return i / float(a[2] * a[3] + b[2] * b[3] - i)


def _scan(args):
    from PIL import Image, ImageFilter
    pack, folder, n, angle, seed = args
    img = Image.open(os.path.join(pack, "pictures", "spread%02d.jpg" % n)).convert("RGB")
    big = img.resize((int(img.width * 1.3), int(img.height * 1.3)), Image.BICUBIC)
    big = big.rotate(angle, resample=Image.BICUBIC, expand=False, fillcolor=(250, 250, 247))
    a = np.asarray(big, dtype=np.float32)
    rng = np.random.default_rng(seed)
    a = a + rng.normal(0, 7.0, a.shape[:2])[:, :, None] + rng.normal(0, 3.0, a.shape)
    a = a * rng.uniform(0.96, 1.0) + rng.uniform(-4, 4)  # the lamp's brightness
    scan = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(0.6))
    name = os.path.join(folder, "scan %03d.%s" % (n + 1, "png" if n % 2 else "jpg"))
    scan.save(name, quality=90) if name.endswith("jpg") else scan.save(name)
    return angle


def _track(args):
    pack, folder, mono_dir, n, paths, seed, kind = args
    sys.path.insert(0, os.path.join(os.path.dirname(pack), "tools"))
    import inputcheck
    rnd = random.Random(seed)
    pieces, starts, onsets = [], [], []
    rate = 16000
    at = 0
    with tempfile.TemporaryDirectory() as tmp:
        for i, p in enumerate(paths):
            wav = os.path.join(tmp, "c.wav")
            seconds, why = inputcheck.decode_audio(os.path.join(pack, p), wav, rate)
            if why:
                raise RuntimeError("%s: %s" % (p, why))
            with wave.open(wav) as w:
                s = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float32)
            if i:
                gap = int(rnd.uniform(0.3, 1.0) * rate)
                pieces.append(np.zeros(gap, dtype=np.float32))
                at += gap
            starts.append(at / float(rate))
            onset = speech_onset(s, 0.0, len(s) / float(rate))
            onsets.append(starts[-1] + (onset if onset is not None else 0.0))
            pieces.append(s)
            at += len(s)
        track = np.concatenate(pieces)
        track += np.random.default_rng(seed).normal(0, 3.0, len(track))  # the tape's hiss
        mono = os.path.join(mono_dir, "p%02d.wav" % n)
        with wave.open(mono, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(np.clip(track, -32768, 32767).astype("<i2").tobytes())
        out = os.path.join(folder, "p%02d.%s" % (n, kind))
        if kind == "mp3":
            stereo = os.path.join(tmp, "stereo.wav")
            subprocess.run(["sox", mono, "-r", "44100", "-c", "2", stereo], check=True)
            subprocess.run(["lame", "--quiet", "-b", "128", stereo, out], check=True)
        else:
            subprocess.run(["sox", mono, "-r", "44100", "-c", "2", "-b", "16", out], check=True)
    return n, starts, onsets


if __name__ == "__main__":
    sys.exit(main())
