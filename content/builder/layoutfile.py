"""Reading a layout text (layout.txt's format: a `page N` line, then the
page's places in design coordinates of the 800 x 540 page): the built-in
pack's layout, whose quiz overlays the builder keeps, and the teacher's own
places (TEXTS/places.txt), which win over what was found on the scans.
"""


def parse_layout(text):
    """{page: {"spot": {K: rect}, "nopress": [K], "tick": {K: rect}, "answer": {K: rect},
    "overlay": (rect, digit), "listen": rect}} of a layout text; problems in "problems"."""
    pages, cur, problems = {}, None, []
    for n, raw in enumerate(text.splitlines(), 1):
        f = raw.split()
        if not f or f[0].startswith("#"):
            continue
        try:
            if f[0] == "page":
                cur = pages.setdefault(int(f[1]), {"spot": {}, "nopress": [], "tick": {}, "answer": {}})
            elif cur is None:
                problems.append("layout.txt:%d: a place before the first page line" % n)
            elif f[0] in ("spot", "tick", "answer"):
                k, rect = int(f[1]), tuple(int(v) for v in f[2:6])
                if len(rect) != 4:
                    raise ValueError
                cur[f[0]][k] = rect
                if f[0] == "spot" and len(f) > 6 and f[6] == "nopress":
                    cur["nopress"].append(k)
            elif f[0] == "overlay":
                cur["overlay"] = (tuple(int(v) for v in f[1:5]), int(f[5]))
            elif f[0] == "listen":
                cur["listen"] = tuple(int(v) for v in f[1:5])
            else:
                problems.append("layout.txt:%d: unknown line %r" % (n, f[0]))
        except (ValueError, IndexError):
            problems.append("layout.txt:%d: malformed line %r" % (n, raw[:60]))
    pages["problems"] = problems
    return pages
