/*
 * Decides whether a pack has the fixed structure the program expects, and if not names the first
 * offending file and the reason. checkPack runs a Checker once, from layout and keys through page
 * scripts, word lists, lessons and feedback recordings to the pictures, and the first failure ends
 * the run. Files are taken through read, which refuses unreadable and empty ones, and problems are
 * stored by fail. The expected counts come from tables in the code, not from the pack. Pictures
 * are queued as their formats are checked and decoded together at the end, if a decoder is given.
 */
#include "content/packchecks.h"

#include <set>

#include "content/content.h"
#include "content/packfiles.h"
#include "content/packformats.h"
#include "core/text.h"

namespace content::detail {

namespace {

using ui::concat;
using ui::intToText;

// The book's structure: what each page holds. Pages 34 and 35 are the word
// lists, whose hot spots each play a word Clip of their own.
struct PageRule {
    // Exact counts, not upper limits. dollarItems counts items with "$" on both lines,
    // translationOnly those with "$" on the second line alone. Clips are counted apart from hot
    // spots because page 23 has 25 spots and 26 Clips.
    int hotSpots, clips, dollarItems, translationOnly, tickBoxes, answerBoxes;
    bool listenIcon;
};

// The position in the table is the page number, three pages to a row. The fifth entry, page 4,
// therefore asks for 28 hot spots, 28 Clips, 6 "$" items, no tick boxes, 4 answer boxes and a
// listen icon.
constexpr PageRule kPages[kTextbookPages] = {
    {9, 9, 0, 0, 0, 0, false},     {31, 31, 1, 0, 0, 0, true},    {28, 28, 2, 0, 0, 3, false},
    {24, 24, 2, 0, 0, 0, false},   {28, 28, 6, 0, 0, 4, true},    {16, 16, 0, 0, 0, 0, false},
    {31, 31, 1, 0, 0, 0, true},    {27, 27, 6, 0, 0, 4, false},   {24, 24, 0, 0, 0, 0, false},
    {16, 16, 2, 0, 0, 11, true},   {10, 10, 0, 0, 0, 0, false},   {28, 28, 5, 0, 0, 0, true},
    {29, 29, 4, 0, 0, 14, true},   {28, 28, 0, 0, 0, 0, false},   {19, 19, 2, 0, 8, 0, true},
    {21, 21, 1, 0, 0, 0, true},    {20, 20, 1, 0, 0, 0, true},    {8, 8, 0, 0, 0, 0, false},
    {28, 28, 5, 0, 0, 0, true},    {23, 23, 4, 0, 0, 9, true},    {22, 22, 0, 0, 0, 0, false},
    {24, 24, 2, 0, 8, 0, true},    {8, 8, 0, 0, 0, 0, false},     {25, 26, 0, 0, 0, 0, false},
    {26, 26, 4, 0, 0, 3, true},    {25, 25, 0, 0, 0, 0, false},   {22, 22, 5, 0, 4, 0, false},
    {8, 8, 0, 0, 0, 0, false},     {24, 24, 0, 0, 0, 0, false},   {41, 41, 3, 0, 0, 0, false},
    {18, 18, 0, 0, 0, 0, false},   {23, 23, 5, 0, 4, 0, false},   {20, 20, 1, 1, 0, 0, true},
    {16, 16, 2, 0, 0, 0, false},   {104, 104, 0, 0, 0, 0, false}, {44, 44, 0, 0, 0, 0, false},
};

// Hot spot 20 of page 16 is drawn and recorded but takes no press.
constexpr int kNoPressPage = 16, kNoPressSpot = 20;
// Words in lessons 1 to 6. Lesson 1 has 13, so its text must have 26 lines: a word and a meaning
// for each.
constexpr int kLessonWords[6] = {13, 18, 22, 16, 16, 19};
// The popup sizes itself at 11 px a byte; the exercise windows set a
// sentence at 11 px a byte in a 600 px label.
constexpr int kMaxTranslationBytes = 53;
// 54 bytes take 594 px and fit the label; 55 would take 605.
constexpr int kMaxSentenceBytes = 54;
// The design size that layout rectangles are measured in. The picture files themselves are larger
// and are checked against other sizes.
constexpr int kPageWidth = 800, kPageHeight = 540;

// Gives 0 for pages 0 and 1, 2 for pages 3 and 5, and 1 for the rest, pages 2 and 4 included.
int overlayDigit(int page) { return page <= 1 ? 0 : (page == 3 || page == 5 ? 2 : 1); }

// Holds for 0 to 99 only, as each digit is made from one character. The names must agree with
// those content.cpp builds when it reads the pack.
std::string twoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

// Selects the sample rate, byte rate and block size that clip accepts.
enum class ClipKind { Page, Word, Feedback };

// Messages show the page index from 0, as the code and file names count it, not the printed page
// number. Items, by contrast, are passed in counted from 1.
Text pageText(int page) { return concat({"第 ", intToText(page), " 页"}); }
Text itemText(int item) { return concat({"第 ", intToText(item), " 项"}); }
Text rectText(const Rect& r) {
    return concat({"（", intToText(r.left), " ", intToText(r.top), " ", intToText(r.width), " ",
                   intToText(r.height), "）"});
}
// "有 3 个热点，应有 4 个" for what = "个热点".
Text countText(const char* what, std::size_t have, int want) {
    return concat({"有 ", intToText(static_cast<long long>(have)), " ", what, "，应有 ", intToText(want), " 个"});
}

// Whether a text with bytes beyond ASCII is UTF-8 throughout: then it was
// saved in the wrong encoding, even where its bytes happen to pair up as
// GBK (a GBK text of more than a few characters is never valid UTF-8).
bool looksLikeUtf8(std::string_view t) {
    // Stays false for pure ASCII, which is valid in both encodings and must not be refused.
    bool beyondAscii = false;
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        // The number of bytes that must follow this one, or -1 if it cannot start a UTF-8
        // character. 0xE4 gives 2, so the next two bytes must both lie in 0x80 to 0xBF.
        const int more = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2
                                     : (c >= 0xF0 && c <= 0xF4) ? 3 : -1;
        // A character cut off by the end of the text counts as not UTF-8. This test also keeps the
        // loop below from reading past the end.
        if (more < 0 || i + static_cast<std::size_t>(more) >= t.size()) return false;
        for (int k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(t[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        }
        beyondAscii |= more > 0;
        i += static_cast<std::size_t>(more) + 1;
    }
    return beyondAscii;
}

bool inside(const Rect& r) {
    // Touching the edge is allowed: left 780 with width 20 ends at 800 and passes, left 781 does
    // not. A rectangle without width or height is refused.
    return r.left >= 0 && r.top >= 0 && r.width > 0 && r.height > 0 && r.left + r.width <= kPageWidth &&
           r.top + r.height <= kPageHeight;
}

// Holds the state of one run. Its check methods return true to go on and false once fail has
// stored the fault, so a false result must be passed up at once; going on could replace the first
// fault with a later one.
class Checker {
public:
    Checker(PackSource& source, IPictureDecoder* decoder) : source_(source), decoder_(decoder) {}

    // The && chain stops at the first step that returns false. Its value is dropped because fault_
    // already tells the outcome: empty means the pack passed. With pictures last, decoding is
    // reached only when the other steps have passed.
    std::optional<PackFault> run() {
        (void)(layoutAndKeys() && pages() && wordLists() && lessons() && feedback() && pictures());
        return fault_;
    }

private:
    // Returns false so that a check can store the fault and leave in one statement.
    bool fail(const std::string& file, Text problem) {
        fault_ = PackFault{file, std::move(problem)};
        return false;
    }

    // On nullopt the fault is already stored, so callers just return. namedBy is added to the
    // problem to show which list and line mentioned the file, since the fault itself carries only
    // the file's own path.
    std::optional<ByteView> read(const std::string& path, std::size_t limit, const Text& namedBy = Text()) {
        Text why;
        auto bytes = source_.read(path, limit, &why);
        if (!bytes) {
            fail(path, why + namedBy);
            return std::nullopt;
        }
        if (bytes->empty()) {
            fail(path, "文件是空的" + namedBy);
            return std::nullopt;
        }
        return bytes;
    }

    // A GBK text of CR LF separated lines, none empty, no CR LF after the last.
    std::optional<std::vector<Text>> lines(const std::string& path, std::size_t limit) {
        auto bytes = read(path, limit);
        if (!bytes) return std::nullopt;
        const Text text(bytes->begin(), bytes->end());
        // Captured by reference in bad, so a message shows the line reached when bad is called,
        // not the value here.
        int line = 1;
        auto bad = [&](const char* what) {
            fail(path, concat({"第 ", intToText(line), " 行", what}));
            return std::nullopt;
        };
        std::size_t broken = 0;
        // Must come before the GBK test, which a UTF-8 text can pass when its bytes happen to pair
        // up.
        if (looksLikeUtf8(text)) {
            fail(path, "是 UTF-8 编码的文字：要用 GBK 编码保存");
            return std::nullopt;
        }
        if (!wellFormedGbk(text, &broken)) {
            for (std::size_t i = 0; i < broken; ++i) line += text[i] == '\n';
            return bad("不是 GBK 文字（要用 GBK 编码保存）");
        }
        // The loop looks for an empty line only after a line break, so an empty first line needs
        // its own test. Index 0 exists because read refuses empty files.
        if (text[0] == '\r') return bad("是空行");
        // Going byte by byte is sound in GBK, as the second byte of a character is 0x40 or higher
        // and cannot be mistaken for CR, LF or a control character below 0x20.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\r') {
                if (i + 1 >= text.size() || text[i + 1] != '\n') return bad("有单独的 CR，换行应是 CR LF");
                if (i + 2 >= text.size()) return bad("后面有换行：最后一行之后不能再换行");
                ++i;
                ++line;
                // i now stands on the LF, and the test two lines up made sure that a byte follows
                // it. The line number was raised first, so the message names the empty line and
                // not the one before it.
                if (text[i + 1] == '\r') return bad("是空行");
            } else if (c == '\n') {
                return bad("用 LF 换行，应是 CR LF");
            } else if (c < 0x20 || c == 0x7F) {
                return bad("有控制字符");
            }
        }
        return ui::splitText(text, "\r\n");
    }

