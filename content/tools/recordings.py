"""Recordings: speech with flite, tunes synthesised here, MPEG-2 layer III
frames from lame, wrapped into the Clip container (RIFF/WAVE, format tag 85).

Every recording is described by a Recipe; its key (a hash of the recipe and
the tool versions) names a cached Clip, so an unchanged recording is never
encoded twice.
"""
import hashlib
import json
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave
from dataclasses import dataclass, asdict

VOICE = "slt"
PAGE_STRETCH = 1.15      # a little slower than flite's default, for young listeners
WORD_STRETCH = 1.3       # word-list words: slower still, and so never the bytes of a page recording
FEEDBACK_STRETCH = 1.1
LEAD_IN, LEAD_OUT = 0.25, 0.35

# (sample rate, average bytes per second) -> (lame options, block size)
FORMATS = {
    (16000, 2000): (["--resample", "16", "-b", "16"], 72),
    (16000, 3000): (["--resample", "16", "-b", "24"], 108),
    (24000, 3000): (["--resample", "24", "-b", "24"], 72),
}
CODEC_DELAY = 1393
MPEG2_KBPS = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
MPEG2_RATES = [22050, 24000, 16000]
RECIPE_VERSION = 3


@dataclass(frozen=True)
class Recipe:
    kind: str            # "speech" or "tune"
    text: str            # what is said; for a tune its seed text
    rate: int
    avg: int
    stretch: float = PAGE_STRETCH
    seconds: float = 0.0  # target length (0: natural)

    def key(self):
        blob = json.dumps([RECIPE_VERSION, asdict(self), tool_versions()], sort_keys=True)
        return hashlib.sha256(blob.encode()).hexdigest()[:32]


_versions = None


def tool_versions():
    global _versions
    if _versions is None:
        def first(cmd):
            try:
                r = subprocess.run(cmd, capture_output=True, text=True)
                return (r.stdout + r.stderr).strip().splitlines()[0]
            except (OSError, IndexError):
                return "missing"
        _versions = [first(["flite", "--version"]), first(["lame", "--version"]), first(["sox", "--version"])]
    return _versions


def _run(cmd):
    r = subprocess.run(cmd, capture_output=True)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(cmd), r.stderr.decode(errors="replace")[-400:]))


