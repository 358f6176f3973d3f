// Hot-spot playback with the translation popup, the translation switch, the
// popup drag and the quiz overlays.
#include <vector>

#include "readingfixture.h"
#include "core/text.h"

namespace readingtest {
namespace {

// One press on hot spot 1 of page 0 moved to a design place, with its
// translation replaced, and where the popup must end up.
struct PopupCase {
    const char* name;
    // Non-zero opens the window full screen, where the popup is placed within the 1024 x 768
    // screen; zero keeps the 800 x 600 page.
    int fullScreen;
    int switchOn;
    int spotLeft, spotTop;  // design place of the hot spot
    const char* text;
    // Expected result in window pixels, after any full-screen scaling, while spotLeft and spotTop
    // are design values from before it.
    int left, top, width, height;
    // Separate from the geometry: a hidden popup is still written in full, so the placeholder and
    // switchOff rows expect a real place and size too.
    bool visible;
    ui::Alignment alignment;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the struct's raw bytes.
void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

// Widths count bytes, with a Chinese character as two: "你好，Amy" is 4 + 2 + 3 = 9 bytes, and 9 * 11
// = 99. In rightEdge, 600 + 20 * 11 = 820 passes 800, so the left becomes 800 - 220 - 20 = 560. In
// twoLinesNearBottom, 480 + 50 + 40 + 40 = 610 passes 560, so the top becomes 480 - 50 - 40 = 390.
// Empty text splits into no lines at all, which gives a visible popup of size 0 x 0.
const PopupCase kPopupCases[] = {
    {"oneLine", 0, 1, 100, 100, "你好，Amy", 100, 175, 99, 25, true, ui::Alignment::Centre},
    {"rightEdge", 0, 1, 600, 100, "abcdefghijklmnopqrst", 560, 175, 220, 25, true, ui::Alignment::Centre},
    {"bottomBand", 0, 1, 600, 500, "abcdefghijklmnopqrst", 560, 450, 220, 25, true, ui::Alignment::Centre},
    {"justAboveTheBand", 0, 1, 100, 445, "ab", 100, 520, 22, 25, true, ui::Alignment::Centre},
    // 521 + 40 passes 560; the hot spot's own height (20) would not.
    {"justIntoTheBand", 0, 1, 100, 446, "ab", 100, 396, 22, 25, true, ui::Alignment::Centre},
    {"emptyText", 0, 1, 100, 100, "", 100, 150, 0, 0, true, ui::Alignment::Left},
    {"placeholder", 0, 1, 100, 100, "$", 100, 175, 11, 25, false, ui::Alignment::Centre},
    {"switchOff", 0, 0, 100, 100, "你好", 100, 175, 44, 25, false, ui::Alignment::Centre},
    {"twoLines", 0, 1, 100, 100, "abcde\r\nabcdef", 100, 150, 60, 40, true, ui::Alignment::Left},
    {"twoLinesFirstLongest", 0, 1, 100, 100, "abcdefg\r\nab", 100, 150, 70, 40, true, ui::Alignment::Left},
    {"twoLinesNearBottom", 0, 1, 100, 480, "abcde\r\nabcdef", 100, 390, 60, 40, true, ui::Alignment::Left},
    {"twoLinesRightEdge", 0, 1, 760, 100, "abcde\r\nabcdef", 720, 150, 60, 40, true, ui::Alignment::Left},
    // 1024 x 768: design 600, 100 becomes 768, 131; 988 still fits in 1024.
    {"fullScreenWidth", 1, 1, 600, 100, "abcdefghijklmnopqrst", 768, 206, 220, 25, true, ui::Alignment::Centre},
    // design top 460 becomes 603; 603 + 75 + 40 stays within 768 - 40.
    {"fullScreenBottom", 1, 1, 600, 460, "abcdefghijklmnopqrst", 768, 678, 220, 25, true, ui::Alignment::Centre},
    // design top 500 becomes 655; 655 + 75 + 40 passes 768 - 40.
    {"fullScreenBottomBand", 1, 1, 600, 500, "abcdefghijklmnopqrst", 768, 605, 220, 25, true, ui::Alignment::Centre},
    {"fullScreenRightEdge", 1, 1, 700, 100, "abcdefghijklmnopqrst", 784, 206, 220, 25, true, ui::Alignment::Centre},
};

// There is no SetUp here: each case must set the full-screen switch and move the hot spot before
// the window opens, so the test body calls open() itself.
class PopupPlacement : public ReadingFixture, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupPlacement, FollowsThePlacementRules) {
    const PopupCase& p = GetParam();
    g.fullScreenSwitch = p.fullScreen;
    // The tweak edits the design before the window is built from it, so a full-screen case scales
    // the moved place like any other.
    open([&](ui::DesignNode& d) { setRect(*findNode(d, "透明标签页二_1"), p.spotLeft, p.spotTop, 40, 20); });
    // The popup reads the switch and the text only when a press writes it, so both can still be
    // changed after opening. Page items count from 1, in step with the hot spot numbers.
    g.translationSwitch = p.switchOn;
    g.pageItems[1].translation = p.text;
    // Leave what find mode leaves behind, and a normal window state.
    const ComponentRef popup = c("标签_显示翻译");
    // 22 and 35 are the font size and height that questionLook gives; a translation must overwrite
    // both, and the alignment as well when it has several lines.
    h.rt.writeProperty(popup, Role::FontSize, 22);
    h.rt.writeProperty(popup, Role::Alignment, ui::Alignment::Centre);
    h.rt.writeProperty(popup, Role::Height, 35);
    // Starting from Normal shows that it is the press that maximises the window in the full-screen
    // cases, and that it leaves the state alone in the others.
    h.rt.writeProperty(h.rt.windowRef(win), Role::WindowState, ui::WindowState::Normal);