    bool clip(const std::string& path, ByteView bytes, ClipKind kind, const Text& namedBy) {
        // Several lists may name the same recording. Its format is checked at the first mention
        // only; a failure ends the run, so a path already in the set has passed.
        if (!checkedClips_.insert(path).second) return true;
        Text why;
        auto f = readClipFormat(bytes, &why);
        if (!f) return fail(path, "不是程序用的录音格式：" + why + namedBy);
        // Byte rate and block size are tested as pairs. The two pairs allowed for page Clips both
        // make blocks of 36 ms: 72 / 2000 and 108 / 3000. A mix such as 2000 with 108 is refused.
        const bool ok = kind == ClipKind::Feedback
                            ? f->sampleRate == 24000 && f->avgBytesPerSecond == 3000 && f->blockSize == 72
                        : kind == ClipKind::Word
                            ? f->sampleRate == 16000 && f->avgBytesPerSecond == 2000 && f->blockSize == 72
                            : f->sampleRate == 16000 && ((f->avgBytesPerSecond == 2000 && f->blockSize == 72) ||
                                                         (f->avgBytesPerSecond == 3000 && f->blockSize == 108));
        if (ok) return true;
        const char* want = kind == ClipKind::Feedback ? "24000 Hz、3000 字节/秒"
                           : kind == ClipKind::Word   ? "16000 Hz、2000 字节/秒"
                                                      : "16000 Hz、2000 或 3000 字节/秒";
        return fail(path, concat({"录音是 ", intToText(f->sampleRate), " Hz、", intToText(f->avgBytesPerSecond),
                                  " 字节/秒，这里应是 ", want, namedBy}));
    }

