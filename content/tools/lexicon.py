"""The pronunciation lexicon of the recordings.

Festival reads words without vowels letter by letter ("Brr", "Hmm"), reads
words in capitals as letters, guesses names it does not know from English
spelling and says a few words of this book in ways a teacher would not. Every
word below is given its phones (Festival's US English phone set, one list of
phones and a stress per syllable). The synthesiser takes these words whole,
before its own token rules, and reports the phones it used for each of them,
so the generator can check that every entry was applied in every recording
that contains it.
"""
import re

# word (lower case) -> syllables: (phones, stress)
ENTRIES = {
    # "PE" is the school subject, said as its two letters, never as the word "pee".
    "pe": [("p iy", 1), ("iy", 1)],
    # Interjections without vowels.
    "brr": [("b er", 1)],
    "hmm": [("hh m", 1)],
    "baa": [("b aa", 1)],
    # The children's and teachers' Chinese names, near their Mandarin sound.
    "jie": [("jh y eh", 1)],
    "chen": [("ch ax n", 1)],
    "zhang": [("jh aa ng", 1)],
    "peng": [("p ah ng", 1)],
    "wang": [("w aa ng", 1)],
    "li": [("l iy", 1)],
    # Chinese places of the weather unit.
    "beijing": [("b ey", 1), ("jh ih ng", 1)],
    "guangzhou": [("g w aa ng", 1), ("jh ow", 1)],
    "hainan": [("hh ay", 1), ("n aa n", 1)],
    "wuhan": [("w uw", 1), ("hh aa n", 1)],
    "shanghai": [("sh aa ng", 1), ("hh ay", 1)],
    "sanya": [("s aa n", 1), ("y aa", 1)],
    "kunming": [("k uh n", 1), ("m ih ng", 1)],
    "yuan": [("y uw", 0), ("aa n", 1)],
    # Words the synthesiser says wrongly.
    "schoolbag": [("s k uw l", 1), ("b ae g", 0)],
    "practise": [("p r ae k", 1), ("t ih s", 0)],
    # The spelling lessons name their letter pairs; "le" is the sound at the end of "apple".
    "ir": [("ay", 1), ("aa r", 1)],
    "ur": [("y uw", 1), ("aa r", 1)],
    "ar": [("ey", 1), ("aa r", 1)],
    "al": [("ey", 1), ("eh l", 1)],
    "er": [("iy", 1), ("aa r", 1)],
    "le": [("ax l", 1)],
}

_VOICELESS = {"p", "t", "k", "f", "th"}
_SIBILANT = {"s", "z", "sh", "zh", "ch", "jh"}


def _possessive(syllables):
    """The syllables of a word's "'s" form."""
    last = syllables[-1][0].split()[-1]
    if last in _SIBILANT:
        return syllables + [("ih z", 0)]
    end = "s" if last in _VOICELESS else "z"
    return syllables[:-1] + [(syllables[-1][0] + " " + end, syllables[-1][1])]


def all_entries():
    """Every entry, with the "'s" form of each word."""
    out = dict(ENTRIES)
    for word, syl in ENTRIES.items():
        out[word + "'s"] = _possessive(syl)
    return out


def phones(word):
    return " ".join(p for p, _ in all_entries()[word])


def words_in(text):
    """The lexicon words a text says, in order (lower case, "'s" forms as their own words)."""
    table = all_entries()
    found = []
    for token in re.findall(r"[A-Za-z]+(?:'[A-Za-z]+)?", text):
        t = token.lower()
        if t in table:
            found.append(t)
    return found


def entries_for(text):
    """The entries a text depends on, for the recording's key."""
    table = all_entries()
    return sorted((w, table[w]) for w in set(words_in(text)))


def scheme():
    """Festival commands that add the entries and take the words whole before the token rules."""
    out = []
    table = all_entries()
    for word in sorted(table):
        syl = " ".join("((%s) %d)" % (p, s) for p, s in table[word])
        out.append('(lex.add.entry \'("%s" nil (%s)))' % (word, syl))
    names = " ".join('"%s"' % w for w in sorted(table))
    out.append("(set! book_lexicon_words '(%s))" % names)
    out.append("""(define (book_token_to_words token name)
  (let ((low (downcase name)))
    (if (member_string low book_lexicon_words)
        (list low)
        (english_token_to_words token name))))""")
    return "\n".join(out)
