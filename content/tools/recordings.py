"""Recordings: speech with Festival's HTS voice (the narrator, the women and the girls) and
flite's man (the men and the boys), each character's voice made with Praat's "Change gender"
(vocal tract, pitch, range and pace); chants and songs set on a synthesised beat; tunes
synthesised here; MPEG-2 layer III frames from lame, wrapped into the Clip container
(RIFF/WAVE, format tag 85).

Every recording is described by a Recipe; its key (a hash of the recipe, its voice, the
lexicon entries it says and the tool versions) names a cached Clip, so an unchanged recording
is never encoded twice. All HTS sentences still to be spoken go through one Festival process;
the engines report the words they say and the phones of every lexicon word, which are checked
against the page and the lexicon.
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
from multiprocessing import Pool

import numpy as np

import lexicon

PAGE_STRETCH = 1.1       # a little slower than the voice's own pace, for young listeners
WORD_STRETCH = 1.25      # word-list words: slower still, and so never the bytes of a page recording
FEEDBACK_STRETCH = 1.05
# Speech starts at once: what is left before the first sound and after the last one. The
# decoder adds about 0.07 s of its own before the first sample (the encoder's and decoder's
# delay), so the lead-in here is short.
LEAD_IN, LEAD_OUT = 0.005, 0.12
LEVEL_DB = -19.0         # speech is levelled to this RMS (dBFS) over its voiced part, peaks limited

# Voices. `engine`: "slt" (Festival's HTS voice, US English woman) or "rms" (flite's US English
# man). The others are Praat's "Change gender" on the engine's output: `formant` scales the
# vocal tract (above 1 a smaller speaker), `median` the new median pitch (Hz), `range` the
# pitch range, `dur` the pace (above 1 slower); `tilt` (dB) a gentle high-shelf above 2 kHz and
# `eq` peaks (Hz, width in octaves, dB): a brighter, darker or more nasal timbre. A voice
# without `median` is the engine's own.
VOICES = {
    "narrator": {"engine": "slt"},
    # Women: the HTS voice with a longer vocal tract than the narrator's (0.87 to 0.92), each with
    # her own pitch, pace and a marked timbre of her own, so that none sounds like the narrator.
    "miss_li": {"engine": "slt", "formant": 0.87, "median": 212, "range": 1.0, "dur": 1.0, "tilt": 7,
                "eq": [(3000, 1.0, 9)]},
    "mum": {"engine": "slt", "formant": 0.88, "median": 196, "range": 1.2, "dur": 1.0, "tilt": -8.4,
            "eq": [(700, 1.0, 9)]},
    "assistant": {"engine": "slt", "formant": 0.92, "median": 238, "range": 1.3, "dur": 0.96, "tilt": 0,
                  "eq": [(1800, 1.0, 7.5)]},
    # Grandma: lower, slower and narrower than Mum, with an old voice's quaver.
    "grandma": {"engine": "slt", "formant": 0.87, "median": 170, "range": 0.8, "dur": 1.12, "tilt": -4,
                "eq": [(400, 1.0, 9)], "tremor": [5.5, 0.035]},
    # The mothers of the stories, and the cow.
    "mother_duck": {"engine": "slt", "formant": 0.88, "median": 222, "range": 1.4, "dur": 1.05, "tilt": -6,
                    "eq": [(1200, 1.0, 8)]},
    "mother_cat": {"engine": "slt", "formant": 0.89, "median": 220, "range": 1.5, "dur": 1.0, "tilt": 8.4,
                   "eq": [(600, 1.0, -6)]},
    "mrs_owl": {"engine": "slt", "formant": 0.89, "median": 192, "range": 0.9, "dur": 1.1, "tilt": -5.6,
                "eq": [(1400, 1.0, 7.5)]},
    "cow": {"engine": "slt", "formant": 0.88, "median": 182, "range": 0.8, "dur": 1.15, "tilt": -8.4,
            "eq": [(350, 1.0, 7.5)]},
    # Men: flite's man, a teacher, a father, a grandfather and the voices of a story.
    "mr_wang": {"engine": "rms", "formant": 1.0, "median": 118, "range": 1.0, "dur": 1.0, "tilt": 4.2,
                "eq": [(700, 1.0, 9)]},
    "dad": {"engine": "rms", "formant": 0.95, "median": 104, "range": 1.2, "dur": 1.0, "tilt": -4.2},
    "grandpa": {"engine": "rms", "formant": 0.93, "median": 95, "range": 0.8, "dur": 1.12, "tilt": -8.4,
                "tremor": [5.0, 0.03]},
    "snowman": {"engine": "rms", "formant": 0.95, "median": 96, "range": 1.1, "dur": 1.05, "tilt": -4,
                "eq": [(1800, 1.0, 4)]},
    "sun": {"engine": "rms", "formant": 0.97, "median": 128, "range": 1.4, "dur": 1.0, "tilt": 5.6},
    # Boys: flite's man with a child's pitch and a child's vocal tract, his formants raised by 34 to
    # 36 per cent (his third formant lies far below a woman's; so raised, the boys' lies about 8%
    # above the narrator's).
    # Mike's flatter and quicker speech and his band near 1.8 kHz set him apart from the other boys.
    "mike": {"engine": "rms", "formant": 1.34, "median": 244, "range": 1.0, "dur": 0.96, "tilt": 5.6,
             "eq": [(1800, 1.0, 8)]},
    "ben": {"engine": "rms", "formant": 1.36, "median": 252, "range": 1.3, "dur": 1.04, "tilt": 10,
            "eq": [(3000, 1.0, 9)]},
    "tom": {"engine": "rms", "formant": 1.35, "median": 234, "range": 1.0, "dur": 1.08, "tilt": -8.4,
            "eq": [(700, 1.0, 9)]},
    "zhang_peng": {"engine": "rms", "formant": 1.35, "median": 270, "range": 0.9, "dur": 1.0, "tilt": -5.6,
                   "eq": [(1200, 1.0, 7.5)]},
    # Little Bear: a slow, sing-song cub.
    "little_bear": {"engine": "rms", "formant": 1.34, "median": 244, "range": 1.5, "dur": 1.15, "tilt": 0,
                    "eq": [(700, 1.0, -9)]},
    "pig": {"engine": "rms", "formant": 1.34, "median": 244, "range": 1.2, "dur": 1.0, "tilt": -5.6,
            "eq": [(1000, 1.0, 9)]},
    # Girls: the HTS voice with a child's pitch, pace and vocal tract (formants 7 to 14 per cent
    # above the narrator's), each with her own timbre; Amy's, Chen Jie's and Kitty's kept gentle. The
    # recogniser that checks the voices is trained on adults and loses many words on so short a
    # vocal tract unless it normalises the speaker (voicecheck.py measures both).
    "amy": {"engine": "slt", "formant": 1.13, "median": 262, "range": 1.1, "dur": 1.08, "tilt": 6,
            "eq": [(3000, 1.0, 6)]},
    "sarah": {"engine": "slt", "formant": 1.11, "median": 282, "range": 1.1, "dur": 1.08, "tilt": 0,
              "eq": [(500, 1.0, 6)]},
    "chen_jie": {"engine": "slt", "formant": 1.11, "median": 250, "range": 1.0, "dur": 1.08, "tilt": 2,
                 "eq": [(400, 1.0, -6), (2500, 1.0, -6)]},
    "lily": {"engine": "slt", "formant": 1.12, "median": 272, "range": 1.2, "dur": 1.06, "tilt": 10,
             "eq": [(1000, 1.0, -9)]},
    "kitty": {"engine": "slt", "formant": 1.07, "median": 262, "range": 1.1, "dur": 1.08, "tilt": 0,
              "eq": [(1500, 1.0, 6)]},
    "rabbit": {"engine": "slt", "formant": 1.14, "median": 268, "range": 1.4, "dur": 1.05, "tilt": -10,
               "eq": [(700, 1.0, -9)]},
    "baby_duck": {"engine": "slt", "formant": 1.12, "median": 272, "range": 1.1, "dur": 1.1, "tilt": 5.6,
                  "eq": [(2000, 1.0, 7.5)]},
    "toy_sheep": {"engine": "slt", "formant": 1.1, "median": 258, "range": 0.8, "dur": 1.1, "tilt": -5.6,
                  "eq": [(800, 1.0, 9)]},
    # The children together: two children's voices made from one reading, mixed; darker than
    # Sarah, whose vocal tract and pitch are near theirs.
    "children": {"engine": "slt", "formant": 1.12, "median": 262, "range": 1.1, "dur": 1.0, "tilt": -4,
                 "eq": [(400, 1.0, 9)], "chorus": {"formant": 1.10, "median": 236, "range": 0.9}},
}
# Who speaks with which voice. Every character has a voice of its own and keeps it through
# the book.
SPEAKERS = {
    "Miss Li": "miss_li", "Mum": "mum", "Assistant": "assistant", "Grandma": "grandma",
    "Mrs Owl": "mrs_owl", "Mother Duck": "mother_duck", "Mother Cat": "mother_cat", "Cow": "cow",
    "Mr Wang": "mr_wang", "Dad": "dad", "Grandpa": "grandpa", "Snowman": "snowman", "Sun": "sun",
    "Mike": "mike", "Ben": "ben", "Tom": "tom", "Zhang Peng": "zhang_peng",
    "Little Bear": "little_bear", "Pig": "pig",
    "Amy": "amy", "Sarah": "sarah", "Chen Jie": "chen_jie", "Lily": "lily", "Kitty": "kitty",
    "Rabbit": "rabbit", "Baby Duck": "baby_duck", "Toy sheep": "toy_sheep",
    "Children": "children",
}


def speaker_voice(name):
    """The voice of a speaker; a line without a speaker is the narrator's."""
    name = name.strip()
    if not name:
        return "narrator"
    if name not in SPEAKERS:
        raise KeyError("no voice for speaker %r (add it to SPEAKERS)" % name)
    return SPEAKERS[name]


