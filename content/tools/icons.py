"""Small flat pictures for the word items of the spreads, drawn with PIL.

draw_icon(draw, name, x, y, s, word) draws picture `name` into the square
(x, y, x + s, y + s) of the canvas; a name it does not know gets a framed
initial of the word. The names are listed in icons.txt beside this file.
"""
import math

INK = (60, 60, 70)
SKIN = (250, 214, 170)


def _lw(s):
    return max(2, int(s / 22))


def _box(x, y, s, a, b, c, d):
    """A rectangle given in 0..1 fractions of the square."""
    return [x + a * s, y + b * s, x + c * s, y + d * s]


def _pt(x, y, s, a, b):
    return (x + a * s, y + b * s)


_font_for = None  # set by draw_icon: px -> a bold font


def _label(d, x, y, s, a, b, text, colour, size=0.3):
    d.text(_pt(x, y, s, a, b), text, font=_font_for(max(6, int(s * size))), fill=colour, anchor="mm")


def sun(d, x, y, s):
    cx, cy, r = x + s / 2, y + s / 2, s * 0.22
    for i in range(8):
        a = i * math.pi / 4
        d.line([(cx + math.cos(a) * r * 1.35, cy + math.sin(a) * r * 1.35),
                (cx + math.cos(a) * r * 2.0, cy + math.sin(a) * r * 2.0)], fill=(245, 160, 20), width=_lw(s) + 1)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(255, 200, 40), outline=(235, 150, 20), width=_lw(s))


def cloud(d, x, y, s, fill=(225, 232, 242)):
    for a, b, r in ((0.35, 0.55, 0.18), (0.55, 0.45, 0.22), (0.72, 0.58, 0.15)):
        d.ellipse(_box(x, y, s, a - r, b - r, a + r, b + r), fill=fill, outline=(150, 160, 180), width=_lw(s))
    d.rectangle(_box(x, y, s, 0.22, 0.55, 0.84, 0.72), fill=fill)
    d.line([_pt(x, y, s, 0.2, 0.73), _pt(x, y, s, 0.86, 0.73)], fill=(150, 160, 180), width=_lw(s))


def rain(d, x, y, s):
    cloud(d, x, y - s * 0.15, s, (200, 210, 225))
    for a in (0.3, 0.5, 0.7):
        d.line([_pt(x, y, s, a, 0.7), _pt(x, y, s, a - 0.06, 0.9)], fill=(60, 120, 220), width=_lw(s) + 1)


def snow(d, x, y, s):
    cx, cy, r = x + s / 2, y + s / 2, s * 0.38
    for i in range(3):
        a = i * math.pi / 3
        d.line([(cx - math.cos(a) * r, cy - math.sin(a) * r), (cx + math.cos(a) * r, cy + math.sin(a) * r)],
               fill=(90, 150, 230), width=_lw(s) + 1)
    d.ellipse([cx - r * 0.2, cy - r * 0.2, cx + r * 0.2, cy + r * 0.2], fill=(90, 150, 230))


def wind(d, x, y, s):
    for b, l in ((0.35, 0.7), (0.52, 0.85), (0.69, 0.6)):
        d.line([_pt(x, y, s, 0.12, b), _pt(x, y, s, l, b)], fill=(110, 150, 200), width=_lw(s) + 1)
        d.arc(_box(x, y, s, l - 0.08, b - 0.16, l + 0.08, b), 270, 90 + 180, fill=(110, 150, 200), width=_lw(s))


def thermometer(d, x, y, s, level=0.5, colour=(220, 50, 40)):
    d.rounded_rectangle(_box(x, y, s, 0.42, 0.1, 0.58, 0.72), radius=s * 0.08, fill=(255, 255, 255),
                        outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.34, 0.64, 0.66, 0.92), fill=colour, outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.47, 0.72 - 0.55 * level, 0.53, 0.72), fill=colour)


def hot(d, x, y, s):
    sun(d, x - s * 0.18, y - s * 0.1, s * 0.7)
    thermometer(d, x + s * 0.2, y + s * 0.05, s * 0.9, 0.9)


def cold(d, x, y, s):
    snow(d, x - s * 0.15, y - s * 0.1, s * 0.7)
    thermometer(d, x + s * 0.2, y + s * 0.05, s * 0.9, 0.15, (60, 120, 220))


def warm(d, x, y, s):
    sun(d, x, y, s * 0.75)
    thermometer(d, x + s * 0.25, y + s * 0.1, s * 0.85, 0.65, (240, 120, 40))


def cool(d, x, y, s):
    wind(d, x, y, s * 0.75)
    thermometer(d, x + s * 0.25, y + s * 0.1, s * 0.85, 0.35, (60, 170, 200))


def umbrella(d, x, y, s):
    d.pieslice(_box(x, y, s, 0.1, 0.12, 0.9, 0.82), 180, 360, fill=(230, 70, 90), outline=INK, width=_lw(s))
    d.line([_pt(x, y, s, 0.5, 0.47), _pt(x, y, s, 0.5, 0.84)], fill=INK, width=_lw(s))
    d.arc(_box(x, y, s, 0.36, 0.76, 0.5, 0.9), 0, 180, fill=INK, width=_lw(s))


def clock(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.1, 0.1, 0.9, 0.9), fill=(255, 255, 255), outline=(70, 110, 200), width=_lw(s) + 1)
    for i in range(12):
        a = i * math.pi / 6
        d.ellipse([x + s / 2 + math.cos(a) * s * 0.32 - 1.5, y + s / 2 + math.sin(a) * s * 0.32 - 1.5,
                   x + s / 2 + math.cos(a) * s * 0.32 + 1.5, y + s / 2 + math.sin(a) * s * 0.32 + 1.5], fill=INK)
    d.line([_pt(x, y, s, 0.5, 0.5), _pt(x, y, s, 0.5, 0.24)], fill=INK, width=_lw(s))
    d.line([_pt(x, y, s, 0.5, 0.5), _pt(x, y, s, 0.68, 0.56)], fill=INK, width=_lw(s) + 1)


def moon(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.2, 0.15, 0.8, 0.75), fill=(250, 220, 90))
    d.ellipse(_box(x, y, s, 0.35, 0.08, 0.95, 0.68), fill=(255, 255, 255))
    star(d, x + s * 0.45, y + s * 0.55, s * 0.4)


def star(d, x, y, s, colour=(250, 190, 30)):
    cx, cy = x + s / 2, y + s / 2
    pts = []
    for i in range(10):
        r = s * (0.42 if i % 2 == 0 else 0.18)
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    d.polygon(pts, fill=colour, outline=(200, 140, 20))


def night(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.05, 0.05, 0.95, 0.95), radius=s * 0.1, fill=(40, 50, 100))
    d.ellipse(_box(x, y, s, 0.2, 0.2, 0.6, 0.6), fill=(250, 220, 90))
    d.ellipse(_box(x, y, s, 0.3, 0.14, 0.7, 0.54), fill=(40, 50, 100))
    star(d, x + s * 0.55, y + s * 0.5, s * 0.3)


def house(d, x, y, s, colour=(240, 190, 120), roof=(200, 70, 60)):
    d.polygon([_pt(x, y, s, 0.1, 0.45), _pt(x, y, s, 0.5, 0.12), _pt(x, y, s, 0.9, 0.45)], fill=roof,
              outline=INK)
    d.rectangle(_box(x, y, s, 0.2, 0.45, 0.8, 0.88), fill=colour, outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.44, 0.62, 0.58, 0.88), fill=(150, 100, 60))


def school(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.08, 0.35, 0.92, 0.9), fill=(250, 230, 180), outline=INK, width=_lw(s))
    d.polygon([_pt(x, y, s, 0.3, 0.35), _pt(x, y, s, 0.5, 0.15), _pt(x, y, s, 0.7, 0.35)], fill=(200, 70, 60))
    d.line([_pt(x, y, s, 0.5, 0.15), _pt(x, y, s, 0.5, 0.02)], fill=INK, width=_lw(s))
    d.polygon([_pt(x, y, s, 0.5, 0.02), _pt(x, y, s, 0.66, 0.06), _pt(x, y, s, 0.5, 0.1)], fill=(230, 40, 40))
    for a in (0.14, 0.32, 0.6, 0.78):
        d.rectangle(_box(x, y, s, a, 0.46, a + 0.1, 0.58), fill=(140, 190, 240))
    d.rectangle(_box(x, y, s, 0.43, 0.62, 0.57, 0.9), fill=(150, 100, 60))


def classroom(d, x, y, s):
    board(d, x, y - s * 0.1, s)
    desk(d, x + s * 0.1, y + s * 0.35, s * 0.8)


def board(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.08, 0.2, 0.92, 0.72), fill=(40, 110, 70), outline=(150, 100, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.2, 0.38), _pt(x, y, s, 0.55, 0.38)], fill=(255, 255, 255), width=_lw(s))
    d.line([_pt(x, y, s, 0.2, 0.52), _pt(x, y, s, 0.7, 0.52)], fill=(255, 255, 255), width=_lw(s))


def desk(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.1, 0.4, 0.9, 0.52), fill=(200, 140, 80), outline=INK, width=_lw(s))
    for a in (0.16, 0.8):
        d.rectangle(_box(x, y, s, a, 0.52, a + 0.05, 0.88), fill=(150, 100, 60))


def chair(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.3, 0.12, 0.36, 0.88), fill=(150, 100, 60))
    d.rectangle(_box(x, y, s, 0.3, 0.5, 0.72, 0.58), fill=(200, 140, 80), outline=INK)
    d.rectangle(_box(x, y, s, 0.66, 0.58, 0.72, 0.88), fill=(150, 100, 60))
    d.rectangle(_box(x, y, s, 0.3, 0.14, 0.56, 0.34), fill=(200, 140, 80), outline=INK)


