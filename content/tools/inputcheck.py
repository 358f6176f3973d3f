"""Checks on the files a school brings: scans and pictures, recordings, and the
names they carry. Used by the generator's drop-in folder (content/school/) and
by the pack builder alike, so both accept and refuse the same things.

- A picture is decoded whole (a truncated JPEG or PNG is refused, not only a
  broken header), within sane sizes.
- A recording is recognised by its bytes, not its name (an MP3 named .wav is
  read as MP3), and decoded by sox; MP3 needs sox's MP3 format library
  (Debian libsox-fmt-mp3), with lame's decoder as the fallback. A Clip (MPEG
  layer III inside RIFF/WAVE, format tag 85) is decoded from its frames.
- Every problem is one short line naming the file and what is wrong; a run
  collects them all (`Report`) instead of stopping at the first.

It changes nothing: it reads the inputs and writes scratch files only in the
folders its callers give it.
"""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import wave

PICTURE_EXTS = (".jpg", ".jpeg", ".png", ".bmp", ".tif", ".tiff", ".gif", ".webp")
AUDIO_EXTS = (".wav", ".mp3", ".flac", ".ogg", ".oga", ".aiff", ".aif")
MAX_SIDE = 15000                 # pixels on either side of one picture
MAX_PIXELS = 120 * 1000 * 1000   # a 600 dpi scan of an A3 spread is about 70 million
MAX_SENTENCE_SECONDS = 30.0      # a recording of one sentence or word longer than this is suspicious
SOX_TYPES = {"wav": "wav", "mp3": "mp3", "flac": "flac", "ogg": "ogg", "aiff": "aiff"}


class Report:
    """Problems of one run: errors (the file cannot be used), warnings (used, but worth a look)
    and unused files with their reason. `lines()` gives one short line each."""

    def __init__(self):
        self.errors, self.warnings, self.unused = [], [], []

    def error(self, name, what):
        self.errors.append((name, what))

    def warn(self, name, what):
        self.warnings.append((name, what))

    def skip(self, name, why):
        self.unused.append((name, why))

    def lines(self):
        return (["%s: %s" % e for e in self.errors] + ["%s: not used: %s" % u for u in self.unused] +
                ["%s: warning: %s" % w for w in self.warnings])

    def __bool__(self):
        return bool(self.errors)


