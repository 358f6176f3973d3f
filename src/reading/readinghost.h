// What the reading window offers the exercises that plug into it: the page's
// items and index, going to a page, covering the page for a quiz, and the
// two shared parts with their owners, the translation popup and the answer
// marks. An exercise reaches the reading window through this alone (and
// exercise.h); who writes the window's shared components is then the
// owners' business.
#pragma once

#include <vector>

#include "content/content.h"
#include "reading/feedbackmarks.h"
#include "reading/pageitems.h"
#include "reading/translationpopup.h"
#include "ui/runtime.h"

namespace reading {

// The quiz overlays: enabled, one covers its whole page and takes every press
// on it, so that none reaches a hot spot or a box.
enum class OverlayState { Enabled, Disabled };

// Why the page shown changes. The tool bar's turns and unit choice and the
// opening of the drill page tidy the page first (marks, overlays, items, as
// each does); any other change (the drill's return, say) does not.
enum class PageMove { Plain, Next, Previous, Unit, DrillPage };

struct PageChange {
    int page = 0;                   // the page shown now (unchanged when a message said why)
    PageMove move = PageMove::Plain;
};

class ReadingHost {
public:
    virtual ~ReadingHost() = default;

    virtual ui::Runtime& runtime() = 0;
    // The ReadingWindow (its identity stays the same across rebuilds).
    virtual ui::WindowId window() const = 0;

    // The items of the page loaded last: empty after a turn that loaded none.
    virtual const PageItems& pageItems() const = 0;
    // The textbook page the tool bar turns from (0 to 35).
    virtual int pageIndex() const = 0;
    // Shows page `page` (loaded again when it is shown already), tidied first
    // as `move` says.
    virtual void goToPage(int page, PageMove move) = 0;
    // The places of the hot spots of page pageIndex(), hot spot K at K - 1,
    // in the coordinates of its page picture.
    virtual std::vector<content::Rect> hotSpotPlaces() const = 0;

    virtual void setQuizOverlays(OverlayState state) = 0;
    virtual TranslationPopup& popup() = 0;
    virtual FeedbackMarks& marks() = 0;
};

}  // namespace reading
