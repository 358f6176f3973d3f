// Hot-spot playback with the translation popup, the translation switch, the
// popup drag, and the page keys. Every hot spot goes through
// showTranslationPopup; the hot spots differ only in the Clip and text.
#include <algorithm>

#include "content/content.h"
#include "reading/names.h"
#include "reading/readingwindow.h"
#include "core/text.h"

namespace reading {

using ui::Role;
using namespace names;

void showTranslationPopup(Context& ctx, const ui::ByteSet& clip, const ui::Text& text) {
    ui::Runtime& rt = ctx.rt;
    rt.stopSound();
    int w = 800, h = 600;
    if (ctx.g.fullScreenSwitch == 1) {
        w = rt.screenWidth();
        h = rt.screenHeight();
        rt.writeProperty(rt.windowRef(ctx.window()), Role::WindowState, ui::WindowState::Maximised);
    }
    rt.playClip(clip);

    const ui::ComponentRef spot = rt.eventComponent();
    const int spotLeft = rt.readInt(spot, Role::Left);
    const int spotTop = rt.readInt(spot, Role::Top);
    const ui::ComponentRef popup = rt.componentByTag(ctx.window(), kPopupTag);
    auto get = [&](Role role) { return rt.readInt(popup, role); };
    auto set = [&](Role role, int v) { rt.writeProperty(popup, role, v); };

    // Other modes leave their own size, alignment and font size behind.
    set(Role::Width, 0);
    set(Role::Height, 25);
    rt.writeProperty(popup, Role::Alignment, ui::Alignment::Left);
    set(Role::FontSize, 15);

    const std::vector<ui::Text> lines = ui::splitText(text, "\r\n");
    const int n = static_cast<int>(lines.size());
    int longest = 0;
    for (const ui::Text& line : lines) longest = std::max(longest, ui::textLength(line));

    // Values are read back after each write so the tests see what was set.
    if (n == 1) {
        rt.writeProperty(popup, Role::Alignment, ui::Alignment::Centre);
        set(Role::Width, ui::textLength(text) * 11);
        set(Role::Left, spotLeft);
        // Pulled back from the right edge; lifted above the hot spot when it
        // would reach the tool bar's band.
        if (get(Role::Left) + get(Role::Width) > w) set(Role::Left, w - get(Role::Width) - 20);
        else set(Role::Left, spotLeft);
        set(Role::Top, spotTop + 75);
        if (get(Role::Top) + 40 > h - 40) set(Role::Top, spotTop - 50);
        else set(Role::Top, spotTop + 75);
    } else {
        set(Role::Width, longest * 10);
        set(Role::Height, n * 20);
        set(Role::Left, spotLeft);
        if (get(Role::Left) + get(Role::Width) > w) set(Role::Left, w - get(Role::Width) - 20);
        else set(Role::Left, spotLeft);
        set(Role::Top, spotTop + 50);
        if (get(Role::Top) + get(Role::Height) + 40 > h - 40) set(Role::Top, spotTop - 50 - get(Role::Height));
        else set(Role::Top, spotTop + 50);
    }

    rt.writeProperty(popup, Role::Caption, text);
    if (text == "$") {
        set(Role::Visible, 0);
    } else {
        set(Role::Visible, 1);
        if (ctx.g.translationSwitch == 0) set(Role::Visible, 0);
    }
}

void onHotSpotPressed(Context& ctx, int k) {
    const ReadingState& g = ctx.g;
    // The lists are empty after a turn that loaded nothing; such a press is ignored.
    if (k < 1 || k > g.pageClips.count() || k > g.pageTranslations.count()) return;
    showTranslationPopup(ctx, g.pageClips[k], g.pageTranslations[k]);
}

void onWordListHotSpotPressed(Context& ctx, int page, int k) {
    showTranslationPopup(ctx, ui::toByteSet(content::hotSpotClip(page, k)), ui::Text());
}

void onTranslationButton(Context& ctx) {
    ui::Runtime& rt = ctx.rt;
    const ui::ComponentRef button = ctx.named(kTranslation);
    // The caption names what the next press does.
    const bool checked = rt.readInt(button, Role::Checked) != 0;
    const char* caption = checked ? kTranslationOnCaption : kTranslationOffCaption;
    rt.writeProperty(button, Role::ToolTip, caption);
    rt.writeProperty(button, Role::Caption, caption);
    ctx.g.translationSwitch = checked ? 0 : 1;
}

void onPopupPressed(Context& ctx) { ctx.rt.beginMove(ctx.named(kPopup)); }

void onWindowKey(Context& ctx, int keyCode) {
    ui::Runtime& rt = ctx.rt;
    if (rt.activeWindow() != ctx.window()) return;
    const char* name = keyCode == kKeyPageUp ? kPrevious : keyCode == kKeyPageDown ? kNext : nullptr;
    if (!name) return;
    const ui::ComponentRef button = ctx.named(name);
    if (!rt.isShown(button) || rt.readInt(button, Role::Disabled) != 0) return;
    if (keyCode == kKeyPageUp) onPreviousPage(ctx);
    else onNextPage(ctx);
}

}  // namespace reading
