"""The spreads: one layout pass per page half that both draws the page and
records where every hot spot, tick box, answer box and listen icon lies.

All places are in design coordinates of the 800 x 540 page picture. A page is
drawn on a canvas of uniform scale (1530 / 540 pixels per design pixel) and
then resized to the spread size, so text looks right when the program
stretches the picture back to 800 x 540.
"""
import math
import re
from dataclasses import dataclass, field

from PIL import Image, ImageDraw, ImageFont

import artwork
import icons

DESIGN_W, DESIGN_H = 800, 540
SPREAD_W, SPREAD_H = 2136, 1530
S = SPREAD_H / DESIGN_H
CANVAS_W = round(DESIGN_W * S)

FONT_REG = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_INDEX = 2  # Simplified Chinese

PAPER = (253, 251, 245)
MIN_PX = 13.0  # no text smaller than this at the 800 x 540 size
INK = (40, 40, 50)
GREY = (110, 110, 120)
UNIT_COLOURS = [(52, 120, 200), (235, 130, 40), (30, 150, 150), (130, 90, 190), (70, 160, 70),
                (220, 80, 140), (190, 90, 60), (130, 90, 190), (80, 110, 150)]
SPEAKER_COLOURS = [(230, 90, 90), (70, 130, 220), (60, 170, 110), (240, 150, 40), (160, 90, 200),
                   (40, 160, 180), (200, 110, 60), (120, 120, 130)]

HALF_X = [(24, 378), (422, 776)]
CONTENT_BOTTOM = 506


def unit_index(page):
    bounds = [0, 5, 10, 15, 17, 22, 27, 32, 34]
    return max(i for i, b in enumerate(bounds) if page >= b)


_fonts = {}


def font(kind, px, scale=S):
    size = max(6, int(round(px * scale)))
    key = (kind, size)
    if key not in _fonts:
        if kind == "cjk":
            _fonts[key] = ImageFont.truetype(FONT_CJK, size, index=CJK_INDEX)
        else:
            _fonts[key] = ImageFont.truetype(FONT_BOLD if kind == "bold" else FONT_REG, size)
    return _fonts[key]


def measure(text, kind, px):
    return font(kind, px).getlength(text) / S


def is_cjk(text):
    return any(ord(c) > 0x2000 for c in text)


@dataclass
class PageSpots:
    spots: dict = field(default_factory=dict)    # K -> (left, top, width, height)
    nopress: set = field(default_factory=set)
    ticks: dict = field(default_factory=dict)    # K -> printed square (left, top, 15, 16)
    answers: dict = field(default_factory=dict)  # K -> gap (left, top, w, h)
    listen: tuple = None
    scenes: list = field(default_factory=list)  # (x0, y0, x1, y1) of each unit picture
    problems: list = field(default_factory=list)


class Canvas:
    """Drawing in design coordinates; with draw=False it only measures."""

    def __init__(self, draw=True, width=CANVAS_W, height=SPREAD_H, scale=S):
        self.drawing = draw
        self.scale = scale
        self.small = []  # (px, text) of every text set below MIN_PX
        if draw:
            self.img = Image.new("RGB", (width, height), PAPER)
            self.d = ImageDraw.Draw(self.img)

    def _p(self, v):
        return v * self.scale

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0, radius=0):
        if not self.drawing:
            return
        box = [self._p(x0), self._p(y0), self._p(x1), self._p(y1)]
        w = max(1, int(round(width * self.scale))) if outline else 0
        if radius:
            self.d.rounded_rectangle(box, radius=self._p(radius), fill=fill, outline=outline, width=w)
        else:
            self.d.rectangle(box, fill=fill, outline=outline, width=w)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0):
        if self.drawing:
            self.d.ellipse([self._p(x0), self._p(y0), self._p(x1), self._p(y1)], fill=fill, outline=outline,
                           width=max(1, int(round(width * self.scale))) if outline else 0)

    def polygon(self, pts, fill):
        if self.drawing:
            self.d.polygon([(self._p(a), self._p(b)) for a, b in pts], fill=fill)

    def line(self, pts, fill, width=1.0):
        if self.drawing:
            self.d.line([(self._p(a), self._p(b)) for a, b in pts], fill=fill,
                        width=max(1, int(round(width * self.scale))))

    def text(self, x, baseline, s, kind, px, fill=INK):
        """Draws s with its baseline at `baseline`; returns its width. Text is never narrowed:
        a text that does not fit is set smaller, or its words changed in the sources."""
        if s and px < MIN_PX - 1e-6:
            self.small.append((px, s))
        if self.drawing and s:
            self.d.text((self._p(x), self._p(baseline)), s, font=font(kind, px, self.scale), fill=fill, anchor="ls")
        return font(kind, px, self.scale).getlength(s) / self.scale

    def text_centre(self, cx, cy, s, kind, px, fill=INK):
        if s and px < MIN_PX - 1e-6:
            self.small.append((px, s))
        if self.drawing:
            self.d.text((self._p(cx), self._p(cy)), s, font=font(kind, px, self.scale), fill=fill, anchor="mm")

    def icon(self, name, x, y, size, word):
        """A picture of the artwork set, or the drawn one where the set has none."""
        if not self.drawing:
            return
        if artwork.has(name):
            artwork.draw(self.img, name, self._p(x), self._p(y), self._p(size))
        else:
            icons.draw_icon(self.d, name, self._p(x), self._p(y), self._p(size), word,
                            lambda px: ImageFont.truetype(FONT_BOLD, max(6, px)))

    def character(self, name, x, y, size):
        if self.drawing:
            artwork.draw_character(self.img, name, self._p(x), self._p(y), self._p(size))


