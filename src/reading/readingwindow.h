// The ReadingWindow: the page book of textbook spreads with their hot spots,
// the tool bar, and the translation popup. This library builds the window's
// design, prepares and scales it on creation, changes, turns and tidies
// pages, plays hot spots with their translation and runs the translation
// switch. It owns the window's shared parts (the popup, the answer marks, the
// quiz overlays) and offers them to the exercises as their ReadingHost. It
// runs no exercise itself: the quizzes, the tick and answer boxes, the word
// drill and the exercise windows plug in as Exercises.
#pragma once

#include <optional>
#include <vector>

#include "reading/exercise.h"
#include "reading/readinghost.h"
#include "reading/readingstate.h"
#include "ui/runtime.h"

namespace reading {

// The design name of the ReadingWindow (its WindowId is rt.windowId(kDesignName)).
inline constexpr const char* kDesignName = "ReadingWindow";

// What every handler of the ReadingWindow works on, and the exercises' host.
// It must outlive every ReadingWindow opened from its design: the handlers
// keep a reference to it.
class Context final : public ReadingHost {
public:
    Context(ui::Runtime& runtime, ReadingState& state);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    ui::Runtime& rt;
    ReadingState& g;
    // Called in this order at every step; the program registers them once.
    std::vector<Exercise*> exercises;
    int pageChanges = 0;  // page-changed events handled so far
    // The move that tidied the page and whose page change the exercises
    // have not heard of yet.
    std::optional<PageMove> pendingMove;
    // What the quiz overlays of the window open now were last switched to
    // (nothing yet: as designed, disabled and small).
    std::optional<OverlayState> overlays;

    ui::ComponentRef named(const char* name) const { return rt.component(window(), name); }

    template <typename Fn>
    void forEachExercise(Fn fn) const {
        for (Exercise* e : exercises) fn(*e);
    }

    // ReadingHost
    ui::Runtime& runtime() override { return rt; }
    ui::WindowId window() const override { return window_; }
    const PageItems& pageItems() const override { return g.pageItems; }
    int pageIndex() const override { return g.currentPageIndex; }
    void goToPage(int page, PageMove move) override;
    std::vector<content::Rect> hotSpotPlaces() const override;
    void setQuizOverlays(OverlayState state) override;
    TranslationPopup& popup() override { return popup_; }
    FeedbackMarks& marks() override { return marks_; }

private:
    ui::WindowId window_;
    TranslationPopup popup_;
    FeedbackMarks marks_;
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
void onNextPage(Context& ctx);
void onPreviousPage(Context& ctx);
void onUnitChosen(Context& ctx);
// The one tidying of the page before it is left, as the move does it: the
// sound, the answer marks, the quiz overlays, the items, the exercise buttons.
void tidyPage(Context& ctx, PageMove move);
// Sets the PageBook's current page and makes sure the page-changed handling
// ran for it, also when the page was shown already.
void showPage(Context& ctx, int page);

// --- The page's items ---------------------------------------------------------
// Loads page k's items; pages without a page script load nothing.
void loadPageContent(ReadingState& g, int page);
// Empties the page's items.
void clearPageLists(ReadingState& g);

// --- Quiz overlays ------------------------------------------------------------
// One disabled transparent label per textbook page that, while a quiz runs,
// is enabled and sized to the page picture so that every press on the page
// reaches the quiz instead of the hot spots. Switches all of them and gives
// each the width and height of the reference picture.
void setQuizOverlays(Context& ctx, OverlayState state);
// The press handler of every overlay: hands the press to the exercises, in
// the page picture's coordinates.
void onOverlayPressed(Context& ctx, int x, int y);

// --- Hot spots and translation popup ------------------------------------------
// The shared press operation of the hot spots: stops the sound, plays the
// Clip and shows the text beside the pressed hot spot (the event's component).
void showTranslationPopup(Context& ctx, ui::ByteView clip, const ui::Text& text);
// Press on hot spot K of a page 0..33: plays item K with its translation;
// nothing at all when K lies beyond the page's items.
void onHotSpotPressed(Context& ctx, int k);
// Press on hot spot K of a word-list page (34 or 35): its own Clip, no text.
void onWordListHotSpotPressed(Context& ctx, int page, int k);
void onTranslationButton(Context& ctx);
void onPopupPressed(Context& ctx);

// A key pressed while the ReadingWindow has the keyboard: PageUp and PageDown
// act as 上一页 and 下一页 while those are enabled and the window takes input,
// also from an answer box with the focus, but not from the drill's word box;
// other keys do nothing.
void onWindowKey(Context& ctx, int keyCode);

}  // namespace reading
