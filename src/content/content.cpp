// The content model over the embedded pack: names and captions of the pages,
// the page scripts and clip lists, the layout and keys read from the pack's
// text files, the drill lessons, feedback recordings and pictures; and the
// operations that fill the current-page lists. The pack's text files are
// read once, at first use; everything handed out is a view of the image.
#include "content/content.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/packfiles.h"
#include "ui/text.h"

namespace content {

namespace {

using detail::findPackFile;
using detail::textLines;
using detail::words;

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::vector<ByteView> clipList(const std::string& indexPath) {
    std::vector<ByteView> out;
    for (const auto& line : textLines(findPackFile(indexPath))) out.push_back(findPackFile(line));
    return out;
}

Text asText(ByteView v) { return Text(reinterpret_cast<const char*>(v.data()), v.size()); }

int toInt(const std::string& s) { return std::atoi(s.c_str()); }

Rect rectAt(const std::vector<std::string>& w, std::size_t from) {
    if (w.size() < from + 4) return Rect{};
    return Rect{toInt(w[from]), toInt(w[from + 1]), toInt(w[from + 2]), toInt(w[from + 3])};
}

struct Pack {
    std::array<PageLayout, kTextbookPages> layouts;
    std::array<std::optional<PageContent>, kScriptPages> contents;
    std::array<std::vector<ByteView>, 2> wordListClips;  // pages 34 and 35
    std::array<DrillLesson, 6> lessons;
    std::array<std::vector<int>, kTextbookPages> tickKeys;
    std::array<std::vector<Text>, kTextbookPages> answerKeys;
    std::vector<ByteView> rightClips, tryAgainClips, wrongClips;
};

void readLayout(Pack& pack) {
    PageLayout* page = nullptr;
    for (const auto& line : textLines(findPackFile("layout.txt"))) {
        auto w = words(line);
        if (w.empty() || line[0] == '#') continue;
        const std::string& what = w[0];
        if (what == "page" && w.size() >= 2) {
            int k = toInt(w[1]);
            page = (k >= 0 && k < kTextbookPages) ? &pack.layouts[static_cast<std::size_t>(k)] : nullptr;
            continue;
        }
        if (page == nullptr) continue;
        if (what == "overlay" && w.size() >= 6) {
            page->overlay = rectAt(w, 1);
            page->overlayDigit = toInt(w[5]);
        } else if (what == "spot" && w.size() >= 6) {
            // Hot spots are listed by K in ascending order without gaps.
            page->hotSpots.push_back(rectAt(w, 2));
            if (w.size() >= 7 && w[6] == "nopress") page->noPressSpots.push_back(toInt(w[1]));
        } else if (what == "tick" && w.size() >= 6) {
            page->tickBoxes.push_back(rectAt(w, 2));
        } else if (what == "answer" && w.size() >= 6) {
            page->answerBoxes.push_back(rectAt(w, 2));
        } else if (what == "listen" && w.size() >= 5) {
            page->listenIcon = rectAt(w, 1);
        }
    }
}

void readKeys(Pack& pack) {
    for (const auto& line : textLines(findPackFile("keys.txt"))) {
        auto w = words(line);
        if (w.size() < 2 || line[0] == '#') continue;
        int page = toInt(w[1]);
        if (page < 0 || page >= kTextbookPages) continue;
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[0] == "ticks") pack.tickKeys[static_cast<std::size_t>(page)].push_back(toInt(w[i]));
            if (w[0] == "answers") pack.answerKeys[static_cast<std::size_t>(page)].push_back(w[i]);
        }
    }
}

Pack readPack() {
    Pack pack;
    readLayout(pack);
    readKeys(pack);
    for (int k = 0; k < kScriptPages; ++k) {
        std::string base = "pages/p" + twoDigits(k);
        ByteView script = findPackFile(base + ".script");
        if (script.empty() && findPackFile(base + ".clips").empty()) continue;
        pack.contents[static_cast<std::size_t>(k)] = PageContent{asText(script), clipList(base + ".clips")};
    }
    pack.wordListClips[0] = clipList("pages/p34.clips");
    pack.wordListClips[1] = clipList("pages/p35.clips");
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
    pack.wrongClips.assign(pack.tryAgainClips.begin(), pack.tryAgainClips.begin() + 3);
    return pack;
}

const Pack& pack() {
    static const Pack p = readPack();
    return p;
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
    static const int firstFour[] = {2, 4, 1, 3};
    int n = page < 4 ? firstFour[page] : page + 1;
    return Text("图片框底图") + std::to_string(n);
}

Text hotSpotPageText(int page) {
    if (page == 0) return "二";
    if (page == 1) return "四";
    return pageCaption(page);
}

LinePairs splitLinePairs(const Text& text) {
    LinePairs out;
    const std::vector<Text> lines = ui::splitText(text, "\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) (i % 2 == 0 ? out.first : out.second).push_back(lines[i]);
    return out;
}

std::optional<PageContent> pageContent(int page) {
    if (page < 0 || page >= kScriptPages) return std::nullopt;
    return pack().contents[static_cast<std::size_t>(page)];
}

ByteView hotSpotClip(int page, int k) {
    if (page != 34 && page != 35) return ByteView();
    const auto& clips = pack().wordListClips[static_cast<std::size_t>(page - 34)];
    if (k < 1 || k > static_cast<int>(clips.size())) return ByteView();
    return clips[static_cast<std::size_t>(k - 1)];
}

int hotSpotCount(int page) {
    if (!textbookPage(page)) return 0;
    return static_cast<int>(pack().layouts[static_cast<std::size_t>(page)].hotSpots.size());
}

const PageLayout& pageLayout(int page) {
    static const PageLayout none;
    if (!textbookPage(page)) return none;
    return pack().layouts[static_cast<std::size_t>(page)];
}

ByteView pagePicture(int page) {
    if (!textbookPage(page)) return ByteView();
    return findPackFile("pictures/spread" + twoDigits(page) + ".jpg");
}

ByteView drillPicture() { return findPackFile("pictures/drill.jpg"); }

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

std::vector<int> tickKeys(int page) {
    if (!textbookPage(page)) return {};
    return pack().tickKeys[static_cast<std::size_t>(page)];
}

std::vector<Text> answerKeys(int page) {
    if (!textbookPage(page)) return {};
    return pack().answerKeys[static_cast<std::size_t>(page)];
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
        if (std::strcmp(name, f.caption) == 0 || std::strcmp(name, f.ascii) == 0) return findPackFile(f.path);
    }
    return ByteView();
}

ByteView packFile(const char* path) {
    if (path == nullptr) return ByteView();
    return findPackFile(path);
}

}  // namespace content
