// Page change, page turning and unit choice. Page change loads the shown
// page into the current-page lists and sets which tool-bar buttons apply;
// turning and unit choice tidy the page (marks, quizzes, lists) first and
// then only set the page book's current page.
#include "content/content.h"
#include "reading/names.h"
#include "reading/readingwindow.h"

namespace reading {

using ui::Role;
using namespace names;

void onPageChanged(Context& ctx) {
    ++ctx.pageChanges;
    ui::Runtime& rt = ctx.rt;
    rt.writeProperty(ctx.named(kPopup), Role::Visible, false);
    const int k = rt.readInt(ctx.named(kPageBook), Role::CurrentPage);
    if (k >= 0 && k < content::kScriptPages) loadPageContent(ctx.g, k);
    // On the word-list and drill pages this copies whatever pageClips holds
    // (nothing, after a page turn).
    ctx.g.exerciseClips.replace(ui::copyList(ctx.g.pageClips));
    applyPageButtonStates(ctx, k);
    ctx.forEachExercise([k](Exercise& e) { e.pageChanged(k); });
}

void applyPageButtonStates(Context& ctx, int k) {
    ui::Runtime& rt = ctx.rt;
    for (const char* name : {kWordOrder, kFind, kPractice, kFillIn, kTranslation})
        rt.writeProperty(ctx.named(name), Role::Disabled, k >= 34);
    rt.writeProperty(ctx.named(kNext), Role::Disabled, k >= 35);
    rt.writeProperty(ctx.named(kPrevious), Role::Disabled, k == 0);
}

void showPage(Context& ctx, int page) {
    const int before = ctx.pageChanges;
    ctx.rt.writeProperty(ctx.named(kPageBook), Role::CurrentPage, page);
    // Writing the page already shown raises no page-changed event, but the
    // callers have emptied the lists: load the page again.
    if (ctx.pageChanges == before) onPageChanged(ctx);
}

void hideFeedbackMarks(Context& ctx) {
    ui::FindCriteria criteria;
    criteria.lowestTag = kMarkTagLow;
    criteria.highestTag = kMarkTagHigh;
    const ui::FoundList marks = ctx.rt.findComponents(ctx.window(), criteria);
    for (int i = 0; i < ui::Runtime::foundCount(marks); ++i)
        ctx.rt.writeProperty(ui::Runtime::foundItem(marks, i), Role::Visible, false);
}

namespace {

// Empties the current-page lists and whatever the exercises keep of the page.
void leavePageLists(Context& ctx, Turn turn) {
    clearPageLists(ctx.g);
    ctx.forEachExercise([turn](Exercise& e) { e.pageTurning(turn); });
}

// The tidying that both page-turn buttons do before they turn.
void tidyForTurn(Context& ctx, Turn turn) {
    ctx.rt.stopSound();
    if (ctx.g.feedbackMarksShown == 1) hideFeedbackMarks(ctx);
    setQuizOverlays(ctx, kOverlaysDisabled);
    leavePageLists(ctx, turn);
    for (const char* name : {kFind, kPractice, kFillIn, kWordOrder})
        ctx.rt.writeProperty(ctx.named(name), Role::Disabled, false);
}

}  // namespace

void onNextPage(Context& ctx) {
    tidyForTurn(ctx, Turn::Next);
    if (ctx.g.currentPageIndex <= 34) {
        ctx.g.currentPageIndex = ctx.g.currentPageIndex + 1;
        showPage(ctx, ctx.g.currentPageIndex);
    } else {
        ctx.rt.messageBox(kLastPage);
        ctx.g.currentPageIndex = 34;
    }
}

void onPreviousPage(Context& ctx) {
    tidyForTurn(ctx, Turn::Previous);
    if (ctx.g.currentPageIndex >= 1) {
        ctx.g.currentPageIndex = ctx.g.currentPageIndex - 1;
        showPage(ctx, ctx.g.currentPageIndex);
    } else {
        ctx.rt.messageBox(kFirstPage);
        ctx.g.currentPageIndex = 0;
    }
}

void onUnitChosen(Context& ctx) {
    ui::Runtime& rt = ctx.rt;
    leavePageLists(ctx, Turn::Unit);
    if (ctx.g.feedbackMarksShown == 1) hideFeedbackMarks(ctx);
    setQuizOverlays(ctx, kOverlaysDisabled);
    // 排序 is left as it was; the page change below sets all of them anyway.
    for (const char* name : {kFind, kPractice, kFillIn})
        rt.writeProperty(ctx.named(name), Role::Disabled, false);

    const ui::ComponentRef combo = ctx.named(kUnitCombo);
    const int value = rt.comboItemValue(combo, rt.readInt(combo, Role::Selection));
    if (value < 1 || value > 9) return;
    for (const content::Unit& unit : content::unitTable()) {
        if (unit.value != value) continue;
        showPage(ctx, unit.firstPage);
        ctx.g.currentPageIndex = unit.firstPage;
        return;
    }
}

}  // namespace reading