# (sample rate, average bytes per second) -> (lame options, block size)
FORMATS = {
    (16000, 2000): (["--resample", "16", "-b", "16"], 72),
    (16000, 3000): (["--resample", "16", "-b", "24"], 108),
    (24000, 3000): (["--resample", "24", "-b", "24"], 72),
}
CODEC_DELAY = 1393
MPEG2_KBPS = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
MPEG2_RATES = [22050, 24000, 16000]
RECIPE_VERSION = 8


@dataclass(frozen=True)
class Recipe:
    kind: str            # "speech" or "tune"
    text: str            # what is said; for a tune its seed text
    rate: int
    avg: int
    stretch: float = PAGE_STRETCH
    seconds: float = 0.0  # target length (0: natural)
    voice: str = "narrator"
    style: str = "plain"  # "plain", "chant" (words on a beat) or "song" (sung to a tune over a beat)

    def key(self):
        trim = [LEAD_IN, LEAD_OUT, SILENCE_DB, FAINT_DB, CORE_DB, FAINT_LEAD, FAINT_TAIL]
        extra = [VOICES[self.voice], lexicon.entries_for(self.text), LEVEL_DB, trim,
                 BEAT if self.style != "plain" else None] if self.kind == "speech" else trim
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
        _versions = [first(["festival", "--version"]), first(["lame", "--version"]), first(["sox", "--version"]),
                     first(["praat", "--version"]), first(["flite", "--version"])]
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
  (voice_cmu_us_slt_arctic_hts)
  (set! token_to_words book_token_to_words))