def files_under(root):
    """Every file below root as a path relative to it with "/" separators, sorted; hidden files
    and folders (names starting with ".") are left out."""
    out = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for n in names:
            if not n.startswith("."):
                out.append(os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/"))
    return sorted(out, key=natural_key)


def natural_key(name):
    """Sorts "scan 2" before "scan 10"."""
    return [int(t) if t.isdigit() else t.lower() for t in re.split(r"(\d+)", name)]


# --- Pictures -----------------------------------------------------------------

def load_picture(path):
    """(image, None) with the picture fully decoded and in RGB, or (None, what is wrong)."""
    try:
        from PIL import Image
    except ImportError:
        return None, "cannot read pictures: Python's PIL is missing (Debian python3-pil)"
    try:
        size = os.path.getsize(path)
    except OSError as e:
        return None, "cannot be read (%s)" % (e.strerror or e)
    if size == 0:
        return None, "empty file"
    Image.MAX_IMAGE_PIXELS = None  # the size is checked here, before anything is decoded
    try:
        with Image.open(path) as img:
            w, h = img.size
            if w > MAX_SIDE or h > MAX_SIDE or w * h > MAX_PIXELS:
                return None, "picture is %d x %d pixels, too large (at most %d on a side, %d million in all)" % (
                    w, h, MAX_SIDE, MAX_PIXELS // 1000000)
            if w < 8 or h < 8:
                return None, "picture is only %d x %d pixels" % (w, h)
            kind = img.format
            img.load()  # decodes every pixel: a truncated file fails here
            rgb = img.convert("RGB")
            rgb.format_name = kind
            return rgb, None
    except (OSError, SyntaxError, ValueError, EOFError, MemoryError, struct.error) as e:
        text = str(e)
        if "truncated" in text:
            return None, "picture is cut short (the file ends before the picture does)"
        if "cannot identify" in text:
            return None, "not a picture this tool can read (JPEG, PNG, BMP, TIFF, GIF, WebP)"
        return None, "picture does not decode (%s)" % text.splitlines()[0][:120]


# --- Recordings ---------------------------------------------------------------

def sniff_audio(path):
    """The kind of recording by its first bytes: "wav", "clip" (MPEG layer III in RIFF/WAVE),
    "mp3", "flac", "ogg", "aiff", or None."""
    try:
        with open(path, "rb") as f:
            head = f.read(64)
    except OSError:
        return None
    if head[:4] == b"RIFF" and head[8:12] == b"WAVE":
        if head[12:16] == b"fmt " and len(head) >= 22 and struct.unpack("<H", head[20:22])[0] == 85:
            return "clip"
        return "wav"
    if head[:4] == b"fLaC":
        return "flac"
    if head[:4] == b"OggS":
        return "ogg"
    if head[:4] == b"FORM" and head[8:12] in (b"AIFF", b"AIFC"):
        return "aiff"
    if head[:3] == b"ID3" or (len(head) >= 2 and head[0] == 0xFF and head[1] & 0xE0 == 0xE0):
        return "mp3"
    return None


def _sox_has_mp3():
    r = subprocess.run(["sox", "--help-format", "mp3"], capture_output=True, text=True)
    return r.returncode == 0 and "Format: mp3" in r.stdout


def _clip_frames(path):
    """The MPEG frames of a RIFF/WAVE file with format tag 85 (its data chunk)."""
    with open(path, "rb") as f:
        b = f.read()
    p = 12
    while p + 8 <= len(b):
        cid, size = b[p:p + 4], struct.unpack("<I", b[p + 4:p + 8])[0]
        if cid == b"data":
            return b[p + 8:p + 8 + size]
        p += 8 + size + (size & 1)
    return b""


def _last_line(text):
    lines = [l.strip() for l in text.splitlines() if l.strip()]
    line = lines[-1] if lines else "no output"
    return re.sub(r"^sox (FAIL|WARN) \w+: ", "", line)[:160]


def decode_audio(path, out_wav, rate=16000, channels=1):
    """Decodes any recording into a 16-bit PCM WAVE at rate; (seconds, None) or (None, what is wrong)."""
    if not os.path.isfile(path):
        return None, "no such file"
    if os.path.getsize(path) == 0:
        return None, "empty file"
    if shutil.which("sox") is None:
        return None, "cannot read recordings: sox is missing (Debian sox)"
    kind = sniff_audio(path)
    if kind is None:
        return None, "not a recording this tool can read (WAV, MP3, FLAC, Ogg, AIFF)"
    source, stype = path, SOX_TYPES.get(kind)
    with tempfile.TemporaryDirectory() as tmp:
        if kind == "clip":
            frames = _clip_frames(path)
            if not frames:
                return None, "MPEG WAVE without audio data"
            source = os.path.join(tmp, "frames.mp3")
            with open(source, "wb") as f:
                f.write(frames)
            stype = "mp3"
        if stype == "mp3" and not _sox_has_mp3():
            if shutil.which("lame") is None:
                return None, "cannot read MP3: install Debian libsox-fmt-mp3 (or lame)"
            decoded = os.path.join(tmp, "decoded.wav")
            r = subprocess.run(["lame", "--quiet", "--decode", source, decoded], capture_output=True, text=True)
            if r.returncode != 0 or not os.path.exists(decoded):
                return None, "MP3 does not decode (%s)" % _last_line(r.stderr)
            source, stype = decoded, "wav"
        cmd = ["sox", "-V1", "-t", stype, source, "-t", "wav", "-e", "signed-integer", "-b", "16",
               "-c", str(channels), out_wav, "rate", "-h", str(rate)]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(out_wav):
            return None, "recording does not decode (%s)" % _last_line(r.stderr)
    try:
        with wave.open(out_wav) as w:
            seconds = w.getnframes() / float(w.getframerate())
    except (wave.Error, EOFError, OSError) as e:
        return None, "recording does not decode (%s)" % e
    if seconds <= 0.05:
        return None, "recording is empty (%.2f s)" % seconds
    return seconds, None


def clip_from_audio(path, rate, avg, tmp, rec):
    """The Clip bytes (format rate/avg) of any recording, through the generator's encoder in
    recordings.py (passed as rec); (bytes, seconds, None) or (None, None, what is wrong)."""
    pcm = os.path.join(tmp, "decoded.wav")  # encode_audio_file makes its own in.wav from it
    seconds, why = decode_audio(path, pcm, rate)
    if why:
        return None, None, why
    try:
        return rec.encode_audio_file(pcm, rate, avg, tmp), seconds, None
    except (RuntimeError, OSError) as e:
        return None, None, "could not be encoded (%s)" % str(e).splitlines()[0][:160]


def long_recording(seconds):
    """The warning for a recording of one sentence or word that lasts too long, or None."""
    if seconds is not None and seconds > MAX_SENTENCE_SECONDS:
        return "recording is %.0f s long; one sentence rarely takes more than %.0f s" % (
            seconds, MAX_SENTENCE_SECONDS)
    return None


# --- Drop-in names ------------------------------------------------------------

def dropin_reason(rel, item_counts, feedback_names, first_paths):
    """Why the drop-in file rel (relative to content/school) names no pack file.
    item_counts: items per script page; first_paths: pack path of each item ("clips/pNN_KK.wav"
    for the first item that says a text, mapped from every item's own path)."""
    parts = rel.split("/")
    stem, ext = os.path.splitext(parts[-1])
    folder = "/".join(parts[:-1])
    audio, picture = ext.lower() in AUDIO_EXTS, ext.lower() in PICTURE_EXTS
    if folder == "clips":
        if not audio:
            return "not a recording (clips/ holds pNN_KK.wav, .mp3, .flac or .ogg)"
        m = re.fullmatch(r"p(\d\d)_(\d\d)", stem)
        if not m:
            return "unknown name (a page recording is named like clips/p05_03.wav: page 05, item 03)"
        page, item = int(m.group(1)), int(m.group(2))
        if page >= len(item_counts):
            return "no such page (pages 00 to %02d have recordings)" % (len(item_counts) - 1)
        if not 1 <= item <= item_counts[page]:
            return "no such item (page %02d has items 01 to %02d)" % (page, item_counts[page])
        own = "clips/p%02d_%02d.wav" % (page, item)
        if first_paths.get(own, own) != own:
            return "item %d of page %02d says the same as %s, which gives its recording" % (
                item, page, first_paths[own])
        return "unknown name"
    if folder == "words":
        if not audio:
            return "not a recording"
        m = re.fullmatch(r"w(\d\d)_(\d{3})", stem)
        if stem == "lesson6_extra":
            return "unknown name"
        if not m:
            return "unknown name (a word-list recording is named like words/w34_001.wav)"
        return "no such word (words/w34_001 to w34_104 and w35_001 to w35_044)"
    if folder == "feedback":
        if not audio:
            return "not a recording"
        return "no such recording (feedback/ holds %s)" % ", ".join(feedback_names)
    if folder in ("pictures", "buttons"):
        if not picture:
            return "not a picture"
        m = re.fullmatch(r"spread(\d\d)", stem)
        if folder == "pictures" and m:
            return "no such page (spreads 00 to 35)"
        return "unknown name (pictures/spreadNN.jpg for page NN, or the name of a pack picture)"
    if rel == "layout.txt":
        return "unknown name"
    return "unknown name (drop-ins go into clips/, words/, feedback/, pictures/, buttons/ or layout.txt)"


def dropins(school, wanted, item_counts, feedback_names, first_paths, report):
    """Matches the files under the drop-in folder to pack paths: {pack path: file}. A file counts
    for the pack path with its folder and name, whatever its extension among the known ones;
    every other file is reported unused with its reason."""
    found = {}
    if not os.path.isdir(school):
        return found
    for rel in files_under(school):
        stem, ext = os.path.splitext(rel)
        candidates = [rel] if rel == "layout.txt" else [stem + ".wav", stem + ".jpg", stem + ".gif"]
        target = next((c for c in candidates if c in wanted), None)
        known = ext.lower() in AUDIO_EXTS + PICTURE_EXTS or rel == "layout.txt"
        if target and known and (target.endswith(".wav") == (ext.lower() in AUDIO_EXTS) or target == rel):
            if target in found:
                report.skip(rel, "%s already gives %s" % (found[target], target))
                continue
            found[target] = rel
        else:
            report.skip(rel, dropin_reason(rel, item_counts, feedback_names, first_paths))
    return found
