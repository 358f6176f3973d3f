// Hot-spot playback with the translation popup, the translation switch, the
// popup drag, and the page keys. Every hot spot goes through
// showTranslationPopup; the hot spots differ only in the Clip and text.
#include "content/content.h"
#include "exercisekit/feedback.h"
#include "exercisekit/keys.h"
#include "reading/names.h"
#include "reading/readingwindow.h"

namespace reading {

using ui::Role;
using namespace names;

void showTranslationPopup(Context& ctx, ui::ByteView clip, const ui::Text& text) {
    ui::Runtime& rt = ctx.rt;
    rt.stopSound();
    // The full-screen build is maximised again at every press.
    if (ctx.g.fullScreenSwitch)
        rt.writeProperty(rt.windowRef(ctx.window()), Role::WindowState, ui::WindowState::Maximised);
    exercisekit::play(rt, clip);
    ctx.popup().showTranslation(rt.eventComponent(), text);
}

void onHotSpotPressed(Context& ctx, int k) {
    const PageItems& items = ctx.g.pageItems;
    // There are no items after a turn that loaded nothing; such a press is ignored.
    if (k < 1 || k > items.count()) return;
    showTranslationPopup(ctx, items[k].clip, items[k].translation);
}

void onWordListHotSpotPressed(Context& ctx, int page, int k) {
    showTranslationPopup(ctx, content::hotSpotClip(page, k), ui::Text());
}

void onTranslationButton(Context& ctx) {
    ui::Runtime& rt = ctx.rt;
    const ui::ComponentRef button = ctx.named(kTranslation);
    // The caption names what the next press does.
    const bool checked = rt.readInt(button, Role::Checked) != 0;
    const char* caption = checked ? kTranslationOnCaption : kTranslationOffCaption;
    rt.writeProperty(button, Role::ToolTip, caption);
    rt.writeProperty(button, Role::Caption, caption);
    ctx.g.translationSwitch = !checked;
}

void onPopupPressed(Context& ctx) { ctx.popup().beginDrag(); }

void onWindowKey(Context& ctx, int keyCode) {
    ui::Runtime& rt = ctx.rt;
    if (rt.activeWindow() != ctx.window()) return;
    const bool up = keyCode == exercisekit::kKeyPageUp;
    if (!up && keyCode != exercisekit::kKeyPageDown) return;
    // An answer box on a page lets the page keys through; the drill's word
    // box keeps them, so a dictation run is not turned away from.
    const ui::ComponentRef focus = rt.focused();
    if (focus.window == ctx.window() && focus.component != 0 && rt.kindOf(focus) == ui::Kind::EditBox &&
        rt.isShown(focus) && rt.readInt(focus, Role::Disabled) == 0 &&
        rt.readInt(ctx.named(kPageBook), Role::CurrentPage) == content::kDrillPage)
        return;
    const ui::ComponentRef button = ctx.named(up ? kPrevious : kNext);
    if (!rt.isShown(button) || rt.readInt(button, Role::Disabled) != 0) return;
    if (up) onPreviousPage(ctx);
    else onNextPage(ctx);
}

}  // namespace reading