    // A clip list: want names, each of a readable Clip of the kind.
    bool clipList(const std::string& path, int want, ClipKind kind) {
        auto bytes = read(path, kTextFileLimit);
        if (!bytes) return false;
        // Each name comes with its line number in the file, which the messages need to point at
        // the right line.
        const auto names = numberedLines(*bytes, Comments::Kept);
        if (static_cast<int>(names.size()) != want) return fail(path, countText("个录音名", names.size(), want));
        for (const auto& [number, name] : names) {
            const Text where = concat({"第 ", intToText(number), " 行的名字“", name, "”"});
            // Must come before read: a name that is absolute or climbs out with ".." is refused
            // without being passed to the source.
            if (auto why = badPackName(name)) return fail(path, where + *why);
            const Text namedBy = concat({"（", path, " 第 ", intToText(number), " 行提到它）"});
            auto clipBytes = read(name, kClipFileLimit, namedBy);
            if (!clipBytes || !clip(name, *clipBytes, kind, namedBy)) return false;
        }
        return true;
    }

    bool layoutAndKeys() {
        auto layout = read("layout.txt", kLayoutFileLimit);
        if (!layout) return false;
        Text why;
        // Fills the member that pageLayout reads, so the page loop below has to come after it.
        if (!readLayout(*layout, layouts_, &why)) return fail("layout.txt", why);
        for (int page = 0; page < kTextbookPages; ++page) {
            if (!pageLayout(page)) return false;
        }
        auto keysFile = read("keys.txt", kTextFileLimit);
        if (!keysFile) return false;
        Keys keys;
        if (!readKeys(*keysFile, keys, &why)) return fail("keys.txt", why);
        // The keys are compared with kPages, not with the layout. As pageLayout has just held the
        // boxes to the same numbers, each tick or answer box ends up with one key.
        for (int page = 0; page < kTextbookPages; ++page) {
            const auto p = static_cast<std::size_t>(page);
            const PageRule& rule = kPages[page];
            if (static_cast<int>(keys.ticks[p].size()) != rule.tickBoxes)
                return fail("keys.txt",
                            pageText(page) + countText("个打钩题答案", keys.ticks[p].size(), rule.tickBoxes));
            if (static_cast<int>(keys.answers[p].size()) != rule.answerBoxes)
                return fail("keys.txt",
                            pageText(page) + countText("个填空题答案", keys.answers[p].size(), rule.answerBoxes));
            for (const Text& answer : keys.answers[p]) {
                if (!wellFormedGbk(answer)) return fail("keys.txt", pageText(page) + "的答案不是 GBK 文字");
            }
        }
        return true;
    }

