"""How the builder's messages count things."""


def counted(n, one, many=None):
    """n with the word for one thing or for several: "1 note", "2 notes", "0 notes"."""
    return "%d %s" % (n, one if n == 1 else (many or one + "s"))
