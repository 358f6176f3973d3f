#include "quiz/quizoverlays.h"

namespace quiz {

void setQuizOverlays(QuizContext& ctx, const ui::Text& state) {
    ui::FindCriteria criteria;
    criteria.namePrefix = kOverlayPrefix;
    const ui::FoundList overlays = ctx.rt.findComponents(ctx.window, criteria);
    const ui::ComponentRef reference = ctx.rt.component(ctx.window, kReferencePicture);
    const bool enable = state == kEnabled;
    for (int i = 0; i < ui::Runtime::foundCount(overlays); ++i) {
        const ui::ComponentRef overlay = ui::Runtime::foundItem(overlays, i);
        ctx.rt.writeProperty(overlay, ui::Role::Disabled, !enable);
        // Read the reference anew for each overlay: full screen scales the
        // page pictures, and every overlay must cover its whole page.
        ctx.rt.writeProperty(overlay, ui::Role::Width, ctx.rt.readInt(reference, ui::Role::Width));
        ctx.rt.writeProperty(overlay, ui::Role::Height, ctx.rt.readInt(reference, ui::Role::Height));
    }
}

void onOverlayPressed(QuizContext& ctx, int x, int y) {
    const auto& hook = ctx.g.quizMode == 1 ? ctx.onFindPress : ctx.onPracticePress;
    if (hook) hook(x, y);
}

}  // namespace quiz
