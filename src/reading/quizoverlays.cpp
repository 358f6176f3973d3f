// The quiz overlays: switched all at once, and their presses handed to the
// exercises (the running quiz takes them).
#include "reading/names.h"
#include "reading/readingwindow.h"

namespace reading {

void setQuizOverlays(Context& ctx, OverlayState state) {
    // Only this writes the overlays, and they keep what it wrote: switched
    // already, they are left as they are.
    if (ctx.overlays == state) return;
    ctx.overlays = state;
    ui::FindCriteria criteria;
    criteria.namePrefix = names::kOverlayPrefix;
    const ui::FoundList overlays = ctx.rt.findComponents(ctx.window(), criteria);
    const ui::ComponentRef reference = ctx.named(names::kReferencePicture);
    for (const ui::ComponentRef overlay : overlays) {
        ctx.rt.writeProperty(overlay, ui::Role::Disabled, state != OverlayState::Enabled);
        // Full screen scales the page pictures, and every overlay must cover
        // its whole page.
        ctx.rt.writeProperty(overlay, ui::Role::Width, ctx.rt.readInt(reference, ui::Role::Width));
        ctx.rt.writeProperty(overlay, ui::Role::Height, ctx.rt.readInt(reference, ui::Role::Height));
    }
}

void onOverlayPressed(Context& ctx, int x, int y) {
    // The overlay's design place is a few pixels off its page picture's
    // corner; the exercises get the press where it lies on the picture.
    const ui::ComponentRef overlay = ctx.rt.eventComponent();
    x += ctx.rt.readInt(overlay, ui::Role::Left);
    y += ctx.rt.readInt(overlay, ui::Role::Top);
    ctx.forEachExercise([x, y](Exercise& e) { e.overlayPressed(x, y); });
}

void Context::setQuizOverlays(OverlayState state) { reading::setQuizOverlays(*this, state); }

}  // namespace reading
