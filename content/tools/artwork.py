"""The book's pictures from one artwork set: the Noto Color Emoji font (Debian's
fonts-noto-color-emoji, SIL Open Font License 1.1). Every picture name of the
sources is one emoji, a group of the same emoji (a plural: "cows", "potatoes"),
or an emoji with a small second one as its badge ("first floor": a building
and a keycap 1). The characters of the book are drawn the same way on every
spread: each has one emoji and one colour.

Pictures the set has no emoji for (a skirt, a sweater, clock faces with their
hands, banknotes with their numbers, outlines to colour) are drawn by icons.py.
"""
import os

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
STRIKE = 109  # the font's one bitmap size
LICENCE = """The pictures of this book are drawn with the emoji of Noto Color Emoji
(Google, https://github.com/googlefonts/noto-emoji), used under the SIL Open
Font License, Version 1.1 (https://openfontlicense.org), as packaged by Debian
in fonts-noto-color-emoji. Everything else in this pack (the page layouts, the
clock faces, the recordings) is made by this program's own content generator.
"""

# name -> emoji; ("group", emoji, n) n of the same; ("badge", emoji, badge) with a badge.
PICTURES = {
    "school": "\U0001F3EB", "classroom": "\U0001F4DD", "library": "\U0001F4DA", "office": "\U0001F4BC",
    "gym": "\U0001F3C0", "playground": "\U0001F6DD", "garden": "\U0001F33B", "toilet": "\U0001F6BB",
    "door": "\U0001F6AA", "window": "\U0001FA9F", "light": "\U0001F4A1", "chair": "\U0001FA91",
    "book": "\U0001F4D6", "pen": "\U0001F58A\uFE0F", "pencil": "\u270F\uFE0F", "ruler": "\U0001F4CF",
    "bag": "\U0001F392", "computer": "\U0001F4BB", "computerroom": "\U0001F5A5\uFE0F",
    "picture": "\U0001F5BC\uFE0F", "flag": "\U0001F6A9", "stairs": "\U0001FA9C",
    "firstfloor": ("badge", "\U0001F3E2", "1\uFE0F\u20E3"), "secondfloor": ("badge", "\U0001F3E2", "2\uFE0F\u20E3"),
    "thirdfloor": ("badge", "\U0001F3E2", "3\uFE0F\u20E3"),
    "clock": "\U0001F570\uFE0F", "bed": "\U0001F6CF\uFE0F", "gotobed": "\U0001F6CC", "getup": "\u23F0",
    "breakfast": "\U0001F963", "lunch": "\U0001F371", "dinner": "\U0001F372", "home": "\U0001F3E0",
    "gotoschool": "\U0001F6B8", "moon": "\U0001F319", "night": "\U0001F303", "star": "\u2B50",
    "music": "\U0001F3B5", "musicroom": "\U0001F3B9", "art": "\U0001F3A8", "artroom": "\U0001F58C\uFE0F",
    "english": "\U0001F524", "math": "\U0001F522", "pe": "\U0001F938", "chinese": "\U0001F004",
    "ball": "\u26BD", "sun": "\u2600\uFE0F", "cloud": "\u2601\uFE0F", "rain": "\U0001F327\uFE0F",
    "snow": "\U0001F328\uFE0F", "snowman": "\u26C4", "wind": "\U0001F32C\uFE0F", "hot": "\U0001F975",
    "cold": "\U0001F976", "warm": "\U0001F337", "cool": "\U0001F342", "umbrella": "\u2602\uFE0F",
    "takeumbrella": "\U0001F302", "rainbow": "\U0001F308",
    "cat": "\U0001F431", "dog": "\U0001F436", "pig": "\U0001F437", "pigs": ("group", "\U0001F416", 2),
    "cow": "\U0001F42E", "cows": ("group", "\U0001F404", 2), "horse": "\U0001F434",
    "horses": ("group", "\U0001F40E", 2), "sheep": ("group", "\U0001F411", 2), "duck": "\U0001F986",
    "ducks": ("group", "\U0001F986", 2), "hen": "\U0001F414", "hens": ("group", "\U0001F414", 2),
    "goat": "\U0001F410", "goats": ("group", "\U0001F410", 2), "rabbit": "\U0001F430", "bird": "\U0001F426",
    "fish": "\U0001F41F", "tiger": "\U0001F42F", "turtle": "\U0001F422", "bear": "\U0001F43B",
    "owl": "\U0001F989", "chick": "\U0001F425",
    "tomato": "\U0001F345", "tomatoes": ("group", "\U0001F345", 3), "potato": "\U0001F954",
    "potatoes": ("group", "\U0001F954", 3), "carrot": "\U0001F955", "carrots": ("group", "\U0001F955", 3),
    "onion": "\U0001F9C5", "onions": ("group", "\U0001F9C5", 3), "beans": "\U0001FADB", "green beans": "\U0001FADB", "cabbages": ("group", "\U0001F96C", 2), "corn": "\U0001F33D",
    "cabbage": "\U0001F96C", "apple": "\U0001F34E", "banana": "\U0001F34C", "orange": "\U0001F34A",
    "pear": "\U0001F350", "grapes": "\U0001F347", "tree": "\U0001F333", "park": "\U0001F3DE\uFE0F",
    "flower": "\U0001F338", "farm": "\U0001F69C", "barn": "\U0001F3E1",
    "shirt": "\U0001F454", "tshirt": "\U0001F455", "dress": "\U0001F457", "hat": "\U0001F452",
    "cap": "\U0001F9E2", "coat": "\U0001F9E5", "jacket": "\U0001F97C", "shoes": "\U0001F45F",
    "socks": "\U0001F9E6", "pants": "\U0001F456", "shorts": "\U0001FA73", "scarf": "\U0001F9E3",
    "gloves": "\U0001F9E4", "boots": "\U0001F462",
    "money": "\U0001F4B4", "shop": "\U0001F3EA", "toy": "\U0001F9F8",
    "doll": "\U0001FA86", "kite": "\U0001FA81", "cake": "\U0001F382", "icecream": "\U0001F366",
    "milk": "\U0001F95B", "juice": "\U0001F9C3", "water": "\U0001F4A7", "swim": "\U0001F3CA",
    "hamburger": "\U0001F354", "bread": "\U0001F35E", "egg": "\U0001F95A", "candy": "\U0001F36C",
    "car": "\U0001F697", "toycar": "\U0001F699", "bus": "\U0001F68C", "bike": "\U0001F6B2",
    "girl": "\U0001F467", "boy": "\U0001F466", "teacher": "\U0001F9D1\u200D\U0001F3EB",
    "nurse": "\U0001F469\u200D\u2695\uFE0F", "doctor": "\U0001F9D1\u200D\u2695\uFE0F",
    "farmer": "\U0001F9D1\u200D\U0001F33E", "baby": "\U0001F476", "house": "\U0001F3E1", "heart": "\u2764\uFE0F",
    "phone": "\U0001F4F1", "tv": "\U0001F4FA", "robot": "\U0001F916", "purple": "\U0001F7E3",
    "wall": "\U0001F9F1", "arm": "\U0001F4AA", "fork": "\U0001F374", "homework": "\U0001F4D3",
    "big": "\U0001F418", "small": "\U0001F42D", "tall": "\U0001F992", "short": "\U0001F427",
    "little": "\U0001F41C", "hall": "\U0001F3DB\uFE0F", "first": "\U0001F947", "sister": "\U0001F46D",
    "cheap": "\U0001FA99", "expensive": "\U0001F48E", "birthday": "\U0001F382", "balloon": "\U0001F388",
    "gift": "\U0001F381", "schoolbus": "\U0001F68C", "sunrise": "\U0001F305", "building": "\U0001F3E2",
    "snowflake": "\u2744\uFE0F", "mountain": "\u26F0\uFE0F", "beach": "\U0001F3D6\uFE0F",
    "basket": "\U0001F9FA", "cart": "\U0001F6D2", "tag": "\U0001F3F7\uFE0F", "sunflower": "\U0001F33B",
    "fence": "\U0001F3E1", "tractor": "\U0001F69C", "clothes": "\U0001F45A", "mirror": "\U0001FA9E",
    "pumpkin": "\U0001F383", "leaf": "\U0001F343", "sing": "\U0001F3A4", "drum": "\U0001F941",
    "wave": "\U0001F44B", "notes": "\U0001F3B6", "alarm": "\u23F0", "soup": "\U0001F35C", "rice": "\U0001F35A",
}

