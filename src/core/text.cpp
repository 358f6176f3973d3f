// Text operations on GBK byte strings. Every search walks the text character
// by character (a lead byte 0x81..0xFE takes the byte after it), so that a
// match never begins or ends inside a two-byte character.
#include "core/text.h"

#include <string>

namespace ui {

namespace {

// boundary[i] is true when a character starts at byte i (and at the end).
std::vector<bool> characterBoundaries(const Text& t) {
    std::vector<bool> boundary(t.size() + 1, false);
    std::size_t i = 0;
    while (i < t.size()) {
        boundary[i] = true;
        i += gbkCharSize(t, i);
    }
    boundary[t.size()] = true;
    return boundary;
}

unsigned char foldAscii(unsigned char b) { return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b; }

// Whether sought occurs in t at byte i. With ignoreCase only bytes that are
// single-byte characters of sought fold; a trail byte that happens to look
// like a letter is part of a Chinese character and must match exactly.
bool matchesAt(const Text& t, std::size_t i, const Text& sought, bool ignoreCase) {
    bool trail = false;
    for (std::size_t j = 0; j < sought.size(); ++j) {
        auto a = static_cast<unsigned char>(t[i + j]);
        auto b = static_cast<unsigned char>(sought[j]);
        bool single = !trail && !isGbkLeadByte(b);
        if (ignoreCase && single) {
            a = foldAscii(a);
            b = foldAscii(b);
        }
        if (a != b) return false;
        trail = !trail && isGbkLeadByte(b);
    }
    return true;
}

// First match at a character boundary at or after byte from; npos when none.
std::size_t findFrom(const Text& t, const std::vector<bool>& boundary, const Text& sought, std::size_t from,
                     bool ignoreCase) {
    if (sought.size() > t.size()) return Text::npos;
    for (std::size_t i = from; i + sought.size() <= t.size(); ++i) {
        if (boundary[i] && boundary[i + sought.size()] && matchesAt(t, i, sought, ignoreCase)) return i;
    }
    return Text::npos;
}

}  // namespace

int textLength(const Text& t) { return static_cast<int>(t.size()); }

Text leftPart(const Text& t, int n) {
    if (n <= 0) return Text();
    return t.substr(0, static_cast<std::size_t>(n));
}

Text rightPart(const Text& t, int n) {
    if (n <= 0) return Text();
    if (static_cast<std::size_t>(n) >= t.size()) return t;
    return t.substr(t.size() - static_cast<std::size_t>(n));
}

int findText(const Text& t, const Text& sought, int start, bool ignoreCase) {
    if (t.empty()) return -1;
    if (sought.empty()) return 1;
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start) > t.size()) return -1;
    auto boundary = characterBoundaries(t);
    std::size_t at = findFrom(t, boundary, sought, static_cast<std::size_t>(start - 1), ignoreCase);
    return at == Text::npos ? -1 : static_cast<int>(at) + 1;
}

std::vector<Text> splitText(const Text& t, const Text& separator) {
    std::vector<Text> pieces;
    if (t.empty()) return pieces;
    if (separator.empty()) {
        pieces.push_back(t);
        return pieces;
    }
    auto boundary = characterBoundaries(t);
    std::size_t pos = 0;
    for (;;) {
        std::size_t at = findFrom(t, boundary, separator, pos, false);
        if (at == Text::npos) break;
        pieces.push_back(t.substr(pos, at - pos));
        pos = at + separator.size();
    }
    if (pos < t.size()) pieces.push_back(t.substr(pos));
    return pieces;
}

Text trimText(const Text& t) {
    auto boundary = characterBoundaries(t);
    auto spaceAt = [&](std::size_t i, std::size_t end) -> std::size_t {  // length of a space char at i
        if (t[i] == ' ') return 1;
        if (i + 2 <= end && static_cast<unsigned char>(t[i]) == 0xA1 && static_cast<unsigned char>(t[i + 1]) == 0xA1)
            return 2;
        return 0;
    };
    std::size_t begin = 0;
    while (begin < t.size()) {
        std::size_t n = spaceAt(begin, t.size());
        if (n == 0) break;
        begin += n;
    }
    // From the end, step back one character at a time; characters are only
    // known from the front, so use the boundaries found above.
    std::size_t end = t.size();
    while (end > begin) {
        std::size_t prev = end - 1;
        while (prev > begin && !boundary[prev]) --prev;
        std::size_t n = spaceAt(prev, end);
        if (n == 0 || prev + n != end) break;
        end = prev;
    }
    return t.substr(begin, end - begin);
}

int compareText(const Text& a, const Text& b, bool caseSensitive) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    bool trail = false;  // both texts agree up to i, so they share the character structure
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (!caseSensitive && !trail) {
            x = foldAscii(x);
            y = foldAscii(y);
        }
        if (x != y) return x < y ? -1 : 1;
        trail = !trail && isGbkLeadByte(x);
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

Text concat(std::initializer_list<std::string_view> parts) {
    Text out;
    std::size_t total = 0;
    for (auto p : parts) total += p.size();
    out.reserve(total);
    for (auto p : parts) out.append(p);
    return out;
}

Text intToText(long long n) { return std::to_string(n); }

}  // namespace ui
