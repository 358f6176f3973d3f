"""Recordings: speech with Festival (the HTS voice for the narrator and the
children, a second voice for the men), tunes synthesised here, MPEG-2 layer III
frames from lame, wrapped into the Clip container (RIFF/WAVE, format tag 85).

Every recording is described by a Recipe; its key (a hash of the recipe, its
voice, the lexicon entries it says and the tool versions) names a cached Clip,
so an unchanged recording is never encoded twice. All sentences still to be
spoken go through one Festival process; the same process reports the phones
of every lexicon word, which are checked against the lexicon.
"""
import hashlib
import json
import math
import os
import random
import re
import shutil
import struct
import subprocess
import tempfile
import wave
from dataclasses import dataclass, asdict

import lexicon

PAGE_STRETCH = 1.1       # a little slower than the voice's own pace, for young listeners
WORD_STRETCH = 1.25      # word-list words: slower still, and so never the bytes of a page recording
FEEDBACK_STRETCH = 1.05
LEAD_IN, LEAD_OUT = 0.25, 0.35
LEVEL_DB = -19.0         # speech is levelled to this RMS (dBFS) over its voiced part, peaks limited

# Voices. `festival`: the Festival voice; `shift`: a resampling factor applied
# afterwards (pitch and vocal tract together: above 1 a younger voice), the
# speaking pace kept by slowing the synthesis by the same factor.
VOICES = {
    "narrator": {"festival": "cmu_us_slt_arctic_hts", "shift": 1.0},
    "woman": {"festival": "cmu_us_slt_arctic_hts", "shift": 0.95},
    "girl": {"festival": "cmu_us_slt_arctic_hts", "shift": 1.09},
    "boy": {"festival": "cmu_us_slt_arctic_hts", "shift": 1.045},
    "man": {"festival": "kal_diphone", "shift": 1.0},
}
# Who speaks with which voice; anyone else who talks is a child.
SPEAKERS = {
    "Miss Li": "woman", "Mum": "woman", "Grandma": "woman", "Mrs Owl": "woman", "Mother Duck": "woman",
    "Mother Cat": "woman", "Assistant": "woman", "Cow": "woman",
    "Mr Wang": "man", "Dad": "man", "Grandpa": "man", "Snowman": "man", "Sun": "man",
    "Mike": "boy", "Ben": "boy", "Tom": "boy", "Zhang Peng": "boy", "Little Bear": "boy", "Pig": "boy",
    "Amy": "girl", "Sarah": "girl", "Chen Jie": "girl", "Lily": "girl", "Kitty": "girl", "Rabbit": "girl",
    "Baby Duck": "girl", "Toy sheep": "girl", "Children": "girl",
}


def speaker_voice(name):
    return SPEAKERS.get(name.strip(), "girl") if name.strip() else "narrator"

# (sample rate, average bytes per second) -> (lame options, block size)
FORMATS = {
    (16000, 2000): (["--resample", "16", "-b", "16"], 72),
    (16000, 3000): (["--resample", "16", "-b", "24"], 108),
    (24000, 3000): (["--resample", "24", "-b", "24"], 72),
}
CODEC_DELAY = 1393
MPEG2_KBPS = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
MPEG2_RATES = [22050, 24000, 16000]
RECIPE_VERSION = 4


@dataclass(frozen=True)
class Recipe:
    kind: str            # "speech" or "tune"
    text: str            # what is said; for a tune its seed text
    rate: int
    avg: int
    stretch: float = PAGE_STRETCH
    seconds: float = 0.0  # target length (0: natural)
    voice: str = "narrator"

    def key(self):
        extra = [VOICES[self.voice], lexicon.entries_for(self.text), LEVEL_DB] if self.kind == "speech" else []
        blob = json.dumps([RECIPE_VERSION, asdict(self), extra, tool_versions()], sort_keys=True)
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
        _versions = [first(["festival", "--version"]), first(["lame", "--version"]), first(["sox", "--version"])]
    return _versions


def _run(cmd):
    r = subprocess.run(cmd, capture_output=True)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(cmd), r.stderr.decode(errors="replace")[-400:]))
    return r


