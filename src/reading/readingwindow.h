// The ReadingWindow: the page book of textbook spreads with their hot spots,
// the tool bar, and the translation popup. This library builds the window's
// design, prepares and scales it on creation, changes and turns pages, plays
// hot spots with their translation popup and runs the translation switch.
// It also owns the quiz overlays (switched on and off here, their presses
// handed on). It runs no exercise itself: the quizzes, the tick and answer
// boxes, the word drill and the exercise windows plug in as Exercises.
#pragma once

#include <vector>

#include "reading/exercise.h"
#include "reading/readingstate.h"
#include "ui/runtime.h"

namespace reading {

// The design name of the ReadingWindow (its WindowId is rt.windowId(kDesignName)).
inline constexpr const char* kDesignName = "ReadingWindow";

// What every handler of the ReadingWindow works on. It must outlive every
// ReadingWindow opened from its design: the handlers keep a reference to it.
struct Context {
    Context(ui::Runtime& runtime, ReadingState& state);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    ui::Runtime& rt;
    ReadingState& g;
    // Called in this order at every step; the program registers them once.
    std::vector<Exercise*> exercises;
    int pageChanges = 0;  // page-changed events handled so far

    ui::WindowId window() const { return window_; }
    ui::ComponentRef named(const char* name) const { return rt.component(window(), name); }

    template <typename Fn>
    void forEachExercise(Fn fn) const {
        for (Exercise* e : exercises) fn(*e);
    }

private:
    ui::WindowId window_;
};

// --- Design and creation ----------------------------------------------------
ui::DesignNode readingWindowDesign(Context& ctx);
// Shows the loading indicator and opens the ReadingWindow as a dialog (what
// start-up and the full-screen button do).
void openReadingWindow(Context& ctx);
void onReadingWindowCreated(Context& ctx);
void onFullScreenButton(Context& ctx);
void onExitButton(Context& ctx);
// The end of the program: every exercise hears it once.
void atExit(Context& ctx);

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

// --- Current-page lists ----------------------------------------------------
// Splits a PageScript into pageSentences (odd lines) and pageTranslations
// (even lines).
void splitPageScript(ReadingState& g, const ui::Text& script);
// Loads page k's content into pageSentences, pageTranslations and pageClips;
// pages without content load nothing.
void loadPageContent(ReadingState& g, int page);
// Empties pageClips, pageTranslations and pageSentences.
void clearPageLists(ReadingState& g);

// --- Quiz overlays ------------------------------------------------------------
// One disabled transparent label per textbook page that, while a quiz runs,
// is enabled and sized to the page picture so that every press on the page
// reaches the quiz instead of the hot spots.
inline constexpr const char* kOverlayPrefix = "透明标签练一练是否错误";
inline constexpr const char* kOverlaysEnabled = "可用";
inline constexpr const char* kOverlaysDisabled = "不可用";
// Enables every overlay when state is exactly "可用", disables them otherwise,
// and gives each the width and height of 图片框底图2.
void setQuizOverlays(Context& ctx, const ui::Text& state);
// The press handler of every overlay: hands the press to the exercises.
void onOverlayPressed(Context& ctx, int x, int y);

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