def library(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.1, 0.12, 0.9, 0.9), fill=(210, 170, 120), outline=INK, width=_lw(s))
    colours = [(220, 70, 70), (70, 130, 220), (90, 180, 90), (240, 190, 50), (160, 90, 200)]
    for row, b in enumerate((0.18, 0.54)):
        for i in range(5):
            a = 0.16 + i * 0.14
            d.rectangle(_box(x, y, s, a, b + (i % 2) * 0.04, a + 0.1, b + 0.3), fill=colours[(i + row) % 5])
        d.line([_pt(x, y, s, 0.1, b + 0.31), _pt(x, y, s, 0.9, b + 0.31)], fill=INK, width=_lw(s))


def book(d, x, y, s, colour=(70, 130, 220)):
    d.polygon([_pt(x, y, s, 0.1, 0.25), _pt(x, y, s, 0.5, 0.32), _pt(x, y, s, 0.9, 0.25),
               _pt(x, y, s, 0.9, 0.8), _pt(x, y, s, 0.5, 0.87), _pt(x, y, s, 0.1, 0.8)], fill=colour, outline=INK)
    d.polygon([_pt(x, y, s, 0.15, 0.22), _pt(x, y, s, 0.5, 0.28), _pt(x, y, s, 0.5, 0.82),
               _pt(x, y, s, 0.15, 0.76)], fill=(255, 255, 255), outline=INK)
    d.polygon([_pt(x, y, s, 0.85, 0.22), _pt(x, y, s, 0.5, 0.28), _pt(x, y, s, 0.5, 0.82),
               _pt(x, y, s, 0.85, 0.76)], fill=(250, 250, 245), outline=INK)


def english(d, x, y, s):
    book(d, x, y, s, (220, 80, 80))
    _label(d, x, y, s, 0.32, 0.52, "ABC", (200, 40, 40), 0.13)


def pen(d, x, y, s, colour=(60, 90, 200)):
    d.polygon([_pt(x, y, s, 0.72, 0.12), _pt(x, y, s, 0.88, 0.28), _pt(x, y, s, 0.32, 0.84),
               _pt(x, y, s, 0.16, 0.68)], fill=colour, outline=INK)
    d.polygon([_pt(x, y, s, 0.16, 0.68), _pt(x, y, s, 0.32, 0.84), _pt(x, y, s, 0.1, 0.9)], fill=(240, 220, 180),
              outline=INK)


def pencil(d, x, y, s):
    pen(d, x, y, s, (250, 200, 50))


def ruler(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.1, 0.65), _pt(x, y, s, 0.7, 0.1), _pt(x, y, s, 0.9, 0.32), _pt(x, y, s, 0.3, 0.87)],
              fill=(250, 220, 100), outline=INK)


def bag(d, x, y, s, colour=(230, 110, 60)):
    d.arc(_box(x, y, s, 0.32, 0.12, 0.68, 0.46), 180, 360, fill=INK, width=_lw(s) + 1)
    d.rounded_rectangle(_box(x, y, s, 0.18, 0.3, 0.82, 0.88), radius=s * 0.1, fill=colour, outline=INK,
                        width=_lw(s))
    d.rectangle(_box(x, y, s, 0.3, 0.5, 0.7, 0.7), fill=tuple(min(255, c + 40) for c in colour), outline=INK)


def computer(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.12, 0.15, 0.88, 0.65), fill=(60, 70, 90), outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.18, 0.21, 0.82, 0.59), fill=(120, 190, 240))
    d.polygon([_pt(x, y, s, 0.42, 0.65), _pt(x, y, s, 0.58, 0.65), _pt(x, y, s, 0.64, 0.8),
               _pt(x, y, s, 0.36, 0.8)], fill=(150, 150, 160))
    d.rectangle(_box(x, y, s, 0.2, 0.8, 0.8, 0.88), fill=(120, 120, 130))


def tv(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.1, 0.25, 0.9, 0.8), radius=s * 0.06, fill=(60, 60, 70))
    d.rectangle(_box(x, y, s, 0.16, 0.31, 0.74, 0.74), fill=(130, 200, 240))
    d.line([_pt(x, y, s, 0.4, 0.25), _pt(x, y, s, 0.3, 0.08)], fill=INK, width=_lw(s))
    d.line([_pt(x, y, s, 0.5, 0.25), _pt(x, y, s, 0.62, 0.08)], fill=INK, width=_lw(s))


def phone(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.3, 0.1, 0.7, 0.9), radius=s * 0.08, fill=(50, 50, 60))
    d.rectangle(_box(x, y, s, 0.34, 0.18, 0.66, 0.76), fill=(140, 210, 240))


def door(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.25, 0.08, 0.75, 0.92), fill=(180, 120, 70), outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.62, 0.48, 0.69, 0.55), fill=(250, 210, 60))


def window(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.12, 0.12, 0.88, 0.88), fill=(160, 210, 245), outline=(150, 100, 60), width=_lw(s) + 2)
    d.line([_pt(x, y, s, 0.5, 0.12), _pt(x, y, s, 0.5, 0.88)], fill=(150, 100, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.12, 0.5), _pt(x, y, s, 0.88, 0.5)], fill=(150, 100, 60), width=_lw(s) + 1)


def light(d, x, y, s):
    d.line([_pt(x, y, s, 0.5, 0.02), _pt(x, y, s, 0.5, 0.25)], fill=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.28, 0.22, 0.72, 0.66), fill=(255, 230, 90), outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.42, 0.64, 0.58, 0.78), fill=(150, 150, 160))


def picture(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.1, 0.18, 0.9, 0.82), fill=(200, 150, 90))
    d.rectangle(_box(x, y, s, 0.16, 0.24, 0.84, 0.76), fill=(190, 230, 250))
    d.polygon([_pt(x, y, s, 0.16, 0.76), _pt(x, y, s, 0.42, 0.44), _pt(x, y, s, 0.62, 0.76)], fill=(90, 170, 90))
    d.ellipse(_box(x, y, s, 0.62, 0.3, 0.76, 0.44), fill=(250, 200, 40))


def flag(d, x, y, s):
    d.line([_pt(x, y, s, 0.22, 0.08), _pt(x, y, s, 0.22, 0.92)], fill=INK, width=_lw(s) + 1)
    d.rectangle(_box(x, y, s, 0.24, 0.12, 0.84, 0.5), fill=(225, 40, 40))
    star(d, x + s * 0.26, y + s * 0.14, s * 0.2, (255, 220, 0))


def stairs(d, x, y, s):
    pts = [_pt(x, y, s, 0.1, 0.9)]
    for i in range(4):
        pts += [_pt(x, y, s, 0.1 + i * 0.2, 0.9 - (i + 1) * 0.2), _pt(x, y, s, 0.3 + i * 0.2, 0.9 - (i + 1) * 0.2)]
    pts.append(_pt(x, y, s, 0.9, 0.9))
    d.polygon(pts, fill=(210, 180, 140), outline=INK)


def office(d, x, y, s):
    desk(d, x, y + s * 0.1, s)
    computer(d, x + s * 0.28, y + s * 0.05, s * 0.45)


def gym(d, x, y, s):
    ball(d, x, y + s * 0.2, s * 0.6, (240, 130, 40))
    ball(d, x + s * 0.4, y + s * 0.2, s * 0.6, (250, 250, 250))


def playground(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.05, 0.62, 0.95, 0.9), fill=(120, 200, 100))
    d.line([_pt(x, y, s, 0.2, 0.25), _pt(x, y, s, 0.2, 0.62)], fill=(200, 60, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.8, 0.25), _pt(x, y, s, 0.8, 0.62)], fill=(200, 60, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.15, 0.25), _pt(x, y, s, 0.85, 0.25)], fill=(200, 60, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.45, 0.25), _pt(x, y, s, 0.45, 0.5)], fill=INK, width=1)
    d.rectangle(_box(x, y, s, 0.38, 0.5, 0.56, 0.54), fill=(60, 120, 220))


def garden(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.05, 0.7, 0.95, 0.9), fill=(130, 90, 60))
    for a, c in ((0.25, (240, 80, 120)), (0.5, (250, 200, 40)), (0.75, (160, 90, 220))):
        d.line([_pt(x, y, s, a, 0.4), _pt(x, y, s, a, 0.72)], fill=(60, 150, 60), width=_lw(s))
        d.ellipse(_box(x, y, s, a - 0.09, 0.25, a + 0.09, 0.43), fill=c)


def toilet(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.1, 0.1, 0.9, 0.9), radius=s * 0.1, fill=(70, 130, 200))
    _label(d, x, y, s, 0.5, 0.5, "WC", (255, 255, 255), 0.32)


def artroom(d, x, y, s):
    art(d, x, y, s)


def art(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.1, 0.2, 0.9, 0.85), fill=(240, 210, 160), outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.55, 0.55, 0.7, 0.7), fill=(255, 255, 255))
    for a, b, c in ((0.25, 0.35, (230, 50, 50)), (0.45, 0.28, (50, 120, 230)), (0.3, 0.55, (60, 180, 60)),
                    (0.65, 0.35, (250, 200, 30))):
        d.ellipse(_box(x, y, s, a - 0.07, b - 0.06, a + 0.07, b + 0.08), fill=c)


def music(d, x, y, s):
    d.line([_pt(x, y, s, 0.38, 0.7), _pt(x, y, s, 0.38, 0.15)], fill=INK, width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.72, 0.62), _pt(x, y, s, 0.72, 0.08)], fill=INK, width=_lw(s) + 1)
    d.polygon([_pt(x, y, s, 0.38, 0.15), _pt(x, y, s, 0.72, 0.08), _pt(x, y, s, 0.72, 0.2),
               _pt(x, y, s, 0.38, 0.27)], fill=INK)
    d.ellipse(_box(x, y, s, 0.2, 0.62, 0.4, 0.78), fill=(200, 50, 120))
    d.ellipse(_box(x, y, s, 0.54, 0.54, 0.74, 0.7), fill=(200, 50, 120))


