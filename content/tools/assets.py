"""The pictures besides the spreads: the drill panel, the exercise windows'
backgrounds, the answer marks, the listen icon, button faces and the loading
indicator. Each background leaves the places of its window's controls plain.
"""
import io
import math

from PIL import Image, ImageDraw

import pages
from pages import Canvas

CALM = (232, 242, 250)
CARD = (255, 255, 255)
EDGE = (190, 210, 230)


def _clouds(cv, spots):
    for x, y, s in spots:
        for dx, dy, r in ((0, 0, 1.0), (0.9, -0.3, 1.2), (1.9, 0.1, 0.9)):
            cv.ellipse(x + dx * s - r * s, y + dy * s - r * s, x + dx * s + r * s, y + dy * s + r * s,
                       fill=(250, 252, 255))


def _stars(cv, places, colour=(250, 200, 70)):
    for x, y, r in places:
        pts = []
        for i in range(10):
            rr = r if i % 2 == 0 else r * 0.45
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
        cv.polygon(pts, fill=colour)


def drill_panel():
    """4000 x 2800, design 800 x 560; controls live in x 120..760, y 90..445."""
    cv = Canvas(True, 4000, 2800, 5.0)
    cv.rect(0, 0, 800, 560, fill=CALM)
    _clouds(cv, [(40, 40, 14), (640, 30, 12), (300, 520, 10)])
    cv.rect(40, 80, 772, 452, fill=CARD, outline=EDGE, width=1.5, radius=18)
    title = "背单词  Word Drill"
    cv.text(60, 62, title, "cjk", 24, (60, 100, 160))
    cv.text(62, 118, "课时", "cjk", 16, (80, 110, 150))
    cv.text(278, 117, "顺序", "cjk", 16, (80, 110, 150))
    # A row of books along the bottom, below every control.
    colours = [(230, 110, 100), (110, 160, 230), (120, 190, 120), (245, 190, 80), (170, 120, 210)]
    x = 60
    i = 0
    while x < 760:
        h = 40 + (i * 7) % 18
        cv.rect(x, 548 - h, x + 22, 548, fill=colours[i % 5], radius=3)
        cv.rect(x + 4, 548 - h + 8, x + 18, 548 - h + 12, fill=(255, 255, 255))
        x += 26 + (i % 3) * 4
        i += 1
    cv.rect(0, 548, 800, 560, fill=(200, 170, 130))
    _stars(cv, [(40, 470, 10), (770, 500, 8), (70, 300, 6), (785, 250, 7)])
    return cv.img


def _window_background(title, subtitle, clean, accent):
    cv = Canvas(True, 800, 600, 1.0)
    cv.rect(0, 0, 800, 600, fill=(240, 246, 252))
    cv.rect(0, 0, 800, 96, fill=accent)
    _clouds(cv, [(690, 40, 11), (600, 70, 8)])
    w = cv.text(40, 62, title, "cjk", 30, (255, 255, 255))
    cv.text(40 + w + 20, 60, subtitle, "bold", 16, (255, 255, 255))
    x0, y0, x1, y1 = clean
    cv.rect(x0, y0, x1, y1, fill=CARD, outline=EDGE, width=1.5, radius=16)
    _stars(cv, [(30, 560, 9), (770, 570, 8), (775, 130, 6)])
    return cv.img


def fillin_background():
    return _window_background("填一填", "Fill in the missing word", (100, 124, 700, 530), (90, 150, 215))


def wordorder_background():
    return _window_background("排排序", "Put the words in order", (8, 124, 792, 504), (110, 170, 110))


def tick_mark():
    img = Image.new("RGB", (20, 20), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.line([(3, 10), (8, 15), (17, 4)], fill=(30, 160, 60), width=3)
    return img


def cross_mark():
    img = Image.new("RGB", (20, 20), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.line([(4, 4), (16, 16)], fill=(220, 40, 40), width=3)
    d.line([(16, 4), (4, 16)], fill=(220, 40, 40), width=3)
    return img


def listen_icon():
    cv = Canvas(True, 40, 40, 2.0)
    cv.rect(0, 0, 20, 20, fill=(255, 255, 255))
    pages.draw_listen_icon(cv, 0, 0, 20)
    return cv.img


def button_face(w, h, colour):
    """A plain rounded face; the button draws its caption over it."""
    scale = 4
    img = Image.new("RGB", (w * scale, h * scale), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w * scale - 1, h * scale - 1], radius=8 * scale, fill=colour)
    light = tuple(min(255, c + 45) for c in colour)
    d.rounded_rectangle([2 * scale, 2 * scale, w * scale - 3 * scale, h * scale * 0.48], radius=6 * scale, fill=light)
    return img.resize((w, h), Image.LANCZOS)


def loading_gif():
    """32 x 32, 8 frames of 200 ms: a ring of dots with one bright dot going round."""
    frames = []
    for f in range(8):
        img = Image.new("RGB", (128, 128), (255, 255, 255))
        d = ImageDraw.Draw(img)
        for i in range(8):
            a = -math.pi / 2 + i * math.pi / 4
            cx, cy = 64 + math.cos(a) * 42, 64 + math.sin(a) * 42
            age = (f - i) % 8
            shade = [(40, 110, 210), (90, 150, 225), (140, 185, 235), (180, 210, 240)][min(age, 3)]
            r = 13 if age == 0 else 10
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=shade)
        frames.append(img.resize((32, 32), Image.LANCZOS).quantize(colors=16, method=Image.MEDIANCUT, dither=0))
    out = io.BytesIO()
    frames[0].save(out, format="GIF", save_all=True, append_images=frames[1:], duration=200, loop=0,
                   optimize=False, disposal=1)
    return out.getvalue()


def gif_frames(b):
    """(width, height, [delays]) of a GIF, walking its blocks."""
    if b[:6] not in (b"GIF87a", b"GIF89a"):
        return None
    w, h = b[6] | b[7] << 8, b[8] | b[9] << 8
    flags = b[10]
    p = 13 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0)
    delays = []
    frames = 0
    while p < len(b):
        t = b[p]
        if t == 0x3B:
            break
        if t == 0x21:
            label = b[p + 1]
            p += 2
            if label == 0xF9:
                delays.append(b[p + 2] | b[p + 3] << 8)
            while b[p]:
                p += b[p] + 1
            p += 1
        elif t == 0x2C:
            frames += 1
            fl = b[p + 9]
            p += 10 + (3 * (2 << (fl & 7)) if fl & 0x80 else 0)
            p += 1
            while b[p]:
                p += b[p] + 1
            p += 1
        else:
            return None
    return w, h, frames, delays