def lerp(a, b, t):
    return a + (b - a) * t


def text_rect(x, w, yc, px, pitch):
    """Hot spot of a printed line: tight around the text, 18..24 high, on the page."""
    h = int(max(18, min(24, round(px + 7), max(18, math.floor(pitch)))))
    left = max(0, math.floor(x - 3))
    right = min(DESIGN_W, math.ceil(x + w + 3))
    top = int(round(yc - h / 2))
    top = max(0, min(DESIGN_H - h, top))
    return (left, top, right - left, h)


def fit_px(text, kind, px, width, minimum=MIN_PX):
    while px > minimum and measure(text, kind, px) > width:
        px = max(minimum, px - 0.5)
    return px


def largest_px(fits, cap, floor=MIN_PX):
    """The largest size from cap down to floor, in steps of 0.1 px, at which fits(px) holds; None if none."""
    px = round(cap, 1)
    while px >= floor - 1e-9:
        if fits(px):
            return px
        px = round(px - 0.1, 1)
    return None


def baseline_for(yc, px):
    return yc + 0.33 * px


@dataclass
class Style:
    comp: float = 0.0
    squeeze: float = 1.0   # emergency factor when a half does not fit at full compression

    def pitch(self, natural, minimum):
        return lerp(natural, minimum, self.comp) * self.squeeze

    @property
    def body_px(self):
        return lerp(15.5, 14.0, self.comp)

    @property
    def gap(self):
        return lerp(9, 2, self.comp) * self.squeeze


@dataclass
class Roomy(Style):
    """A short half's style: more space between its blocks."""
    extra: float = 0.0

    @property
    def gap(self):
        return super().gap + self.extra


def group_pieces(pieces):
    """Consecutive pieces of one kind that are set together: words, chants, reads, blanks, boxes, ticks."""
    groups = []
    for p in pieces:
        if p.kind == "item":
            kind = p.item.kind
            if kind == "press-off":
                kind = "talk" if p.item.extra else "read"
            if kind == "norect":
                continue
        else:
            kind = p.kind
        if groups and groups[-1][0] == kind and kind in ("word", "chant", "read", "blank", "box", "tick"):
            groups[-1][1].append(p)
        else:
            groups.append((kind, [p]))
    return groups


