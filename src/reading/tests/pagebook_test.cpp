// Page change, page turning, unit choice and the page keys, driven through
// the tool bar of a headless ReadingWindow.
#include "exercisekit/keys.h"
#include "readingfixture.h"
#include "core/text.h"

namespace readingtest {
namespace {

// The buttons that are switched off as a group from page 34 on. ButtonStates and the word-list
// unit test walk this list, so a name added here must be disabled on exactly the same pages as the
// others.
const char* const kExerciseButtons[] = {"超级按钮_排序", "超级按钮_找一找", "超级按钮_练一练", "超级按钮_填一填",
                                        "超级按钮_中文提示"};

// Each test starts on page 0 of a freshly opened window and steers it by tool-bar clicks, by
// setPage or by calling a handler directly. The tests compare two things that can differ: page(),
// the page shown, and g.currentPageIndex, the index the turning handlers leave behind.
class PageBook : public ReadingFixture {
protected:
    void SetUp() override { open(); }
    // Turns with the next button until page k is shown (k >= the page shown).
    void turnTo(int k) {
        while (page() < k && !disabled("超级按钮_下一页")) clickTool("超级按钮_下一页");
        // ASSERT_EQ returns from turnTo alone, so the calling test runs on after a failure here.
        // It fails when k lies before the page shown, or when the next button becomes disabled
        // before k is reached.
        ASSERT_EQ(page(), k);
    }
    // The content is dereferenced without a check, so k must be a page that has some.
    int clipsOf(int k) const { return static_cast<int>(content::pageContent(k)->clips.size()); }
};

// --- Tool-bar button states -------------------------------------------------

struct ButtonCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    int page;
    bool exercisesDisabled, nextDisabled, previousDisabled;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// The rows sit on both sides of each change: page 0 has no previous page, 33 is the last page with
// exercises, 34 loses them but can still be turned, 35 ends the book. Page 36 matches 35, so its
// way out is the previous button.
const ButtonCase kButtonCases[] = {
    {"page0", 0, false, false, true},   {"page1", 1, false, false, false},  {"page33", 33, false, false, false},
    {"page34", 34, true, false, false}, {"page35", 35, true, true, false},  {"drillPage36", 36, true, true, false},
};

class ButtonStates : public PageBook, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonStates, FollowThePageShown) {
    const ButtonCase& b = GetParam();
    setPage(b.page == 0 ? 3 : 0);  // come from elsewhere, so the page really changes
    setPage(b.page);
    ASSERT_EQ(page(), b.page);
    // The name is streamed because the loop would otherwise not tell which button failed.
    for (const char* name : kExerciseButtons) EXPECT_EQ(disabled(name), b.exercisesDisabled) << name;
    EXPECT_EQ(disabled("超级按钮_下一页"), b.nextDisabled);
    EXPECT_EQ(disabled("超级按钮_上一页"), b.previousDisabled);
    for (const char* name : {"超级按钮_背单词", "超级按钮_全屏", "超级按钮_退出", "组合框课程选择"})
        EXPECT_FALSE(disabled(name)) << name;
    EXPECT_TRUE(g.translationSwitch);  // disabling the switch button leaves the switch alone
}

INSTANTIATE_TEST_SUITE_P(Pages, ButtonStates, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Page turning -----------------------------------------------------------

TEST_F(PageBook, TurnToPageFiveLoadsItsSixteenItemsWithTheirClips) {
    // Unit 1 opens no later than page 4, so turnTo can get there and page 5 is then loaded by the
    // single click under test.
    chooseUnit("Unit 1");
    turnTo(4);
    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 5);
    EXPECT_EQ(g.currentPageIndex, 5);
    ASSERT_EQ(g.pageItems.count(), 16);
    ASSERT_EQ(g.pageItems.clipCount(), 16);
    const auto page5 = content::pageContent(5);
    // Addresses are compared, not bytes: an item views the embedded Clip. Items count from 1 and
    // clips from 0, hence i - 1.
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(g.pageItems[i].clip.data(), page5->clips[i - 1].data());
    const auto lines = ui::splitText(page5->script, "\r\n");
    EXPECT_EQ(g.pageItems[1].sentence, lines[0]);
    EXPECT_EQ(g.pageItems[16].translation, lines[31]);
}

TEST_F(PageBook, NextFromThirtyThreeAndThirtyFourReachesTheWordLists) {
    // Recycle 2 opens on page 32, one click before 33.
    chooseUnit("Recycle 2");
    clickTool("超级按钮_下一页");
    ASSERT_EQ(page(), 33);
    EXPECT_EQ(g.pageItems.count(), clipsOf(33));

    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 34);
    EXPECT_EQ(g.currentPageIndex, 34);
    // loadPageContent leaves the items alone for a page without content, so this zero depends on
    // page 33's items being cleared apart from the load.
    EXPECT_EQ(g.pageItems.count(), 0);
    EXPECT_EQ(g.pageItems.clipCount(), 0);
    EXPECT_FALSE(disabled("超级按钮_下一页"));

    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 35);
    EXPECT_EQ(g.currentPageIndex, 35);
    EXPECT_TRUE(disabled("超级按钮_下一页"));
    clickTool("超级按钮_下一页");  // disabled: ignored
    EXPECT_EQ(page(), 35);
    EXPECT_EQ(messagesShown(), 0);
}

