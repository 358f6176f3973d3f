/*
 * Copies a template into tick or cross marks, then places or hides them. add records the copy in
 * the shared MarksState and showNewest acts on that record, so it belongs after a successful add.
 * hideAll goes by tag and so reaches older marks too.
 */
#include "reading/feedbackmarks.h"

#include "content/content.h"
#include "reading/names.h"
#include "core/text.h"

namespace reading {

using ui::Role;

FeedbackMarks::FeedbackMarks(ui::Runtime& rt, MarksState& state, ui::WindowId window)
    : rt_(rt), s_(state), window_(window) {}

bool FeedbackMarks::add(Mark mark) {
    const auto made = rt_.copyComponent(rt_.component(window_, names::kMarkTemplate));
    if (!made) return false;
    // Reached only once the copy exists, so a failed add leaves the earlier mark as the newest.
    s_.currentMark = *made;
    s_.feedbackMarksShown = true;
    rt_.writeProperty(*made, Role::Tag, ui::intToText(kMarkTag));
    rt_.writeProperty(*made, Role::Picture, mark == Mark::Tick ? content::tickPicture() : content::crossPicture());
    return true;
}

void FeedbackMarks::showNewest(int left, int top) {
    rt_.writeProperty(s_.currentMark, Role::Left, left);
    rt_.writeProperty(s_.currentMark, Role::Top, top);
    rt_.writeProperty(s_.currentMark, Role::Visible, true);
}

void FeedbackMarks::hideAll() {
    // The flag stays set after hiding, so later calls search again.
    if (!s_.feedbackMarksShown) return;
    ui::FindCriteria criteria;
    criteria.lowestTag = kMarkTags.low;
    criteria.highestTag = kMarkTags.high;
    for (const ui::ComponentRef mark : rt_.findComponents(window_, criteria))
        rt_.writeProperty(mark, Role::Visible, false);
}

}  // namespace reading