    bool pageLayout(int page) {
        const PageLayout& l = layouts_[static_cast<std::size_t>(page)];
        const PageRule& rule = kPages[page];
        const Text at = pageText(page);
        auto bad = [&](const Text& what) { return fail("layout.txt", at + what); };
        if (static_cast<int>(l.hotSpots.size()) != rule.hotSpots)
            return bad(countText("个热点（spot）", l.hotSpots.size(), rule.hotSpots));
        for (std::size_t k = 0; k < l.hotSpots.size(); ++k) {
            const Rect& r = l.hotSpots[k];
            const Text spot = concat({"热点 ", intToText(static_cast<long long>(k) + 1), rectText(r)});
            if (!inside(r)) return bad(spot + "不在 800 x 540 的页面里");
            if (r.height < 16 || r.height > 24) return bad(spot + "的高度应在 16 到 24 之间");
        }
        const std::vector<int> noPress = page == kNoPressPage ? std::vector<int>{kNoPressSpot} : std::vector<int>{};
        // Compares the whole list, so on page 16 it must be exactly one entry, 20. A second entry
        // or another number fails, and on the other pages any entry does.
        if (l.noPressSpots != noPress)
            return bad(page == kNoPressPage ? "应有一个 nopress 热点：热点 20" : "不应有 nopress 热点");
        // Word-list pages skip the overlay rules; whatever their layout gives for it is not looked
        // at.
        if (page < kScriptPages) {
            const Rect& o = l.overlay;
            if (o.width != 20 || o.height != 20) return bad("应有一个 20 x 20 的 overlay");
            // inside cannot be used here, since the top may be as low as -4.
            if (o.left < 0 || o.left > 16 || o.top < -4 || o.top > 12)
                return bad("的 overlay 应在左 0 到 16、上 -4 到 12 之间" + rectText(o));
            if (l.overlayDigit != overlayDigit(page))
                return bad(concat({"的 overlay 名字的数字应是 ", intToText(overlayDigit(page))}));
        }
        if (l.listenIcon.has_value() != rule.listenIcon)
            return bad(rule.listenIcon ? "应有一个 listen 图标" : "不应有 listen 图标");
        if (l.listenIcon && (!inside(*l.listenIcon) || l.listenIcon->width != 20 || l.listenIcon->height != 20))
            return bad("的 listen 图标应是页面里的 20 x 20" + rectText(*l.listenIcon));
        if (static_cast<int>(l.tickBoxes.size()) != rule.tickBoxes)
            return bad(countText("个打钩框（tick）", l.tickBoxes.size(), rule.tickBoxes));
        // The box is judged at its moved place, so its own coordinates may be slightly negative.
        // Left 778 passes, as 778 + 7 + 15 is 800; left 779 fails.
        for (const Rect& t : l.tickBoxes) {
            // Creating the window moves a tick box 7 right and 8 down.
            if (t.width != 15 || t.height != 16 || !inside(Rect{t.left + 7, t.top + 8, 15, 16}))
                return bad("的打钩框应是 15 x 16，放好后在页面里" + rectText(t));
        }
        if (static_cast<int>(l.answerBoxes.size()) != rule.answerBoxes)
            return bad(countText("个填空框（answer）", l.answerBoxes.size(), rule.answerBoxes));
        // Only the place matters here; answer boxes have no fixed size.
        for (const Rect& a : l.answerBoxes) {
            if (!inside(a)) return bad("的填空框不在页面里" + rectText(a));
        }
        return true;
    }