TEST_F(PageBook, PreviousOnPageOneShowsPageZero) {
    clickTool("超级按钮_下一页");
    ASSERT_EQ(page(), 1);
    clickTool("超级按钮_上一页");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(g.currentPageIndex, 0);
    EXPECT_TRUE(disabled("超级按钮_上一页"));
    EXPECT_EQ(g.pageItems.count(), clipsOf(0));
}

TEST_F(PageBook, PreviousFromTheDrillPageReturnsBeforeTheTurningPage) {
    chooseUnit("Unit 3");
    turnTo(12);
    // Emptied here so that page 12's items cannot be what the final count sees.
    reading::clearPageLists(g);
    setPage(36);
    EXPECT_FALSE(disabled("超级按钮_上一页"));
    // The step counts from the page shown before the drill page, not from 36: 12 - 1 = 11.
    clickTool("超级按钮_上一页");
    EXPECT_EQ(page(), 11);
    EXPECT_EQ(g.currentPageIndex, 11);
    EXPECT_EQ(g.pageItems.count(), clipsOf(11));
}

TEST_F(PageBook, LastPageMessageKeepsThePageAndSetsIndexThirtyFour) {
    chooseUnit("单词表");
    clickTool("超级按钮_下一页");
    ASSERT_EQ(page(), 35);
    h.press(c("透明标签页72_1"));
    // Counted after the press, because a hot-spot press itself stops the sound before it plays.
    const int stops = h.sound.stopCount();
    reading::onNextPage(ctx);  // beyond the book: only reachable by the handler itself
    ASSERT_EQ(messagesShown(), 1);
    EXPECT_EQ(h.messages.log[0].text, "已经最后一页了！");
    EXPECT_EQ(h.messages.log[0].title, "信息：");
    EXPECT_FALSE(h.messages.log[0].yesNo);
    EXPECT_EQ(page(), 35);
    // Page and index part here: the message path leaves page 35 on show but the index at 34. It
    // still stops the sound once.
    EXPECT_EQ(g.currentPageIndex, 34);
    EXPECT_EQ(h.sound.stopCount(), stops + 1);
}

TEST_F(PageBook, FirstPageMessageOnTheDrillPageOpenedFromPageZero) {
    h.press(c("透明标签页二_1"));
    reading::clearPageLists(g);
    setPage(36);
    // Previous is enabled on page 36 and counts from page 0, which has nothing before it. The
    // message therefore appears by an ordinary click, and page 36 stays.
    clickTool("超级按钮_上一页");
    ASSERT_EQ(messagesShown(), 1);
    EXPECT_EQ(h.messages.log[0].text, "已经第一页了！");
    EXPECT_EQ(page(), 36);
    EXPECT_EQ(g.currentPageIndex, 0);
    EXPECT_EQ(g.pageItems.count(), 0);
}