def math_(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.1, 0.1, 0.9, 0.9), radius=s * 0.12, fill=(250, 240, 200), outline=INK,
                        width=_lw(s))
    d.line([_pt(x, y, s, 0.2, 0.32), _pt(x, y, s, 0.4, 0.32)], fill=(220, 60, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.3, 0.22), _pt(x, y, s, 0.3, 0.42)], fill=(220, 60, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.6, 0.32), _pt(x, y, s, 0.8, 0.32)], fill=(60, 90, 220), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.22, 0.6), _pt(x, y, s, 0.38, 0.76)], fill=(60, 160, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.38, 0.6), _pt(x, y, s, 0.22, 0.76)], fill=(60, 160, 60), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.6, 0.64), _pt(x, y, s, 0.8, 0.64)], fill=(200, 120, 20), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.6, 0.74), _pt(x, y, s, 0.8, 0.74)], fill=(200, 120, 20), width=_lw(s) + 1)


def ball(d, x, y, s, colour=(240, 90, 60)):
    d.ellipse(_box(x, y, s, 0.15, 0.15, 0.85, 0.85), fill=colour, outline=INK, width=_lw(s))
    d.arc(_box(x, y, s, 0.15, 0.38, 0.85, 0.62), 180, 360, fill=INK, width=_lw(s))
    d.line([_pt(x, y, s, 0.5, 0.15), _pt(x, y, s, 0.5, 0.85)], fill=INK, width=_lw(s))


def pe(d, x, y, s):
    ball(d, x, y, s, (250, 150, 40))


def bed(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.08, 0.55, 0.92, 0.72), fill=(120, 160, 230), outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.08, 0.3, 0.16, 0.85), fill=(150, 100, 60))
    d.rectangle(_box(x, y, s, 0.86, 0.45, 0.92, 0.85), fill=(150, 100, 60))
    d.ellipse(_box(x, y, s, 0.18, 0.42, 0.38, 0.56), fill=(255, 255, 255), outline=INK)


def bowl(d, x, y, s, food=(250, 240, 220)):
    d.ellipse(_box(x, y, s, 0.15, 0.3, 0.85, 0.55), fill=food, outline=INK, width=_lw(s))
    d.chord(_box(x, y, s, 0.15, 0.1, 0.85, 0.8), 0, 180, fill=(240, 120, 80), outline=INK, width=_lw(s))


def breakfast(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.08, 0.3, 0.72, 0.9), fill=(255, 255, 255), outline=INK, width=_lw(s))
    egg(d, x + s * 0.02, y + s * 0.22, s * 0.72)
    milk(d, x + s * 0.5, y + s * 0.05, s * 0.55)


def lunch(d, x, y, s):
    bowl(d, x, y + s * 0.1, s, (255, 255, 250))
    d.line([_pt(x, y, s, 0.6, 0.05), _pt(x, y, s, 0.45, 0.38)], fill=(150, 100, 60), width=_lw(s))
    d.line([_pt(x, y, s, 0.7, 0.05), _pt(x, y, s, 0.52, 0.38)], fill=(150, 100, 60), width=_lw(s))


def dinner(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.1, 0.3, 0.9, 0.85), fill=(255, 255, 255), outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.3, 0.42, 0.7, 0.72), fill=(200, 120, 70))
    d.line([_pt(x, y, s, 0.05, 0.3), _pt(x, y, s, 0.05, 0.85)], fill=(140, 140, 150), width=_lw(s))
    d.line([_pt(x, y, s, 0.95, 0.3), _pt(x, y, s, 0.95, 0.85)], fill=(140, 140, 150), width=_lw(s))


def home(d, x, y, s):
    house(d, x, y, s)


def animal_face(d, x, y, s, colour, ears="round", snout=None, ear_colour=None, extra=None):
    ec = ear_colour or colour
    if ears == "round":
        for a in (0.22, 0.62):
            d.ellipse(_box(x, y, s, a, 0.1, a + 0.18, 0.3), fill=ec, outline=INK, width=_lw(s))
    elif ears == "pointed":
        for a in (0.2, 0.62):
            d.polygon([_pt(x, y, s, a, 0.38), _pt(x, y, s, a + 0.08, 0.08), _pt(x, y, s, a + 0.2, 0.32)], fill=ec,
                      outline=INK)
    elif ears == "floppy":
        for a in (0.1, 0.72):
            d.ellipse(_box(x, y, s, a, 0.22, a + 0.18, 0.6), fill=ec, outline=INK, width=_lw(s))
    elif ears == "long":
        for a in (0.3, 0.56):
            d.ellipse(_box(x, y, s, a, 0.0, a + 0.14, 0.4), fill=ec, outline=INK, width=_lw(s))
    elif ears == "side":
        for a in (0.06, 0.76):
            d.ellipse(_box(x, y, s, a, 0.3, a + 0.18, 0.42), fill=ec, outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.2, 0.22, 0.8, 0.86), fill=colour, outline=INK, width=_lw(s))
    for a in (0.37, 0.63):
        d.ellipse(_box(x, y, s, a - 0.045, 0.44, a + 0.045, 0.53), fill=INK)
    if snout:
        d.ellipse(_box(x, y, s, 0.36, 0.58, 0.64, 0.78), fill=snout, outline=INK, width=_lw(s))
        for a in (0.45, 0.55):
            d.ellipse(_box(x, y, s, a - 0.025, 0.65, a + 0.025, 0.71), fill=INK)
    else:
        d.ellipse(_box(x, y, s, 0.46, 0.6, 0.54, 0.66), fill=INK)
        d.arc(_box(x, y, s, 0.4, 0.6, 0.6, 0.74), 20, 160, fill=INK, width=_lw(s))
    if extra:
        extra(d, x, y, s)


def cat(d, x, y, s):
    def whiskers(d, x, y, s):
        for b in (0.62, 0.68):
            d.line([_pt(x, y, s, 0.12, b), _pt(x, y, s, 0.36, b)], fill=INK, width=1)
            d.line([_pt(x, y, s, 0.64, b), _pt(x, y, s, 0.88, b)], fill=INK, width=1)
    animal_face(d, x, y, s, (250, 170, 80), "pointed", extra=whiskers)


def dog(d, x, y, s):
    animal_face(d, x, y, s, (210, 160, 110), "floppy", ear_colour=(140, 90, 50))


def pig(d, x, y, s):
    animal_face(d, x, y, s, (250, 180, 190), "pointed", snout=(240, 140, 160))


def cow(d, x, y, s):
    def horns(d, x, y, s):
        d.ellipse(_box(x, y, s, 0.28, 0.3, 0.42, 0.4), fill=INK)
    animal_face(d, x, y, s, (255, 255, 255), "side", snout=(250, 190, 180), extra=horns)


def horse(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.3, 0.15), _pt(x, y, s, 0.62, 0.12), _pt(x, y, s, 0.85, 0.7), _pt(x, y, s, 0.7, 0.88),
               _pt(x, y, s, 0.55, 0.8), _pt(x, y, s, 0.35, 0.45)], fill=(170, 110, 60), outline=INK)
    d.polygon([_pt(x, y, s, 0.3, 0.15), _pt(x, y, s, 0.42, 0.05), _pt(x, y, s, 0.45, 0.2)], fill=(120, 70, 40))
    d.polygon([_pt(x, y, s, 0.3, 0.15), _pt(x, y, s, 0.35, 0.45), _pt(x, y, s, 0.2, 0.5), _pt(x, y, s, 0.18, 0.2)],
              fill=(90, 50, 30))
    d.ellipse(_box(x, y, s, 0.5, 0.3, 0.57, 0.37), fill=INK)


def sheep(d, x, y, s):
    for a, b in ((0.25, 0.25), (0.5, 0.18), (0.75, 0.25), (0.2, 0.5), (0.8, 0.5), (0.3, 0.72), (0.7, 0.72)):
        d.ellipse(_box(x, y, s, a - 0.14, b - 0.12, a + 0.14, b + 0.12), fill=(250, 250, 250), outline=(160, 160, 160))
    d.ellipse(_box(x, y, s, 0.32, 0.3, 0.68, 0.76), fill=(90, 80, 80))
    for a in (0.43, 0.57):
        d.ellipse(_box(x, y, s, a - 0.03, 0.45, a + 0.03, 0.51), fill=(255, 255, 255))


def goat(d, x, y, s):
    def beard(d, x, y, s):
        d.polygon([_pt(x, y, s, 0.44, 0.84), _pt(x, y, s, 0.56, 0.84), _pt(x, y, s, 0.5, 0.97)], fill=(200, 200, 200))
    animal_face(d, x, y, s, (235, 230, 220), "side", extra=beard)


def rabbit(d, x, y, s):
    animal_face(d, x, y, s, (245, 245, 245), "long", ear_colour=(250, 200, 210))


def bird_shape(d, x, y, s, body, beak=(250, 160, 30), legs=False):
    d.ellipse(_box(x, y, s, 0.15, 0.35, 0.75, 0.8), fill=body, outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.5, 0.18, 0.82, 0.5), fill=body, outline=INK, width=_lw(s))
    d.polygon([_pt(x, y, s, 0.8, 0.3), _pt(x, y, s, 0.95, 0.36), _pt(x, y, s, 0.8, 0.42)], fill=beak)
    d.ellipse(_box(x, y, s, 0.64, 0.27, 0.7, 0.33), fill=INK)
    d.arc(_box(x, y, s, 0.25, 0.45, 0.55, 0.7), 0, 180, fill=INK, width=_lw(s))
    if legs:
        for a in (0.38, 0.52):
            d.line([_pt(x, y, s, a, 0.8), _pt(x, y, s, a, 0.93)], fill=beak, width=_lw(s))


def bird(d, x, y, s):
    bird_shape(d, x, y, s, (110, 170, 240), legs=True)