(define (book_report n utt)
  (format t "WORDS %d" n)
  (mapcar (lambda (w) (format t " %s" (item.name w))) (utt.relation.items utt 'Word))
  (format t "\\n")
  (mapcar
   (lambda (w)
     (if (member_string (item.name w) book_lexicon_words)
         (begin
           (format t "LEX %d %s" n (item.name w))
           (mapcar (lambda (syl) (mapcar (lambda (s) (format t " %s" (item.name s))) (item.daughters syl)))
                   (item.relation.daughters w 'SylStructure))
           (format t "\\n"))))
   (utt.relation.items utt 'Word)))
(define (book_segments n utt)
  (mapcar (lambda (s) (format t "SEG %d %s %f %s\\n" n (item.name s) (item.feat s "end")
                              (item.feat s "R:SylStructure.parent.parent.name")))
          (utt.relation.items utt 'Segment)))
(define (book_words text)
  (let ((utt (eval (list 'Utterance 'Text text))))
    (Initialize utt) (Text utt) (Token_POS utt) (Token utt) (POS utt) (Phrasify utt) (Word utt)
    (Pauses utt) (Intonation utt) (PostLex utt)
    utt))
(define (book_say n voice slow text file)
  (book_voice voice)
  (set! hts_engine_params (append (list (list "-r" (/ 1.0 slow))) cmu_us_slt_arctic_hts::hts_engine_params))
  (let ((utt (SynthText text)))
    (book_report n utt)
    (book_segments n utt)
    (utt.save.wave utt file 'riff)))
(define (book_check n voice text)
  (book_voice voice)
  (book_report n (book_words text)))
"""


def _festival(lines, tmp):
    """Runs Festival over the lines; returns ({n: lexicon reports}, {n: words}, {n: segments})."""
    script = os.path.join(tmp, "batch.scm")
    with open(script, "w") as f:
        f.write(lexicon.scheme() + "\n" + FESTIVAL_PRELUDE + "\n" + "\n".join(lines) + "\n")
    r = _run(["festival", "-b", script])
    reports, words, segments = {}, {}, {}
    for line in r.stdout.decode(errors="replace").splitlines():
        f = line.split()
        if len(f) >= 3 and f[0] == "LEX":
            reports.setdefault(int(f[1]), []).append((f[2], " ".join(f[3:])))
        elif len(f) >= 2 and f[0] == "WORDS":
            words[int(f[1])] = [w.lower() for w in f[2:]]
        elif len(f) == 5 and f[0] == "SEG":
            segments.setdefault(int(f[1]), []).append((f[2], float(f[3]), f[4]))
    return reports, words, segments


# --- flite: the men's and boys' engine -------------------------------------------

def _flite_tokens():
    """Lexicon word -> a placeholder flite takes as one pronounceable word (flite spells out
    words such as "Hmm" or "PE" before it looks at its lexicon)."""
    pairs = [c + v for c in "bdfgklmnprstv" for v in "aeiou"]
    return {w: "lexword" + pairs[i] for i, w in enumerate(sorted(lexicon.all_entries()))}


def _flite_addenda(path):
    """The lexicon in flite's addenda form (stress on the vowels only)."""
    vowels = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"}
    lines = []
    table = lexicon.all_entries()
    for word, token in sorted(_flite_tokens().items()):
        phones = []
        for syl, stress in table[word]:
            # flite's lexicon has the reduced vowel "ax" only unstressed.
            phones += [p + ("0" if p == "ax" else str(stress)) if p in vowels else p for p in syl.split()]
        lines.append("%s : %s" % (token, " ".join(phones)))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def _flite_text(text):
    tokens = _flite_tokens()
    return re.sub(r"[A-Za-z]+(?:'[A-Za-z]+)?", lambda m: tokens.get(m.group(0).lower(), m.group(0)), text)


def _flite_say(args):
    """One flite recording: (text, stretch, wav path, addenda) -> (words, phones)."""
    text, stretch, path, addenda = args
    said = _flite_text(text)
    base = ["flite", "-voice", "rms", "-add_lex", addenda, "--setf", "duration_stretch=%g" % stretch]
    words = _run(base + ["-pw", "-t", said, "-o", "none"]).stdout.decode().split()
    phones = _run(base + ["-ps", "-t", said, "-o", path]).stdout.decode().split()
    back = {v: k for k, v in _flite_tokens().items()}
    return [back.get(w, w) for w in words], phones


def flite_lexicon_problems(text, phones):
    """Each lexicon word of the text must be said with its phones, in order."""
    problems = []
    seq = [p for p in phones if p != "pau"]
    at = 0
    for word in lexicon.words_in(text):
        want = lexicon.phones(word).split()
        found = -1
        for i in range(at, len(seq) - len(want) + 1):
            if seq[i:i + len(want)] == want:
                found = i
                break
        if found < 0:
            problems.append("%r not said as [%s]" % (word, " ".join(want)))
        else:
            at = found + len(want)
    return problems


# --- what is said ------------------------------------------------------------------

NUMBER_WORDS = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
                "nineteen", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety",
                "hundred", "thousand", "and"}
ABBREVIATIONS = {"mister", "missus", "doctor"}


def said_word_problems(text, words):
    """Words the synthesiser says that the text does not print: a symbol read aloud ("slash",
    "ampersand"), a letter spelt out. Numbers may be said as words and "Mr" as "mister"; a
    contraction may come back whole, without its apostrophe or split at it."""
    allowed = set(ABBREVIATIONS)
    for token in re.findall(r"[A-Za-z]+(?:'[A-Za-z]+)*", text):
        t = token.lower()
        parts = t.split("'")
        allowed |= {t, t.replace("'", ""), parts[0]} | {"'" + p for p in parts[1:]} | set(parts[1:])
    if re.search(r"\d", text):
        allowed |= NUMBER_WORDS
    extra = [w for w in words if w.lower() not in allowed]
    return ["says %r, which the page does not print" % w for w in extra]


def check_said(recipes, jobs):
    """For every speech recipe: words said that the text does not print, and lexicon words said
    with other phones (text analysis only, no sound; flite in `jobs` processes); returns
    ({text: problems}, lexicon count)."""
    slt = sorted({r.text for r in recipes if r.kind == "speech" and VOICES[r.voice]["engine"] == "slt"})
    rms = sorted({r.text for r in recipes if r.kind == "speech" and VOICES[r.voice]["engine"] == "rms"})
    out = {}
    with tempfile.TemporaryDirectory() as tmp:
        reports, words, _ = _festival(["(book_check %d %s %s)" % (n, _scheme_string("slt"), _scheme_string(t))
                                       for n, t in enumerate(slt)], tmp)
        for n, text in enumerate(slt):
            probs = said_word_problems(text, words.get(n, []))
            if lexicon.words_in(text):
                probs += lexicon_problems(Recipe("speech", text, 0, 0), reports.get(n))
            if probs:
                out[text] = probs
        addenda = os.path.join(tmp, "addenda.txt")
        _flite_addenda(addenda)
        with Pool(max(1, jobs)) as pool:
            said = pool.map(_flite_say, [(t, 1.0, "none", addenda) for t in rms])
        for text, (ws, phones) in zip(rms, said):
            probs = said_word_problems(text, ws) + flite_lexicon_problems(text, phones)
            if probs:
                out.setdefault(text, []).extend(probs)
    checked = len({t for t in slt + rms if lexicon.words_in(t)})
    return out, checked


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


def synthesise(recipes, tmp, jobs):
    """Speaks every speech recipe: the HTS voice's in one Festival process, flite's in `jobs`
    processes.
    Returns ({recipe: {"wav": raw wave path, "segments": [(phone, end, word)]}}, problems)."""
    lines, out, problems = [], {}, []
    order = sorted(recipes, key=lambda r: r.key())
    slt = [r for r in order if VOICES[r.voice]["engine"] == "slt"]
    rms = [r for r in order if VOICES[r.voice]["engine"] == "rms"]
    for n, r in enumerate(slt):
        path = os.path.join(tmp, "say%04d.wav" % n)
        out[r] = {"wav": path, "segments": []}
        lines.append("(book_say %d %s %g %s %s)" % (n, _scheme_string("slt"), r.stretch,
                                                   _scheme_string(r.text), _scheme_string(path)))
    if lines:
        reports, _, segments = _festival(lines, tmp)
        for n, r in enumerate(slt):
            out[r]["segments"] = segments.get(n, [])
            for p in lexicon_problems(r, reports.get(n)):
                problems.append("%r: %s" % (r.text, p))
    if rms:
        addenda = os.path.join(tmp, "addenda.txt")
        _flite_addenda(addenda)
        work = [(r.text, r.stretch, os.path.join(tmp, "fl%04d.wav" % n), addenda) for n, r in enumerate(rms)]
        with Pool(max(1, jobs)) as pool:
            said = pool.map(_flite_say, work)
        for r, job, (_, phones) in zip(rms, work, said):
            out[r] = {"wav": job[2], "segments": []}
            for p in flite_lexicon_problems(r.text, phones):
                problems.append("%r: %s" % (r.text, p))
    for r in order:
        if not os.path.exists(out[r]["wav"]):
            problems.append("%r: no speech made" % r.text)
    return out, problems


# --- from the engine's output to the recording ---------------------------------------

PRAAT_CHANGE = """form change
  sentence in
  sentence out
  real floor 75
  real formant 1.0
  real median 200
  real range 1.0
  real dur 1.0
endform
s = Read from file: in$
r = Change gender: floor, 600, formant, median, range, dur
Save as WAV file: out$
"""

PRAAT_SING = """form sing
  sentence in
  sentence notes
  sentence out
endform
s = Read from file: in$
d = Get total duration
m = To Manipulation: 0.01, 75, 600
t = Create PitchTier: "notes", 0, d
strings = Read Strings from raw text file: notes$
n = Get number of strings
for i to n
  selectObject: strings
  line$ = Get string: i
  time = extractNumber(line$, "")
  f = extractNumber(line$, " ")
  selectObject: t
  Add point: time, f
endfor
selectObject: m, t
Replace pitch tier
selectObject: m
r = Get resynthesis (overlap-add)
Save as WAV file: out$
"""


PRAAT_TREMOR = """form tremor
  sentence in
  sentence out
  real rate 5.5
  real depth 0.03
endform
s = Read from file: in$
m = To Manipulation: 0.01, 75, 600
p = Extract pitch tier
Formula: "self * (1 + depth * sin(2 * pi * rate * x))"
selectObject: m, p
Replace pitch tier
selectObject: m
r = Get resynthesis (overlap-add)
Save as WAV file: out$
"""


def _praat(script, args, tmp):
    path = os.path.join(tmp, "script.praat")
    with open(path, "w") as f:
        f.write(script)
    _run(["praat", "--run", path] + [str(a) for a in args])


def _read(path):
    with wave.open(path) as w:
        rate, data = w.getframerate(), w.readframes(w.getnframes())
    return rate, np.frombuffer(data, dtype="<i2").astype(np.float64) / 32768.0


def _write(path, rate, x):
    x = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(x.tobytes())


def _rms_db(x, rate):
    """RMS level (dBFS) of the voiced part: the 50 ms windows within 30 dB of the loudest."""
    step = max(1, rate // 20)
    n = len(x) // step
    if n == 0:
        return -90.0
    e = (x[:n * step].reshape(n, step) ** 2).mean(axis=1)
    if e.max() == 0:
        return -90.0
    voiced = e[e > e.max() / 1000.0]
    return 10 * math.log10(voiced.mean())


def _level(x, rate):
    """Levelled to LEVEL_DB over the voiced part, peaks above 0.9 bent softly below full scale."""
    x = x * 10 ** ((LEVEL_DB - _rms_db(x, rate)) / 20)
    a = np.abs(x)
    over = a > 0.9
    x[over] = np.sign(x[over]) * (0.9 + 0.095 * np.tanh((a[over] - 0.9) / 0.095))
    return x


def sound_bounds(x, rate, threshold_db=-42.0):
    """(first, last) sample of sound: where the 5 ms windows first and last rise above the threshold."""
    step = max(1, rate // 200)
    n = len(x) // step
    if n == 0:
        return 0, len(x)
    e = (x[:n * step].reshape(n, step) ** 2).mean(axis=1)
    loud = np.nonzero(e > 10 ** (threshold_db / 10))[0]
    if len(loud) == 0:
        return 0, len(x)
    return int(loud[0] * step), int(min(len(x), (loud[-1] + 1) * step))


def _band(x, rate, top=5000.0):
    """x without what lies above `top` Hz: at the Clips' bit rates the encoder keeps nothing
    above about 5.5 kHz, so silence is judged on what is left."""
    bins = np.fft.rfft(x)
    bins[int(top * len(x) / rate):] = 0
    return np.fft.irfft(bins, len(x))


# Silence is judged at SILENCE_DB (as the check of the encoded Clips judges it, which also
# judges at the stricter FAINT_DB); the core of a recording is what rises above CORE_DB. Just
# above SILENCE_DB, around the core, lie faint sounds (a breath before the first word, a final
# consonant after its closure, the hiss a synthesiser leaves at the end) that the encoder's
# rounding may keep above the threshold or not, so that a Clip would seem to start late or end
# early: only a little of them is kept.
SILENCE_DB, FAINT_DB, CORE_DB = -42.0, -54.0, -36.0
FAINT_LEAD = 0.04       # at most this much sound before the core (a breath is cut)
FAINT_TAIL = 0.11       # and after it (room for a final "k" after its closure)


def _trim(x, rate):
    """The sound without the silence around it, 10 ms kept before and 30 ms after, and at most
    FAINT_LEAD and FAINT_TAIL of faint sound before and after the core (faded in and out where
    that cuts it)."""
    y = _band(x, rate)
    first, last = sound_bounds(y, rate, SILENCE_DB)
    core_first, core_last = sound_bounds(y, rate, CORE_DB)
    if core_first == 0 and core_last == len(x):
        core_first, core_last = first, last
    start = max(0, first - int(0.01 * rate), core_first - int((FAINT_LEAD + 0.005) * rate))
    end = min(len(x), last + int(0.03 * rate), core_last + int(FAINT_TAIL * rate))
    out = x[start:end].copy()
    if start > first - int(0.01 * rate):
        fade = min(int(0.01 * rate), core_first - start)
        out[:fade] *= np.linspace(0.0, 1.0, fade)
    if end < last + int(0.03 * rate):
        fade = min(int(0.01 * rate), end - core_last)
        out[len(out) - fade:] *= np.linspace(1.0, 0.0, fade)
    return out


def _words(segments, scale):
    """(start, end) of each spoken word from the engine's segments, times scaled."""
    out = []
    start = 0.0
    for phone, end, word in segments:
        if phone == "pau" or word == "0":
            start = end
            continue
        if out and out[-1][2] == word and abs(out[-1][1] - start * scale) < 1e-6:
            out[-1] = (out[-1][0], end * scale, word)
        else:
            out.append((start * scale, end * scale, word))
        start = end
    return out


# A chant's beat: eighth notes of 0.28 s, a bass drum on each beat, a hi-hat between.
BEAT = {"step": 0.28, "kick": 0.16, "hat": 0.05}
SCALE = [0, 2, 4, 7, 9]  # the major pentatonic degrees of a song's tune


def _drum(rate, length, kind):
    t = np.arange(int(length * rate)) / rate
    if kind == "kick":
        f = 50 + 90 * np.exp(-t * 30)
        return 0.55 * np.sin(2 * np.pi * np.cumsum(f) / rate) * np.exp(-t * 18)
    rnd = np.random.default_rng(7)
    noise = rnd.uniform(-1, 1, len(t))
    noise = np.diff(np.concatenate([[0.0], noise]))  # a crude high-pass: a bright tick
    return 0.12 * noise * np.exp(-t * 90)


def _note(rate, f, length, level=0.16):
    t = np.arange(int(length * rate)) / rate
    env = np.minimum(1.0, t / 0.01) * np.exp(-2.5 * t / max(length, 0.05))
    return level * env * (np.sin(2 * np.pi * f * t) + 0.3 * np.sin(4 * np.pi * f * t))


def _melody(text, count):
    """A tune of `count` notes (Hz) for a line: pentatonic steps, ending on the keynote."""
    rnd = random.Random(hashlib.sha256(text.encode()).digest())
    key = 220.0 * 2 ** (rnd.choice([0, 2, 3]) / 12)
    degree = rnd.randint(0, 4)
    notes = []
    for i in range(count):
        if i == count - 1:
            degree = 0 if degree < 3 else 5
        notes.append(key * 2 ** ((SCALE[degree % 5] + 12 * (degree // 5)) / 12))
        degree = max(0, min(5, degree + rnd.choice([-1, 1, 1, 2, -2])))
    return notes


def _on_the_beat(x, rate, words, notes=None):
    """Each word moved to start on the next eighth note, over a drum pattern (and the song's
    tune, one note a word). Returns the mix, speech and beat starting together."""
    step = BEAT["step"]
    pieces = []
    t_out = 0.0
    for i, (start, end, _) in enumerate(words):
        nxt = words[i + 1][0] if i + 1 < len(words) else end
        slot = math.ceil(max(0.0, t_out - 0.04) / step - 1e-9) * step
        piece = x[int(start * rate):int(max(end, min(nxt, end + 0.15)) * rate)].copy()
        fade = min(len(piece) // 2, int(0.005 * rate))
        if fade:
            piece[:fade] *= np.linspace(0, 1, fade)
            piece[-fade:] *= np.linspace(1, 0, fade)
        pieces.append((slot, piece))
        t_out = slot + (end - start)
    last = max(s + len(p) / rate for s, p in pieces) if pieces else 0.0
    beats = int(math.ceil(last / step - 1e-9))
    total = beats * step + 0.2
    out = np.zeros(int(total * rate) + 1)
    for slot, piece in pieces:
        i = int(round(slot * rate))
        out[i:i + len(piece)] += piece[:len(out) - i]
    for b in range(beats + 1):
        kind = "kick" if b % 2 == 0 else "hat"
        d = _drum(rate, BEAT[kind] if b < beats else 0.2, kind)
        i = int(round(b * step * rate))
        out[i:i + len(d)] += d[:len(out) - i]
    if notes:
        for (slot, piece), f in zip(pieces, notes):
            n = _note(rate, f, max(step, len(piece) / rate))
            i = int(round(slot * rate))
            out[i:i + len(n)] += n[:len(out) - i]
    return out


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


def _change(src, out, v, tmp, over=None):
    p = dict(v, **(over or {}))
    floor = 60 if v["engine"] == "rms" else 100
    _praat(PRAAT_CHANGE, [src, out, floor, p["formant"], p["median"], p["range"], p.get("dur", 1.0)], tmp)


def make_pcm(recipe, tmp, speech=None):
    """A 16-bit PCM WAVE of the recipe at its sample rate, levelled, the sound starting at once.
    speech: what synthesise made for a speech recipe ({"wav", "segments"})."""
    raw = os.path.join(tmp, "raw.wav")
    out = os.path.join(tmp, "pcm.wav")
    if recipe.kind == "tune":
        _tune_pcm(recipe.text, raw)
        rate, x = _read(raw)
        x = _trim(x / max(1e-9, np.abs(x).max()) * 0.89, rate)
        _write(out, rate, np.concatenate([np.zeros(int(LEAD_IN * rate)), x, np.zeros(int(LEAD_OUT * rate))]))
        return out
    v = VOICES[recipe.voice]
    src = speech["wav"]
    scale = 1.0
    if recipe.style == "song":
        words = _words(speech["segments"], 1.0)
        notes = _melody(recipe.text, len(words))
        notes_path = os.path.join(tmp, "notes.txt")
        with open(notes_path, "w") as f:
            for (start, end, _), n in zip(words, notes):
                f.write("%.4f %.2f\n%.4f %.2f\n" % (start + 0.01, n, max(start + 0.02, end - 0.01), n))
        sung = os.path.join(tmp, "sung.wav")
        _praat(PRAAT_SING, [src, notes_path, sung], tmp)
        src = sung
    if "median" in v:
        changed = os.path.join(tmp, "changed.wav")
        _change(src, changed, v, tmp)
        if "chorus" in v:
            second = os.path.join(tmp, "second.wav")
            _change(src, second, v, tmp, v["chorus"])
            r1, a = _read(changed)
            r2, b = _read(second)
            n = min(len(a), len(b))
            _write(changed, r1, 0.6 * a[:n] + 0.6 * b[:n])
        if "tremor" in v:
            # An old voice's quaver: the pitch wavers a few per cent a few times a second.
            shaky = os.path.join(tmp, "tremor.wav")
            _praat(PRAAT_TREMOR, [changed, shaky] + list(v["tremor"]), tmp)
            changed = shaky
        src = changed
        scale = v.get("dur", 1.0)
    effects = ["rate", "-h", str(recipe.rate)]
    if v["engine"] == "rms":
        # flite's man hisses on "s" and "sh": a fixed cut where they lie.
        effects = ["equalizer", "4600", "0.8o", "-7"] + effects
    for f, width, gain in v.get("eq", []):
        effects = ["equalizer", "%g" % f, "%go" % width, "%g" % gain] + effects
    if v.get("tilt"):
        effects = ["treble", "%g" % v["tilt"], "2000", "0.6"] + effects
    _run(["sox", "-R", src, "-c", "1", "-b", "16", raw] + effects)
    rate, x = _read(raw)
    if recipe.style in ("chant", "song"):
        words = _words(speech["segments"], scale)
        x = _level(x, rate)
        x = _on_the_beat(x, rate, words, _melody(recipe.text, len(words)) if recipe.style == "song" else None)
        x = _trim(x, rate) * 0.9 / max(0.9, np.abs(x).max())
    else:
        x = _trim(_level(x, rate), rate)
    if recipe.seconds:
        speech_len = recipe.seconds - LEAD_IN - LEAD_OUT
        d = len(x) / rate
        if d > speech_len:
            _write(raw, rate, x)
            tempo = os.path.join(tmp, "tempo.wav")
            _run(["sox", "-R", raw, tempo, "tempo", "-s", "%.4f" % (d / speech_len)])
            rate, x = _read(tempo)
        tail = max(LEAD_OUT, recipe.seconds - LEAD_IN - len(x) / rate)
    else:
        tail = LEAD_OUT
    _write(out, rate, np.concatenate([np.zeros(int(LEAD_IN * rate)), x, np.zeros(int(tail * rate))]))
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


# A Clip's first sound at most FIRST_SOUND_MAX after its start, its last sound at most
# TAIL_MAX before its end (unless it is padded to a length), judged on the decoded audio at
# SILENCE_DB and at FAINT_DB.
FIRST_SOUND_MAX, TAIL_MAX = 0.12, 0.3


def clip_sound(b):
    """{threshold dB: (first sound, silence after the last sound)} in seconds of a Clip, decoded
    by lame as a player decodes it and judged below 5 kHz like the trimming."""
    with tempfile.TemporaryDirectory() as tmp:
        mp3, pcm = os.path.join(tmp, "c.mp3"), os.path.join(tmp, "c.wav")
        with open(mp3, "wb") as f:
            f.write(b[58:])
        _run(["lame", "--quiet", "--decode", mp3, pcm])
        rate, x = _read(pcm)
    y = _band(x, rate)
    out = {}
    for db in (SILENCE_DB, FAINT_DB):
        first, last = sound_bounds(y, rate, db)
        out[db] = (first / rate, (len(x) - last) / rate)
    return out


def silence_problems(path, sound, padded):
    """The faults of a Clip's silence before its first and after its last sound."""
    out = []
    for db, (first, tail) in sorted(sound.items()):
        if first > FIRST_SOUND_MAX:
            out.append("%s: first sound %.3f s after the start (at %g dB; at most %g)"
                       % (path, first, db, FIRST_SOUND_MAX))
        if tail > TAIL_MAX and not padded:
            out.append("%s: last sound %.3f s before the end (at %g dB; at most %g)" % (path, tail, db, TAIL_MAX))
    return out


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
            speech, bad = synthesise([r for r in todo if r.kind == "speech"], tmp, jobs)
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


TOOLS = {"festival": "festival", "flite": "flite", "praat": "praat", "lame": "lame", "sox": "sox"}
PACKAGES = ["festival", "festvox-us-slt-hts", "flite", "praat", "lame", "sox", "python3-pil", "python3-numpy",
            "fonts-dejavu-core", "fonts-noto-cjk", "fonts-noto-color-emoji"]
VOICE_FILES = ["/usr/share/festival/voices/us/cmu_us_slt_arctic_hts"]


def tools_present():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    missing += [v for v in VOICE_FILES if not os.path.isdir(v)]
    try:
        import numpy  # noqa: F401
    except ImportError:
        missing.append("python3-numpy")
    return missing