TEST_F(PageBook, EveryTurnTidiesMarksOverlaysAndSound) {
    // A shown answer mark, an enabled overlay and a playing Clip.
    const auto mark = h.rt.copyComponent(c("图片框_正确"));
    ASSERT_TRUE(mark);
    h.rt.writeProperty(*mark, Role::Tag, "90");
    h.rt.writeProperty(*mark, Role::Visible, true);
    g.marks.feedbackMarksShown = true;
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    h.press(c("透明标签页二_3"));  // reaches the overlay: nothing plays
    // Started through the runtime, because the enabled overlay has just swallowed the press that
    // would have played it.
    h.rt.playClip(ui::toByteSet(g.pageItems[3].clip));
    const int stops = h.sound.stopCount();

    clickTool("超级按钮_下一页");
    EXPECT_EQ(h.sound.stopCount(), stops + 1);
    EXPECT_FALSE(h.rt.readInt(*mark, Role::Visible));
    EXPECT_TRUE(disabled("透明标签练一练是否错误2_0"));
    clickTool("超级按钮_上一页");
    EXPECT_FALSE(h.rt.readInt(*mark, Role::Visible));
    // Reaches the hot spot only if the overlays are off again; item 3 is page 0's once more after
    // the turn back.
    h.press(c("透明标签页二_3"));
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(g.pageItems[3].clip));
}

// --- Unit choice ------------------------------------------------------------

TEST_F(PageBook, RecycleTwoShowsPageThirtyTwo) {
    chooseUnit("Recycle 2");
    EXPECT_EQ(page(), 32);
    EXPECT_EQ(g.currentPageIndex, 32);
    EXPECT_EQ(g.pageItems.count(), clipsOf(32));
    EXPECT_EQ(g.pageItems.clipCount(), clipsOf(32));
}

TEST_F(PageBook, WordListUnitShowsPageThirtyFourWithExercisesOff) {
    chooseUnit("单词表");
    EXPECT_EQ(page(), 34);
    EXPECT_EQ(g.currentPageIndex, 34);
    for (const char* name : kExerciseButtons) EXPECT_TRUE(disabled(name)) << name;
    EXPECT_EQ(g.pageItems.count(), 0);
}

// Unit 2 begins on page 5, already shown, so the choice must load the items itself instead of
// relying on the page change.
TEST_F(PageBook, UnitOfThePageShownReloadsIt) {
    chooseUnit("Unit 1");
    turnTo(5);
    chooseUnit("Unit 2");  // page 5 again: no page-changed event from the page book
    EXPECT_EQ(page(), 5);
    EXPECT_EQ(g.currentPageIndex, 5);
    ASSERT_EQ(g.pageItems.count(), 16);
    EXPECT_EQ(g.pageItems.clipCount(), 16);
    h.press(c("透明标签页12_2"));
    EXPECT_EQ(h.sound.lastPlayed(), ui::toByteSet(content::pageContent(5)->clips[1]));
}

TEST_F(PageBook, UnitChoiceLetsTheClipPlayOn) {
    h.press(c("透明标签页二_1"));
    const int stops = h.sound.stopCount();
    chooseUnit("Unit 3");
    EXPECT_EQ(page(), 10);
    // Unlike a turn by the tool bar, which adds one stop, choosing a unit adds none.
    EXPECT_EQ(h.sound.stopCount(), stops);
}

TEST_F(PageBook, PageTurnsLeaveTheUnitBoxAlone) {
    chooseUnit("Unit 2");
    clickTool("超级按钮_上一页");
    // Page 4 lies before Unit 2's first page, yet the box keeps Unit 2, selection 1.
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(num("组合框课程选择", Role::Selection), 1);
}

// --- Page change itself -----------------------------------------------------

TEST_F(PageBook, PageChangeHidesThePopupButLetsTheClipPlay) {
    h.press(c("透明标签页二_1"));
    ASSERT_TRUE(visible("标签_显示翻译"));
    const int stops = h.sound.stopCount();
    // setPage bypasses the turning handlers, so this separates their work from the page change's:
    // the change hides the popup, the turn stops the sound.
    setPage(36);
    EXPECT_FALSE(visible("标签_显示翻译"));
    EXPECT_EQ(h.sound.stopCount(), stops);
}

TEST_F(PageBook, PressBeyondEmptyListsDoesNothing) {
    reading::onPreviousPage(ctx);  // message path on page 0: lists emptied, page not reloaded
    ASSERT_EQ(g.pageItems.count(), 0);
    // The log holds stops as well as plays, so an equal size means the press did neither.
    const auto logged = h.sound.log.size();
    h.press(c("透明标签页二_1"));
    EXPECT_EQ(h.sound.log.size(), logged);
    EXPECT_FALSE(visible("标签_显示翻译"));
}

// --- Keys -------------------------------------------------------------------

