#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (corpus/clip, corpus/text, corpus/gbk).

The Clip seeds are the committed test Clips and Clips crafted from them whose
containers check out but whose frames do not decode, so that the decoder's
refusals are in the corpus from the start. Run from anywhere; it rewrites the
files it makes and leaves the others.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
testdata = os.path.join(here, '..', 'src', 'ui', 'sound', 'testdata')
HEADER = 58  # RIFF, fmt chunk and data chunk header


def read(name):
    with open(os.path.join(testdata, name), 'rb') as f:
        return f.read()


def clip(frames, rate, like):
    """A container like the given Clip's around frames, its sizes agreeing."""
    header = bytearray(like[:HEADER])
    pad = len(frames) & 1
    struct.pack_into('<I', header, 4, HEADER + len(frames) + pad - 8)
    struct.pack_into('<I', header, 24, rate)
    struct.pack_into('<I', header, 54, len(frames))
    return bytes(header) + frames + (b'\0' if pad else b'')


def write(folder, name, data):
    os.makedirs(os.path.join(here, 'corpus', folder), exist_ok=True)
    with open(os.path.join(here, 'corpus', folder, name), 'wb') as f:
        f.write(data)


good, done, door = read('good_morning_16k.wav'), read('well_done_24k.wav'), read('open_the_door_16k_108.wav')
for name, data in [('good_morning_16k.wav', good), ('well_done_24k.wav', done), ('open_the_door_16k_108.wav', door)]:
    write('clip', name, data)
frames = good[HEADER:]
write('clip', 'one_frame.wav', clip(frames[:72], 16000, good))
# Five good frames, then more bytes without a frame than the decoder searches
# through for the next one (1 KiB), then the rest: the decoder gives up.
noise = bytes((i * 37 + 11) & 0xFF for i in range(3000))
write('clip', 'frames_fail_to_decode.wav', clip(frames[:5 * 72] + noise + frames[5 * 72:], 16000, good))
# From the sixth frame on the frame headers lose their sync bits.
broken = bytearray(frames)
for at in range(5 * 72, len(broken), 72):
    broken[at + 1] = 0
write('clip', 'frames_lose_their_sync.wav', clip(bytes(broken), 16000, good))
# Frame bodies of noise behind good frame headers.
noisy = bytearray(frames)
for at in range(len(noisy)):
    if at % 72 >= 4:
        noisy[at] = (at * 151 + 17) & 0xFF
write('clip', 'noise_behind_headers.wav', clip(bytes(noisy), 16000, good))
write('clip', 'rate_changes_mid_way.wav', clip(frames + done[HEADER:], 16000, good))
write('clip', 'header_rate_not_the_frames.wav', clip(done[HEADER:], 16000, good))
write('clip', 'no_frames.wav', clip(b'', 16000, good))


def text_seed(sought, text, ignore_case=True, start=1, length=3):
    # Flags, start + 2, part length + 2, sought length, sought, text.
    return bytes([int(ignore_case), start + 2, length + 2, len(sought)]) + sought + text


gb = lambda s: s.encode('gbk')
for name, sought, text in [
    ('ascii', b'apple', b'An Apple a day'),
    ('lines', b'\r\n', gb('你好\r\n谢谢\r\nHello\r\n')),
    ('high_second_byte', gb('好a'), gb('好A好a')),
    ('trail_looks_like_a_letter', b'a', b'\x81\x61A\x81\x41'),
    ('full_width_spaces', b' ', b'\xa1\xa1 word \xa1\xa1'),
    ('lone_lead_byte', b'\xd6', b'a \xd6'),
]:
    write('text', name, text_seed(sought, text))

for name, data in [
    ('sentence', gb('早上好，Amy！这是我的书包。')),
    ('mixed', gb('Unit 1 单词表 ') + b'\x80\xff'),
    ('lone_lead_byte', gb('你好') + b'\xd6'),
    ('unassigned_pair', b'\xa2\xa0\xfe\xfe'),
    ('utf16_with_emoji', 'Hello 你好 \U0001F600 é'.encode('utf-16-le')),
    ('lone_surrogate', b'\x00\xd8a\x00'),
]:
    write('gbk', name, data)