# The characters: name -> (emoji, colour of the name printed before the character's lines).
CHARACTERS = {
    "Mike": ("\U0001F466\U0001F3FC", (214, 68, 58)),
    "Amy": ("\U0001F467\U0001F3FC", (226, 86, 150)),
    "Sarah": ("\U0001F467\U0001F3FD", (150, 80, 200)),
    "Chen Jie": ("\U0001F467\U0001F3FB", (220, 120, 20)),
    "Zhang Peng": ("\U0001F466\U0001F3FB", (40, 120, 210)),
    "Ben": ("\U0001F466\U0001F3FE", (30, 150, 90)),
    "Lily": ("\U0001F467\U0001F3FE", (200, 60, 110)),
    "Tom": ("\U0001F466\U0001F3FD", (20, 140, 160)),
    "Kitty": ("\U0001F431", (230, 120, 60)),
    "Miss Li": ("\U0001F469\U0001F3FB\u200D\U0001F3EB", (110, 90, 190)),
    "Mr Wang": ("\U0001F468\U0001F3FB\u200D\U0001F3EB", (60, 100, 150)),
    "Mum": ("\U0001F469\U0001F3FB", (200, 90, 90)),
    "Dad": ("\U0001F468\U0001F3FB", (80, 110, 70)),
    "Grandma": ("\U0001F475\U0001F3FB", (160, 100, 130)),
    "Grandpa": ("\U0001F474\U0001F3FB", (110, 100, 80)),
    "Assistant": ("\U0001F469\U0001F3FB\u200D\U0001F4BC", (40, 140, 130)),
    "Snowman": ("\u26C4", (70, 140, 200)),
    "Sun": ("\U0001F31E", (230, 150, 20)),
    "Little Bear": ("\U0001F43B", (150, 100, 60)),
    "Rabbit": ("\U0001F430", (200, 110, 160)),
    "Baby Duck": ("\U0001F425", (210, 170, 20)),
    "Mother Duck": ("\U0001F986", (120, 140, 60)),
    "Mother Cat": ("\U0001F408", (150, 110, 90)),
    "Mrs Owl": ("\U0001F989", (130, 100, 70)),
    "Pig": ("\U0001F437", (220, 110, 140)),
    "Cow": ("\U0001F42E", (110, 110, 110)),
    "Toy sheep": ("\U0001F411", (130, 130, 170)),
    "Children": ("\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1", (90, 120, 200)),
}

