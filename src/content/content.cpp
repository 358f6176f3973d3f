// The content model over the embedded pack: names and captions of the pages,
// the page scripts and clip lists, the layout and keys read from the pack's
// text files, the drill lessons, feedback recordings and pictures; and the
// operations that fill the current-page lists. The pack's text files are
// read once, at first use; everything handed out is a view of the pack in
// use: the program image, or a pack loaded at run time (held to the end).
#include "content/content.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "content/packfiles.h"
#include "core/text.h"

namespace content {

namespace {

using detail::findPackFile;
using detail::textLines;

// Pads to two digits, so page 5 asks for "pages/p05.script". Without the zero, the files of pages
// 0 to 9 would not be found.
std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Reads an index file of the pack that names one recording a line. The views come out in line
// order, so the position in the list ties a Clip to its item, word or hot spot. Nothing is checked
// here; a name goes to the lookup as it stands.
std::vector<ByteView> clipList(const std::string& indexPath) {
    std::vector<ByteView> out;
    for (const auto& line : textLines(findPackFile(indexPath))) out.push_back(findPackFile(line));
    return out;
}

Text asText(ByteView v) { return Text(reinterpret_cast<const char*>(v.data()), v.size()); }

// Everything read ahead from one pack. Entries are stored from 0 even where callers count from 1,
// so lesson 1 is lessons[0] and page 34 is wordListClips[0].
struct Pack {
    detail::Layouts layouts;
    std::array<std::optional<PageContent>, kScriptPages> contents;
    std::array<std::vector<ByteView>, 2> wordListClips;  // pages 34 and 35
    std::array<DrillLesson, 6> lessons;
    detail::Keys keys;
    std::vector<ByteView> rightClips, tryAgainClips, wrongClips;
};

Pack readPack() {
    Pack pack;
    // The pack in use has passed the checks (the embedded one in the pack
    // test, a loaded one before it was taken), so nothing is left unread.
    detail::readLayout(findPackFile("layout.txt"), pack.layouts, nullptr);
    detail::readKeys(findPackFile("keys.txt"), pack.keys, nullptr);
    for (int k = 0; k < kScriptPages; ++k) {
        std::string base = "pages/p" + twoDigits(k);
        ByteView script = findPackFile(base + ".script");
        // A page that lacks both files keeps an empty optional, which pageContent passes on as
        // nullopt. One of the two files is enough for an entry to be made.
        if (script.empty() && findPackFile(base + ".clips").empty()) continue;
        pack.contents[static_cast<std::size_t>(k)] = PageContent{asText(script), clipList(base + ".clips")};
    }
    pack.wordListClips[0] = clipList("pages/p34.clips");
    pack.wordListClips[1] = clipList("pages/p35.clips");
    // The subtraction below must match the one in drillLesson: files and callers number the
    // lessons 1 to 6, the array 0 to 5.
    for (int n = 1; n <= 6; ++n) {
        std::string base = "drill/lesson" + std::to_string(n);
        pack.lessons[static_cast<std::size_t>(n - 1)] =
            DrillLesson{asText(findPackFile(base + ".words")), clipList(base + ".clips")};
    }
    for (const char* name : {"feedback/right1.wav", "feedback/right2.wav", "feedback/right3.wav"})
        pack.rightClips.push_back(findPackFile(name));
    for (const char* name :
         {"feedback/tryAgain1.wav", "feedback/tryAgain2.wav", "feedback/tryAgain3.wav", "feedback/tryAgain4.wav"})
        pack.tryAgainClips.push_back(findPackFile(name));
    // Takes the first three of the four try-again Clips, so this must come after the loop that
    // fills them. That loop pushes one view for each name, whatever the lookup gives, so begin() +
    // 3 stays within the vector.
    pack.wrongClips.assign(pack.tryAgainClips.begin(), pack.tryAgainClips.begin() + 3);
    return pack;
}

// The model of the pack in use, read at first use. A model replaced by
// that of a newer pack is kept: references to it stay valid.
const Pack& pack() {
    const LoadedPack* loaded = detail::packInUse();
    if (loaded == nullptr) {
        // Built at the first call that finds no loaded pack, and kept to the end of the run even
        // if a pack is loaded later.
        static const Pack embedded = readPack();
        return embedded;
    }
    // Each model sits in its own allocation, so growing the vector moves only the pointers. With
    // the models stored directly in the vector, a second load could leave references from
    // pageLayout or drillLesson dangling.
    static std::vector<std::pair<const LoadedPack*, std::unique_ptr<const Pack>>> models;
    if (models.empty() || models.back().first != loaded)
        models.emplace_back(loaded, std::make_unique<const Pack>(readPack()));
    return *models.back().second;
}

bool textbookPage(int page) { return page >= 0 && page < kTextbookPages; }

}  // namespace

Text pageCaption(int page) {
    if (page == kDrillPage) return "背单词";
    if (!textbookPage(page)) return Text();
    return std::to_string(2 * (page + 1));
}

Text pictureName(int page) {
    if (page == kDrillPage) return "图片框底图背单词";
    if (!textbookPage(page)) return Text();
    // The four numbers are 1 to 4 in another order. From page 4 on the number is page + 1, which
    // starts at 5, so no two textbook pages share a picture name.
    static const int firstFour[] = {2, 4, 1, 3};
    int n = page < 4 ? firstFour[page] : page + 1;
    return Text("图片框底图") + std::to_string(n);
}

Text hotSpotPageText(int page) {
    if (page == 0) return "二";
    if (page == 1) return "四";
    return pageCaption(page);
}

// Lines at even indexes go to first and those at odd indexes to second: four lines give two of
// each. With an odd number of lines, first is one longer than second, so callers should not assume
// equal sizes.
LinePairs splitLinePairs(const Text& text) {
    LinePairs out;
    const std::vector<Text> lines = ui::splitText(text, "\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) (i % 2 == 0 ? out.first : out.second).push_back(lines[i]);
    return out;
}

// Returns a copy of the stored optional, not a reference. Pages 34 and 35 give nullopt although
// they are textbook pages, because they have Clips but no script.
std::optional<PageContent> pageContent(int page) {
    if (page < 0 || page >= kScriptPages) return std::nullopt;
    return pack().contents[static_cast<std::size_t>(page)];
}

ByteView hotSpotClip(int page, int k) {
    if (page != 34 && page != 35) return ByteView();
    const auto& clips = pack().wordListClips[static_cast<std::size_t>(page - 34)];
    // K counts from 1, so K = 1 on page 34 is the first line of p34.clips. Zero, negative and too
    // large values give an empty view.
    if (k < 1 || k > static_cast<int>(clips.size())) return ByteView();
    return clips[static_cast<std::size_t>(k - 1)];
}

// Counts the spots of the layout, not the Clips. The two can differ: the pack checks ask for 25
// hot spots and 26 Clips on page 23.
int hotSpotCount(int page) {
    if (!textbookPage(page)) return 0;
    return static_cast<int>(pack().layouts[static_cast<std::size_t>(page)].hotSpots.size());
}

const PageLayout& pageLayout(int page) {
    // A static empty layout lets the function return a reference for pages outside the book too.
    static const PageLayout none;
    if (!textbookPage(page)) return none;
    return pack().layouts[static_cast<std::size_t>(page)];
}

ByteView pagePicture(int page) {
    if (!textbookPage(page)) return ByteView();
    // Looked up at each call and not kept in the model, so the result follows the pack in use at
    // that moment.
    return findPackFile("pictures/spread" + twoDigits(page) + ".jpg");
}

ByteView drillPicture() { return findPackFile("pictures/drill.jpg"); }

// Fixed in the program, not read from the pack. The last number is a page index from 0, so Unit 2
// opens at page 5 and the word list at page 34, the first page after the scripts.
const std::vector<Unit>& unitTable() {
    static const std::vector<Unit> units = {
        {"Unit 1", 1, 0},    {"Unit 2", 2, 5},  {"Unit 3", 3, 10}, {"Recycle 1", 4, 15}, {"Unit 4", 5, 17},
        {"Unit 5", 6, 22},   {"Unit 6", 7, 27}, {"Recycle 2", 8, 32}, {"单词表", 9, 34},
    };
    return units;
}

const DrillLesson& drillLesson(int lesson) {
    static const DrillLesson none;
    if (lesson < 1 || lesson > 6) return none;
    return pack().lessons[static_cast<std::size_t>(lesson - 1)];
}

// Returns a copy, so a caller may change its list without touching the model.
std::vector<int> tickKeys(int page) {
    if (!textbookPage(page)) return {};
    return pack().keys.ticks[static_cast<std::size_t>(page)];
}

std::vector<Text> answerKeys(int page) {
    if (!textbookPage(page)) return {};
    return pack().keys.answers[static_cast<std::size_t>(page)];
}

ByteView practiceIntroClip() { return findPackFile("feedback/practiceIntro.wav"); }
ByteView findIntroClip() { return findPackFile("feedback/findIntro.wav"); }
ByteView quizDoneClip() { return findPackFile("feedback/quizDone.wav"); }
const std::vector<ByteView>& rightAnswerClips() { return pack().rightClips; }
const std::vector<ByteView>& tryAgainClips() { return pack().tryAgainClips; }
const std::vector<ByteView>& wrongAnswerClips() { return pack().wrongClips; }

ByteView tickPicture() { return findPackFile("pictures/tick.jpg"); }
ByteView crossPicture() { return findPackFile("pictures/cross.jpg"); }
ByteView listenPicture() { return findPackFile("pictures/listen.jpg"); }
ByteView loadingGif() { return findPackFile("pictures/loading.gif"); }
ByteView fillInBackground() { return findPackFile("pictures/fillin.jpg"); }
ByteView wordOrderBackground() { return findPackFile("pictures/wordorder.jpg"); }

ByteView buttonFace(const char* name) {
    if (name == nullptr) return ByteView();
    static const struct {
        const char* caption;
        const char* ascii;
        const char* path;
    } faces[] = {
        {"返回", "back", "buttons/back.jpg"},
        {"下一题", "next", "buttons/next.jpg"},
        {"答案", "answer", "buttons/answer.jpg"},
        {"确定", "ok", "buttons/ok.jpg"},
    };
    for (const auto& f : faces) {
        // The name must equal the caption or the ASCII name byte for byte; both lead to the same
        // file. An unknown name falls through to the empty view.
        if (std::strcmp(name, f.caption) == 0 || std::strcmp(name, f.ascii) == 0) return findPackFile(f.path);
    }
    return ByteView();
}

ByteView packFile(const char* path) {
    if (path == nullptr) return ByteView();
    return findPackFile(path);
}

}  // namespace content