def duck(d, x, y, s):
    bird_shape(d, x, y, s, (255, 225, 60))


def hen(d, x, y, s):
    bird_shape(d, x, y, s, (250, 250, 245), legs=True)
    d.polygon([_pt(x, y, s, 0.58, 0.2), _pt(x, y, s, 0.64, 0.1), _pt(x, y, s, 0.7, 0.19), _pt(x, y, s, 0.76, 0.12),
               _pt(x, y, s, 0.76, 0.24)], fill=(230, 40, 40))


def fish(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.12, 0.3, 0.72, 0.7), fill=(250, 140, 60), outline=INK, width=_lw(s))
    d.polygon([_pt(x, y, s, 0.7, 0.5), _pt(x, y, s, 0.92, 0.3), _pt(x, y, s, 0.92, 0.7)], fill=(250, 110, 40),
              outline=INK)
    d.ellipse(_box(x, y, s, 0.24, 0.42, 0.3, 0.48), fill=INK)


def round_fruit(d, x, y, s, colour, leaf=True, stalk=True):
    d.ellipse(_box(x, y, s, 0.15, 0.22, 0.85, 0.9), fill=colour, outline=INK, width=_lw(s))
    if stalk:
        d.line([_pt(x, y, s, 0.5, 0.26), _pt(x, y, s, 0.52, 0.1)], fill=(120, 80, 40), width=_lw(s))
    if leaf:
        d.ellipse(_box(x, y, s, 0.53, 0.08, 0.75, 0.2), fill=(80, 170, 60))


def apple(d, x, y, s):
    round_fruit(d, x, y, s, (225, 50, 50))


def orange(d, x, y, s):
    round_fruit(d, x, y, s, (250, 150, 30))


def tomato(d, x, y, s):
    round_fruit(d, x, y, s, (235, 60, 45), stalk=False)
    d.polygon([_pt(x, y, s, 0.35, 0.24), _pt(x, y, s, 0.5, 0.3), _pt(x, y, s, 0.65, 0.24), _pt(x, y, s, 0.5, 0.16)],
              fill=(60, 150, 60))


def onion(d, x, y, s):
    """A round brown onion with its pointed top, papery lines and roots."""
    skin, edge = (205, 140, 80), (150, 90, 40)
    d.ellipse(_box(x, y, s, 0.18, 0.3, 0.82, 0.9), fill=skin, outline=INK, width=_lw(s))
    d.polygon([_pt(x, y, s, 0.4, 0.34), _pt(x, y, s, 0.5, 0.08), _pt(x, y, s, 0.6, 0.34)], fill=skin, outline=INK)
    for a in (0.36, 0.5, 0.64):
        d.arc(_box(x, y, s, 0.5 - (0.5 - a) * 2.2 - 0.02, 0.32, 0.5 + (a - 0.5) * 2.2 + 0.02, 0.88), 250, 290,
              fill=edge, width=1)
    d.line([_pt(x, y, s, 0.5, 0.34), _pt(x, y, s, 0.5, 0.86)], fill=edge, width=1)
    for a in (0.44, 0.5, 0.56):
        d.line([_pt(x, y, s, 0.5, 0.9), _pt(x, y, s, a, 0.97)], fill=(170, 140, 100), width=1)


def potato(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.1, 0.3, 0.9, 0.75), fill=(200, 160, 100), outline=INK, width=_lw(s))
    for a, b in ((0.3, 0.45), (0.55, 0.6), (0.7, 0.42)):
        d.ellipse(_box(x, y, s, a, b, a + 0.04, b + 0.04), fill=(120, 90, 50))


def carrot(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.3, 0.3), _pt(x, y, s, 0.7, 0.3), _pt(x, y, s, 0.5, 0.95)], fill=(250, 130, 30),
              outline=INK)
    for a in (0.38, 0.5, 0.62):
        d.line([_pt(x, y, s, 0.5, 0.3), _pt(x, y, s, a, 0.06)], fill=(60, 160, 60), width=_lw(s) + 1)


def beans(d, x, y, s):
    for a in (0.2, 0.45, 0.7):
        d.ellipse(_box(x, y, s, a - 0.08, 0.15, a + 0.08, 0.85), fill=(90, 180, 70), outline=INK, width=_lw(s))


def banana(d, x, y, s):
    d.chord(_box(x, y, s, 0.1, 0.0, 0.9, 0.8), 20, 160, fill=(255, 220, 60), outline=INK, width=_lw(s))


def pear(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.35, 0.15, 0.65, 0.5), fill=(190, 210, 70), outline=INK)
    d.ellipse(_box(x, y, s, 0.22, 0.38, 0.78, 0.9), fill=(190, 210, 70), outline=INK)
    d.line([_pt(x, y, s, 0.5, 0.17), _pt(x, y, s, 0.52, 0.05)], fill=(120, 80, 40), width=_lw(s))


def grapes(d, x, y, s):
    for a, b in ((0.35, 0.3), (0.5, 0.3), (0.65, 0.3), (0.42, 0.45), (0.58, 0.45), (0.5, 0.6), (0.43, 0.75 - 0.1)):
        d.ellipse(_box(x, y, s, a - 0.09, b - 0.09, a + 0.09, b + 0.09), fill=(140, 70, 170), outline=INK)
    d.line([_pt(x, y, s, 0.5, 0.2), _pt(x, y, s, 0.55, 0.06)], fill=(90, 60, 30), width=_lw(s))


def tree(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.44, 0.55, 0.56, 0.92), fill=(140, 90, 50))
    d.ellipse(_box(x, y, s, 0.15, 0.08, 0.85, 0.68), fill=(80, 170, 70), outline=INK, width=_lw(s))


def flower(d, x, y, s):
    d.line([_pt(x, y, s, 0.5, 0.5), _pt(x, y, s, 0.5, 0.92)], fill=(60, 150, 60), width=_lw(s) + 1)
    for i in range(6):
        a = i * math.pi / 3
        cx, cy = x + s * (0.5 + 0.16 * math.cos(a)), y + s * (0.35 + 0.16 * math.sin(a))
        d.ellipse([cx - s * 0.1, cy - s * 0.1, cx + s * 0.1, cy + s * 0.1], fill=(240, 100, 150))
    d.ellipse(_box(x, y, s, 0.42, 0.27, 0.58, 0.43), fill=(250, 210, 40))


def farm(d, x, y, s):
    house(d, x, y, s, (220, 70, 60), (150, 50, 40))
    d.line([_pt(x, y, s, 0.44, 0.62), _pt(x, y, s, 0.58, 0.88)], fill=(255, 255, 255), width=_lw(s))


def garment(d, x, y, s, pts, colour):
    d.polygon([_pt(x, y, s, a, b) for a, b in pts], fill=colour, outline=INK)


def shirt(d, x, y, s, colour=(110, 170, 240), collar=True):
    garment(d, x, y, s, [(0.35, 0.12), (0.1, 0.28), (0.2, 0.45), (0.28, 0.4), (0.28, 0.9), (0.72, 0.9),
                         (0.72, 0.4), (0.8, 0.45), (0.9, 0.28), (0.65, 0.12), (0.5, 0.22)], colour)
    if collar:
        d.line([_pt(x, y, s, 0.5, 0.22), _pt(x, y, s, 0.5, 0.88)], fill=INK, width=1)


def tshirt(d, x, y, s):
    shirt(d, x, y, s, (250, 120, 80), collar=False)


def sweater(d, x, y, s):
    garment(d, x, y, s, [(0.35, 0.12), (0.08, 0.3), (0.12, 0.8), (0.24, 0.8), (0.28, 0.4), (0.28, 0.9),
                         (0.72, 0.9), (0.72, 0.4), (0.76, 0.8), (0.88, 0.8), (0.92, 0.3), (0.65, 0.12),
                         (0.5, 0.2)], (170, 100, 200))


def coat(d, x, y, s):
    garment(d, x, y, s, [(0.35, 0.08), (0.1, 0.3), (0.12, 0.9), (0.24, 0.9), (0.26, 0.45), (0.24, 0.95),
                         (0.76, 0.95), (0.74, 0.45), (0.76, 0.9), (0.88, 0.9), (0.9, 0.3), (0.65, 0.08),
                         (0.5, 0.3)], (150, 110, 80))
    for b in (0.45, 0.6, 0.75):
        d.ellipse(_box(x, y, s, 0.48, b, 0.53, b + 0.05), fill=INK)


def jacket(d, x, y, s):
    garment(d, x, y, s, [(0.35, 0.12), (0.1, 0.3), (0.14, 0.75), (0.26, 0.75), (0.28, 0.45), (0.28, 0.82),
                         (0.72, 0.82), (0.72, 0.45), (0.74, 0.75), (0.86, 0.75), (0.9, 0.3), (0.65, 0.12),
                         (0.5, 0.25)], (80, 150, 110))
    d.line([_pt(x, y, s, 0.5, 0.25), _pt(x, y, s, 0.5, 0.82)], fill=(220, 220, 220), width=_lw(s))


def dress(d, x, y, s):
    garment(d, x, y, s, [(0.38, 0.1), (0.62, 0.1), (0.64, 0.38), (0.85, 0.9), (0.15, 0.9), (0.36, 0.38)],
            (240, 110, 160))


def skirt(d, x, y, s):
    garment(d, x, y, s, [(0.32, 0.25), (0.68, 0.25), (0.88, 0.82), (0.12, 0.82)], (230, 90, 90))
    d.rectangle(_box(x, y, s, 0.32, 0.22, 0.68, 0.3), fill=(180, 60, 60))


def pants(d, x, y, s):
    garment(d, x, y, s, [(0.25, 0.1), (0.75, 0.1), (0.8, 0.92), (0.56, 0.92), (0.5, 0.38), (0.44, 0.92),
                         (0.2, 0.92)], (70, 100, 170))