_font = None
_glyphs = {}


def _emoji_image(e):
    """The emoji at the font's size, cropped to what it draws (RGBA)."""
    global _font
    if e not in _glyphs:
        if _font is None:
            _font = ImageFont.truetype(FONT, STRIKE)
        w = int(_font.getlength(e)) + 20
        img = Image.new("RGBA", (w, 150), (0, 0, 0, 0))
        ImageDraw.Draw(img).text((10, 10), e, font=_font, embedded_color=True)
        box = img.getbbox()
        _glyphs[e] = img.crop(box) if box else img
    return _glyphs[e]


def single_glyph(e):
    """Whether the font draws e as one picture (not as several, nor as an empty box)."""
    img = _emoji_image(e)
    return 60 <= img.size[0] <= 140 and img.size[1] >= 60


def has(name):
    return (name or "").strip().lower() in PICTURES


def emojis(name):
    entry = PICTURES[name.strip().lower()]
    if isinstance(entry, str):
        return [entry]
    return [entry[1], entry[2]] if entry[0] == "badge" else [entry[1]]


def _fit(img, size):
    w, h = img.size
    k = size / max(w, h)
    return img.resize((max(1, int(round(w * k))), max(1, int(round(h * k)))), Image.LANCZOS)


def _paste(canvas, img, x, y):
    canvas.paste(img, (int(round(x)), int(round(y))), img)


def paste_emoji(canvas, e, x, y, size):
    """One emoji centred in the square (x, y, size) of canvas (pixels)."""
    img = _fit(_emoji_image(e), size)
    _paste(canvas, img, x + (size - img.size[0]) / 2, y + (size - img.size[1]) / 2)


def draw(canvas, name, x, y, size):
    """The picture `name` in the square (x, y, size) of canvas (pixels)."""
    entry = PICTURES[name.strip().lower()]
    if isinstance(entry, str):
        paste_emoji(canvas, entry, x, y, size)
    elif entry[0] == "badge":
        paste_emoji(canvas, entry[1], x, y, size * 0.86)
        paste_emoji(canvas, entry[2], x + size * 0.52, y + size * 0.52, size * 0.48)
    else:
        n = entry[2]
        s = size * (0.7 if n == 2 else 0.58)
        step = (size - s) / (n - 1)
        for i in range(n):
            paste_emoji(canvas, entry[1], x + i * step, y + (size - s) * (0.15 if i % 2 else 0.75), s)


def draw_character(canvas, name, x, y, size):
    paste_emoji(canvas, CHARACTERS[name][0], x, y, size)


def licence_text():
    return LICENCE


def missing_glyphs():
    """Emoji of the tables that the installed font does not draw as one picture."""
    out = []
    for name in sorted(PICTURES):
        for e in emojis(name):
            if not single_glyph(e):
                out.append("%s (%s)" % (name, " ".join("U+%04X" % ord(c) for c in e)))
    for name, (e, _) in sorted(CHARACTERS.items()):
        if not single_glyph(e):
            out.append("%s (%s)" % (name, " ".join("U+%04X" % ord(c) for c in e)))
    return out


if __name__ == "__main__":
    print("\n".join(missing_glyphs()) or "every emoji is in the font")
    print(os.path.basename(FONT))
