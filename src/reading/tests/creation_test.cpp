// Creation of the ReadingWindow in both builds, the full-screen switch and exit.
#include <algorithm>

#include "readingfixture.h"
#include "core/text.h"

namespace readingtest {
namespace {

// A build and what creation makes of a few design places in it.
struct BuildCase {
    // Doubles as the suffix of the generated test's name, so it has to be unique and hold only
    // letters, digits and underscores.
    const char* name;
    int fullScreen;
    // The screen is 1024 x 768 in both rows: without the switch the window keeps its 800 x 600
    // design size however large the screen is.
    int screenW, screenH;
    int bookW, bookH;
    // The picture is 60 lower than the book in both builds: 600 - 60 = 540 and 768 - 60 = 708.
    // Vertical places therefore grow by 708 / 540, not by 768 / 600.
    int pictureW, pictureH;
    int spotL, spotT, spotW, spotH;  // design 604, 372, 88 x 20
    // Tick boxes are shifted by 10 both ways before scaling: small 100 + 10 = 110 and 200 + 10 =
    // 210, full screen 110 * 1.28 = 140.8, kept as 140, and 210 * 708 / 540 = 275.3, kept as 275.
    int tickL, tickT;                // design 100, 200, 20 x 20
    int barL, barT, barW, barH;
    int versionLeft;
    int drillW, drillH;              // design -4, 64, 800 x 560
    int boxL, boxT, boxW, boxH;      // design 300, 150, 48 x 22
};

// GoogleTest finds this by overload and prints the build's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

// The rows are positional, so a new field in BuildCase needs its value at the same place in both.
// Scaled values are cut off, not rounded: the hot spot's left 604 * 1024 / 800 = 773.1 gives 773,
// its width 88 * 1.28 = 112.6 gives 112, and its top 372 * 708 / 540 = 487.7 gives 487.
const BuildCase kBuilds[] = {
    {"design800x600", 0, 1024, 768, 800, 600, 800, 540, 604, 372, 88, 20, 110, 210, 1, 536, 792, 59, 506, 800, 560,
     300, 150, 48, 22},
    {"fullScreen1024x768", 1, 1024, 768, 1024, 768, 1024, 708, 773, 487, 112, 26, 140, 275, 1, 702, 1013, 77, 727,
     1024, 734, 384, 196, 61, 28},
};

class CreationBuild : public ReadingFixture, public ::testing::WithParamInterface<BuildCase> {};

// Places components with known design rectangles, opens the window and compares what creation made
// of them with the row of the build.
TEST_P(CreationBuild, ScalesPagesHotSpotsBoxesAndToolBar) {
    const BuildCase& b = GetParam();
    h.screen.widthPx = b.screenW;
    h.screen.heightPx = b.screenH;
    g.fullScreenSwitch = b.fullScreen;
    // The callback edits the design before the window is created from it, so creation scales these
    // components like its own. Fixing the rectangles here keeps the expected numbers independent
    // of the real page layout.
    open([](ui::DesignNode& d) {
        setRect(*findNode(d, "透明标签页二_1"), 604, 372, 88, 20);
        ui::DesignNode tick(ui::Kind::CheckBox, "选择框打钩2_1", 100, 200, 20, 20);
        findNode(d, "图片框底图2")->add(tick);
        ui::DesignNode box(ui::Kind::EditBox, "编辑框2_1", 300, 150, 48, 22);
        findNode(d, "图片框底图2")->add(box);
    });

    EXPECT_EQ(num("高级选择夹1", Role::Width), b.bookW);
    EXPECT_EQ(num("高级选择夹1", Role::Height), b.bookH);
    for (int k = 0; k < content::kTextbookPages; ++k) {
        const Text name = content::pictureName(k);
        SCOPED_TRACE(name);
        EXPECT_EQ(num(name, Role::Left), 0);
        EXPECT_EQ(num(name, Role::Top), 0);
        EXPECT_EQ(num(name, Role::Width), b.pictureW);
        EXPECT_EQ(num(name, Role::Height), b.pictureH);
    }
    EXPECT_EQ(num("透明标签页二_1", Role::Left), b.spotL);
    EXPECT_EQ(num("透明标签页二_1", Role::Top), b.spotT);
    EXPECT_EQ(num("透明标签页二_1", Role::Width), b.spotW);
    EXPECT_EQ(num("透明标签页二_1", Role::Height), b.spotH);
    EXPECT_EQ(num("选择框打钩2_1", Role::Left), b.tickL);
    EXPECT_EQ(num("选择框打钩2_1", Role::Top), b.tickT);
    // Only the place of a tick box is scaled; its size stays 20 x 20 in both builds, unlike the
    // answer box below, which grows from 48 x 22 to 61 x 28.
    EXPECT_EQ(num("选择框打钩2_1", Role::Width), 20);
    EXPECT_EQ(num("选择框打钩2_1", Role::Height), 20);
    EXPECT_EQ(num("分组框翻页", Role::Left), b.barL);
    EXPECT_EQ(num("分组框翻页", Role::Top), b.barT);
    EXPECT_EQ(num("分组框翻页", Role::Width), b.barW);
    EXPECT_EQ(num("分组框翻页", Role::Height), b.barH);
    EXPECT_EQ(num("标签_版本", Role::Left), b.versionLeft);
    // The drill picture is designed at -4, 64 and creation moves it to the corner of its page. Its
    // height follows the page pictures' ratio: 560 * 708 / 540 = 734.2, cut to 734.
    EXPECT_EQ(num("图片框底图背单词", Role::Left), 0);
    EXPECT_EQ(num("图片框底图背单词", Role::Top), 0);
    EXPECT_EQ(num("图片框底图背单词", Role::Width), b.drillW);
    EXPECT_EQ(num("图片框底图背单词", Role::Height), b.drillH);
    EXPECT_EQ(num("编辑框2_1", Role::Left), b.boxL);
    EXPECT_EQ(num("编辑框2_1", Role::Top), b.boxT);
    EXPECT_EQ(num("编辑框2_1", Role::Width), b.boxW);
    EXPECT_EQ(num("编辑框2_1", Role::Height), b.boxH);
    // Inside the tool bar nothing moves; neither does the popup.
    EXPECT_EQ(num("超级按钮_退出", Role::Left), 461);
    EXPECT_EQ(num("超级按钮_退出", Role::Top), 15);
    EXPECT_EQ(num("标签_显示翻译", Role::Left), 72);
    EXPECT_EQ(num("标签_显示翻译", Role::Width), 40);
}

TEST_P(CreationBuild, PreparesLabelsEditBoxesAndStartState) {
    const BuildCase& b = GetParam();
    h.screen.widthPx = b.screenW;
    h.screen.heightPx = b.screenH;
    g.fullScreenSwitch = b.fullScreen;
    // Both values are deliberately the opposite of a fresh start, so that the checks at the end
    // prove that creation resets them and does not merely find them right.
    g.translationSwitch = false;
    g.currentPageIndex = 7;
    open([](ui::DesignNode& d) {
        findNode(d, "图片框底图2")->add(ui::DesignNode(ui::Kind::EditBox, "编辑框2_1", 300, 150, 48, 22));
    });

    ui::FindCriteria labels;
    labels.kind = ui::Kind::TransparentLabel;
    const ui::FoundList found = h.rt.findComponents(win, labels);
    // Guards the loop below, which would pass without checking anything if the search found no
    // labels.
    ASSERT_GT(found.size(), 700u);
    // The design gives hot spots the caption 透明标签; creation has to empty it on every transparent
    // label, overlays included.
    for (ComponentRef ref : found) EXPECT_EQ(h.rt.readText(ref, Role::Caption), "") << h.rt.nameOf(ref);

    const ComponentRef box = c("编辑框2_1");
    EXPECT_EQ(h.rt.readProperty(box, Role::BackColor).toColor(), (ui::Color{128, 224, 0}));
    // The font size is 15 in both builds: answer boxes grow with the page, their text does not.
    EXPECT_EQ(h.rt.readProperty(box, Role::Font).toFont(), (ui::Font{"宋体", 15, false}));

    const Text fullScreenCaption = b.fullScreen ? "退出全屏" : "全屏";
    EXPECT_EQ(text("超级按钮_全屏", Role::Caption), fullScreenCaption);
    EXPECT_EQ(text("超级按钮_全屏", Role::ToolTip), fullScreenCaption);
    EXPECT_EQ(h.rt.readInt(h.rt.windowRef(win), Role::WindowState),
              b.fullScreen ? int(ui::WindowState::Maximised) : int(ui::WindowState::Normal));
    // Full screen is reached through the window state alone; the window's own width and height
    // still read as designed, even when maximised.
    EXPECT_EQ(h.rt.readInt(h.rt.windowRef(win), Role::Width), 800);
    EXPECT_EQ(h.rt.readInt(h.rt.windowRef(win), Role::Height), 600);
    // Page 0 has nothing before it, so only the way forward is enabled.
    EXPECT_TRUE(disabled("超级按钮_上一页"));
    EXPECT_FALSE(disabled("超级按钮_下一页"));
    EXPECT_TRUE(g.translationSwitch);
    EXPECT_EQ(g.currentPageIndex, 0);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(visible("标签_显示翻译"));
}

INSTANTIATE_TEST_SUITE_P(Builds, CreationBuild, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

class Creation : public ReadingFixture {};

TEST_F(Creation, LoadsPageZeroAndHidesTheLoadingIndicatorLast) {
    open();
    const auto page0 = content::pageContent(0);
    ASSERT_TRUE(page0);
    ASSERT_EQ(g.pageItems.count(), static_cast<int>(page0->clips.size()));
    EXPECT_TRUE(g.pageItems.partsAgree());
    // Items count from 1 and clips from 0, hence i - 1. Comparing addresses, not contents,
    // requires each item to refer to the content's own bytes; a copy would fail here.
    for (int i = 1; i <= g.pageItems.count(); ++i) EXPECT_EQ(g.pageItems[i].clip.data(), page0->clips[i - 1].data());
    const auto& calls = h.view.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "loading");
    const auto hidden = std::find(calls.begin(), calls.end(), "loadingHidden");
    const auto shown = std::find(calls.begin(), calls.end(), "shown " + std::to_string(win));
    ASSERT_NE(hidden, calls.end());
    // Compares positions in the call log: the indicator has to be hidden before the new window is
    // reported as shown.
    EXPECT_LT(hidden, shown);
}

// Looks at the design tree alone; no window is opened, so these are the values before creation
// scales or resets anything.
TEST_F(Creation, DesignHoldsThePageBookAndToolBar) {
    ui::DesignNode d = reading::readingWindowDesign(ctx);
    EXPECT_EQ(d.kind, ui::Kind::Window);
    EXPECT_EQ(d.props.width, 800);
    EXPECT_EQ(d.props.height, 600);
    EXPECT_TRUE(d.props.centred);  // the small build opens in the middle of the screen
    ui::DesignNode* book = findNode(d, "高级选择夹1");
    ASSERT_NE(book, nullptr);
    // 36 textbook pages, captioned 2, 4 and so on up to 72, and the drill page last at index 36.
    // Page indices are positions among these children, so the order matters.
    ASSERT_EQ(book->children.size(), 37u);
    for (int k = 0; k < 36; ++k) EXPECT_EQ(book->children[k].props.caption, ui::intToText(2 * (k + 1)));
    EXPECT_EQ(book->children[36].props.caption, "背单词");
    EXPECT_EQ(book->props.currentPage, 0);

    ui::DesignNode* bar = findNode(d, "分组框翻页");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->children.size(), 12u);
    ui::DesignNode* translation = findNode(d, "超级按钮_中文提示");
    EXPECT_TRUE(translation->props.checkMode);
    EXPECT_EQ(translation->props.caption, "中文翻译关");
    EXPECT_EQ(translation->props.toolTip, "中文提示关");
    ui::DesignNode* combo = findNode(d, "组合框课程选择");
    ASSERT_EQ(combo->props.items.size(), 9u);
    EXPECT_EQ(combo->props.items[7].text, "Recycle 2");
    EXPECT_EQ(combo->props.items[8].value, 9);
    ui::DesignNode* version = findNode(d, "标签_版本");
    EXPECT_EQ(version->props.font, (ui::Font{"黑体", 14, false}));
    EXPECT_EQ(version->props.caption.find("\r\n"), Text::npos);
    ui::DesignNode* popup = findNode(d, "标签_显示翻译");
    EXPECT_FALSE(popup->props.visible);
    EXPECT_EQ(popup->props.tag, "1");
    EXPECT_EQ(popup->props.font, (ui::Font{"宋体", 15, false}));
    ui::DesignNode* mark = findNode(d, "图片框_正确");
    EXPECT_FALSE(mark->props.visible);
    EXPECT_EQ(mark->props.width, 20);
}

// Walks the children of every page picture and checks names, numbering and order, since handlers
// and searches tell hot spots apart by name and tag.
TEST_F(Creation, EveryTextbookPageHasItsHotSpotsThenItsOverlay) {
    ui::DesignNode d = reading::readingWindowDesign(ctx);
    int wordListHandlers = 0;
    for (int k = 0; k < content::kTextbookPages; ++k) {
        ui::DesignNode* picture = findNode(d, content::pictureName(k));
        ASSERT_NE(picture, nullptr) << k;
        const int spots = static_cast<int>(content::pageLayout(k).hotSpots.size());
        const Text prefix = ui::concat({"透明标签页", content::hotSpotPageText(k), "_"});
        int lastSpot = -1, overlay = -1, found = 0;
        for (int i = 0; i < static_cast<int>(picture->children.size()); ++i) {
            const ui::DesignNode& child = picture->children[i];
            if (child.name.starts_with(prefix)) {
                // Counting up inside the expected name demands hot spots numbered 1, 2, 3 in child
                // order, with no gap or duplicate.
                EXPECT_EQ(child.name, prefix + ui::intToText(++found));
                lastSpot = i;
                EXPECT_EQ(child.props.tag, content::pageCaption(k)) << child.name;
                EXPECT_TRUE(child.props.handCursor);
                EXPECT_EQ(child.props.caption, "透明标签");
                // Pages 34 and 35 are the word lists. Their handlers are summed here and compared
                // after the loop with their number of hot spots, which comes to one handler for
                // each.
                if (k >= 34) wordListHandlers += static_cast<int>(child.handlers.size());
            }
            if (child.name.starts_with("透明标签练一练是否错误")) overlay = i;
        }
        EXPECT_EQ(found, spots) << k;
        if (k < 34) {
            // Both indices start at -1, so a missing overlay fails here too, even on a page
            // without hot spots.
            ASSERT_GT(overlay, lastSpot) << k;
            const ui::DesignNode& o = picture->children[overlay];
            EXPECT_EQ(o.name, ui::concat({"透明标签练一练是否错误", content::pageCaption(k), "_",
                                          ui::intToText(content::pageLayout(k).overlayDigit)}));
            EXPECT_TRUE(o.props.disabled);
            EXPECT_EQ(o.props.width, 20);
        } else {
            EXPECT_EQ(overlay, -1);
        }
    }
    EXPECT_EQ(wordListHandlers, static_cast<int>(content::pageLayout(34).hotSpots.size() +
                                                 content::pageLayout(35).hotSpots.size()));
    ui::DesignNode* pressOff = findNode(d, "透明标签页34_20");
    ASSERT_NE(pressOff, nullptr);
    // This hot spot is in the design but has no press handler, so a press on it does nothing.
    EXPECT_TRUE(pressOff->handlers.empty());
    EXPECT_NE(findNode(d, "透明标签页二_1"), nullptr);
    ui::DesignNode* drill = findNode(d, "图片框底图背单词");
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->props.left, -4);
    EXPECT_EQ(drill->props.top, 64);
}