def _duration(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def _tune_pcm(seed_text, path, rate=16000):
    """A short, cheerful tune of eight to ten notes on a pentatonic scale."""
    rnd = random.Random(hashlib.sha256(seed_text.encode()).digest())
    scale = [0, 2, 4, 7, 9, 12, 14, 16]
    base = 261.63 * 2 ** (rnd.randint(0, 5) / 12)
    beat = rnd.choice([0.22, 0.25, 0.28])
    notes = [rnd.choice(scale) for _ in range(rnd.randint(8, 10))]
    notes[-1] = rnd.choice([0, 12])
    samples = []
    for i, n in enumerate(notes):
        length = beat * (2 if i == len(notes) - 1 or rnd.random() < 0.2 else 1)
        f = base * 2 ** (n / 12)
        count = int(length * rate)
        for s in range(count):
            t = s / rate
            env = min(1.0, t / 0.01) * math.exp(-3.0 * t / length)
            v = 0.55 * math.sin(2 * math.pi * f * t) + 0.2 * math.sin(4 * math.pi * f * t)
            samples.append(int(max(-1.0, min(1.0, v * env)) * 20000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def make_pcm(recipe, tmp):
    """A 16-bit PCM WAVE of the recipe, with its lead-in and lead-out silence."""
    raw = os.path.join(tmp, "raw.wav")
    if recipe.kind == "tune":
        _tune_pcm(recipe.text, raw)
    else:
        _run(["flite", "-voice", VOICE, "--setf", "duration_stretch=%g" % recipe.stretch,
              "-t", recipe.text, "-o", raw])
    out = os.path.join(tmp, "pcm.wav")
    d = _duration(raw)
    if recipe.seconds:
        speech = recipe.seconds - LEAD_IN - LEAD_OUT
        if d > speech:
            tempo = os.path.join(tmp, "tempo.wav")
            _run(["sox", "-R", raw, tempo, "tempo", "-s", "%.4f" % (d / speech)])
            raw, d = tempo, _duration(tempo)
        tail = max(LEAD_OUT, recipe.seconds - LEAD_IN - d)
        _run(["sox", "-R", raw, out, "gain", "-n", "-1", "pad", "%g" % LEAD_IN, "%.4f" % tail])
    else:
        _run(["sox", "-R", raw, out, "gain", "-n", "-1", "pad", "%g" % LEAD_IN, "%g" % LEAD_OUT])
    return out


def encode(recipe, tmp):
    """The Clip bytes of a recipe."""
    pcm = make_pcm(recipe, tmp)
    opts, block = FORMATS[(recipe.rate, recipe.avg)]
    mp3 = os.path.join(tmp, "out.mp3")
    _run(["lame", "-S", "-m", "m"] + opts + ["--cbr", "-t", pcm, mp3])
    with open(mp3, "rb") as f:
        frames = f.read()
    return make_clip(frames, recipe.rate, recipe.avg, block)


def encode_audio_file(path, rate, avg, tmp):
    """A Clip from any audio file sox can read (a school's own recording)."""
    pcm = os.path.join(tmp, "in.wav")
    _run(["sox", "-R", path, "-c", "1", "-b", "16", pcm])
    opts, block = FORMATS[(rate, avg)]
    mp3 = os.path.join(tmp, "out.mp3")
    _run(["lame", "-S", "-m", "m"] + opts + ["--cbr", "-t", pcm, mp3])
    with open(mp3, "rb") as f:
        return make_clip(f.read(), rate, avg, block)


def make_clip(frames, rate, avg, block):
    problem = check_frames(frames, rate, avg, block)
    if problem:
        raise RuntimeError("encoder output is not plain frames: " + problem)
    fmt = struct.pack("<HHIIHHHHIHHH", 85, 1, rate, avg, 1, 0, 12, 1, 2, block, 1, CODEC_DELAY)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(frames)) + frames
    if len(frames) & 1:
        raise RuntimeError("odd data size")
    return b"RIFF" + struct.pack("<I", len(body)) + body


def check_frames(data, rate, avg, block):
    """None when data is whole MPEG-2 layer III mono frames, unpadded, of the given format."""
    p = 0
    frames = 0
    while p + 4 <= len(data):
        h = struct.unpack(">I", data[p:p + 4])[0]
        if (h >> 21) & 0x7FF != 0x7FF:
            return "no frame sync at %d" % p
        version, layer, br, sr = (h >> 19) & 3, (h >> 17) & 3, (h >> 12) & 15, (h >> 10) & 3
        pad, mode = (h >> 9) & 1, (h >> 6) & 3
        if version != 2 or layer != 1 or sr > 2 or br in (0, 15):
            return "frame at %d is not MPEG-2 layer III" % p
        if MPEG2_RATES[sr] != rate or MPEG2_KBPS[br] * 125 != avg or mode != 3 or pad:
            return "frame at %d: rate/bitrate/mode/padding differ" % p
        size = 72 * MPEG2_KBPS[br] * 1000 // MPEG2_RATES[sr]
        if size != block:
            return "frame size %d" % size
        if data[p + 4:p + 8] in (b"Xing", b"Info") or data[p + 4 + 17:p + 4 + 21] in (b"Xing", b"Info"):
            return "Xing/Info frame"
        p += size
        frames += 1
    if p != len(data) or frames == 0:
        return "data is not whole frames"
    return None


def check_clip(b):
    """None when b is a well-formed Clip; otherwise the reason."""
    if len(b) < 12 or b[:4] != b"RIFF" or b[8:12] != b"WAVE":
        return "not RIFF/WAVE"
    if struct.unpack("<I", b[4:8])[0] + 8 != len(b):
        return "RIFF size"
    if b[12:16] != b"fmt " or struct.unpack("<I", b[16:20])[0] != 30:
        return "fmt chunk"
    f = struct.unpack("<HHIIHHHHIHHH", b[20:50])
    tag, ch, rate, avg, align, bits, cb, wid, flags, blk, fpb, delay = f
    if (tag, ch, align, bits, cb, wid, flags, fpb, delay) != (85, 1, 1, 0, 12, 1, 2, 1, CODEC_DELAY):
        return "fmt fields %s" % (f,)
    if (rate, avg) not in FORMATS or FORMATS[(rate, avg)][1] != blk:
        return "format %s" % ((rate, avg, blk),)
    if b[50:54] != b"data" or struct.unpack("<I", b[54:58])[0] != len(b) - 58:
        return "data chunk"
    return check_frames(b[58:], rate, avg, blk)


def clip_format(b):
    f = struct.unpack("<HHIIHHHHIHHH", b[20:50])
    return f[2], f[3], f[9]


def clip_seconds(b):
    rate, avg, blk = clip_format(b)
    return (len(b) - 58) / avg


def _build_one(args):
    recipe, cache = args
    path = os.path.join(cache, recipe.key() + ".wav")
    if os.path.exists(path):
        return path
    with tempfile.TemporaryDirectory() as tmp:
        clip = encode(recipe, tmp)
    part = path + ".part%d" % os.getpid()
    with open(part, "wb") as f:
        f.write(clip)
    os.replace(part, path)
    return path


def build_all(recipes, cache, jobs):
    """Makes sure every recipe has its Clip in the cache; returns key -> bytes."""
    os.makedirs(cache, exist_ok=True)
    todo = [r for r in set(recipes) if not os.path.exists(os.path.join(cache, r.key() + ".wav"))]
    todo.sort(key=lambda r: r.key())
    if todo:
        print("encoding %d recordings" % len(todo))
        if jobs > 1 and len(todo) > 4:
            from multiprocessing import Pool
            with Pool(jobs) as pool:
                for _ in pool.imap_unordered(_build_one, [(r, cache) for r in todo], chunksize=4):
                    pass
        else:
            for r in todo:
                _build_one((r, cache))
    out = {}
    for r in set(recipes):
        with open(os.path.join(cache, r.key() + ".wav"), "rb") as f:
            out[r.key()] = f.read()
    return out


def tools_present():
    return [t for t in ("flite", "lame", "sox") if shutil.which(t) is None]