// Keys the window gets (none of its components took them) reach onWindowKey.
TEST_F(PageBook, PageKeysTurnWhileTheButtonsAreEnabled) {
    auto windowKey = [&](int code) { h.key(h.rt.windowRef(ctx.window()), code); };
    windowKey(exercisekit::kKeyPageUp);  // 上一页 disabled on page 0
    EXPECT_EQ(page(), 0);
    // No message shows that the key respects the disabled button: onPreviousPage itself would have
    // reported the first page.
    EXPECT_EQ(messagesShown(), 0);
    windowKey(exercisekit::kKeyPageDown);
    EXPECT_EQ(page(), 1);
    windowKey(exercisekit::kKeyPageUp);
    EXPECT_EQ(page(), 0);
    windowKey(13);
    windowKey(-1);
    EXPECT_EQ(page(), 0);
    chooseUnit("单词表");
    windowKey(exercisekit::kKeyPageDown);
    windowKey(exercisekit::kKeyPageDown);  // 下一页 disabled on page 35
    EXPECT_EQ(page(), 35);
    EXPECT_EQ(messagesShown(), 0);
}

// A one-line answer box has no use for the page keys: typed there, they
// still turn the page, and the box keeps what the child typed.
TEST_F(PageBook, PageKeysTurnAlsoFromAFocusedAnswerBox) {
    auto windowKey = [&](int code) { h.key(h.rt.windowRef(ctx.window()), code); };
    const ComponentRef box = c("编辑框16_3");
    while (!h.rt.isShown(box) && page() < 35) windowKey(exercisekit::kKeyPageDown);
    ASSERT_TRUE(h.rt.isShown(box));
    const int at = page();
    h.clickInto(box);
    h.type(box, "nur");
    ASSERT_EQ(h.rt.focused(), box);
    for (int code : {exercisekit::kKeyPageDown, exercisekit::kKeyPageUp, exercisekit::kKeyPageUp}) {
        // As the view reports a key: to the box with the focus, then to the window.
        if (h.rt.isShown(box)) h.key(box, code);
        windowKey(code);
    }
    EXPECT_EQ(page(), at - 1);
    EXPECT_EQ(h.rt.readText(box, Role::Caption), Text("nur"));
    EXPECT_EQ(messagesShown(), 0);
}

TEST_F(PageBook, PageKeysAfterTheWindowClosedDoNothing) {
    clickTool("超级按钮_退出");
    // Called directly, with a context whose window is gone; the handler must neither show a
    // message nor open anything.
    reading::onWindowKey(ctx, exercisekit::kKeyPageDown);
    EXPECT_EQ(h.rt.openWindowCount(), 0);
    EXPECT_EQ(messagesShown(), 0);
}

}  // namespace
}  // namespace readingtest

namespace readingtest {
namespace {

// Presses all over the window on every page, with the tool bar in between:
// nothing may fail, and the lists always hold the shown page or nothing.
TEST_F(PageBook, PressesEverywhereOnEveryPageStayHarmless) {
    // Turn t visits page t. Next is disabled on 35, so turn 35 uses setPage to reach 36, where the
    // last click is ignored.
    for (int turn = 0; turn < 37; ++turn) {
        // The grid gives 17 rows of 20 points, 340 presses a page.
        for (int y = 2; y < 600; y += 37)
            for (int x = 3; x < 800; x += 41) {
                const ComponentRef hit = h.rt.hitTest(win, x, y);
                if (hit.isSet() && h.rt.nameOf(hit).starts_with("超级按钮_")) continue;  // buttons are clicked, not pressed
                h.pressAt(h.rt.windowRef(win), x, y);
            }
        const int k = page();
        // Pages from 34 on have no content to dereference, and their lists must be empty.
        const int expected = k < 34 ? static_cast<int>(content::pageContent(k)->clips.size()) : 0;
        ASSERT_EQ(g.pageItems.count(), expected) << k;
        if (turn == 35) setPage(36);
        else clickTool("超级按钮_下一页");
    }
    // Counts from 35, the page before the drill page, and so lands on 34.
    clickTool("超级按钮_上一页");
    EXPECT_EQ(page(), 34);
    EXPECT_EQ(messagesShown(), 0);
    EXPECT_EQ(h.rt.openWindowCount(), 1);
}

}  // namespace
}  // namespace readingtest