    bool pages() {
        for (int page = 0; page < kScriptPages; ++page) {
            const PageRule& rule = kPages[page];
            const std::string base = "pages/p" + twoDigits(page);
            if (!clipList(base + ".clips", rule.clips, ClipKind::Page)) return false;
            const std::string path = base + ".script";
            auto script = lines(path, kTextFileLimit);
            if (!script) return false;
            // This also makes the pair loop below sound: the number of lines is even, so line j +
            // 1 exists for each j it visits.
            if (static_cast<int>(script->size()) != 2 * rule.clips)
                return fail(path, concat({"有 ", intToText(static_cast<long long>(script->size())), " 行，应有 ",
                                          intToText(2 * rule.clips), " 行（", intToText(rule.clips),
                                          " 项，每项英文一行、译文一行）"}));
            int dollars = 0, translationOnly = 0;
            for (std::size_t j = 0; j < script->size(); j += 2) {
                const Text& english = (*script)[j];
                const Text& chinese = (*script)[j + 1];
                const Text item = itemText(static_cast<int>(j / 2) + 1);
                if (english == "$" && chinese != "$") return fail(path, item + "的英文是“$”，译文也应是“$”");
                // Each comparison adds 0 or 1. "$" on both lines counts as a dollar item and "$"
                // on the second line alone as translationOnly; "$" on the first line alone was
                // refused just above. Page 32 must have one of each kind.
                dollars += english == "$" && chinese == "$";
                translationOnly += english != "$" && chinese == "$";
                for (char c : english) {
                    // Bytes of Chinese characters are refused whether char is signed or not: they
                    // are either negative, and so below 32, or at least 127.
                    if (c < 32 || c >= 127) return fail(path, item + "的英文里有英文字母和标点以外的字符");
                }
                if (ui::textLength(english) > kMaxSentenceBytes)
                    return fail(path, concat({item, "的英文太长（", intToText(ui::textLength(english)),
                                              " 字节，最多 54）"}));
                if (ui::textLength(chinese) > kMaxTranslationBytes)
                    return fail(path, concat({item, "的译文太长（", intToText(ui::textLength(chinese)),
                                              " 字节，最多 53）"}));
            }
            if (dollars != rule.dollarItems)
                return fail(path, countText("个“$”项", static_cast<std::size_t>(dollars), rule.dollarItems));
            if (translationOnly != rule.translationOnly)
                return fail(path, countText("个只有译文是“$”的项", static_cast<std::size_t>(translationOnly),
                                            rule.translationOnly));
        }
        return true;
    }

    // These two pages have no script, so the list of Clips is all there is to check: 104 names for
    // page 34 and 44 for page 35.
    bool wordLists() {
        return clipList("pages/p34.clips", kPages[34].clips, ClipKind::Word) &&
               clipList("pages/p35.clips", kPages[35].clips, ClipKind::Word);
    }

