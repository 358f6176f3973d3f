/*
 * Finds the bytes of a pack file by path, and turns the bytes of the small text files into tables
 * by page. The embedded table is searched through a hash index built once; the views handed out
 * own nothing and point into the embedded blobs or the loaded pack. For layouts and keys the bytes
 * pass through numberedLines, then words, then the number readers, and the results are appended
 * under a page. Both of these readers carry on after a fault, so their output can be partly filled
 * when they return false.
 */
#include "content/packfiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "content/packloader.h"
#include "content/packtable.h"
#include "core/text.h"

namespace content::detail {

namespace {

// The bytes follow the blob's two-word header. The extent comes from the
// table, so making the index reads no page of the blobs themselves.
ui::ByteView blobBytes(const PackEntry& e) {
    // The size below leaves out the header: an end 108 bytes after the start of the blob gives a
    // view of 100 bytes. The end must lie at or beyond the header, or the unsigned size would
    // wrap.
    const unsigned char* bytes = e.blob + 2 * sizeof(std::uint32_t);
    return ui::ByteView(bytes, static_cast<std::size_t>(e.end - bytes));
}

// Built at the first lookup and kept until the program ends; if threads race for it, one builds
// while the others wait. The keys are views of the table's own paths, and emplace keeps the first
// of two equal ones.
const std::unordered_map<std::string_view, ui::ByteView>& index() {
    static const auto table = [] {
        std::unordered_map<std::string_view, ui::ByteView> m;
        m.reserve(static_cast<std::size_t>(kPackEntryCount));
        for (int i = 0; i < kPackEntryCount; ++i) m.emplace(kPackEntries[i].path, blobBytes(kPackEntries[i]));
        return m;
    }();
    return table;
}

}  // namespace

ui::ByteView findEmbeddedFile(std::string_view path) {
    const auto& m = index();
    auto it = m.find(path);
    return it == m.end() ? ui::ByteView() : it->second;
}

// A loaded pack replaces the embedded one entirely: a path it lacks gives an empty view and is not
// looked up in the embedded pack, so the two never mix.
ui::ByteView findPackFile(std::string_view path) {
    if (const LoadedPack* loaded = packInUse()) return loaded->file(path);
    return findEmbeddedFile(path);
}

std::vector<std::string> packPaths() {
    std::vector<std::string> out;
    for (int i = 0; i < kPackEntryCount; ++i) out.emplace_back(kPackEntries[i].path);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> textLines(ui::ByteView file) {
    std::vector<std::string> out;
    std::string line;
    for (auto b : file) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) out.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(b));
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
    return out;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w.push_back(c);
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

namespace {

// A whole decimal number of at most six digits, with an optional minus.
bool readInt(const std::string& s, int* out) {
    // A lone "-" leaves i at 0 and then fails as a non-digit. Six digits keep v at 999999 or less,
    // so the multiplication cannot overflow an int.
    std::size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (s.size() == i || s.size() - i > 6) return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = s[0] == '-' ? -v : v;
    return true;
}

// Words beyond the count are accepted, so callers test the size of w themselves. On failure, out
// may already hold the numbers before the bad word.
bool readInts(const std::vector<std::string>& w, std::size_t from, std::size_t count, int* out) {
    if (w.size() < from + count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!readInt(w[from + i], &out[i])) return false;
    return true;
}

// Records the first fault only; later lines are still read.
struct FirstFault {
    ui::Text* fault;
    bool ok = true;
    void operator()(int line, const ui::Text& what) {
        if (ok && fault) *fault = ui::concat({"第 ", ui::intToText(line), " 行", what});
        ok = false;
    }
};

}  // namespace

// Appends to out without clearing it, and the numbering checks count what a page already holds, so
// out must come in empty. A "page" line selects the record that the lines after it fill.
bool readLayout(ui::ByteView file, Layouts& out, ui::Text* fault) {
    FirstFault bad{fault};
    std::array<bool, kTextbookPages> seen{}, overlaySeen{};
    PageLayout* page = nullptr;
    int pageIndex = -1;
    for (const auto& [number, line] : numberedLines(file, Comments::Skipped)) {
        const auto w = words(line);
        if (w.empty()) continue;
        const std::string& what = w[0];
        int v[6] = {};
        if (what == "page") {
            if (w.size() != 2 || !readInt(w[1], &v[0]) || v[0] < 0 || v[0] >= kTextbookPages) {
                bad(number, "：页码应是 0 到 35");
                // Without this, the lines after a bad "page" line would land on the page before
                // it; now they are skipped until the next good one.
                page = nullptr;
                continue;
            }
            pageIndex = v[0];
            if (seen[static_cast<std::size_t>(pageIndex)]) bad(number, "：这一页前面已经有了");
            seen[static_cast<std::size_t>(pageIndex)] = true;
            page = &out[static_cast<std::size_t>(pageIndex)];
            continue;
        }
        if (page == nullptr) {
            bad(number, "：前面没有“page”行");
            continue;
        }
        const auto expectNumber = [&](std::size_t have) {
            bad(number, ui::concat({"：“", what, "”的编号应是 ", ui::intToText(static_cast<long long>(have) + 1)}));
        };
        if (what == "overlay" && w.size() == 6 && readInts(w, 1, 5, v)) {
            if (overlaySeen[static_cast<std::size_t>(pageIndex)]) bad(number, "：这一页已经有“overlay”了");
            overlaySeen[static_cast<std::size_t>(pageIndex)] = true;
            page->overlay = Rect{v[0], v[1], v[2], v[3]};
            page->overlayDigit = v[4];
        } else if (what == "spot" && (w.size() == 6 || (w.size() == 7 && w[6] == "nopress")) &&
                   readInts(w, 1, 5, v)) {
            // Hot spots are listed by K in ascending order without gaps.
            if (v[0] != static_cast<int>(page->hotSpots.size()) + 1) expectNumber(page->hotSpots.size());
            // Stored even when its number is wrong, so later lines are checked against the count:
            // of spots numbered 1, 3, 3 the second is at fault and the third passes. noPressSpots
            // keeps the number from the file, which starts at 1, not an index.
            page->hotSpots.push_back(Rect{v[1], v[2], v[3], v[4]});
            if (w.size() == 7) page->noPressSpots.push_back(v[0]);
        } else if (what == "tick" && w.size() == 6 && readInts(w, 1, 5, v)) {
            if (v[0] != static_cast<int>(page->tickBoxes.size()) + 1) expectNumber(page->tickBoxes.size());
            page->tickBoxes.push_back(Rect{v[1], v[2], v[3], v[4]});
        } else if (what == "answer" && w.size() == 6 && readInts(w, 1, 5, v)) {
            if (v[0] != static_cast<int>(page->answerBoxes.size()) + 1) expectNumber(page->answerBoxes.size());
            page->answerBoxes.push_back(Rect{v[1], v[2], v[3], v[4]});
        } else if (what == "listen" && w.size() == 5 && readInts(w, 1, 4, v)) {
            if (page->listenIcon) bad(number, "：这一页已经有“listen”了");
            page->listenIcon = Rect{v[0], v[1], v[2], v[3]};
        } else {
            bad(number, "看不懂：应是 page、overlay、spot、tick、answer 或 listen 加上整数");
        }
    }
    return bad.ok;
}

bool readKeys(ui::ByteView file, Keys& out, ui::Text* fault) {
    FirstFault bad{fault};
    std::array<bool, kTextbookPages> tickSeen{}, answerSeen{};
    for (const auto& [number, line] : numberedLines(file, Comments::Skipped)) {
        const auto w = words(line);
        int page = -1;
        const bool ticks = !w.empty() && w[0] == "ticks", answers = !w.empty() && w[0] == "answers";
        if (!(ticks || answers) || w.size() < 3 || !readInt(w[1], &page) || page < 0 || page >= kTextbookPages) {
            bad(number, "看不懂：应是“ticks 页码 答案…”或“answers 页码 答案…”");
            continue;
        }
        const auto p = static_cast<std::size_t>(page);
        auto& seen = ticks ? tickSeen : answerSeen;
        if (seen[p]) bad(number, "：这一页的答案前面已经有了");
        seen[p] = true;
        // Each word is one answer, so an answer cannot contain a space. A tick other than 0 or 1
        // is reported yet stored as 0, which keeps the later ones in their places.
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (ticks) {
                if (w[i] != "0" && w[i] != "1") bad(number, "：打钩题的答案只能是 0 或 1");
                out.ticks[p].push_back(w[i] == "1" ? 1 : 0);
            } else {
                out.answers[p].push_back(w[i]);
            }
        }
    }
    return bad.ok;
}

std::vector<std::pair<int, std::string>> numberedLines(ui::ByteView file, Comments comments) {
    std::vector<std::pair<int, std::string>> out;
    std::string line;
    int number = 1;
    // The number goes up for dropped lines too, so messages point at the real line. With comments
    // skipped, the lines "a", "", "#b", "c" give (1, a) and (4, c). Only a '#' in the first column
    // marks a comment.
    auto end = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && (comments == Comments::Kept || line[0] != '#')) out.emplace_back(number, line);
        line.clear();
        ++number;
    };
    for (auto b : file) {
        if (b == '\n') {
            end();
        } else {
            line.push_back(static_cast<char>(b));
        }
    }
    if (!line.empty()) end();
    return out;
}

}  // namespace content::detail
