// The textbook as data: page pictures, PageScripts and clip lists, word-list
// Clips, drill lessons, exercise keys, feedback recordings and the page
// layout (hot spots, boxes, overlays, listen icons), from the pack in use:
// the one embedded in the program image, or a pack folder taken at start-up
// (packloader.h). Views handed out stay valid for the whole run.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/value.h"

namespace content {

using ui::ByteView;
using ui::Text;

constexpr int kTextbookPages = 36;   // pages 0..35
constexpr int kScriptPages = 34;     // pages 0..33 have a PageContent
constexpr int kLastTextbookPage = kTextbookPages - 1;  // the second word-list page
constexpr int kDrillPage = 36;

// What a page of the page book holds: a spread with its page script, a
// word-list spread (its hot spots play Clips of their own), or the drill.
enum class PageKind { Script, WordList, Drill, Outside };
constexpr PageKind pageKind(int page) {
    if (page >= 0 && page < kScriptPages) return PageKind::Script;
    if (page >= kScriptPages && page < kTextbookPages) return PageKind::WordList;
    return page == kDrillPage ? PageKind::Drill : PageKind::Outside;
}

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct PageContent {
    Text script;                  // GBK, 2n lines separated by CR LF
    std::vector<ByteView> clips;  // n Clips, Clip j belongs to item j
};

// Layout of one textbook page in design coordinates of its 800 x 540 picture.
struct PageLayout {
    std::vector<Rect> hotSpots;     // hot spot K is hotSpots[K - 1]
    Rect overlay;                   // the quiz overlay's design place (20 x 20)
    int overlayDigit = 1;           // last digit of the overlay's name
    std::vector<Rect> tickBoxes;    // 15 x 16 each
    std::vector<Rect> answerBoxes;
    std::optional<Rect> listenIcon; // 20 x 20
    std::vector<int> noPressSpots;  // K of hot spots drawn and recorded but without press handling
};

// The odd and the even lines of a text of CR LF-separated lines (an English
// line, then its Chinese line, and so on): page scripts and drill word texts.
using LinePairs = std::pair<std::vector<Text>, std::vector<Text>>;
LinePairs splitLinePairs(const Text& text);

// Caption of page k: "2" .. "72" for textbook pages, "背单词" for page 36.
Text pageCaption(int page);
// Name of page k's picture box (图片框底图2, 图片框底图4, 图片框底图1, 图片框底图3, then k + 1).
Text pictureName(int page);
// P as written in hot-spot names: "二" and "四" on pages 0 and 1, digits elsewhere.
Text hotSpotPageText(int page);

std::optional<PageContent> pageContent(int page);   // pages 0..33, else nullopt
ByteView hotSpotClip(int page, int k);               // pages 34, 35; K from 1
int hotSpotCount(int page);                          // pages 0..35
const PageLayout& pageLayout(int page);              // pages 0..35
ByteView pagePicture(int page);                      // pages 0..35
ByteView drillPicture();                             // 4000 x 2800

struct Unit {
    Text text;
    int value = 0;
    int firstPage = 0;
};
const std::vector<Unit>& unitTable();  // nine units, values 1..9

struct DrillLesson {
    Text words;                   // English word, meaning, ... separated by CR LF
    std::vector<ByteView> clips;  // Clip k belongs to word k
};
const DrillLesson& drillLesson(int lesson);  // 1..6

// Exercise keys of the tick and answer boxes of a page (empty when none).
std::vector<int> tickKeys(int page);
std::vector<Text> answerKeys(int page);

// Feedback and instruction recordings.
ByteView practiceIntroClip();
ByteView findIntroClip();
ByteView quizDoneClip();
const std::vector<ByteView>& rightAnswerClips();  // 3
const std::vector<ByteView>& tryAgainClips();     // 4
const std::vector<ByteView>& wrongAnswerClips();  // 3 of the try-again Clips

// Pictures.
ByteView tickPicture();     // 20 x 20 JPEG
ByteView crossPicture();    // 20 x 20 JPEG
ByteView listenPicture();   // 40 x 40 JPEG
ByteView loadingGif();      // 32 x 32, 8 frames of 200 ms
ByteView fillInBackground();
ByteView wordOrderBackground();
ByteView buttonFace(const char* name);  // super button faces; empty view when absent

// Raw access to an embedded file of the pack by its path inside the pack.
ByteView packFile(const char* path);

}  // namespace content
