"""The sound as SDL's disk driver writes it, for the end-to-end runs' sound
tools (aids_audio.py, quiz_audio.py): 48 kHz, signed 16-bit little-endian,
mono, and the loudness above which a sample is heard."""
import numpy as np

RATE = 48000
AUDIBLE = 300


def read(path, start=0, count=None):
    """count samples (all to the end unless given) from byte start on, as
    floats; an odd start is taken back to the sample it falls in."""
    start -= start % 2
    with open(path, 'rb') as f:
        f.seek(start)
        data = f.read(-1 if count is None else count * 2)
    return np.frombuffer(data[: len(data) - len(data) % 2], dtype='<i2').astype(np.float64)