def shorts(d, x, y, s):
    garment(d, x, y, s, [(0.22, 0.25), (0.78, 0.25), (0.84, 0.72), (0.56, 0.72), (0.5, 0.48), (0.44, 0.72),
                         (0.16, 0.72)], (90, 160, 220))


def hat(d, x, y, s, colour=(200, 120, 60)):
    d.ellipse(_box(x, y, s, 0.08, 0.55, 0.92, 0.78), fill=colour, outline=INK, width=_lw(s))
    d.chord(_box(x, y, s, 0.26, 0.2, 0.74, 0.9), 180, 360, fill=colour, outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.27, 0.5, 0.73, 0.56), fill=(220, 60, 60))


def cap(d, x, y, s):
    d.chord(_box(x, y, s, 0.2, 0.25, 0.75, 0.95), 180, 360, fill=(60, 120, 220), outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.55, 0.52, 0.95, 0.66), fill=(40, 90, 180), outline=INK)


def shoes(d, x, y, s):
    for off in (0.0, 0.42):
        d.polygon([_pt(x, y, s, 0.06 + off, 0.45), _pt(x, y, s, 0.22 + off, 0.45), _pt(x, y, s, 0.3 + off, 0.6),
                   _pt(x, y, s, 0.5 + off, 0.66), _pt(x, y, s, 0.5 + off, 0.78), _pt(x, y, s, 0.06 + off, 0.78)],
                  fill=(170, 80, 50), outline=INK)


def boots(d, x, y, s):
    for off in (0.0, 0.42):
        d.polygon([_pt(x, y, s, 0.1 + off, 0.15), _pt(x, y, s, 0.28 + off, 0.15), _pt(x, y, s, 0.3 + off, 0.62),
                   _pt(x, y, s, 0.5 + off, 0.7), _pt(x, y, s, 0.5 + off, 0.84), _pt(x, y, s, 0.1 + off, 0.84)],
                  fill=(120, 80, 50), outline=INK)


def socks(d, x, y, s):
    for off in (0.0, 0.4):
        d.polygon([_pt(x, y, s, 0.14 + off, 0.12), _pt(x, y, s, 0.3 + off, 0.12), _pt(x, y, s, 0.3 + off, 0.62),
                   _pt(x, y, s, 0.5 + off, 0.72), _pt(x, y, s, 0.46 + off, 0.86), _pt(x, y, s, 0.14 + off, 0.78)],
                  fill=(250, 250, 250), outline=INK)
        d.rectangle(_box(x, y, s, 0.14 + off, 0.12, 0.3 + off, 0.2), fill=(220, 60, 60))


def scarf(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.15, 0.2, 0.85, 0.38), radius=s * 0.08, fill=(230, 60, 60), outline=INK)
    d.rectangle(_box(x, y, s, 0.58, 0.3, 0.74, 0.85), fill=(230, 60, 60), outline=INK)


def gloves(d, x, y, s):
    for off in (0.0, 0.42):
        d.rounded_rectangle(_box(x, y, s, 0.1 + off, 0.25, 0.45 + off, 0.8), radius=s * 0.1, fill=(250, 170, 60),
                            outline=INK)
        d.ellipse(_box(x, y, s, 0.02 + off, 0.4, 0.16 + off, 0.6), fill=(250, 170, 60), outline=INK)


def glasses(d, x, y, s):
    for a in (0.1, 0.55):
        d.ellipse(_box(x, y, s, a, 0.35, a + 0.35, 0.65), fill=(220, 240, 250), outline=INK, width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.45, 0.48), _pt(x, y, s, 0.55, 0.48)], fill=INK, width=_lw(s))


def money(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.15, 0.15, 0.85, 0.85), fill=(250, 210, 60), outline=(200, 150, 20), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.35, 0.3), _pt(x, y, s, 0.5, 0.5), _pt(x, y, s, 0.65, 0.3)], fill=(160, 110, 0),
           width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.5, 0.5), _pt(x, y, s, 0.5, 0.72)], fill=(160, 110, 0), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.38, 0.52), _pt(x, y, s, 0.62, 0.52)], fill=(160, 110, 0), width=_lw(s))
    d.line([_pt(x, y, s, 0.38, 0.62), _pt(x, y, s, 0.62, 0.62)], fill=(160, 110, 0), width=_lw(s))


def shop(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.12, 0.35, 0.88, 0.9), fill=(250, 240, 220), outline=INK, width=_lw(s))
    for i in range(4):
        a = 0.08 + i * 0.21
        d.rectangle(_box(x, y, s, a, 0.18, a + 0.21, 0.36), fill=(230, 60, 60) if i % 2 == 0 else (255, 255, 255),
                    outline=INK)
    d.rectangle(_box(x, y, s, 0.2, 0.48, 0.48, 0.72), fill=(160, 210, 245))
    d.rectangle(_box(x, y, s, 0.58, 0.48, 0.78, 0.9), fill=(150, 100, 60))


def toy(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.2, 0.3, 0.8, 0.85), fill=(250, 200, 60), outline=INK, width=_lw(s))
    _label(d, x, y, s, 0.5, 0.58, "A", (220, 60, 60), 0.36)


def doll(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.35, 0.08, 0.65, 0.38), fill=SKIN, outline=INK)
    d.polygon([_pt(x, y, s, 0.5, 0.36), _pt(x, y, s, 0.78, 0.9), _pt(x, y, s, 0.22, 0.9)], fill=(240, 110, 160),
              outline=INK)
    d.chord(_box(x, y, s, 0.33, 0.05, 0.67, 0.3), 180, 360, fill=(240, 200, 60))


def kite(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.55, 0.05), _pt(x, y, s, 0.85, 0.35), _pt(x, y, s, 0.55, 0.65), _pt(x, y, s, 0.25, 0.35)],
              fill=(240, 80, 80), outline=INK)
    d.line([_pt(x, y, s, 0.55, 0.65), _pt(x, y, s, 0.4, 0.8), _pt(x, y, s, 0.5, 0.9), _pt(x, y, s, 0.3, 0.97)],
           fill=INK, width=_lw(s))


def cake(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.15, 0.45, 0.85, 0.85), fill=(250, 220, 180), outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.15, 0.45, 0.85, 0.56), fill=(240, 120, 160))
    for a in (0.35, 0.5, 0.65):
        d.rectangle(_box(x, y, s, a - 0.02, 0.25, a + 0.02, 0.45), fill=(90, 150, 230))
        d.ellipse(_box(x, y, s, a - 0.03, 0.16, a + 0.03, 0.25), fill=(250, 180, 30))


def icecream(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.3, 0.45), _pt(x, y, s, 0.7, 0.45), _pt(x, y, s, 0.5, 0.95)], fill=(220, 170, 100),
              outline=INK)
    d.ellipse(_box(x, y, s, 0.26, 0.12, 0.74, 0.55), fill=(250, 180, 200), outline=INK, width=_lw(s))


def milk(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.3, 0.3), _pt(x, y, s, 0.4, 0.12), _pt(x, y, s, 0.6, 0.12), _pt(x, y, s, 0.7, 0.3),
               _pt(x, y, s, 0.7, 0.9), _pt(x, y, s, 0.3, 0.9)], fill=(255, 255, 255), outline=INK)
    d.rectangle(_box(x, y, s, 0.3, 0.45, 0.7, 0.7), fill=(90, 150, 230))


def juice(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.25, 0.2), _pt(x, y, s, 0.75, 0.2), _pt(x, y, s, 0.68, 0.9), _pt(x, y, s, 0.32, 0.9)],
              fill=(250, 160, 40), outline=INK)
    d.line([_pt(x, y, s, 0.55, 0.22), _pt(x, y, s, 0.68, 0.04)], fill=(230, 60, 60), width=_lw(s) + 1)


def water(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.5, 0.1), _pt(x, y, s, 0.75, 0.55), _pt(x, y, s, 0.5, 0.9), _pt(x, y, s, 0.25, 0.55)],
              fill=(110, 180, 245), outline=(50, 110, 200))
    d.ellipse(_box(x, y, s, 0.25, 0.4, 0.75, 0.9), fill=(110, 180, 245), outline=(50, 110, 200), width=_lw(s))
    d.ellipse(_box(x, y, s, 0.36, 0.55, 0.45, 0.68), fill=(255, 255, 255))


def hamburger(d, x, y, s):
    d.chord(_box(x, y, s, 0.12, 0.18, 0.88, 0.75), 180, 360, fill=(225, 160, 80), outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.1, 0.47, 0.9, 0.55), fill=(90, 180, 70))
    d.rectangle(_box(x, y, s, 0.12, 0.55, 0.88, 0.66), fill=(140, 80, 50))
    d.rounded_rectangle(_box(x, y, s, 0.12, 0.66, 0.88, 0.8), radius=s * 0.06, fill=(225, 160, 80), outline=INK)


def bread(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.12, 0.3, 0.88, 0.8), radius=s * 0.2, fill=(220, 160, 90), outline=INK,
                        width=_lw(s))
    for a in (0.35, 0.5, 0.65):
        d.line([_pt(x, y, s, a - 0.04, 0.4), _pt(x, y, s, a + 0.04, 0.58)], fill=(170, 110, 50), width=_lw(s))


def egg(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.15, 0.3, 0.85, 0.8), fill=(255, 255, 255), outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.38, 0.42, 0.62, 0.66), fill=(255, 200, 40))


def candy(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.3, 0.3, 0.7, 0.7), fill=(240, 80, 140), outline=INK, width=_lw(s))
    d.polygon([_pt(x, y, s, 0.3, 0.5), _pt(x, y, s, 0.1, 0.35), _pt(x, y, s, 0.1, 0.65)], fill=(250, 200, 60),
              outline=INK)
    d.polygon([_pt(x, y, s, 0.7, 0.5), _pt(x, y, s, 0.9, 0.35), _pt(x, y, s, 0.9, 0.65)], fill=(250, 200, 60),
              outline=INK)