    // Pressed as the view does, on the component itself: its moved place may
    // lie under another hot spot of the page.
    h.rt.userPress(c("透明标签页二_1"), 2, 2);

    ASSERT_EQ(h.sound.playCount(), 1);
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(g.pageItems[1].clip));
    EXPECT_EQ(h.sound.log.front().stop, true);  // stopped before it played
    EXPECT_EQ(num("标签_显示翻译", Role::Left), p.left);
    EXPECT_EQ(num("标签_显示翻译", Role::Top), p.top);
    EXPECT_EQ(num("标签_显示翻译", Role::Width), p.width);
    EXPECT_EQ(num("标签_显示翻译", Role::Height), p.height);
    EXPECT_EQ(num("标签_显示翻译", Role::FontSize), 15);
    EXPECT_EQ(num("标签_显示翻译", Role::Alignment), int(p.alignment));
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), p.text);
    EXPECT_EQ(visible("标签_显示翻译"), p.visible);
    // Checked after the press, against the Normal state written above.
    EXPECT_EQ(h.rt.readInt(h.rt.windowRef(win), Role::WindowState),
              p.fullScreen ? int(ui::WindowState::Maximised) : int(ui::WindowState::Normal));
    // What the popup tells a plug-in about its place is what it wrote.
    const reading::PopupLook told = ctx.popup().translationLookAt(
        num("透明标签页二_1", Role::Left), num("透明标签页二_1", Role::Top), p.text);
    // Compared as vectors so that a failure prints all five values side by side; the bool converts
    // to 0 or 1.
    EXPECT_EQ((std::vector<int>{told.left, told.top, told.width, told.height, told.visible}),
              (std::vector<int>{p.left, p.top, p.width, p.height, p.visible}));
    // Without full screen area() returns a default PopupArea, so this also pins those defaults to
    // 800 x 600.
    EXPECT_EQ(ctx.popup().area(), p.fullScreen ? (reading::PopupArea{1024, 768}) : (reading::PopupArea{800, 600}));
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PopupPlacement, ::testing::ValuesIn(kPopupCases),
                         [](const auto& info) { return std::string(info.param.name); });

