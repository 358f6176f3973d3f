// The GBK text operations against a reference written the plain way: a text
// is first cut into its characters (a lead byte 0x81..0xFE takes the byte
// after it, if any), and every operation then works on whole characters. The
// library's byte-walking versions must agree with it on every input, and
// splitText's pieces must join back to the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check.h"
#include "core/text.h"

namespace {

using ui::Text;
using Chars = std::vector<Text>;

bool isLead(char c) { return static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) <= 0xFE; }

Chars charsOf(const Text& t) {
    Chars out;
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t n = isLead(t[i]) && i + 1 < t.size() ? 2 : 1;
        out.push_back(t.substr(i, n));
        i += n;
    }
    return out;
}

// A one-byte character that is an ASCII capital becomes small; nothing else changes.
Text folded(const Text& c) {
    if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z') return Text(1, char(c[0] + 32));
    return c;
}

bool sameChar(const Text& a, const Text& b, bool ignoreCase) { return ignoreCase ? folded(a) == folded(b) : a == b; }

bool charsMatchAt(const Chars& t, std::size_t k, const Chars& s, bool ignoreCase) {
    if (k + s.size() > t.size()) return false;
    for (std::size_t j = 0; j < s.size(); ++j)
        if (!sameChar(t[k + j], s[j], ignoreCase)) return false;
    return true;
}

int refFind(const Text& t, const Text& sought, int start, bool ignoreCase) {
    if (t.empty()) return -1;
    if (sought.empty()) return 1;
    if (start < 1) start = 1;
    if (std::size_t(start) > t.size()) return -1;
    const Chars tc = charsOf(t), sc = charsOf(sought);
    std::size_t at = 0;
    for (std::size_t k = 0; k < tc.size(); at += tc[k].size(), ++k)
        if (at + 1 >= std::size_t(start) && charsMatchAt(tc, k, sc, ignoreCase)) return int(at) + 1;
    return -1;
}

std::vector<Text> refSplit(const Text& t, const Text& sep) {
    std::vector<Text> pieces;
    if (t.empty()) return pieces;
    if (sep.empty()) return {t};
    const Chars tc = charsOf(t), sc = charsOf(sep);
    Text piece;
    for (std::size_t k = 0; k < tc.size();) {
        if (charsMatchAt(tc, k, sc, false)) {
            pieces.push_back(piece);
            piece.clear();
            k += sc.size();
        } else {
            piece += tc[k++];
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

bool isSpace(const Text& c) { return c == " " || c == "\xA1\xA1"; }

Text refTrim(const Text& t) {
    const Chars tc = charsOf(t);
    std::size_t b = 0, e = tc.size();
    while (b < e && isSpace(tc[b])) ++b;
    while (e > b && isSpace(tc[e - 1])) --e;
    Text out;
    for (std::size_t k = b; k < e; ++k) out += tc[k];
    return out;
}

int sign(int v) { return (v > 0) - (v < 0); }

int refCompare(const Text& a, const Text& b, bool caseSensitive) {
    Text x, y;
    for (const Text& c : charsOf(a)) x += caseSensitive ? c : folded(c);
    for (const Text& c : charsOf(b)) y += caseSensitive ? c : folded(c);
    // Bytes compare unsigned; a prefix comes first.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]) ? -1 : 1;
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

}  // namespace

// An input is four bytes (ignoreCase in bit 0, start, part length, sought
// length), then the sought text, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const bool ignoreCase = data[0] & 1;
    const int start = int(data[1]) - 2;
    const int n = int(data[2]) - 2;
    const std::size_t soughtLength = std::min<std::size_t>(data[3], size - 4);
    const char* bytes = reinterpret_cast<const char*>(data) + 4;
    const Text sought(bytes, soughtLength);
    const Text t(bytes + soughtLength, size - 4 - soughtLength);

    const int found = ui::findText(t, sought, start, ignoreCase);
    FUZZ_CHECK(found == refFind(t, sought, start, ignoreCase));
    if (found > 0) FUZZ_CHECK(std::size_t(found) - 1 + sought.size() <= t.size());

    const std::vector<Text> pieces = ui::splitText(t, sought);
    FUZZ_CHECK(pieces == refSplit(t, sought));
    if (!sought.empty() && !t.empty()) {
        Text joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i ? sought : Text()) + pieces[i];
        // The separator after the last piece is not a piece of its own.
        FUZZ_CHECK(joined == t || joined + sought == t);
    }

    FUZZ_CHECK(ui::trimText(t) == refTrim(t));
    FUZZ_CHECK(sign(ui::compareText(t, sought, true)) == refCompare(t, sought, true));
    FUZZ_CHECK(sign(ui::compareText(t, sought, false)) == refCompare(t, sought, false));
    FUZZ_CHECK(ui::compareText(t, t, false) == 0);

    FUZZ_CHECK(ui::textLength(t) == int(t.size()));
    const Text left = ui::leftPart(t, n), right = ui::rightPart(t, n);
    const std::size_t want = n <= 0 ? 0 : std::min(std::size_t(n), t.size());
    FUZZ_CHECK(left == t.substr(0, want));
    FUZZ_CHECK(right == t.substr(t.size() - want));
    return 0;
}