def wheel(d, x, y, s, a, b, r):
    d.ellipse(_box(x, y, s, a - r, b - r, a + r, b + r), fill=(50, 50, 50))
    d.ellipse(_box(x, y, s, a - r / 2.5, b - r / 2.5, a + r / 2.5, b + r / 2.5), fill=(200, 200, 200))


def car(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.08, 0.5), _pt(x, y, s, 0.3, 0.5), _pt(x, y, s, 0.38, 0.32), _pt(x, y, s, 0.66, 0.32),
               _pt(x, y, s, 0.76, 0.5), _pt(x, y, s, 0.92, 0.52), _pt(x, y, s, 0.92, 0.72), _pt(x, y, s, 0.08, 0.72)],
              fill=(230, 60, 60), outline=INK)
    d.rectangle(_box(x, y, s, 0.42, 0.36, 0.62, 0.48), fill=(170, 220, 250))
    wheel(d, x, y, s, 0.28, 0.74, 0.1)
    wheel(d, x, y, s, 0.74, 0.74, 0.1)


def bus(d, x, y, s):
    d.rounded_rectangle(_box(x, y, s, 0.06, 0.25, 0.94, 0.75), radius=s * 0.06, fill=(250, 200, 40), outline=INK,
                        width=_lw(s))
    for a in (0.12, 0.32, 0.52, 0.72):
        d.rectangle(_box(x, y, s, a, 0.32, a + 0.14, 0.5), fill=(170, 220, 250))
    wheel(d, x, y, s, 0.25, 0.76, 0.09)
    wheel(d, x, y, s, 0.75, 0.76, 0.09)


def bike(d, x, y, s):
    for a in (0.25, 0.75):
        d.ellipse(_box(x, y, s, a - 0.18, 0.45, a + 0.18, 0.81), outline=INK, width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.25, 0.63), _pt(x, y, s, 0.45, 0.4), _pt(x, y, s, 0.68, 0.4), _pt(x, y, s, 0.75, 0.63)],
           fill=(60, 120, 220), width=_lw(s) + 1)
    d.line([_pt(x, y, s, 0.45, 0.4), _pt(x, y, s, 0.5, 0.63), _pt(x, y, s, 0.68, 0.4)], fill=(60, 120, 220),
           width=_lw(s) + 1)


def person(d, x, y, s, body, hair=(70, 50, 40), long_hair=False, hat_colour=None):
    if long_hair:
        d.rectangle(_box(x, y, s, 0.3, 0.2, 0.7, 0.48), fill=hair)
    d.ellipse(_box(x, y, s, 0.32, 0.1, 0.68, 0.46), fill=SKIN, outline=INK, width=_lw(s))
    d.chord(_box(x, y, s, 0.31, 0.07, 0.69, 0.36), 180, 360, fill=hair)
    if hat_colour:
        d.rectangle(_box(x, y, s, 0.34, 0.04, 0.66, 0.14), fill=hat_colour, outline=INK)
    for a in (0.43, 0.57):
        d.ellipse(_box(x, y, s, a - 0.02, 0.26, a + 0.02, 0.3), fill=INK)
    d.arc(_box(x, y, s, 0.44, 0.3, 0.56, 0.38), 20, 160, fill=INK, width=1)
    d.chord(_box(x, y, s, 0.2, 0.48, 0.8, 1.2), 180, 360, fill=body, outline=INK, width=_lw(s))


def girl(d, x, y, s):
    person(d, x, y, s, (240, 110, 160), long_hair=True)


def boy(d, x, y, s):
    person(d, x, y, s, (80, 140, 230))


def teacher(d, x, y, s):
    person(d, x, y, s, (120, 90, 160), hair=(40, 40, 40), long_hair=True)


def nurse(d, x, y, s):
    person(d, x, y, s, (250, 250, 250), long_hair=True, hat_colour=(255, 255, 255))
    d.rectangle(_box(x, y, s, 0.47, 0.05, 0.53, 0.13), fill=(230, 40, 40))


def doctor(d, x, y, s):
    person(d, x, y, s, (250, 250, 250), hair=(40, 40, 40))
    d.line([_pt(x, y, s, 0.4, 0.55), _pt(x, y, s, 0.45, 0.75)], fill=(60, 60, 60), width=_lw(s))


def farmer(d, x, y, s):
    person(d, x, y, s, (80, 130, 200), hat_colour=(230, 200, 90))


def baby(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.22, 0.15, 0.78, 0.71), fill=SKIN, outline=INK, width=_lw(s))
    for a in (0.4, 0.6):
        d.ellipse(_box(x, y, s, a - 0.03, 0.38, a + 0.03, 0.44), fill=INK)
    d.arc(_box(x, y, s, 0.42, 0.46, 0.58, 0.58), 20, 160, fill=INK, width=_lw(s))
    d.chord(_box(x, y, s, 0.2, 0.6, 0.8, 1.1), 180, 360, fill=(250, 220, 90), outline=INK)


def heart(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.15, 0.2, 0.52, 0.55), fill=(230, 60, 90))
    d.ellipse(_box(x, y, s, 0.48, 0.2, 0.85, 0.55), fill=(230, 60, 90))
    d.polygon([_pt(x, y, s, 0.17, 0.45), _pt(x, y, s, 0.83, 0.45), _pt(x, y, s, 0.5, 0.85)], fill=(230, 60, 90))


ICONS = {
    "school": school, "classroom": classroom, "library": library, "office": office, "gym": gym,
    "playground": playground, "garden": garden, "toilet": toilet, "door": door, "window": window,
    "board": board, "light": light, "desk": desk, "chair": chair, "book": book, "pen": pen, "pencil": pencil,
    "ruler": ruler, "bag": bag, "computer": computer, "picture": picture, "flag": flag, "stairs": stairs,
    "clock": clock, "bed": bed, "breakfast": breakfast, "lunch": lunch, "dinner": dinner, "home": home,
    "moon": moon, "night": night, "star": star, "music": music, "art": art, "english": english, "math": math_,
    "pe": pe, "ball": ball, "sun": sun, "cloud": cloud, "rain": rain, "snow": snow, "wind": wind, "hot": hot,
    "cold": cold, "warm": warm, "cool": cool, "umbrella": umbrella, "thermometer": thermometer,
    "cat": cat, "dog": dog, "pig": pig, "cow": cow, "horse": horse, "sheep": sheep, "duck": duck, "hen": hen,
    "goat": goat, "rabbit": rabbit, "bird": bird, "fish": fish, "tomato": tomato, "potato": potato,
    "carrot": carrot, "onion": onion, "beans": beans, "apple": apple, "banana": banana, "orange": orange,
    "pear": pear, "grapes": grapes, "tree": tree, "flower": flower, "farm": farm, "shirt": shirt,
    "tshirt": tshirt, "skirt": skirt, "dress": dress, "hat": hat, "cap": cap, "coat": coat, "jacket": jacket,
    "sweater": sweater, "shoes": shoes, "socks": socks, "pants": pants, "shorts": shorts, "scarf": scarf,
    "gloves": gloves, "boots": boots, "money": money, "shop": shop, "glasses": glasses, "toy": toy,
    "doll": doll, "kite": kite, "cake": cake, "icecream": icecream, "milk": milk, "juice": juice,
    "water": water, "hamburger": hamburger, "bread": bread, "egg": egg, "candy": candy, "car": car, "bus": bus,
    "bike": bike, "girl": girl, "boy": boy, "teacher": teacher, "nurse": nurse, "doctor": doctor,
    "farmer": farmer, "baby": baby, "house": house, "heart": heart, "phone": phone, "tv": tv,
}
ALIASES = {"chicken": "hen", "sunny": "sun", "cloudy": "cloud", "rainy": "rain", "snowy": "snow", "windy": "wind",
           "tomatoes": "tomato", "potatoes": "potato", "carrots": "carrot", "onions": "onion", "sheeps": "sheep",
           "cows": "cow", "horses": "horse", "hens": "hen", "t-shirt": "tshirt", "trousers": "pants",
           "musicroom": "music", "computerroom": "computer", "artroom": "art", "teachersoffice": "office",
           "yuan": "money", "store": "shop", "sweets": "candy", "noodles": "lunch", "rice": "lunch",
           "bowl": "lunch", "cabbages": "beans", "cabbage": "beans", "green beans": "beans",
           "fork": "dinner", "vegetables": "carrot", "vegetable": "carrot", "homework": "book", "ice-cream": "icecream", "icecreams": "icecream"}


# --- More pictures: the words of the spelling lessons and the shop unit -------

def cabbage(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.1, 0.25, 0.9, 0.9), fill=(150, 205, 110), outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.25, 0.3, 0.75, 0.8), fill=(185, 225, 140), outline=(90, 150, 70), width=_lw(s))
    d.ellipse(_box(x, y, s, 0.38, 0.42, 0.62, 0.68), fill=(205, 235, 165), outline=(90, 150, 70), width=1)
    for a in (0.3, 0.7):
        d.arc(_box(x, y, s, a - 0.2, 0.3, a + 0.2, 0.9), 200, 340, fill=(90, 150, 70), width=1)


def tiger(d, x, y, s):
    def stripes(d, x, y, s):
        for a, b in ((0.5, 0.24), (0.3, 0.5), (0.7, 0.5)):
            d.line([_pt(x, y, s, a - 0.05, b), _pt(x, y, s, a + 0.05, b + 0.08)], fill=INK, width=_lw(s) + 1)
        d.line([_pt(x, y, s, 0.45, 0.26), _pt(x, y, s, 0.55, 0.26)], fill=INK, width=_lw(s))
    animal_face(d, x, y, s, (245, 160, 50), ears="round", snout=(255, 240, 220), extra=stripes)


def sister(d, x, y, s):
    person(d, x - s * 0.2, y + s * 0.1, s * 0.9, (240, 110, 160), long_hair=True)
    person(d, x + s * 0.25, y + s * 0.3, s * 0.7, (250, 200, 80), long_hair=True, hair=(120, 70, 40))