def _duration(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def _scheme_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


FESTIVAL_PRELUDE = """
(define (book_voice name)
  (cond ((string-equal name "kal_diphone") (voice_kal_diphone) (set! postlex_vowel_reduce_cart_tree nil))
        (t (voice_cmu_us_slt_arctic_hts)))
  (set! token_to_words book_token_to_words))
(define (book_report n utt)
  (mapcar
   (lambda (w)
     (if (member_string (item.name w) book_lexicon_words)
         (begin
           (format t "LEX %d %s" n (item.name w))
           (mapcar (lambda (syl) (mapcar (lambda (s) (format t " %s" (item.name s))) (item.daughters syl)))
                   (item.relation.daughters w 'SylStructure))
           (format t "\\n"))))
   (utt.relation.items utt 'Word)))
(define (book_words text)
  (let ((utt (eval (list 'Utterance 'Text text))))
    (Initialize utt) (Text utt) (Token_POS utt) (Token utt) (POS utt) (Phrasify utt) (Word utt)
    (Pauses utt) (Intonation utt) (PostLex utt)
    utt))
(define (book_say n voice slow text file)
  (book_voice voice)
  (if (string-equal voice "kal_diphone")
      (Parameter.set 'Duration_Stretch slow)
      (set! hts_engine_params (append (list (list "-r" (/ 1.0 slow))) cmu_us_slt_arctic_hts::hts_engine_params)))
  (let ((utt (SynthText text)))
    (book_report n utt)
    (utt.save.wave utt file 'riff)))
(define (book_check n voice text)
  (book_voice voice)
  (book_report n (book_words text)))
"""


def _festival(lines, tmp):
    script = os.path.join(tmp, "batch.scm")
    with open(script, "w") as f:
        f.write(lexicon.scheme() + "\n" + FESTIVAL_PRELUDE + "\n" + "\n".join(lines) + "\n")
    r = _run(["festival", "-b", script])
    reports = {}
    for line in r.stdout.decode(errors="replace").splitlines():
        f = line.split()
        if len(f) >= 3 and f[0] == "LEX":
            reports.setdefault(int(f[1]), []).append((f[2], " ".join(f[3:])))
    return reports


def lexicon_problems(recipe, report):
    """What is wrong with the lexicon words of one recording, given the words and phones Festival used."""
    want = lexicon.words_in(recipe.text)
    got = list(report or [])
    problems = []
    if [w for w, _ in got] != want:
        problems.append("lexicon words %s said as %s" % (want, [w for w, _ in got]))
    for word, ph in got:
        if ph != lexicon.phones(word):
            problems.append("%r said as [%s], lexicon has [%s]" % (word, ph, lexicon.phones(word)))
    return problems


def check_lexicon(recipes):
    """For every speech recipe that contains a lexicon word, the problems of its lexicon words
    (Festival's text analysis only, no sound); returns ({text: problems}, recordings checked)."""
    wanted = sorted({(r.text, VOICES[r.voice]["festival"]) for r in recipes
                     if r.kind == "speech" and lexicon.words_in(r.text)})
    with tempfile.TemporaryDirectory() as tmp:
        reports = _festival(["(book_check %d %s %s)" % (n, _scheme_string(v), _scheme_string(t))
                             for n, (t, v) in enumerate(wanted)], tmp)
    out = {}
    for n, (text, _) in enumerate(wanted):
        probs = lexicon_problems(Recipe("speech", text, 0, 0), reports.get(n))
        if probs:
            out[text] = probs
    return out, len(wanted)


def synthesise(recipes, tmp):
    """Speaks every speech recipe in one Festival process; returns ({recipe: raw wave path}, problems)."""
    lines, paths = [], {}
    order = sorted(recipes, key=lambda r: r.key())
    for n, r in enumerate(order):
        v = VOICES[r.voice]
        path = os.path.join(tmp, "say%04d.wav" % n)
        paths[r] = path
        lines.append("(book_say %d %s %g %s %s)" % (n, _scheme_string(v["festival"]), r.stretch * v["shift"],
                                                   _scheme_string(r.text), _scheme_string(path)))
    reports = _festival(lines, tmp) if lines else {}
    problems = []
    for n, r in enumerate(order):
        if not os.path.exists(paths[r]):
            problems.append("%r: no speech made" % r.text)
        for p in lexicon_problems(r, reports.get(n)):
            problems.append("%r: %s" % (r.text, p))
    return paths, problems


def _rms_db(path):
    """RMS level (dBFS) of the voiced part: the 50 ms windows within 30 dB of the loudest."""
    with wave.open(path) as w:
        rate, data = w.getframerate(), w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    step = max(1, rate // 20)
    windows = []
    for i in range(0, len(samples) - step + 1, step):
        chunk = samples[i:i + step]
        windows.append(sum(x * x for x in chunk) / len(chunk))
    if not windows or max(windows) == 0:
        return -90.0
    loud = max(windows)
    voiced = [e for e in windows if e > loud / 1000.0]
    return 10 * math.log10(sum(voiced) / len(voiced) / 32768.0 ** 2)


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


def make_pcm(recipe, tmp, speech=None):
    """A 16-bit PCM WAVE of the recipe at 16 kHz, levelled, with its lead-in and lead-out silence.
    speech: the raw Festival output of a speech recipe."""
    raw = os.path.join(tmp, "raw.wav")
    if recipe.kind == "tune":
        _tune_pcm(recipe.text, raw)
    else:
        shift = VOICES[recipe.voice]["shift"]
        effects = ["speed", "%g" % shift] if shift != 1.0 else []
        _run(["sox", "-R", speech, "-c", "1", "-b", "16", raw] + effects + ["rate", "-h", str(recipe.rate)])
        gain = LEVEL_DB - _rms_db(raw)
        levelled = os.path.join(tmp, "level.wav")
        _run(["sox", "-R", raw, levelled, "gain", "-l", "%.2f" % gain])
        raw = levelled
    out = os.path.join(tmp, "pcm.wav")
    d = _duration(raw)
    level = ["gain", "-n", "-1"] if recipe.kind == "tune" else []
    if recipe.seconds:
        speech_len = recipe.seconds - LEAD_IN - LEAD_OUT
        if d > speech_len:
            tempo = os.path.join(tmp, "tempo.wav")
            _run(["sox", "-R", raw, tempo, "tempo", "-s", "%.4f" % (d / speech_len)])
            raw, d = tempo, _duration(tempo)
        tail = max(LEAD_OUT, recipe.seconds - LEAD_IN - d)
        _run(["sox", "-R", raw, out] + level + ["pad", "%g" % LEAD_IN, "%.4f" % tail])
    else:
        _run(["sox", "-R", raw, out] + level + ["pad", "%g" % LEAD_IN, "%g" % LEAD_OUT])
    return out


def encode(recipe, tmp, speech=None):
    """The Clip bytes of a recipe."""
    pcm = make_pcm(recipe, tmp, speech)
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
    recipe, cache, speech = args
    path = os.path.join(cache, recipe.key() + ".wav")
    if os.path.exists(path):
        return path
    with tempfile.TemporaryDirectory() as tmp:
        clip = encode(recipe, tmp, speech)
    part = path + ".part%d" % os.getpid()
    with open(part, "wb") as f:
        f.write(clip)
    os.replace(part, path)
    return path


def build_all(recipes, cache, jobs, problems):
    """Makes sure every recipe has its Clip in the cache; returns key -> bytes. The speech still to
    be made is spoken in one Festival process first; lexicon faults go to problems."""
    os.makedirs(cache, exist_ok=True)
    todo = [r for r in set(recipes) if not os.path.exists(os.path.join(cache, r.key() + ".wav"))]
    todo.sort(key=lambda r: r.key())
    if todo:
        print("encoding %d recordings" % len(todo))
        with tempfile.TemporaryDirectory() as tmp:
            speech, bad = synthesise([r for r in todo if r.kind == "speech"], tmp)
            problems += bad
            if bad:
                todo = [r for r in todo if not any(b.startswith(repr(r.text) + ":") for b in bad)]
            work = [(r, cache, speech.get(r)) for r in todo]
            if jobs > 1 and len(work) > 4:
                from multiprocessing import Pool
                with Pool(jobs) as pool:
                    for _ in pool.imap_unordered(_build_one, work, chunksize=4):
                        pass
            else:
                for w in work:
                    _build_one(w)
    out = {}
    for r in set(recipes):
        path = os.path.join(cache, r.key() + ".wav")
        if os.path.exists(path):
            with open(path, "rb") as f:
                out[r.key()] = f.read()
    return out


TOOLS = {"festival": "festival", "lame": "lame", "sox": "sox"}
PACKAGES = ["festival", "festvox-us-slt-hts", "festvox-kallpc16k", "lame", "sox", "python3-pil",
            "fonts-dejavu-core", "fonts-noto-cjk"]
VOICE_FILES = ["/usr/share/festival/voices/us/cmu_us_slt_arctic_hts",
               "/usr/share/festival/voices/english/kal_diphone"]


def tools_present():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    missing += [v for v in VOICE_FILES if not os.path.isdir(v)]
    return missing
