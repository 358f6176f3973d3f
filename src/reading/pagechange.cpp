// Page change, page turning and unit choice. Page change loads the shown
// page's items and sets which tool-bar buttons apply; turning, unit choice
// and the drill page's opening tidy the page first (one step, as each move
// does it) and then only set the page book's current page. The exercises
// hear of each once, after the page is loaded.
#include "content/content.h"
#include "reading/names.h"
#include "reading/readingwindow.h"

namespace reading {

using ui::Role;
using namespace names;

namespace {

// What tidying the page does before each move leaves it. Unit choice lets a
// playing Clip go on and leaves 排序题 as it was (page change sets it anyway
// whenever the page changes); the drill page's opening neither hides the
// marks nor enables any button (page change disables them there).
struct TidyRule {
    bool stopSound;
    bool hideMarks;
    std::vector<const char*> enable;
};

TidyRule tidyRule(PageMove move) {
    switch (move) {
        case PageMove::Next:
        case PageMove::Previous: return {true, true, {kFind, kPractice, kFillIn, kWordOrder}};
        case PageMove::Unit: return {false, true, {kFind, kPractice, kFillIn}};
        case PageMove::DrillPage: return {true, false, {}};
        case PageMove::Plain: break;
    }
    return {false, false, {}};
}

void tellExercises(Context& ctx, int page, PageMove move) {
    ctx.forEachExercise([page, move](Exercise& e) { e.pageChanged(PageChange{page, move}); });
}

int shownPage(const Context& ctx) { return ctx.rt.readInt(ctx.named(kPageBook), Role::CurrentPage); }

// A tidied move: the exercises hear of it with the page change that follows,
// or at its end when a message kept the page.
template <typename Fn>
void leavePage(Context& ctx, PageMove how, Fn turn) {
    tidyPage(ctx, how);
    ctx.pendingMove = how;
    turn();
    if (ctx.pendingMove) {
        ctx.pendingMove.reset();
        tellExercises(ctx, shownPage(ctx), how);
    }
}

}  // namespace

void onPageChanged(Context& ctx) {
    ++ctx.pageChanges;
    ctx.popup().hide();
    const int k = shownPage(ctx);
    // The word-list and drill pages load nothing: the items stay as they are
    // (none, after a turn).
    loadPageContent(ctx.g, k);
    applyPageButtonStates(ctx, k);
    const PageMove how = ctx.pendingMove.value_or(PageMove::Plain);
    ctx.pendingMove.reset();
    tellExercises(ctx, k, how);
}

void applyPageButtonStates(Context& ctx, int k) {
    ui::Runtime& rt = ctx.rt;
    // The exercises and the translation switch need a page script; 下一页
    // stops at the last textbook page.
    for (const char* name : {kWordOrder, kFind, kPractice, kFillIn, kTranslation})
        rt.writeProperty(ctx.named(name), Role::Disabled, k >= content::kScriptPages);
    rt.writeProperty(ctx.named(kNext), Role::Disabled, k >= content::kLastTextbookPage);
    rt.writeProperty(ctx.named(kPrevious), Role::Disabled, k == 0);
}

void showPage(Context& ctx, int page) {
    const int before = ctx.pageChanges;
    ctx.rt.writeProperty(ctx.named(kPageBook), Role::CurrentPage, page);
    // Writing the page already shown raises no page-changed event, but the
    // callers have emptied the items: load the page again.
    if (ctx.pageChanges == before) onPageChanged(ctx);
}

void tidyPage(Context& ctx, PageMove how) {
    const TidyRule rule = tidyRule(how);
    if (rule.stopSound) ctx.rt.stopSound();
    if (rule.hideMarks) ctx.marks().hideAll();
    setQuizOverlays(ctx, OverlayState::Disabled);
    clearPageLists(ctx.g);
    for (const char* name : rule.enable) ctx.rt.writeProperty(ctx.named(name), Role::Disabled, false);
}

void onNextPage(Context& ctx) {
    leavePage(ctx, PageMove::Next, [&] {
        if (ctx.g.currentPageIndex < content::kLastTextbookPage) {
            ctx.g.currentPageIndex = ctx.g.currentPageIndex + 1;
            showPage(ctx, ctx.g.currentPageIndex);
        } else {
            ctx.rt.messageBox(kLastPage);
            // The one before the last, as it always was.
            ctx.g.currentPageIndex = content::kLastTextbookPage - 1;
        }
    });
}

void onPreviousPage(Context& ctx) {
    leavePage(ctx, PageMove::Previous, [&] {
        if (ctx.g.currentPageIndex >= 1) {
            ctx.g.currentPageIndex = ctx.g.currentPageIndex - 1;
            showPage(ctx, ctx.g.currentPageIndex);
        } else {
            ctx.rt.messageBox(kFirstPage);
            ctx.g.currentPageIndex = 0;
        }
    });
}

void onUnitChosen(Context& ctx) {
    leavePage(ctx, PageMove::Unit, [&] {
        const ui::ComponentRef combo = ctx.named(kUnitCombo);
        const int value = ctx.rt.comboItemValue(combo, ctx.rt.readInt(combo, Role::Selection));
        for (const content::Unit& unit : content::unitTable()) {
            if (unit.value != value) continue;
            showPage(ctx, unit.firstPage);
            ctx.g.currentPageIndex = unit.firstPage;
            return;
        }
        // An item value outside the unit table changes nothing more.
    });
}

void Context::goToPage(int page, PageMove how) {
    if (how == PageMove::Plain) return showPage(*this, page);
    leavePage(*this, how, [&] { showPage(*this, page); });
}

void loadPageContent(ReadingState& g, int page) {
    if (content::pageKind(page) == content::PageKind::Script) g.pageItems = PageItems::ofPage(page);
}

void clearPageLists(ReadingState& g) { g.pageItems.clear(); }

}  // namespace reading