def first(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.3, 0.05), _pt(x, y, s, 0.45, 0.45), _pt(x, y, s, 0.55, 0.45), _pt(x, y, s, 0.4, 0.05)],
              fill=(60, 120, 220))
    d.polygon([_pt(x, y, s, 0.7, 0.05), _pt(x, y, s, 0.55, 0.45), _pt(x, y, s, 0.45, 0.45), _pt(x, y, s, 0.6, 0.05)],
              fill=(230, 60, 60))
    d.ellipse(_box(x, y, s, 0.25, 0.4, 0.75, 0.9), fill=(250, 200, 40), outline=(200, 140, 20), width=_lw(s) + 1)
    _label(d, x, y, s, 0.5, 0.65, "1", (170, 100, 10), 0.32)


def arm(d, x, y, s):
    d.line([_pt(x, y, s, 0.15, 0.85), _pt(x, y, s, 0.45, 0.6), _pt(x, y, s, 0.6, 0.25)], fill=INK,
           width=int(s * 0.2) + 2, joint="curve")
    d.line([_pt(x, y, s, 0.15, 0.85), _pt(x, y, s, 0.45, 0.6), _pt(x, y, s, 0.6, 0.25)], fill=SKIN,
           width=int(s * 0.2) - 1, joint="curve")
    d.ellipse(_box(x, y, s, 0.5, 0.08, 0.74, 0.32), fill=SKIN, outline=INK, width=_lw(s))
    d.rectangle(_box(x, y, s, 0.05, 0.78, 0.3, 0.98), fill=(80, 140, 230))


def wall(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.05, 0.15, 0.95, 0.9), fill=(200, 90, 60), outline=INK, width=_lw(s))
    for i, b in enumerate((0.15, 0.3, 0.45, 0.6, 0.75)):
        d.line([_pt(x, y, s, 0.05, b), _pt(x, y, s, 0.95, b)], fill=(240, 220, 200), width=1)
        off = 0.15 if i % 2 else 0.0
        for a in (0.2, 0.5, 0.8):
            d.line([_pt(x, y, s, a + off - 0.15 + 0.15, b), _pt(x, y, s, a + off, b + 0.15)], fill=(240, 220, 200),
                   width=1)


def hall(d, x, y, s):
    d.polygon([_pt(x, y, s, 0.05, 0.35), _pt(x, y, s, 0.5, 0.08), _pt(x, y, s, 0.95, 0.35)], fill=(220, 200, 170),
              outline=INK)
    d.rectangle(_box(x, y, s, 0.08, 0.35, 0.92, 0.42), fill=(235, 220, 195), outline=INK)
    for a in (0.15, 0.35, 0.57, 0.77):
        d.rectangle(_box(x, y, s, a, 0.42, a + 0.08, 0.82), fill=(250, 245, 235), outline=INK)
    d.rectangle(_box(x, y, s, 0.05, 0.82, 0.95, 0.92), fill=(210, 190, 160), outline=INK)


def _standing(d, x, y, s, cx, top, bottom, colour):
    """A child standing from top to bottom (fractions of the square), centred at cx."""
    h = bottom - top
    r = h * 0.12
    d.ellipse(_box(x, y, s, cx - r, top, cx + r, top + 2 * r), fill=SKIN, outline=INK, width=_lw(s))
    d.rounded_rectangle(_box(x, y, s, cx - h * 0.13, top + 2 * r, cx + h * 0.13, top + h * 0.62),
                        radius=s * 0.03, fill=colour, outline=INK, width=_lw(s))
    for dx in (-0.06, 0.06):
        d.line([_pt(x, y, s, cx + dx * h, top + h * 0.62), _pt(x, y, s, cx + dx * h, bottom)], fill=INK,
               width=_lw(s) + 1)


def _height_arrow(d, x, y, s, ax, top, bottom, colour):
    d.line([_pt(x, y, s, ax, top), _pt(x, y, s, ax, bottom)], fill=colour, width=_lw(s))
    d.polygon([_pt(x, y, s, ax - 0.06, top + 0.08), _pt(x, y, s, ax, top), _pt(x, y, s, ax + 0.06, top + 0.08)],
              fill=colour)
    d.polygon([_pt(x, y, s, ax - 0.06, bottom - 0.08), _pt(x, y, s, ax, bottom), _pt(x, y, s, ax + 0.06, bottom - 0.08)],
              fill=colour)


def tall(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.1, 0.93, 0.9, 0.97), fill=(120, 170, 90))
    _standing(d, x, y, s, 0.42, 0.04, 0.93, (80, 140, 230))
    _height_arrow(d, x, y, s, 0.8, 0.04, 0.93, (230, 60, 60))


def short(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.1, 0.93, 0.9, 0.97), fill=(120, 170, 90))
    _standing(d, x, y, s, 0.42, 0.5, 0.93, (250, 170, 60))
    _height_arrow(d, x, y, s, 0.75, 0.5, 0.93, (60, 120, 220))


def corn(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.33, 0.08, 0.67, 0.85), fill=(250, 210, 60), outline=INK, width=_lw(s))
    for b in (0.2, 0.32, 0.44, 0.56, 0.68):
        d.line([_pt(x, y, s, 0.37, b), _pt(x, y, s, 0.63, b)], fill=(210, 160, 30), width=1)
    d.line([_pt(x, y, s, 0.5, 0.1), _pt(x, y, s, 0.5, 0.82)], fill=(210, 160, 30), width=1)
    d.polygon([_pt(x, y, s, 0.5, 0.95), _pt(x, y, s, 0.2, 0.35), _pt(x, y, s, 0.38, 0.7)], fill=(90, 170, 70),
              outline=INK)
    d.polygon([_pt(x, y, s, 0.5, 0.95), _pt(x, y, s, 0.8, 0.35), _pt(x, y, s, 0.62, 0.7)], fill=(90, 170, 70),
              outline=INK)


def table(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.08, 0.38, 0.92, 0.48), fill=(190, 130, 70), outline=INK, width=_lw(s))
    for a in (0.14, 0.78):
        d.rectangle(_box(x, y, s, a, 0.48, a + 0.08, 0.88), fill=(160, 105, 55), outline=INK)
    d.ellipse(_box(x, y, s, 0.4, 0.22, 0.6, 0.38), fill=(230, 60, 60), outline=INK)


def little(d, x, y, s):
    d.ellipse(_box(x, y, s, 0.3, 0.55, 0.75, 0.85), fill=(180, 180, 190), outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.62, 0.5, 0.78, 0.66), fill=(180, 180, 190), outline=INK)
    d.ellipse(_box(x, y, s, 0.69, 0.58, 0.72, 0.61), fill=INK)
    d.line([_pt(x, y, s, 0.3, 0.75), _pt(x, y, s, 0.12, 0.62)], fill=INK, width=1)
    d.ellipse(_box(x, y, s, 0.15, 0.15, 0.4, 0.4), fill=(255, 255, 255), outline=(150, 150, 160))
    d.line([_pt(x, y, s, 0.33, 0.33), _pt(x, y, s, 0.45, 0.47)], fill=(150, 150, 160), width=_lw(s))


def purple(d, x, y, s):
    for a, c in ((0.22, (150, 80, 190)), (0.48, (120, 60, 170)), (0.74, (180, 120, 220))):
        d.polygon([_pt(x, y, s, a - 0.08, 0.3), _pt(x, y, s, a, 0.1), _pt(x, y, s, a + 0.08, 0.3)], fill=c,
                  outline=INK)
        d.rectangle(_box(x, y, s, a - 0.08, 0.3, a + 0.08, 0.88), fill=c, outline=INK)
        d.rectangle(_box(x, y, s, a - 0.08, 0.45, a + 0.08, 0.6), fill=(255, 255, 255), outline=INK)


def turtle(d, x, y, s):
    for a, b in ((0.22, 0.72), (0.68, 0.72), (0.25, 0.5), (0.66, 0.5)):
        d.ellipse(_box(x, y, s, a, b, a + 0.13, b + 0.13), fill=(150, 200, 100), outline=INK)
    d.ellipse(_box(x, y, s, 0.72, 0.45, 0.95, 0.65), fill=(150, 200, 100), outline=INK)
    d.ellipse(_box(x, y, s, 0.85, 0.5, 0.88, 0.53), fill=INK)
    d.chord(_box(x, y, s, 0.15, 0.3, 0.8, 0.95), 180, 360, fill=(90, 150, 70), outline=INK, width=_lw(s))
    for a in (0.33, 0.48, 0.62):
        d.ellipse(_box(x, y, s, a - 0.05, 0.46, a + 0.05, 0.56), fill=(120, 180, 90))


def _elephant(d, x, y, s):
    grey = (170, 175, 190)
    d.ellipse(_box(x, y, s, 0.15, 0.3, 0.8, 0.8), fill=grey, outline=INK, width=_lw(s))
    for a in (0.22, 0.4, 0.55, 0.68):
        d.rectangle(_box(x, y, s, a, 0.7, a + 0.1, 0.92), fill=grey, outline=INK)
    d.ellipse(_box(x, y, s, 0.6, 0.2, 0.9, 0.55), fill=grey, outline=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.52, 0.22, 0.7, 0.5), fill=(190, 195, 210), outline=INK)
    d.line([_pt(x, y, s, 0.86, 0.45), _pt(x, y, s, 0.9, 0.7), _pt(x, y, s, 0.84, 0.8)], fill=grey,
           width=int(s * 0.07) + 1)
    d.ellipse(_box(x, y, s, 0.75, 0.3, 0.78, 0.33), fill=INK)


def big(d, x, y, s):
    _elephant(d, x - s * 0.05, y, s * 1.05)


