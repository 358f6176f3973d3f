// The quiz overlays: switched all at once, and their presses handed to the
// exercises (the running quiz takes them).
#include "reading/readingwindow.h"

namespace reading {

namespace {
// The page picture whose current size every overlay takes.
constexpr const char* kReferencePicture = "图片框底图2";
}  // namespace

void setQuizOverlays(Context& ctx, const ui::Text& state) {
    ui::FindCriteria criteria;
    criteria.namePrefix = kOverlayPrefix;
    const ui::FoundList overlays = ctx.rt.findComponents(ctx.window(), criteria);
    const ui::ComponentRef reference = ctx.named(kReferencePicture);
    const bool enable = state == kOverlaysEnabled;
    for (int i = 0; i < ui::Runtime::foundCount(overlays); ++i) {
        const ui::ComponentRef overlay = ui::Runtime::foundItem(overlays, i);
        ctx.rt.writeProperty(overlay, ui::Role::Disabled, !enable);
        // Read the reference anew for each overlay: full screen scales the
        // page pictures, and every overlay must cover its whole page.
        ctx.rt.writeProperty(overlay, ui::Role::Width, ctx.rt.readInt(reference, ui::Role::Width));
        ctx.rt.writeProperty(overlay, ui::Role::Height, ctx.rt.readInt(reference, ui::Role::Height));
    }
}

void onOverlayPressed(Context& ctx, int x, int y) {
    ctx.forEachExercise([x, y](Exercise& e) { e.overlayPressed(x, y); });
}

}  // namespace reading