class HotSpots : public ReadingFixture {
protected:
    void SetUp() override {
        open([](ui::DesignNode& d) {
            // Both places leave room to the right and below, so the popup is neither pulled back
            // from the edge nor put above the spot.
            setRect(*findNode(d, "透明标签页二_1"), 100, 100, 60, 20);
            setRect(*findNode(d, "透明标签页二_2"), 400, 200, 60, 20);
        });
    }
    // The two moved hot spots are pressed as the view does, on the component
    // itself: their new places may lie under other hot spots of the page.
    void pressMoved(const Text& name) { h.rt.userPress(c(name), 2, 2); }
};

TEST_F(HotSpots, SecondPressCutsTheFirstClipOff) {
    pressMoved("透明标签页二_1");
    pressMoved("透明标签页二_2");
    const auto& log = h.sound.log;
    // Each press logs a stop and then a play, so two presses give four entries; the third, a stop,
    // is what ends the first Clip.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].stop);
    EXPECT_EQ(log[1].clip, ui::toByteSet(g.pageItems[1].clip));
    EXPECT_TRUE(log[2].stop);
    EXPECT_EQ(log[3].clip, ui::toByteSet(g.pageItems[2].clip));
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), g.pageItems[2].translation);
}

TEST_F(HotSpots, EveryHotSpotOfAPagePlaysItsOwnClip) {
    chooseUnit("Unit 2");
    // The count comes from the page layout, not from the item list, so a hot spot without an item
    // of its own would show up here.
    const int n = static_cast<int>(content::pageLayout(5).hotSpots.size());
    for (int k = 1; k <= n; ++k) {
        h.press(c(ui::concat({"透明标签页12_", ui::intToText(k)})));
        EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(g.pageItems[k].clip)) << k;
        EXPECT_EQ(text("标签_显示翻译", Role::Caption), g.pageItems[k].translation) << k;
    }
    // One play for each press also means that choosing the unit played nothing.
    EXPECT_EQ(h.sound.playCount(), n);
}

TEST_F(HotSpots, WordListHotSpotsPlayTheirOwnClipWithoutText) {
    chooseUnit("单词表");
    // With no items on a word list page, the expected Clip comes from the content by page and hot
    // spot number, and the popup gets empty text, hence its size of 0 x 0.
    ASSERT_EQ(g.pageItems.count(), 0);
    h.press(c("透明标签页70_1"));
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(content::hotSpotClip(34, 1)));
    EXPECT_EQ(num("标签_显示翻译", Role::Width), 0);
    EXPECT_EQ(num("标签_显示翻译", Role::Height), 0);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), "");
    clickTool("超级按钮_下一页");
    h.press(c("透明标签页72_44"));
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(content::hotSpotClip(35, 44)));
    EXPECT_EQ(h.sound.playCount(), 2);
}

TEST_F(HotSpots, PressOffHotSpotPlaysNothing) {
    chooseUnit("Recycle 1");
    clickTool("超级按钮_下一页");
    ASSERT_EQ(page(), 16);
    // The log holds stops as well as plays, so an unchanged size means that the press did not even
    // cut off a sound.
    const auto logged = h.sound.log.size();
    h.press(c("透明标签页34_20"));
    EXPECT_EQ(h.sound.log.size(), logged);
    h.press(c("透明标签页34_19"));
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(g.pageItems[19].clip));
}

// --- Translation switch and drag ----------------------------------------------

TEST_F(HotSpots, TranslationButtonCaptionsNameTheNextPress) {
    // The button's Checked state is the reverse of g.translationSwitch: 1 once translations are
    // off, while the caption then offers to turn them on.
    clickTool("超级按钮_中文提示");
    EXPECT_EQ(num("超级按钮_中文提示", Role::Checked), 1);
    EXPECT_EQ(text("超级按钮_中文提示", Role::Caption), "中文翻译开");
    EXPECT_EQ(text("超级按钮_中文提示", Role::ToolTip), "中文翻译开");
    EXPECT_FALSE(g.translationSwitch);
    // The switch governs the popup alone; the Clip still plays.
    pressMoved("透明标签页二_1");
    EXPECT_EQ(h.sound.playCount(), 1);
    EXPECT_FALSE(visible("标签_显示翻译"));

    clickTool("超级按钮_中文提示");
    EXPECT_EQ(num("超级按钮_中文提示", Role::Checked), 0);
    EXPECT_EQ(text("超级按钮_中文提示", Role::Caption), "中文翻译关");
    EXPECT_EQ(text("超级按钮_中文提示", Role::ToolTip), "中文翻译关");
    EXPECT_TRUE(g.translationSwitch);
    pressMoved("透明标签页二_1");
    EXPECT_TRUE(visible("标签_显示翻译"));
}