class HalfLayout:
    def __init__(self, cv, page, half, colour, spots, style, listen_wanted, sizes=None):
        self.cv = cv
        self.page = page
        self.x0, self.x1 = HALF_X[half]
        self.colour = colour
        self.spots = spots
        self.st = style
        self.listen_wanted = listen_wanted
        self.sizes = sizes  # kind -> the spread's one size for it; None while measuring
        self.needs = {}     # kind -> the largest size at which each of its texts fits

    def size(self, kind, cap, fits, what):
        """The size of a text of one kind: every text of that kind on the spread is set in one size,
        the largest at which all of them fit (none under MIN_PX, none narrowed). While measuring
        (no sizes yet) a text gets its own largest size and notes it."""
        own = largest_px(fits, cap)
        if own is None:
            self.spots.problems.append("p%02d: %r does not fit its line at %g px" % (self.page.number, what, MIN_PX))
            own = MIN_PX
        self.needs.setdefault(kind, []).append(own)
        if self.sizes is not None and kind in self.sizes:
            return min(self.sizes[kind], own)
        return own

    @property
    def width(self):
        return self.x1 - self.x0

    def spot(self, k, rect):
        self.spots.spots[k] = rect

    # Each block method takes the top y and returns the bottom y.
    def title(self, y, p):
        pitch = self.st.pitch(36, 27)
        text = p.item.english
        px = self.size("title", lerp(21, 18, self.st.comp), lambda px: measure(text, "bold", px) <= self.width, text)
        yc = y + pitch / 2
        w = self.cv.text(self.x0, baseline_for(yc, px), text, "bold", px, self.colour)
        self.cv.line([(self.x0, y + pitch - 2), (self.x0 + min(self.width, w + 30), y + pitch - 2)],
                     fill=self.colour, width=1.5)
        self.spot(p.index, text_rect(self.x0, w, yc, px, pitch))
        return y + pitch

    def section(self, y, p):
        pitch = self.st.pitch(30, 22)
        text = p.item.english
        px = self.size("section", lerp(16.5, 15, self.st.comp),
                       lambda px: measure(text, "bold", px) <= self.width - 20, text)
        yc = y + pitch / 2
        self.cv.rect(self.x0, yc - 7, self.x0 + 12, yc + 7, fill=self.colour, radius=3)
        w = self.cv.text(self.x0 + 18, baseline_for(yc, px), text, "bold", px, self.colour)
        self.spot(p.index, text_rect(self.x0 + 18, w, yc, px, pitch))
        return y + pitch

    def instr(self, y, p, chips=None):
        pitch = self.st.pitch(24, 19)
        if chips:
            pitch = max(pitch, self.st.pitch(27, 22))
        room = self.width - 14 - (self.chips_width(chips) + 8 if chips else 0)
        text = p.item.english
        px = self.size("instr", lerp(14, 13.5, self.st.comp), lambda px: measure(text, "reg", px) <= room, text)
        yc = y + pitch / 2
        self.cv.polygon([(self.x0 + 1, yc - 5), (self.x0 + 9, yc), (self.x0 + 1, yc + 5)], fill=self.colour)
        w = self.cv.text(self.x0 + 14, baseline_for(yc, px), text, "reg", px, (70, 80, 110))
        self.spot(p.index, text_rect(self.x0 + 14, w, yc, px, pitch))
        if chips:
            self.place_chips(self.x0 + 14 + w + 10, yc, chips)
        return y + pitch

    def line_item(self, y, p, kind, indent=0, fill=INK, chips=None, pitch=None):
        pitch = pitch or self.st.pitch(25, 19.5)
        if chips:
            pitch = max(pitch, self.st.pitch(27, 22))
        x = self.x0 + indent
        yc = y + pitch / 2
        if chips:
            x = self.place_chips(x, yc, chips) + 6
        text = p.item.english
        px = self.size(kind, self.st.body_px, lambda px: measure(text, "reg", px) <= self.x1 - x - 4, text)
        w = self.cv.text(x, baseline_for(yc, px), text, "reg", px, fill)
        self.spot(p.index, text_rect(x, w, yc, px, pitch))
        return y + pitch

    def talk(self, y, p):
        """A dialogue line: the speaker's picture and name in the speaker's colour, then the line."""
        pitch = self.st.pitch(26, 20)
        yc = y + pitch / 2
        name = p.item.extra.strip()
        colour = artwork.CHARACTERS[name][1] if name in artwork.CHARACTERS else GREY
        face = min(20, pitch - 2)
        x = self.x0
        if name in artwork.CHARACTERS:
            self.cv.character(name, x, yc - face / 2, face)
            x += face + 4
        label = name + ":" if name else ""
        avail = self.x1 - x
        text = p.item.english
        # The speaker's name and the line in one size, the size of the spread's other lines.
        px = self.size("line", self.st.body_px,
                       lambda px: measure(label, "bold", px) + 5 + measure(text, "reg", px) <= avail, label + " " + text)
        if label:
            x += self.cv.text(x, baseline_for(yc, px), label, "bold", px, colour) + 5
        w = self.cv.text(x, baseline_for(yc, px), text, "reg", px, INK)
        self.spot(p.index, text_rect(x, w, yc, px, pitch))
        if p.item.kind == "press-off":
            self.spots.nopress.add(p.index)
        return y + pitch

    def ex(self, y, p, chips=None):
        return self.line_item(y, p, "ex", indent=4, chips=chips)

    def note(self, y, p):
        pitch = self.st.pitch(20, 16)
        px = fit_px(p.text, "reg", 13, self.width - 8)
        if measure(p.text, "reg", px) > self.width - 8:
            self.spots.problems.append("p%02d: the note %r is wider than its half" % (self.page.number, p.text))
        yc = y + pitch / 2
        self.cv.text(self.x0 + 8, baseline_for(yc, px), p.text, "reg", px, GREY)
        return y + pitch

    def panel(self, y, pieces, fill, edge, mark):
        pad = lerp(6, 3, self.st.comp)
        top = y
        y += pad
        inner = []
        row = self.st.pitch(24, 19.5)
        for p in pieces:
            inner.append((y, p))
            y += row
        bottom = y + pad
        self.cv.rect(self.x0, top, self.x1, bottom, fill=fill, radius=6)
        self.cv.rect(self.x0, top, self.x0 + 4, bottom, fill=edge)
        if mark == "chant":
            self.cv.icon("drum", self.x1 - 24, top + 2, 20, "")
        for yy, p in inner:
            # A reading text is set like the dialogue it stands among; a chant in a size of its own.
            self.line_item(yy, p, "chant" if mark == "chant" else "line", indent=12, pitch=row)
            if p.item.kind == "press-off":
                self.spots.nopress.add(p.index)
        return bottom

    def words(self, y, pieces):
        px = self.st.body_px
        # As many columns as leave every word room at the smallest size, then as few as take no
        # more rows: wider cells, larger words.
        cols = 1
        for n in range(min(len(pieces), 5), 0, -1):
            cell = self.width / n
            if cell >= 72 and all(measure(p.item.english, "bold", MIN_PX) <= cell - 6 for p in pieces):
                cols = n
                break
        rows = math.ceil(len(pieces) / cols)
        cols = math.ceil(len(pieces) / rows)
        cell_w = self.width / cols
        icon = lerp(44, 24, self.st.comp) * self.st.squeeze
        text_pitch = self.st.pitch(22, 19)
        row_h = icon + text_pitch + lerp(4, 1, self.st.comp)
        rows = math.ceil(len(pieces) / cols)
        for i, p in enumerate(pieces):
            r, c = divmod(i, cols)
            cx = self.x0 + cell_w * (c + 0.5)
            top = y + r * row_h
            name = picture_name(p.item)
            self.cv.icon(name, cx - icon / 2, top, icon, p.item.english)
            word = p.item.english
            wpx = self.size("word", px, lambda px: measure(word, "bold", px) <= cell_w - 6, word)
            w = measure(word, "bold", wpx)
            yc = top + icon + text_pitch / 2
            self.cv.text(cx - w / 2, baseline_for(yc, wpx), word, "bold", wpx, INK)
            self.spot(p.index, text_rect(cx - w / 2, w, yc, wpx, text_pitch))
        return y + rows * row_h

    CHIP_W = 40

    def chips_width(self, pieces):
        listen = 28 if self.listen_wanted and self.spots.listen is None else 0
        return listen + len(pieces) * (self.CHIP_W + 10) - 10

    def place_chips(self, x, yc, pieces):
        """Chips of "$" items in one row from x (with the listen icon before the page's first); returns the end."""
        if self.listen_wanted and self.spots.listen is None:
            top = int(round(yc - 10))
            self.spots.listen = (int(round(x)), top, 20, 20)
            draw_listen_icon(self.cv, int(round(x)), top, 20)
            x += 28
        for p in pieces:
            x = self.chip(x, yc, p) + 10
        return x - 10

    def blanks(self, y, pieces):
        pitch = self.st.pitch(27, 22)
        yc = y + pitch / 2
        x = self.x0
        if self.listen_wanted and self.spots.listen is None:
            top = int(round(yc - 10))
            self.spots.listen = (int(x), top, 20, 20)
            draw_listen_icon(self.cv, x, top, 20)
            x += 28
        for p in pieces:
            if x + self.CHIP_W > self.x1:
                y += pitch
                yc = y + pitch / 2
                x = self.x0
            x = self.chip(x, yc, p) + 10
        return y + pitch

    def chip(self, x, yc, p):
        chip_w = self.CHIP_W
        if True:
            left, top = int(round(x)), int(round(yc - 10))
            tune = p.item.extra.strip().lower() == "tune"
            self.cv.rect(left, top, left + chip_w, top + 20, fill=(255, 244, 214) if tune else (226, 238, 252),
                         outline=self.colour, width=1.2, radius=9)
            label = self.page.blank_numbers[p.index]
            if tune:
                self.cv.icon("notes", left + 3, top + 2, 16, "")
            else:
                draw_speaker(self.cv, left + 5, top + 5, 10, self.colour)
            self.cv.text_centre(left + (28 if len(label) == 1 else 27), top + 10, label, "bold", MIN_PX, self.colour)
            self.spot(p.index, (left, top, chip_w, 20))
        return left + chip_w

    def cells(self, y, pieces, kind):
        """Tick or answer lines; short ones share a row."""
        px = self.st.body_px
        needs = []
        for p in pieces:
            if kind == "tick":
                needs.append(26 + measure(p.text, "reg", px) + 12)
            else:
                w, h = p.box_size
                before, after = p.text.split("___")
                pic = h + 2 if box_picture(p) else 0
                needs.append(measure(before, "reg", px) + w + 8 + measure(after, "reg", px) + (8 if pic else 16) + pic)
        if kind == "box" and any(box_picture(p) for p in pieces):
            needs = [n * 0.85 for n in needs]  # set smaller rather than one to a row
        cols = max(1, min(len(pieces), int(self.width // max(needs))))
        if cols > 1 and max(needs) * cols > self.width:
            cols -= 1
        cell_w = self.width / cols
        rows = math.ceil(len(pieces) / cols)
        hmax = max([p.box_size[1] for p in pieces]) if kind == "box" else 16
        pitch = max(self.st.pitch(26, 21), hmax + 5)
        if kind == "box" and any(box_picture(p) for p in pieces):
            pitch = max(pitch, self.st.pitch(30, 21))
        for i, p in enumerate(pieces):
            r, c = divmod(i, cols)
            x = self.x0 + c * cell_w
            yc = y + r * pitch + pitch / 2
            if kind == "tick":
                sx, sy = int(round(x + 2)), int(round(yc - 8))
                self.cv.rect(sx, sy, sx + 15, sy + 16, fill=(255, 255, 255), outline=INK, width=1.2)
                text = p.text
                tpx = self.size("cell", px, lambda px: measure(text, "reg", px) <= cell_w - 30, text)
                self.cv.text(x + 26, baseline_for(yc, tpx), text, "reg", tpx)
                self.spots.ticks[p.index] = (sx, sy, 15, 16)
            else:
                w, h = p.box_size
                before, after = p.text.split("___")
                picture = box_picture(p)
                pic_s = min(pitch - 2, 28, cell_w - w - 8 - measure(after, "reg", 11) - 10) if picture else 0
                tpx = self.size("cell", px, lambda px: measure(before, "reg", px) + w + 8 + measure(after, "reg", px)
                                + pic_s <= cell_w - 6, p.text)
                bx = x + self.cv.text(x, baseline_for(yc, tpx), before, "reg", tpx)
                if before:
                    bx += 4
                gx, gy = int(round(bx)), int(round(yc - h / 2))
                self.cv.rect(gx, gy, gx + w, gy + h, fill=(255, 255, 255), outline=(150, 150, 160), width=1)
                self.cv.line([(gx, gy + h), (gx + w, gy + h)], fill=INK, width=1.2)
                tx = gx + w + 4
                if picture:
                    # A numbering exercise: the thing to number gets its picture.
                    draw_picture(self.cv, picture, tx + 1, yc - pic_s / 2, pic_s)
                    tx += pic_s + 4
                self.cv.text(tx, baseline_for(yc, tpx), after, "reg", tpx)
                self.answers_put(p.index, (gx, gy, w, h))
        return y + rows * pitch

    def picture(self, y, p):
        """A printed picture an exercise works on: a row of things, clock faces, a school map or
        two columns to match."""
        args = [a.strip() for a in p.value.split(",")] if p.value else []
        width = self.width
        if p.text == "row":
            outline = args and args[0] == "outline"
            names = args[1:] if outline else args
            n = len(names)
            size = min(40, (width - 10 * (n - 1)) / n)
            size = lerp(size, min(size, 30), self.st.comp) * self.st.squeeze
            x = self.x0 + (width - n * size - (n - 1) * 10) / 2
            for i, name in enumerate(names):
                self.cv.rect(x - 2, y, x + size + 2, y + size + 4, fill=(255, 255, 255), outline=(200, 200, 205),
                             width=0.8, radius=4)
                draw_picture(self.cv, ("white " if outline else "") + name, x, y + 2, size)
                x += size + 10
            return y + size + 4
        if p.text == "clocks":
            labels = args
            n = len(labels)
            size = lerp(44, 34, self.st.comp) * self.st.squeeze
            cell = width / n
            for i, label in enumerate(labels):
                cx = self.x0 + cell * (i + 0.5)
                draw_picture(self.cv, "clock blank", cx - size / 2, y, size)
                lpx = fit_px(label, "reg", MIN_PX, cell - 4)
                self.cv.text(cx - measure(label, "reg", lpx) / 2, y + size + 11, label, "reg", lpx, GREY)
            return y + size + 14
        if p.text == "map":
            return self.school_map(y, args)
        if p.text == "scene":
            # A story's or a unit's picture: characters (by name) and things.
            h = lerp(70, 48, self.st.comp) * self.st.squeeze
            people = [a for a in args if a in artwork.CHARACTERS]
            things = [a for a in args if a not in artwork.CHARACTERS]
            draw_scene(self.cv, self.page, 0, self.x0, y, self.x1, y + h, people, things)
            return y + h
        if p.text == "match":
            left, right = args[:len(args) // 2], args[len(args) // 2:]
            row = lerp(30, 24, self.st.comp) * self.st.squeeze
            for i, (name, place) in enumerate(zip(left, right)):
                yc = y + row * (i + 0.5)
                tpx = 13.5
                if name in artwork.CHARACTERS:
                    self.cv.character(name, self.x0 + 6, yc - (row - 6) / 2, row - 6)
                    colour = artwork.CHARACTERS[name][1]
                else:
                    colour = INK
                self.cv.text(self.x0 + 34, baseline_for(yc, tpx), name, "bold", tpx, colour)
                self.cv.ellipse(self.x0 + 118, yc - 3, self.x0 + 124, yc + 3, fill=INK)
                self.cv.ellipse(self.x0 + 204, yc - 3, self.x0 + 210, yc + 3, fill=INK)
                draw_picture(self.cv, place, self.x0 + 218, yc - row / 2 + 1, row - 2)
                words = {"musicroom": "music room", "artroom": "art room", "computerroom": "computer room"
                         }.get(place, place)
                self.cv.text(self.x0 + 222 + row, baseline_for(yc, MIN_PX), words, "reg", MIN_PX, GREY)
            return y + row * len(left)
        return y

    def school_map(self, y, rooms):
        """A three-floor school with its rooms named, ground floor at the bottom."""
        floors = [rooms[i:i + 3] for i in range(0, len(rooms), 3)]
        row = lerp(24, 19, self.st.comp) * self.st.squeeze
        x0, x1 = self.x0 + 40, self.x1 - 10
        top = y + 8
        self.cv.polygon([(x0 - 6, top), ((x0 + x1) / 2, y - 2), (x1 + 6, top)], fill=(200, 90, 70))
        names = ["3rd floor", "2nd floor", "1st floor"][-len(floors):]
        for i, (label, rs) in enumerate(zip(names, reversed(floors))):
            fy = top + i * row
            self.cv.text(self.x0, fy + row * 0.66, label.split()[0], "bold", MIN_PX, GREY)
            cell = (x1 - x0) / len(rs)
            for j, r in enumerate(rs):
                self.cv.rect(x0 + j * cell, fy, x0 + (j + 1) * cell, fy + row, fill=(252, 240, 205),
                             outline=(150, 120, 90), width=0.8)
                px = fit_px(r, "reg", MIN_PX, cell - 6)
                self.cv.text(x0 + j * cell + (cell - measure(r, "reg", px)) / 2, fy + row * 0.66, r, "reg", px, INK)
        return top + len(floors) * row + 2

    def answers_put(self, k, rect):
        self.spots.answers[k] = rect

    def merge_chips(self, groups):
        """A "$" group sits at the start of the exercise line after it, or at the end of the
        instruction before it, when the line has room; otherwise it gets a row of its own."""
        out = []
        i = 0
        while i < len(groups):
            kind, pieces = groups[i]
            nxt = groups[i + 1] if i + 1 < len(groups) else None
            if kind == "blank" and nxt and nxt[0] == "ex":
                first = nxt[1][0]
                room = self.width - 4 - self.chips_width(pieces) - 6
                if measure(first.item.english, "reg", MIN_PX) <= room:
                    out.append(("ex+chips", [first], pieces))
                    if len(nxt[1]) > 1:
                        out.append(("ex", nxt[1][1:]))
                    i += 2
                    continue
            after = groups[i + 2] if i + 2 < len(groups) else None
            if kind == "instr" and nxt and nxt[0] == "blank" and not (after and after[0] == "ex"):
                last = pieces[-1]
                room = self.width - 14 - self.chips_width(nxt[1]) - 10
                if measure(last.item.english, "reg", MIN_PX) <= room:
                    if len(pieces) > 1:
                        out.append(("instr", pieces[:-1]))
                    out.append(("instr+chips", [last], nxt[1]))
                    i += 2
                    continue
            out.append((kind, pieces))
            i += 1
        return out

    def run(self, groups, y):
        first = True
        for group in self.merge_chips(groups):
            kind, pieces = group[0], group[1]
            if kind in ("ex+chips", "instr+chips"):
                if not first:
                    y += self.st.gap
                first = False
                y = (self.ex if kind == "ex+chips" else self.instr)(y, pieces[0], chips=group[2])
                continue
            if not first:
                y += self.st.gap
                if kind in ("title", "section"):
                    y += self.st.gap * 0.6
            first = False
            if kind == "word":
                y = self.words(y, pieces)
            elif kind == "chant":
                y = self.panel(y, pieces, (255, 248, 225), (245, 180, 60), "chant")
            elif kind == "read":
                y = self.panel(y, pieces, (234, 243, 252), (110, 160, 220), "read")
            elif kind == "blank":
                y = self.blanks(y, pieces)
            elif kind in ("tick", "box"):
                y = self.cells(y, pieces, kind)
            elif kind == "pic":
                for p in pieces:
                    y = self.picture(y, p)
            else:
                for p in pieces:
                    y = {"title": self.title, "section": self.section, "instr": self.instr, "talk": self.talk,
                         "ex": self.ex, "note": self.note}[kind](y, p)
        return y


def picture_name(item):
    """The picture of a word item: its own, or the picture named like the word."""
    word = item.english.strip().lower()
    return item.extra or (word if artwork.has(word) or icons.has_icon(word) else "")


def picture_problems(book):
    """No picture stands for two words."""
    words = {}
    for page in book.pages:
        for item in page.items:
            name = picture_name(item) if item.kind == "word" else ""
            if name:
                words.setdefault(name.lower(), set()).add(item.english.strip().lower())
    return ["picture %r stands for %s" % (n, " and ".join(sorted(w))) for n, w in sorted(words.items()) if len(w) > 1]


def box_picture(p):
    """The picture a numbering box shows: its own, or the picture of its label when it is a word."""
    if p.picture:
        return p.picture
    before, after = p.text.split("___")
    label = after.strip().rstrip(".").lower()
    return label if not before.strip() and icons.has_icon(label) else ""


def draw_picture(cv, what, x, y, size):
    """what: an icon name, "clock H:MM", "clock blank" or "white NAME" (a garment to colour)."""
    if not cv.drawing:
        return
    f = what.split()
    d, px, py, ps = cv.d, cv._p(x), cv._p(y), cv._p(size)
    if f[0] == "clock":
        if f[1] == "blank":
            icons.clock_at(d, px, py, ps, None, 0)
        else:
            h, m = f[1].split(":")
            icons.clock_at(d, px, py, ps, int(h), int(m))
    elif f[0] == "white":
        icons.outline_clothes(d, px, py, ps, f[1])
    else:
        cv.icon(what, x, y, size, what)


def draw_speaker(cv, x, y, s, colour):
    cv.rect(x, y + s * 0.3, x + s * 0.35, y + s * 0.7, fill=colour)
    cv.polygon([(x + s * 0.3, y + s * 0.3), (x + s * 0.7, y), (x + s * 0.7, y + s), (x + s * 0.3, y + s * 0.7)],
               fill=colour)
    cv.line([(x + s * 0.85, y + s * 0.25), (x + s * 0.95, y + s * 0.5), (x + s * 0.85, y + s * 0.75)],
            fill=colour, width=1)


def draw_listen_icon(cv, x, y, s):
    """A pair of headphones on a round orange badge."""
    cv.ellipse(x, y, x + s, y + s, fill=(245, 150, 40))
    c = (255, 255, 255)
    cv.line([(x + s * 0.25, y + s * 0.62), (x + s * 0.25, y + s * 0.45), (x + s * 0.35, y + s * 0.27),
             (x + s * 0.5, y + s * 0.22), (x + s * 0.65, y + s * 0.27), (x + s * 0.75, y + s * 0.45),
             (x + s * 0.75, y + s * 0.62)], fill=c, width=s * 0.07)
    cv.rect(x + s * 0.18, y + s * 0.52, x + s * 0.34, y + s * 0.78, fill=c, radius=s * 0.05)
    cv.rect(x + s * 0.66, y + s * 0.52, x + s * 0.82, y + s * 0.78, fill=c, radius=s * 0.05)


def overlay_place(page):
    """The quiz overlay's design place near the top-left corner, and its name digit."""
    left = (3 + 5 * page) % 17
    top = (2 + 7 * page) % 17 - 4
    digit = {0: 0, 1: 0, 3: 2, 5: 2}.get(page, 1)
    return left, top, digit


def frame(cv, page_number, unit_text, colour):
    """Running heads, gutter and page numbers common to every spread."""
    light = tuple(int(c + (255 - c) * 0.82) for c in colour)
    cv.rect(0, 0, DESIGN_W, 22, fill=light)
    cv.rect(0, 22, DESIGN_W, 23.5, fill=colour)
    cv.rect(398, 0, 402, DESIGN_H, fill=(232, 228, 218))
    cv.line([(400, 0), (400, DESIGN_H)], fill=(210, 205, 195), width=0.8)
    if unit_text:
        kind = "cjk" if is_cjk(unit_text) else "bold"
        px = fit_px(unit_text, kind, MIN_PX, 340)
        cv.text(HALF_X[0][0], 16, unit_text, kind, px, colour)
        w = measure(unit_text, kind, px)
        cv.text(HALF_X[1][1] - w, 16, unit_text, kind, px, colour)
    for n, cx in ((2 * page_number + 1, 30), (2 * page_number + 2, 770)):
        cv.ellipse(cx - 11, 511, cx + 11, 533, fill=colour)
        cv.text_centre(cx, 522, str(n), "bold", MIN_PX, (255, 255, 255))
    cv.rect(60, 521, 340, 522.5, fill=light)
    cv.rect(460, 521, 740, 522.5, fill=light)


def band(cv, half, text, colour):
    x0, x1 = HALF_X[half]
    cv.rect(x0, 28, x1, 48, fill=colour, radius=10)
    kind = "cjk" if is_cjk(text) else "bold"
    px = fit_px(text, kind, 13, x1 - x0 - 24)
    cv.text(x0 + 12, 43, text, kind, px, (255, 255, 255))


def layout_spread(page, listen_wanted, draw):
    """Draws (or only measures) one textbook spread; returns (image or None, PageSpots, problems)."""
    colour = UNIT_COLOURS[unit_index(page.number)]
    spots = PageSpots()
    problems = []
    cv = Canvas(draw)
    frame(cv, page.number, page.unit, colour)
    planned = []
    for half in (0, 1):
        band_text = page.left_band if half == 0 else page.right_band
        top = 54 if band_text else 30
        if band_text:
            band(cv, half, band_text, colour)
        groups = group_pieces(page.halves[half])
        if not groups:
            continue
        available = CONTENT_BOTTOM - top

        def height(style):
            probe = HalfLayout(Canvas(False), page, half, colour, PageSpots(), style, listen_wanted)
            return probe.run(groups, top) - top

        style = Style(0.0)
        if height(style) > available:
            lo, hi = 0.0, 1.0
            if height(Style(1.0)) > available:
                style = Style(1.0)
                sq = 1.0
                while sq > 0.6 and height(Style(1.0, sq)) > available:
                    sq -= 0.02
                style = Style(1.0, sq)
                if sq < 0.9:
                    problems.append("p%02d %s half is crowded: pitches squeezed to %.0f%%"
                                    % (page.number, "left" if half == 0 else "right", sq * 100))
            else:
                for _ in range(14):
                    mid = (lo + hi) / 2
                    if height(Style(mid)) > available:
                        lo = mid
                    else:
                        hi = mid
                style = Style(hi)
        used = height(style)
        # A half with room to spare gets a picture of its unit at the bottom, below everything.
        spare = available - used
        if style.comp == 0.0 and spare >= SCENE_MIN + 8:
            scene_h = min(spare - 8, SCENE_MAX)
            draw_scene(cv, page, half, HALF_X[half][0], CONTENT_BOTTOM - scene_h, HALF_X[half][1],
                       CONTENT_BOTTOM - 2)
            spots.scenes.append((HALF_X[half][0], CONTENT_BOTTOM - scene_h, HALF_X[half][1], CONTENT_BOTTOM - 2))
            available -= scene_h + 4
            spare = available - used
        # Spread a short half a little: extra space between blocks, never more than 12 each.
        if style.comp == 0.0 and len(groups) > 1 and spare > 0:
            style = Roomy(0.0, extra=min(12.0, spare / (len(groups) - 1) * 0.6))
        planned.append((half, groups, top, style))
    # Texts of one kind take one size on the whole spread: the smallest of the sizes each of them fits.
    sizes = {}
    for half, groups, top, style in planned:
        probe = HalfLayout(Canvas(False), page, half, colour, PageSpots(), style, listen_wanted)
        probe.run(groups, top)
        for kind, needs in probe.needs.items():
            sizes[kind] = min([sizes.get(kind, math.inf)] + needs)
    for half, groups, top, style in planned:
        hl = HalfLayout(cv, page, half, colour, spots, style, listen_wanted, sizes)
        end = hl.run(groups, top)
        if end > CONTENT_BOTTOM + 0.5:
            problems.append("p%02d: content ends at %.0f" % (page.number, end))
    problems += spots.problems + small_print(cv, page.number)
    return (finish(cv) if draw else None), spots, problems


def small_print(cv, number):
    return ["p%02d: %r set at %.1f px (at least %g)" % (number, text, px, MIN_PX) for px, text in cv.small]


SCENE_MIN, SCENE_MAX = 64, 200

# Each unit's backdrop: sky, ground and the things that stand at the back of its pictures.
BACKDROPS = {
    0: ((222, 238, 250), (180, 220, 150), ["school", "tree"]),
    1: ((232, 236, 252), (190, 222, 160), ["clock", "home"]),
    2: ((214, 232, 248), (196, 226, 170), ["cloud", "rainbow"]),
    3: ((222, 238, 250), (180, 220, 150), ["school", "sun"]),
    4: ((226, 240, 250), (170, 214, 130), ["barn", "tree"]),
    5: ((246, 234, 244), (226, 210, 190), ["mirror", "clothes"]),
    6: ((246, 240, 226), (220, 206, 180), ["shop", "balloon"]),
    7: ((246, 240, 226), (190, 222, 160), ["shop", "barn"]),
}


# Words that name a picture but not a thing seen in a scene.
SCENE_SKIP = {"first", "short", "little", "big", "small", "tall", "cheap", "expensive", "purple", "hot", "cold",
              "warm", "cool", "music", "art", "english", "math", "pe", "home", "night"}

# Words for a person: in a dialogue they are said of someone who speaks there ("Be a good boy!"
# to Mike), who is in the picture already.
SCENE_PEOPLE = {"boy", "girl", "boys", "girls", "baby", "teacher", "sister", "brother", "friend", "friends"}


def scene_things(page, half):
    """What a half's picture shows: the characters who speak there, then the things its
    words and lines name (the half's own, so no two pictures are alike)."""
    people, things = [], []
    for piece in page.halves[half]:
        item = piece.item
        if piece.kind != "item":
            continue
        name = item.extra.strip() if item.kind in ("talk", "press-off") else ""
        if name in artwork.CHARACTERS and name not in people:
            people.append(name)
        pic = picture_name(item) if item.kind == "word" else ""
        if pic and artwork.has(pic) and pic not in things:
            things.append(pic)
        for word in re.findall(r"[a-z]+", item.english.lower()):
            if name and word in SCENE_PEOPLE:
                continue
            if artwork.has(word) and word not in things and word not in SCENE_SKIP:
                things.append(word)
    return people, things


def draw_scene(cv, page, half, x0, y0, x1, y1, people=None, things=None):
    """A picture of the page: the unit's backdrop with the half's characters standing in front
    and the things it talks about beside them."""
    unit = unit_index(page.number)
    sky, ground_colour, back = BACKDROPS.get(unit, BACKDROPS[0])
    if people is None:
        people, things = scene_things(page, half)
    people = people[:3]
    things = [t for t in things if t not in back][:max(2, 5 - len(people))]
    cv.rect(x0, y0, x1, y1, fill=sky, outline=(200, 215, 230), width=1, radius=10)
    h = y1 - y0
    ground = y1 - max(8, h * 0.2)
    cv.rect(x0 + 1, ground, x1 - 1, y1 - 1, fill=ground_colour, radius=8)
    cv.rect(x0 + 1, ground, x1 - 1, ground + 6, fill=ground_colour)
    width = x1 - x0
    if h > 80:
        cv.icon("sun" if unit != 2 else "cloud", x0 + width * 0.42, y0 + 6, h * 0.22, "")
        cv.icon("cloud", x0 + width * 0.62, y0 + 10, h * 0.18, "")
    # The backdrop's things, large and to the sides; then the characters; then the things.
    big = min(h * 0.62, width * 0.17)
    cv.icon(back[0], x0 + 8, ground + 4 - big, big, back[0])
    cv.icon(back[1], x1 - 8 - big * 0.8, ground + 4 - big * 0.8, big * 0.8, back[1])
    # Two characters, the first thing, the third character, the other things: what does not
    # fit is left out from the end.
    who, what = [("who", n) for n in people], [("what", t) for t in things]
    front = who[:2] + what[:1] + who[2:] + what[1:]
    if not front:
        return
    room_x0, room_x1 = x0 + 16 + big, x1 - 16 - big * 0.8
    # Fewer things rather than characters too small to know.
    while len(front) > 2 and (room_x1 - room_x0) / len(front) - 4 < h * 0.28:
        front.pop()
    size = min(h * 0.45, (room_x1 - room_x0) / len(front) - 4)
    gap = (room_x1 - room_x0 - size * len(front)) / (len(front) + 1)
    x = room_x0 + gap
    for kind, name in front:
        s = size if kind == "who" else size * 0.8
        if kind == "who":
            cv.character(name, x, ground + 6 - s, s)
        else:
            cv.icon(name, x + (size - s) / 2, ground + 2 - s, s, name)
        x += size + gap


def finish(cv):
    return cv.img.resize((SPREAD_W, SPREAD_H), Image.LANCZOS)


WORD_GAP = 8  # between a word of the word list and its meaning


def layout_word_list(number, words, lesson_sizes, draw):
    """Pages 34 and 35: every word its own line and hot spot, with its meaning in small type."""
    colour = UNIT_COLOURS[8]
    spots = PageSpots()
    problems = []
    cv = Canvas(draw)
    frame(cv, number, "Word List  单词表", colour)
    ncols = 4 if number == 34 else 2
    rows = math.ceil(len(words) / ncols)
    wpx, mpx = (13, 13) if number == 34 else (15, 13.5)
    columns = word_columns(words, rows, ncols)
    top = 32
    pitch = (CONTENT_BOTTOM - top) / max(1, rows)
    lesson_of = []
    for i, n in enumerate(lesson_sizes):
        lesson_of += [i] * n

    def room(i):
        x0, x1 = columns[i // rows]
        return x1 - (x0 + 11) - WORD_GAP

    # The words in one size and their meanings in one size, the largest at which every line fits.
    px = largest_px(lambda px: all(measure(w.english, "reg", px) + measure(w.chinese, "cjk", MIN_PX) <= room(i)
                                   for i, w in enumerate(words)), wpx) or MIN_PX
    mp = largest_px(lambda mp: all(measure(w.english, "reg", px) + measure(w.chinese, "cjk", mp) <= room(i)
                                   for i, w in enumerate(words)), mpx) or MIN_PX
    for i, w in enumerate(words):
        c, r = divmod(i, rows)
        x0, x1 = columns[c]
        yc = top + r * pitch + pitch / 2
        if number == 34:
            lc = UNIT_COLOURS[[0, 1, 2, 4, 5, 6][lesson_of[i]]] if i < len(lesson_of) else colour
            # A strip in the unit's colour marks each lesson's words.
            cv.rect(x0, yc - pitch / 2 + 1, x0 + 5, yc + pitch / 2 - 1, fill=lc)
        else:
            cv.ellipse(x0 + 1, yc - 3, x0 + 7, yc + 3, fill=colour)
        x = x0 + 11
        m = w.chinese
        tw = cv.text(x, baseline_for(yc, px), w.english, "reg", px, INK)
        mx = x1 - measure(m, "cjk", mp)
        if x + tw + WORD_GAP > mx + 0.01:
            problems.append("p%02d: %r and its meaning do not fit their column" % (number, w.english))
        dot = x + tw + 8
        while dot < mx - 6:
            cv.ellipse(dot - 0.6, yc + 2.4, dot + 0.6, yc + 3.6, fill=(200, 200, 205))
            dot += 5
        cv.text(mx, baseline_for(yc, mp) - 0.5, m, "cjk", mp, GREY)
        spots.spots[i + 1] = text_rect(x, tw, yc, px, pitch)
    return (finish(cv) if draw else None), spots, problems + small_print(cv, number)


def word_columns(words, rows, ncols):
    """The word list's columns, two to a page half: each half's width shared between its two
    columns as their longest lines need (at the smallest size), so no line is narrowed."""
    if ncols == 2:
        return list(HALF_X)
    need = []
    for c in range(ncols):
        col = words[c * rows:(c + 1) * rows]
        need.append(max([11 + measure(w.english, "reg", MIN_PX) + WORD_GAP + measure(w.chinese, "cjk", MIN_PX)
                         for w in col] or [1]))
    out = []
    # The four columns take the page halves nearly to their edges.
    for h, (x0, x1) in enumerate([(x0 - 4, x1 + 4) for x0, x1 in HALF_X]):
        a, b = need[2 * h], need[2 * h + 1]
        split = x0 + (x1 - x0 - 4) * a / (a + b)
        out += [(x0, split), (split + 4, x1)]
    return out
