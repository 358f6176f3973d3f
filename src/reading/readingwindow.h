// The ReadingWindow: the page book of textbook spreads with their hot spots,
// the tool bar, and the translation popup. This library builds the window's
// design, prepares and scales it on creation, changes and turns pages, plays
// hot spots with their translation popup and runs the translation switch.
// It does not run the quizzes, the tick and answer box checks, the word drill
// or the exercise windows: those plug in through Context::hooks.
#pragma once

#include <functional>

#include "app/globalstate.h"
#include "quiz/quizoverlays.h"
#include "ui/runtime.h"

namespace reading {

// The design name of the ReadingWindow (its WindowId is rt.windowId(kDesignName)).
inline constexpr const char* kDesignName = "ReadingWindow";

// Extension points for the subsystems that live on the ReadingWindow. Each
// one left empty means: the control is there and does nothing.
struct Hooks {
    // Tool-bar buttons 练一练, 找一找, 填一填, 排序题 and 背单词.
    std::function<void()> practiceButton;
    std::function<void()> findButton;
    std::function<void()> fillInButton;
    std::function<void()> wordOrderButton;
    std::function<void()> drillButton;
    // Called while the design is built, to add handlers to each tick box and
    // answer box (page index 0..35, K from 1) and the drill controls to the
    // drill page's picture.
    std::function<void(int page, int k, ui::DesignNode& tickBox)> tickBox;
    std::function<void(int page, int k, ui::DesignNode& answerBox)> answerBox;
    std::function<void(ui::DesignNode& drillPicture)> drillPanel;
};

// What every handler of the ReadingWindow works on. It must outlive every
// ReadingWindow opened from its design: the handlers keep a reference to it.
struct Context {
    Context(ui::Runtime& runtime, app::GlobalState& state);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    ui::Runtime& rt;
    app::GlobalState& g;
    quiz::QuizContext quiz;  // window set to the ReadingWindow
    Hooks hooks;
    int pageChanges = 0;     // page-changed events handled so far

    ui::WindowId window() const { return quiz.window; }
    ui::ComponentRef named(const char* name) const { return rt.component(window(), name); }
};

// --- Design and creation ----------------------------------------------------
ui::DesignNode readingWindowDesign(Context& ctx);
// Shows the loading indicator and opens the ReadingWindow as a dialog (what
// start-up and the full-screen button do).
void openReadingWindow(Context& ctx);
void onReadingWindowCreated(Context& ctx);
void onFullScreenButton(Context& ctx);
void onExitButton(Context& ctx);

// --- Page book --------------------------------------------------------------
void onPageChanged(Context& ctx);
void applyPageButtonStates(Context& ctx, int k);
void hideFeedbackMarks(Context& ctx);
void onNextPage(Context& ctx);
void onPreviousPage(Context& ctx);
void onUnitChosen(Context& ctx);
// Sets the PageBook's current page and makes sure the page-changed handling
// ran for it, also when the page was shown already.
void showPage(Context& ctx, int page);

// --- Hot spots and translation popup ------------------------------------------
// The shared press operation of the hot spots; the pressed hot spot is the
// event's component.
void showTranslationPopup(Context& ctx, const ui::ByteSet& clip, const ui::Text& text);
// Press on hot spot K of a page 0..33: plays pageClips[K] with
// pageTranslations[K]; nothing at all when K lies beyond the current lists.
void onHotSpotPressed(Context& ctx, int k);
// Press on hot spot K of a word-list page (34 or 35): its own Clip, no text.
void onWordListHotSpotPressed(Context& ctx, int page, int k);
void onTranslationButton(Context& ctx);
void onPopupPressed(Context& ctx);

// A key pressed while the ReadingWindow has the keyboard (Windows key codes):
// PageUp (33) and PageDown (34) act as 上一页 and 下一页 while those are
// enabled and the window takes input; other keys do nothing.
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
void onWindowKey(Context& ctx, int keyCode);

}  // namespace reading