// The switch is looked up when a translation is written, so turning it off does not touch a popup
// already on screen.
TEST_F(HotSpots, SwitchingOffLeavesAShownPopupAndTheSound) {
    pressMoved("透明标签页二_1");
    const auto logged = h.sound.log.size();
    clickTool("超级按钮_中文提示");
    EXPECT_TRUE(visible("标签_显示翻译"));
    EXPECT_EQ(h.sound.log.size(), logged);
}

TEST_F(HotSpots, DraggedPopupJumpsBackAtTheNextPress) {
    pressMoved("透明标签页二_1");
    const ComponentRef popup = c("标签_显示翻译");
    h.press(popup);
    // The headless view logs a begun move as "move window:component", so this shows that the press
    // reached beginDrag for the popup itself.
    const std::string move = "move " + std::to_string(popup.window) + ":" + std::to_string(popup.component);
    EXPECT_EQ(h.view.calls.back(), move);
    EXPECT_EQ(h.sound.playCount(), 1);  // the press was the popup's, not a hot spot's
    h.dragTo(popup, 300, 20);
    EXPECT_EQ(num("标签_显示翻译", Role::Left), 300);
    EXPECT_EQ(num("标签_显示翻译", Role::Top), 20);
    EXPECT_TRUE(visible("标签_显示翻译"));

    // Four bytes on one line give a width of 4 * 11 = 44. The spot lies at 400, 200, so the popup
    // goes to 400, 200 + 75 = 275: each write sets Left and Top anew and nothing of the drag
    // remains.
    g.pageItems[2].translation = "ABCD";
    pressMoved("透明标签页二_2");
    EXPECT_EQ(num("标签_显示翻译", Role::Left), 400);
    EXPECT_EQ(num("标签_显示翻译", Role::Top), 275);
    EXPECT_EQ(num("标签_显示翻译", Role::Width), 44);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), "ABCD");
}

// --- Quiz overlays ----------------------------------------------------------

// Records the overlay presses handed on to the exercises.
struct PressRecorder : reading::Exercise {
    // Positions in the order received, as measured on the page picture.
    std::vector<std::pair<int, int>> presses;
    void overlayPressed(int x, int y) override { presses.emplace_back(x, y); }
};

class Overlays : public ReadingFixture {
protected:
    PressRecorder first, second;
    // Only registers the two recorders, by address; the tests call open() themselves because some
    // must first set the full-screen switch or clear this list.
    void SetUp() override { ctx.exercises = {&first, &second}; }
    // Searches the whole window by name prefix, so it returns the overlays of all pages and not
    // just those of the page shown.
    ui::FoundList overlays() const {
        ui::FindCriteria criteria;
        criteria.namePrefix = Text("透明标签练一练是否错误");
        return h.rt.findComponents(win, criteria);
    }
};

struct OverlayCase {
    const char* name;
    bool fullScreen;
    reading::OverlayState state;
    bool enabled;
};

void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

const OverlayCase kOverlayCases[] = {
    {"enabled", false, reading::OverlayState::Enabled, true},
    {"disabled", false, reading::OverlayState::Disabled, false},
    {"enabledFullScreen", true, reading::OverlayState::Enabled, true},
    {"disabledFullScreen", true, reading::OverlayState::Disabled, false},
};