    bool lessons() {
        for (int n = 1; n <= 6; ++n) {
            const std::string base = "drill/lesson" + std::to_string(n);
            const int words = kLessonWords[n - 1];
            auto text = lines(base + ".words", kTextFileLimit);
            if (!text) return false;
            if (static_cast<int>(text->size()) != 2 * words)
                return fail(base + ".words", concat({"有 ", intToText(static_cast<long long>(text->size())),
                                                     " 行，应有 ", intToText(2 * words), " 行（", intToText(words),
                                                     " 个单词，每个单词一行、意思一行）"}));
            for (std::size_t j = 0; j < text->size(); j += 2) {
                // back() needs a line with at least one character, which holds because lines has
                // refused empty ones. Only the words are tested, not their meanings.
                if ((*text)[j].back() == ' ')
                    return fail(base + ".words",
                                concat({"第 ", intToText(static_cast<long long>(j / 2) + 1), " 个单词末尾有空格"}));
            }
            // Lesson 6 has a twentieth recording that is never played.
            if (!clipList(base + ".clips", words + (n == 6 ? 1 : 0), ClipKind::Word)) return false;
        }
        return true;
    }

    // Unlike the page and word Clips, these names are fixed in the program, so there is no list to
    // count and no line to mention in a message. They must stay the same as the paths content.cpp
    // looks up.
    bool feedback() {
        for (const char* name : {"practiceIntro", "findIntro", "quizDone", "right1", "right2", "right3", "tryAgain1",
                                 "tryAgain2", "tryAgain3", "tryAgain4"}) {
            const std::string path = std::string("feedback/") + name + ".wav";
            auto bytes = read(path, kClipFileLimit);
            if (!bytes || !clip(path, *bytes, ClipKind::Feedback, Text())) return false;
        }
        return true;
    }

    // A JPEG read whole to its end marker, of the size want gives (checked
    // before anything is decoded), queued for decoding.
    std::optional<JpegFormat> jpeg(const std::string& path, std::size_t limit) {
        auto bytes = read(path, limit);
        if (!bytes) return std::nullopt;
        Text why;
        auto f = readJpegFormat(*bytes, &why);
        if (!f) {
            fail(path, why);
            return std::nullopt;
        }
        // The two lists grow together, so the same index gives a picture and its path. Adding to
        // one alone would make decoding faults name the wrong file.
        toDecode_.push_back({*bytes, PictureFormat::Jpeg, f->width, f->height, 1});
        decodePaths_.push_back(path);
        return f;
    }

    // The picture is already queued when its size is compared, but a wrong size ends the run
    // before the queue is decoded.
    bool jpegOfSize(const std::string& path, std::size_t limit, int width, int height) {
        auto f = jpeg(path, limit);
        if (!f) return false;
        if (f->width == width && f->height == height) return true;
        return fail(path, concat({"图片是 ", intToText(f->width), " x ", intToText(f->height), "，应是 ",
                                  intToText(width), " x ", intToText(height)}));
    }