class FullScreen : public ReadingFixture {};

// Uses the fixture's own screen, and the sizes expected match the two rows of kBuilds. Each press
// replaces the window, so the count of open windows stays at 1.
TEST_F(FullScreen, FirstPressBuildsForTheScreenSecondReturns) {
    open();
    clickTool("超级按钮_全屏");
    EXPECT_EQ(g.fullScreenPressCount, 1);
    EXPECT_TRUE(g.fullScreenSwitch);
    EXPECT_EQ(h.rt.openWindowCount(), 1);
    EXPECT_EQ(text("超级按钮_全屏", Role::Caption), "退出全屏");
    EXPECT_EQ(text("超级按钮_全屏", Role::ToolTip), "退出全屏");
    EXPECT_EQ(num("高级选择夹1", Role::Width), 1024);
    EXPECT_EQ(num("图片框底图2", Role::Height), 708);

    clickTool("超级按钮_全屏");
    EXPECT_EQ(g.fullScreenPressCount, 2);
    EXPECT_FALSE(g.fullScreenSwitch);
    EXPECT_EQ(text("超级按钮_全屏", Role::Caption), "全屏");
    EXPECT_EQ(text("超级按钮_全屏", Role::ToolTip), "全屏");
    EXPECT_EQ(num("高级选择夹1", Role::Width), 800);
    EXPECT_EQ(num("图片框底图2", Role::Height), 540);
    // Each press showed the indicator again and the new window hid it.
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "loading"), 3);
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "loadingHidden"), 3);
    // The exit button's test expects allClosed as the last call of the program's end; a rebuild
    // must not report it between the old window and the new one.
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "allClosed"), 0);
}