class OverlaySwitch : public Overlays, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlaySwitch, SwitchesAndSizesAllThirtyFour) {
    const OverlayCase& o = GetParam();
    g.fullScreenSwitch = o.fullScreen;
    open();
    // Overlays start disabled and small, so enabling them first makes the Disabled cases test a
    // real change. Those cases also expect the full picture size, not the 20 px start width.
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    reading::setQuizOverlays(ctx, o.state);
    const ui::FoundList found = overlays();
    ASSERT_EQ(found.size(), 34u);
    for (ComponentRef ref : found) {
        SCOPED_TRACE(h.rt.nameOf(ref));
        EXPECT_EQ(h.rt.readInt(ref, Role::Disabled) == 0, o.enabled);
        EXPECT_EQ(h.rt.readInt(ref, Role::Width), num("图片框底图2", Role::Width));
        EXPECT_EQ(h.rt.readInt(ref, Role::Height), num("图片框底图2", Role::Height));
    }
    // Ties the comparison to real numbers: matching the picture would prove little if the picture
    // itself had the wrong width.
    EXPECT_EQ(num("图片框底图2", Role::Width), o.fullScreen ? 1024 : 800);
}

INSTANTIATE_TEST_SUITE_P(States, OverlaySwitch, ::testing::ValuesIn(kOverlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlays, StartDisabledAndSmall) {
    open();
    const ui::FoundList found = overlays();
    ASSERT_EQ(found.size(), 34u);
    for (ComponentRef ref : found) {
        EXPECT_NE(h.rt.readInt(ref, Role::Disabled), 0) << h.rt.nameOf(ref);
        EXPECT_EQ(h.rt.readInt(ref, Role::Width), 20);
    }
}

// The press arrives where it lies on the page picture: the overlay's design
// place is a few pixels off the picture's corner (page 6's, 13 right and 12 below).
TEST_F(Overlays, EnabledOverlayTakesThePressesAndHandsThemToEveryExercise) {
    open();
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    const ComponentRef spot = c("透明标签页二_2");
    // A point inside a hot spot that would play its Clip if the overlay let the press through, so
    // the empty sound log shows that the overlay took it.
    const int x = h.rt.readInt(spot, Role::Left) + 3, y = h.rt.readInt(spot, Role::Top) + 2;
    h.pressAt(c("图片框底图2"), x, y);
    EXPECT_TRUE(h.sound.log.empty());
    ASSERT_EQ(first.presses.size(), 1u);
    EXPECT_EQ(first.presses[0], std::make_pair(x, y));
    EXPECT_EQ(second.presses, first.presses);
    chooseUnit("Unit 1");
    clickTool("超级按钮_下一页");
    clickTool("超级按钮_下一页");
    // Choosing a unit or turning a page disables the overlays, so they are enabled again for the
    // page now shown.
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    // The offset must be there for the next check to mean anything: a press at 200 on the picture
    // lies at 200 - 13 = 187 on the overlay, yet the exercises must be told 200.
    ASSERT_EQ(num("透明标签练一练是否错误6_1", Role::Left), 13);
    h.pressAt(c("图片框底图1"), 200, 100);
    ASSERT_EQ(first.presses.size(), 2u);
    EXPECT_EQ(first.presses[1], std::make_pair(200, 100));
}

TEST_F(Overlays, DisabledAgainPressesReachHotSpotsOnOtherPagesToo) {
    open();
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    chooseUnit("Unit 2");  // unit choice ends the quiz
    // The Clip plays only if the unit choice has disabled this page's overlay as well, not just
    // the one on the page left behind.
    h.press(c("透明标签页12_1"));
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(g.pageItems[1].clip));
    EXPECT_TRUE(first.presses.empty());
}

TEST_F(Overlays, PressWithNoExerciseRegisteredDoesNothing) {
    // Undoes what SetUp registered. The overlay still takes the press, so the hot spot beneath
    // neither plays nor shows its translation even though no exercise is told.
    ctx.exercises.clear();
    open();
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    h.press(c("透明标签页二_1"));
    EXPECT_TRUE(h.sound.log.empty());
    EXPECT_FALSE(visible("标签_显示翻译"));
}

}  // namespace
}  // namespace readingtest