    bool pictures() {
        std::optional<JpegFormat> first;
        for (int page = 0; page < kTextbookPages; ++page) {
            const std::string path = "pictures/spread" + twoDigits(page) + ".jpg";
            auto f = jpeg(path, kSpreadFileLimit);
            if (!f) return false;
            if (f->width < 2101 || f->width > 2152 || f->height < 1517 || f->height > 1549)
                return fail(path, concat({"跨页图是 ", intToText(f->width), " x ", intToText(f->height),
                                          "，应在 2101..2152 x 1517..1549 之间"}));
            // The first spread sets the size for the rest. Another size within the allowed range
            // still fails if it differs from that of page 0.
            if (!first) first = f;
            if (f->width != first->width || f->height != first->height)
                return fail(path, concat({"跨页图是 ", intToText(f->width), " x ", intToText(f->height),
                                          "，和 spread00.jpg 的 ", intToText(first->width), " x ",
                                          intToText(first->height), " 不一样：所有跨页图应一样大"}));
        }
        const struct {
            const char* path;
            std::size_t limit;
            int width, height;
        } fixed[] = {
            {"pictures/drill.jpg", kDrillFileLimit, 4000, 2800},
            {"pictures/fillin.jpg", kSmallPictureLimit, 800, 600},
            {"pictures/wordorder.jpg", kSmallPictureLimit, 800, 600},
            {"pictures/tick.jpg", kSmallPictureLimit, 20, 20},
            {"pictures/cross.jpg", kSmallPictureLimit, 20, 20},
            {"pictures/listen.jpg", kSmallPictureLimit, 40, 40},
            {"buttons/back.jpg", kSmallPictureLimit, 40, 40},
            {"buttons/next.jpg", kSmallPictureLimit, 104, 40},
            {"buttons/answer.jpg", kSmallPictureLimit, 60, 40},
            {"buttons/ok.jpg", kSmallPictureLimit, 60, 40},
        };
        for (const auto& p : fixed) {
            if (!jpegOfSize(p.path, p.limit, p.width, p.height)) return false;
        }
        const std::string gifPath = "pictures/loading.gif";
        auto gifBytes = read(gifPath, kSmallPictureLimit);
        if (!gifBytes) return false;
        Text why;
        auto gif = readGifFormat(*gifBytes, &why);
        if (!gif) return fail(gifPath, why);
        // GIF delays are in hundredths of a second, so 20 stands for the 200 ms in the message.
        // The list must hold exactly eight of them, which also refuses a single frame with another
        // delay.
        if (gif->width != 32 || gif->height != 32 || gif->frames != 8 || gif->delays != std::vector<int>(8, 20) ||
            !gif->loops)
            return fail(gifPath, concat({"动画是 ", intToText(gif->width), " x ", intToText(gif->height), "、",
                                         intToText(gif->frames), " 帧，应是 32 x 32、8 帧、每帧 200 毫秒、循环播放"}));
        toDecode_.push_back({*gifBytes, PictureFormat::Gif, 32, 32, 8});
        decodePaths_.push_back(gifPath);

        // Without a decoder the pack passes on its formats and sizes alone.
        if (decoder_ == nullptr) return true;
        const auto results = decoder_->decodeAll(toDecode_);
        for (std::size_t i = 0; i < toDecode_.size(); ++i) {
            // A result list shorter than the queue counts as a failure of the first picture
            // without a result. A result that holds a text is the reason why that picture could
            // not be decoded.
            if (i >= results.size()) return fail(decodePaths_[i], "图片没有解码");
            if (results[i]) return fail(decodePaths_[i], "图片解不开：" + *results[i]);
        }
        return true;
    }

    // Held by reference, so the source must outlive the run.
    PackSource& source_;
    IPictureDecoder* decoder_;
    std::optional<PackFault> fault_;
    Layouts layouts_;
    std::set<std::string> checkedClips_;
    std::vector<PictureToDecode> toDecode_;
    std::vector<std::string> decodePaths_;
};

}  // namespace

// Returns the reason a name is refused, worded to follow the quoted name in the caller's message,
// or nullopt if the name may be used. It looks at the text only, not at whether the file exists.
std::optional<Text> badPackName(std::string_view name) {
    if (name.empty()) return Text("是空的");
    if (name[0] == '/') return Text("是绝对路径：只能用教材包里的相对路径");
    for (char c : name) {
        if (c == '\\') return Text("里有反斜杠：路径要用“/”分隔");
        if (c == ':') return Text("里有冒号：只能用教材包里的相对路径");
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return Text("里有控制字符");
    }
    std::size_t from = 0;
    // The test is <= so that a trailing slash is noticed. For "a/" the second round starts at 2,
    // the length, and finds an empty part. After a normal last part, from is one past the length
    // and the loop ends.
    while (from <= name.size()) {
        std::size_t to = name.find('/', from);
        if (to == std::string_view::npos) to = name.size();
        const std::string_view part = name.substr(from, to - from);
        if (part.empty()) return Text("里有空的一段（“//”或结尾的“/”）");
        if (part == ".") return Text("里有“.”一段");
        if (part == "..") return Text("里有“..”：不能用教材包外面的文件");
        from = to + 1;
    }
    return std::nullopt;
}

// Makes a new Checker for each call, so no fault, checked path or queued picture carries over from
// one pack to the next.
std::optional<PackFault> checkPack(PackSource& source, IPictureDecoder* decoder) {
    return Checker(source, decoder).run();
}

}  // namespace content::detail