// Changes the translation button, the unit and the page first, so that each later check shows a
// value that was reset by the rebuild.
TEST_F(FullScreen, RebuiltWindowStartsOverWithTranslationsOnAndPageZero) {
    open();
    clickTool("超级按钮_中文提示");
    // The button names the state a press leads to: 中文翻译关 while translations are on, 中文翻译开 once
    // they are off.
    ASSERT_EQ(text("超级按钮_中文提示", Role::Caption), "中文翻译开");
    chooseUnit("Unit 2");
    clickTool("超级按钮_下一页");
    // Unit 2 starts at page 5 and the turn adds one.
    ASSERT_EQ(page(), 6);

    clickTool("超级按钮_全屏");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(g.currentPageIndex, 0);
    EXPECT_TRUE(g.translationSwitch);
    EXPECT_EQ(text("超级按钮_中文提示", Role::Caption), "中文翻译关");
    EXPECT_EQ(text("超级按钮_中文提示", Role::ToolTip), "中文提示关");
    EXPECT_EQ(num("超级按钮_中文提示", Role::Checked), 0);
    EXPECT_EQ(num("组合框课程选择", Role::Selection), 0);
    EXPECT_EQ(g.pageItems.count(), static_cast<int>(content::pageContent(0)->clips.size()));
    // The old page's items must not linger: the lists hold page 0's items once, with a clip for
    // each.
    EXPECT_EQ(g.pageItems.clipCount(), g.pageItems.count());
}

class Exit : public ReadingFixture {};

// Starts a clip first, because leaving must work in the middle of playback and without asking
// anything: the message log stays empty.
TEST_F(Exit, ExitButtonWhilePlayingLeavesNoWindow) {
    open();
    h.press(c("透明标签页二_2"));
    ASSERT_EQ(h.sound.playCount(), 1);
    clickTool("超级按钮_退出");
    EXPECT_EQ(h.rt.openWindowCount(), 0);
    EXPECT_FALSE(h.rt.isOpen(win));
    EXPECT_EQ(h.view.calls.back(), "allClosed");
    EXPECT_TRUE(h.messages.log.empty());
}

// Closes the window directly, without the exit button's handler, and has to end with no window
// open just the same.
TEST_F(Exit, CloseBoxLeavesNoWindow) {
    open();
    h.close(win);
    EXPECT_EQ(h.rt.openWindowCount(), 0);
}

}  // namespace
}  // namespace readingtest