def small(d, x, y, s):
    _elephant(d, x + s * 0.25, y + s * 0.45, s * 0.45)
    d.rectangle(_box(x, y, s, 0.15, 0.95, 0.85, 0.97), fill=(120, 170, 90))


def price_tag(d, x, y, s, text, colour):
    d.polygon([_pt(x, y, s, 0.08, 0.5), _pt(x, y, s, 0.3, 0.22), _pt(x, y, s, 0.92, 0.22), _pt(x, y, s, 0.92, 0.78),
               _pt(x, y, s, 0.3, 0.78)], fill=colour, outline=INK)
    d.ellipse(_box(x, y, s, 0.2, 0.44, 0.28, 0.56), fill=(255, 255, 255), outline=INK)
    _label(d, x, y, s, 0.6, 0.5, text, INK, 0.26 if len(text) < 4 else 0.2)


def cheap(d, x, y, s):
    price_tag(d, x, y, s, "¥1", (180, 230, 150))


def expensive(d, x, y, s):
    price_tag(d, x, y, s, "¥999", (250, 190, 190))


def fork(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.46, 0.45, 0.54, 0.92), fill=(180, 185, 200), outline=INK)
    d.rounded_rectangle(_box(x, y, s, 0.32, 0.3, 0.68, 0.48), radius=s * 0.06, fill=(180, 185, 200), outline=INK)
    for a in (0.34, 0.44, 0.54, 0.62):
        d.rectangle(_box(x, y, s, a, 0.06, a + 0.05, 0.34), fill=(180, 185, 200), outline=INK)


def homework(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.15, 0.12, 0.8, 0.9), fill=(255, 255, 255), outline=INK, width=_lw(s))
    for b in (0.3, 0.42, 0.54, 0.66):
        d.line([_pt(x, y, s, 0.24, b), _pt(x, y, s, 0.7, b)], fill=(120, 160, 220), width=1)
    d.text(_pt(x, y, s, 0.42, 0.78), "A+", font=_font_for(max(6, int(s * 0.18))), fill=(220, 50, 50), anchor="mm")
    d.line([_pt(x, y, s, 0.62, 0.9), _pt(x, y, s, 0.92, 0.3)], fill=(240, 190, 60), width=int(s * 0.08) + 1)
    d.line([_pt(x, y, s, 0.62, 0.9), _pt(x, y, s, 0.66, 0.82)], fill=INK, width=int(s * 0.08) + 1)


def rainbow(d, x, y, s):
    for i, c in enumerate(((230, 60, 60), (250, 150, 40), (250, 220, 60), (80, 180, 80), (70, 130, 220),
                           (140, 80, 190))):
        m = 0.05 + i * 0.06
        d.arc(_box(x, y, s, m, 0.2 + m, 1 - m, 1.4 - m), 180, 360, fill=c, width=int(s * 0.06) + 1)
    cloud(d, x - s * 0.25, y + s * 0.45, s * 0.5)
    cloud(d, x + s * 0.72, y + s * 0.45, s * 0.5)


def robot(d, x, y, s):
    d.rectangle(_box(x, y, s, 0.3, 0.12, 0.7, 0.4), fill=(170, 190, 210), outline=INK, width=_lw(s))
    for a in (0.4, 0.6):
        d.ellipse(_box(x, y, s, a - 0.05, 0.2, a + 0.05, 0.3), fill=(60, 200, 240), outline=INK)
    d.line([_pt(x, y, s, 0.5, 0.12), _pt(x, y, s, 0.5, 0.04)], fill=INK, width=_lw(s))
    d.ellipse(_box(x, y, s, 0.46, 0.0, 0.54, 0.07), fill=(230, 60, 60))
    d.rectangle(_box(x, y, s, 0.25, 0.44, 0.75, 0.78), fill=(140, 160, 190), outline=INK, width=_lw(s))
    for a in (0.3, 0.6):
        d.rectangle(_box(x, y, s, a, 0.78, a + 0.1, 0.95), fill=(140, 160, 190), outline=INK)


def banknote(d, x, y, s, value):
    """A banknote showing its value, for the number words of the price lessons."""
    colour = {20: (200, 160, 120), 50: (120, 190, 140), 100: (230, 110, 110)}.get(value, (150, 180, 230))
    d.rounded_rectangle(_box(x, y, s, 0.04, 0.25, 0.96, 0.75), radius=s * 0.05, fill=colour, outline=INK,
                        width=_lw(s))
    d.ellipse(_box(x, y, s, 0.1, 0.35, 0.32, 0.65), fill=(255, 255, 255), outline=INK)
    _label(d, x, y, s, 0.63, 0.5, str(value), INK, 0.3 if value < 100 else 0.24)


def clock_at(d, x, y, s, hour, minute):
    """A clock face showing hour:minute."""
    d.ellipse(_box(x, y, s, 0.06, 0.06, 0.94, 0.94), fill=(255, 255, 255), outline=(70, 110, 200), width=_lw(s) + 1)
    cx, cy = x + s / 2, y + s / 2
    for i in range(12):
        a = i * math.pi / 6
        r = s * 0.36
        w = s * 0.025 + 0.5
        d.ellipse([cx + math.cos(a) * r - w, cy + math.sin(a) * r - w, cx + math.cos(a) * r + w,
                   cy + math.sin(a) * r + w], fill=INK)
    if hour is None:
        d.ellipse([cx - s * 0.03, cy - s * 0.03, cx + s * 0.03, cy + s * 0.03], fill=INK)
        return
    am = math.radians(minute * 6 - 90)
    ah = math.radians((hour % 12 + minute / 60.0) * 30 - 90)
    d.line([(cx, cy), (cx + math.cos(am) * s * 0.34, cy + math.sin(am) * s * 0.34)], fill=INK, width=_lw(s))
    d.line([(cx, cy), (cx + math.cos(ah) * s * 0.22, cy + math.sin(ah) * s * 0.22)], fill=(200, 60, 60),
           width=_lw(s) + 1)
    d.ellipse([cx - s * 0.04, cy - s * 0.04, cx + s * 0.04, cy + s * 0.04], fill=INK)


def outline_clothes(d, x, y, s, name):
    """A garment drawn white, for colouring in."""
    white = (255, 255, 255)
    if name == "shirt":
        shirt(d, x, y, s, white)
    elif name == "pants":
        garment(d, x, y, s, [(0.28, 0.1), (0.72, 0.1), (0.76, 0.92), (0.56, 0.92), (0.5, 0.4), (0.44, 0.92),
                             (0.24, 0.92)], white)
    elif name == "jacket":
        garment(d, x, y, s, [(0.35, 0.1), (0.08, 0.3), (0.14, 0.8), (0.26, 0.8), (0.28, 0.9), (0.72, 0.9),
                             (0.74, 0.8), (0.86, 0.8), (0.92, 0.3), (0.65, 0.1), (0.5, 0.3)], white)
        d.line([_pt(x, y, s, 0.5, 0.3), _pt(x, y, s, 0.5, 0.9)], fill=INK, width=1)
    elif name == "hat":
        d.ellipse(_box(x, y, s, 0.08, 0.6, 0.92, 0.8), fill=white, outline=INK, width=_lw(s))
        d.chord(_box(x, y, s, 0.25, 0.22, 0.75, 1.0), 180, 360, fill=white, outline=INK, width=_lw(s))


ICONS.update({
    "cabbage": cabbage, "tiger": tiger, "sister": sister, "first": first, "arm": arm, "wall": wall, "hall": hall,
    "tall": tall, "short": short, "corn": corn, "table": table, "little": little, "purple": purple,
    "turtle": turtle, "big": big, "small": small, "cheap": cheap, "expensive": expensive, "fork": fork,
    "homework": homework, "rainbow": rainbow, "robot": robot, "birthday": cake, "park": tree,
})
for _n in (20, 30, 40, 50, 60, 70, 80, 90, 100):
    ICONS["note%d" % _n] = (lambda v: lambda d, x, y, s: banknote(d, x, y, s, v))(_n)
ALIASES.update({"cabbages": "cabbage", "fork": "fork", "homework": "homework", "twenty": "note20",
                "thirty": "note30", "forty": "note40", "fifty": "note50", "sixty": "note60", "seventy": "note70",
                "eighty": "note80", "ninety": "note90", "one hundred": "note100"})
for _n in list(ICONS):
    ALIASES.pop(_n, None)
ALIASES.update({"twenty": "note20", "thirty": "note30", "forty": "note40", "fifty": "note50", "sixty": "note60",
                "seventy": "note70", "eighty": "note80", "ninety": "note90", "one hundred": "note100",
                "cabbages": "cabbage"})


NUMBERS = {w: str(i) for i, w in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
    "seventeen eighteen nineteen twenty".split())}
NUMBERS.update({"thirty": "30", "forty": "40", "fifty": "50", "sixty": "60", "seventy": "70", "eighty": "80",
                "ninety": "90", "one hundred": "100", "a hundred": "100"})


def has_icon(name):
    n = (name or "").strip().lower()
    return n in ICONS or n in ALIASES


def draw_icon(d, name, x, y, s, word, font_for):
    global _font_for
    _font_for = font_for
    n = (name or "").strip().lower()
    n = ALIASES.get(n, n)
    fn = ICONS.get(n)
    if fn is not None:
        fn(d, x, y, s)
        return
    # Fallback: a framed initial, or the numeral of a number word.
    d.rounded_rectangle([x + s * 0.12, y + s * 0.12, x + s * 0.88, y + s * 0.88], radius=s * 0.14,
                        fill=(255, 246, 220), outline=(210, 160, 80), width=_lw(s))
    letter = NUMBERS.get(word.strip().lower()) or (word.strip()[:1] or "?").upper()
    f = font_for(int(s * (0.5 if len(letter) == 1 else 0.36 if len(letter) == 2 else 0.26)))
    d.text((x + s / 2, y + s / 2), letter, font=f, fill=(200, 110, 40), anchor="mm")
