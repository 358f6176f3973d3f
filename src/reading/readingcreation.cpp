// Creation of the ReadingWindow: every component is prepared for use and the
// page area and tool bar are scaled to the build (800 x 600, or the whole
// screen); then the start state is set and page 0 is loaded. Also the
// full-screen switch, which rebuilds the window, and the exit button.
#include <algorithm>

#include "content/content.h"
#include "reading/names.h"
#include "reading/readingwindow.h"

namespace reading {

using ui::ComponentRef;
using ui::Role;
using namespace names;

namespace {

struct Rect {
    int left, top, width, height;
};

Rect readRect(const ui::Runtime& rt, ComponentRef ref) {
    return {rt.readInt(ref, Role::Left), rt.readInt(ref, Role::Top), rt.readInt(ref, Role::Width),
            rt.readInt(ref, Role::Height)};
}

// Creation touches about a thousand components; in the 800 x 600 build most
// places stay as they are, and an unchanged value is not written (the view
// would only redo the same geometry).
void writeInt(ui::Runtime& rt, ComponentRef ref, Role role, int value) {
    if (rt.readInt(ref, role) != value) rt.writeProperty(ref, role, value);
}

void writePlace(ui::Runtime& rt, ComponentRef ref, int left, int top) {
    writeInt(rt, ref, Role::Left, left);
    writeInt(rt, ref, Role::Top, top);
}

void writeSize(ui::Runtime& rt, ComponentRef ref, int width, int height) {
    writeInt(rt, ref, Role::Width, width);
    writeInt(rt, ref, Role::Height, height);
}

// Place and size of transparent labels, edit boxes and the tool bar.
void scaleByBand(ui::Runtime& rt, ComponentRef ref, const Scale& s) {
    const Rect r = readRect(rt, ref);
    writePlace(rt, ref, s.left(r.left), s.top(r.top));
    writeSize(rt, ref, s.width(r.width), s.heightByBand(r.height));
}

ui::FoundList find(const Context& ctx, std::optional<ui::Text> prefix, std::optional<ui::Kind> kind) {
    ui::FindCriteria criteria;
    criteria.namePrefix = std::move(prefix);
    criteria.kind = kind;
    return ctx.rt.findComponents(ctx.window(), criteria);
}

template <typename Fn>
void forEach(const ui::FoundList& list, Fn fn) {
    for (int i = 0; i < ui::Runtime::foundCount(list); ++i) fn(ui::Runtime::foundItem(list, i));
}

}  // namespace

Context::Context(ui::Runtime& runtime, ReadingState& state)
    : rt(runtime),
      g(state),
      window_(runtime.windowId(kDesignName)),
      popup_(runtime, state, window_),
      marks_(runtime, state.marks, window_) {}

void openReadingWindow(Context& ctx) {
    ctx.rt.showLoading(content::loadingGif());
    ctx.rt.openWindow(readingWindowDesign(ctx));
}

void onReadingWindowCreated(Context& ctx) {
    ui::Runtime& rt = ctx.rt;
    ReadingState& g = ctx.g;

    ui::Font editFont{"宋体", 9, false};
    g.currentPageIndex = 0;
    ctx.overlays.reset();  // the new window's are as designed

    Scale s;
    const ComponentRef fullScreen = ctx.named(kFullScreen);
    if (g.fullScreenSwitch) {
        s.w = rt.screenWidth();
        s.h = rt.screenHeight();
        rt.writeProperty(fullScreen, Role::ToolTip, kFullScreenOff);
        rt.writeProperty(fullScreen, Role::Caption, kFullScreenOff);
        rt.writeProperty(rt.windowRef(ctx.window()), Role::WindowState, ui::WindowState::Maximised);
    } else {
        rt.writeProperty(fullScreen, Role::ToolTip, kFullScreenOn);
        rt.writeProperty(fullScreen, Role::Caption, kFullScreenOn);
    }

    // The page book takes the whole build height; the tool bar lies over its
    // lower band.
    const ComponentRef book = ctx.named(kPageBook);
    writeSize(rt, book, static_cast<int>(s.w), static_cast<int>(s.h));
    editFont.size = 15;

    // Every list is taken before anything moves.
    const ui::FoundList pagePictures = find(ctx, ui::Text(kPagePicturePrefix), std::nullopt);
    const ui::FoundList pictures = find(ctx, std::nullopt, ui::Kind::PictureBox);
    const ui::FoundList labels = find(ctx, std::nullopt, ui::Kind::TransparentLabel);
    const ui::FoundList editBoxes = find(ctx, std::nullopt, ui::Kind::EditBox);
    const ui::FoundList tickBoxes = find(ctx, ui::Text(kTickBoxPrefix), ui::Kind::CheckBox);

    // Tick boxes keep their size and move to where the centre of their scaled
    // design box would be, so the small box stays over the printed square.
    forEach(tickBoxes, [&](ComponentRef ref) {
        const Rect r = readRect(rt, ref);
        writePlace(rt, ref, s.centredLeft(r.left, r.width), s.centredTop(r.top, r.height));
    });
    forEach(pictures, [&](ComponentRef ref) {
        const Rect r = readRect(rt, ref);
        writePlace(rt, ref, s.left(r.left), s.top(r.top));
        writeSize(rt, ref, s.width(r.width), s.heightByFactor(r.height));
    });
    forEach(labels, [&](ComponentRef ref) {
        scaleByBand(rt, ref, s);
        rt.writeProperty(ref, Role::Caption, ui::Text());
    });
    forEach(editBoxes, [&](ComponentRef ref) {
        scaleByBand(rt, ref, s);
        rt.writeProperty(ref, Role::BackColor, ui::Color{128, 224, 0});
        rt.writeProperty(ref, Role::Font, editFont);
    });
    forEach(pagePictures, [&](ComponentRef ref) { writePlace(rt, ref, 0, 0); });
    // What the exercises added (the drill's buttons, for one) is scaled by them.
    ctx.forEachExercise([&](Exercise& e) { e.windowCreated(s); });

    // The tool bar scales; the components inside keep their places in it.
    const ComponentRef bar = ctx.named(kToolBar);
    scaleByBand(rt, bar, s);
    rt.writeProperty(ctx.named(kPrevious), Role::Disabled, true);
    const ComponentRef version = ctx.named(kVersion);
    // On a bar narrower than the design's (a screen under 800 wide) the label
    // stays at its design place, past 退出, and is cut by the bar's edge
    // instead of covering the buttons.
    rt.writeProperty(version, Role::Left,
                     std::max(rt.readInt(version, Role::Left),
                              rt.readInt(bar, Role::Width) - rt.readInt(version, Role::Width) - 2));

    g.translationSwitch = true;

    // No page-changed event comes for the first page: load it here.
    if (rt.readInt(book, Role::CurrentPage) == 0) loadPageContent(g, 0);
    rt.hideLoading();
}

void onFullScreenButton(Context& ctx) {
    ReadingState& g = ctx.g;
    g.fullScreenPressCount = g.fullScreenPressCount + 1;
    g.fullScreenSwitch = g.fullScreenPressCount % 2 != 0;
    // The window is rebuilt for the other size; global data survives, the
    // window's own state starts over.
    ctx.rt.showLoading(content::loadingGif());
    ctx.rt.destroyWindow(ctx.window());
    ctx.rt.openWindow(readingWindowDesign(ctx));
}

void onExitButton(Context& ctx) { ctx.rt.destroyWindow(ctx.window()); }

void atExit(Context& ctx) {
    ctx.forEachExercise([](Exercise& e) { e.atExit(); });
}

}  // namespace reading
