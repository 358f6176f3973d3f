// The design of the ReadingWindow: the page book with one spread per page,
// its hot spots, boxes and overlays in the page pictures' coordinates, the
// tool bar, the translation popup and the answer-mark template. Places are
// the 800 x 600 design's; creation scales them for the build in use.
#include <algorithm>

#include "content/content.h"
#include "reading/names.h"
#include "reading/readingwindow.h"
#include "core/text.h"

namespace reading {

using ui::DesignNode;
using ui::EventKind;
using ui::Kind;
using namespace names;

namespace {

DesignNode rectNode(Kind kind, ui::Text name, const content::Rect& r) {
    return DesignNode(kind, std::move(name), r.left, r.top, r.width, r.height);
}

// A 40 x 30 button of the tool bar.
DesignNode barButton(const char* name, int left, const char* caption) {
    DesignNode node(Kind::SuperButton, name, left, 15, 40, 30);
    node.caption(caption);
    return node;
}

DesignNode toolButton(Context* c, const char* name, int left, const char* caption,
                      std::function<void(Context&)> action) {
    DesignNode node = barButton(name, left, caption);
    node.on(EventKind::Clicked, [c, action = std::move(action)](const ui::Event&) { action(*c); });
    return node;
}

// A tool-bar button whose action an exercise gives it.
DesignNode exerciseButton(Context* c, const char* name, int left, const char* caption, ToolButton which) {
    DesignNode node = barButton(name, left, caption);
    c->forEachExercise([&](Exercise& e) { e.designToolButton(which, node); });
    return node;
}

DesignNode textbookPage(Context* c, int page) {
    const ui::Text caption = content::pageCaption(page);
    const content::PageLayout& layout = content::pageLayout(page);

    DesignNode picture(Kind::PictureBox, content::pictureName(page), 0, 0, 800, 540);
    picture.picture(content::pagePicture(page));

    const ui::Text spotPrefix = ui::concat({kHotSpotPrefix, content::hotSpotPageText(page), "_"});
    for (int k = 1; k <= static_cast<int>(layout.hotSpots.size()); ++k) {
        DesignNode spot = rectNode(Kind::TransparentLabel, spotPrefix + ui::intToText(k), layout.hotSpots[k - 1]);
        spot.caption("透明标签").tag(caption);
        spot.props.handCursor = true;
        const bool pressOff =
            std::find(layout.noPressSpots.begin(), layout.noPressSpots.end(), k) != layout.noPressSpots.end();
        if (pressOff) {
            // no handler: a press reaches the page picture and ends there
        } else if (content::pageKind(page) == content::PageKind::Script) {
            spot.on(EventKind::Pressed, [c, k](const ui::Event&) { onHotSpotPressed(*c, k); });
        } else {
            spot.on(EventKind::Pressed, [c, page, k](const ui::Event&) { onWordListHotSpotPressed(*c, page, k); });
        }
        picture.add(std::move(spot));
    }

    if (layout.listenIcon) {
        DesignNode icon = rectNode(Kind::PictureBox, ui::concat({kListenIconPrefix, caption}), *layout.listenIcon);
        icon.picture(content::listenPicture());
        picture.add(std::move(icon));
    }
    for (int k = 1; k <= static_cast<int>(layout.tickBoxes.size()); ++k) {
        DesignNode box = rectNode(Kind::CheckBox, ui::concat({kTickBoxPrefix, caption, "_", ui::intToText(k)}),
                                  layout.tickBoxes[k - 1]);
        c->forEachExercise([&](Exercise& e) { e.designTickBox(page, k, box); });
        picture.add(std::move(box));
    }
    for (int k = 1; k <= static_cast<int>(layout.answerBoxes.size()); ++k) {
        DesignNode box = rectNode(Kind::EditBox, ui::concat({kAnswerBoxPrefix, caption, "_", ui::intToText(k)}),
                                  layout.answerBoxes[k - 1]);
        c->forEachExercise([&](Exercise& e) { e.designAnswerBox(page, k, box); });
        picture.add(std::move(box));
    }

    // The overlay comes last among the picture's children, so it lies in
    // front of the hot spots and boxes and, once enabled, takes every press.
    if (content::pageKind(page) == content::PageKind::Script) {
        DesignNode overlay(Kind::TransparentLabel,
                           ui::concat({names::kOverlayPrefix, caption, "_", ui::intToText(layout.overlayDigit)}),
                           layout.overlay.left, layout.overlay.top, 20, 20);
        // Enabled, it covers the page: its boxes take no keys or clicks either.
        overlay.disabled().covering();
        overlay.on(EventKind::Pressed, [c](const ui::Event& e) { onOverlayPressed(*c, e.x, e.y); });
        picture.add(std::move(overlay));
    }

    DesignNode tabPage(Kind::TabPage, ui::concat({"子夹", caption}), 0, 0, 800, 540);
    tabPage.caption(caption);
    tabPage.add(std::move(picture));
    return tabPage;
}

DesignNode drillPage(Context* c) {
    DesignNode picture(Kind::PictureBox, kDrillPicture, -4, 64, 800, 560);
    picture.picture(content::drillPicture());
    c->forEachExercise([&](Exercise& e) { e.designDrillPage(picture); });
    const ui::Text caption = content::pageCaption(content::kDrillPage);
    DesignNode tabPage(Kind::TabPage, ui::concat({"子夹", caption}), 0, 0, 800, 540);
    tabPage.caption(caption);
    tabPage.add(std::move(picture));
    return tabPage;
}

DesignNode toolBar(Context* c) {
    DesignNode bar(Kind::GroupBox, kToolBar, 1, 536, 792, 59);
    bar.control();  // its buttons and the unit box act as soon as a running wait ends
    bar.add(toolButton(c, kFullScreen, 8, kFullScreenOn, onFullScreenButton));
    bar.add(toolButton(c, kPrevious, 51, "上一页", onPreviousPage));

    DesignNode combo(Kind::ComboBox, kUnitCombo, 94, 21, 60, 20);
    for (const content::Unit& unit : content::unitTable()) combo.props.items.push_back({unit.text, unit.value});
    combo.props.selection = 0;
    combo.caption(combo.props.items.empty() ? ui::Text("Unit 1") : combo.props.items.front().text);
    combo.on(EventKind::ItemSelected, [c](const ui::Event&) { onUnitChosen(*c); });
    bar.add(std::move(combo));

    bar.add(toolButton(c, kNext, 157, "下一页", onNextPage));
    DesignNode translation = toolButton(c, kTranslation, 200, kTranslationOffCaption, onTranslationButton);
    translation.tip(kTranslationDesignTip);
    translation.props.checkMode = true;
    translation.props.checked = 0;
    bar.add(std::move(translation));
    bar.add(exerciseButton(c, kPractice, 243, "练一练", ToolButton::Practice));
    bar.add(exerciseButton(c, kFind, 286, "找一找", ToolButton::Find));
    bar.add(exerciseButton(c, kFillIn, 329, "填一填", ToolButton::FillIn));
    bar.add(exerciseButton(c, kWordOrder, 372, "排序题", ToolButton::WordOrder));
    bar.add(exerciseButton(c, kDrill, 415, "背单词", ToolButton::Drill));
    bar.add(toolButton(c, kExit, 461, "退出", onExitButton));

    DesignNode version(Kind::Label, kVersion, 503, 13, 284, 40);
    version.caption(kVersionCaption).font("黑体", 14);
    bar.add(std::move(version));
    return bar;
}

}  // namespace

DesignNode readingWindowDesign(Context& ctx) {
    Context* c = &ctx;
    DesignNode window(Kind::Window, kDesignName, 0, 0, 800, 600);
    window.caption(kWindowTitle).centred();  // its place on the screen is ours to choose: the middle
    window.on(EventKind::Created, [c](const ui::Event&) { onReadingWindowCreated(*c); });
    window.on(EventKind::KeyPressed, [c](const ui::Event& e) { onWindowKey(*c, e.key); });

    DesignNode book(Kind::TabControl, kPageBook, 0, 0, 800, 540);
    book.props.currentPage = 0;
    for (int page = 0; page < content::kTextbookPages; ++page) book.add(textbookPage(c, page));
    book.add(drillPage(c));
    book.on(EventKind::PageChanged, [c](const ui::Event&) { onPageChanged(*c); });
    window.add(std::move(book));

    window.add(toolBar(c));

    // The popup lies in front of the pages and the tool bar; the mark
    // template is never shown itself, only its copies.
    DesignNode popup(Kind::Label, kPopup, 72, 0, 40, 24);
    popup.hidden().tag(ui::intToText(kPopupTag)).font("宋体", 15);
    popup.props.backColor = ui::Color{255, 244, 184};  // a soft note colour, apart from the page's white
    popup.on(EventKind::Pressed, [c](const ui::Event&) { onPopupPressed(*c); });
    window.add(std::move(popup));

    DesignNode mark(Kind::PictureBox, kMarkTemplate, 32, 8, 20, 20);
    mark.hidden().picture(content::tickPicture());
    window.add(std::move(mark));

    c->forEachExercise([&](Exercise& e) { e.designWindow(window); });
    return window;
}

}  // namespace reading
