"""Review sheets: a spread with every place the builder gave it drawn over it,
so a teacher can see at a glance that each hot spot covers its line, each box
its printed box. Hot spots are red with their item number, listen buttons
blue, tick boxes orange, answer boxes green, the listen icon purple, a guessed
hot spot pink with a question mark; what could not be placed is listed along
the bottom.
"""
import io

from PIL import Image, ImageDraw, ImageFont

from wording import counted

WIDTH = 1600
COLOURS = {"text": (220, 30, 30), "button": (30, 90, 230), "tick": (235, 130, 0), "answer": (20, 150, 60),
           "listen": (150, 40, 170), "guess": (255, 0, 200)}


def _font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"):
        try:
            return ImageFont.truetype(path, size)
        except OSError:
            continue
    return ImageFont.load_default()


def sheet(picture, job, res):
    """PNG bytes of the review sheet of one page."""
    s = WIDTH / 800.0
    faults = list(res.faults)
    img = picture.convert("RGB").resize((WIDTH, int(round(540 * s))), Image.LANCZOS)
    band = 24 + 18 * min(len(faults), 12)
    out = Image.new("RGB", (WIDTH, img.height + band), (255, 255, 255))
    out.paste(img, (0, 0))
    d = ImageDraw.Draw(out)
    small, label = _font(13), _font(15)
    kinds = {x.k: x.kind for x in job.items}

    def box(rect, colour, text):
        l, t, w, h = rect
        d.rectangle([l * s, t * s, (l + w) * s, (t + h) * s], outline=colour, width=2)
        if text:
            tw = d.textlength(text, font=small)
            d.rectangle([l * s - tw - 4, t * s, l * s, t * s + 15], fill=colour)
            d.text((l * s - tw - 2, t * s), text, font=small, fill=(255, 255, 255))

    for k, r in sorted(res.spots.items()):
        if k in res.guessed:
            box(r, COLOURS["guess"], "%d?" % k)
        else:
            box(r, COLOURS["button" if kinds.get(k) == "button" else "text"], str(k))
    for k, r in sorted(res.ticks.items()):
        box((r[0] + 7, r[1] + 8, r[2], r[3]), COLOURS["tick"], "t%d" % k)
    for k, r in sorted(res.answers.items()):
        box(r, COLOURS["answer"], "a%d" % k)
    if res.listen:
        box(res.listen, COLOURS["listen"], "")
    y = img.height + 4
    d.text((8, y), "page %02d: %s, %s, %s%s" % (
        job.number, counted(len(res.spots), "hot spot"), counted(len(res.ticks), "tick box", "tick boxes"),
        counted(len(res.answers), "answer box", "answer boxes"),
        "" if not faults else "; NOT PLACED:"), font=label, fill=(0, 0, 0))
    for f in faults[:12]:
        y += 18
        d.text((24, y), f[:180], font=small, fill=(200, 0, 0))
    buf = io.BytesIO()
    out.save(buf, format="PNG", optimize=False)
    return buf.getvalue()
