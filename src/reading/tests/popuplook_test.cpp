// The popup's looks as plain rules (translation beside a hot spot, question
// at the top), and its one writer: a press or a question writes each of the
// popup's properties once.
#include <map>

#include "readingfixture.h"
#include "reading/translationpopup.h"

namespace readingtest {
namespace {

using reading::PopupLook;

// One placement case. The last member is the whole expected look in PopupLook's own order (left,
// top, width, height, alignment, font size, caption, visible), so a case that gets one field wrong
// fails.
struct LookCase {
    const char* name;
    int spotLeft, spotTop;
    const char* text;
    int windowWidth, windowHeight;
    bool on;
    PopupLook look;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the struct's raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

constexpr auto kCentre = ui::Alignment::Centre;
constexpr auto kLeft = ui::Alignment::Left;

// Widths count bytes, not characters: "你好，Amy" is three double-byte characters and three letters,
// 9 bytes, so 9 * 11 = 99. The band test is strict: from top 445 the popup lands at 520, and 520 +
// 40 = 560 equals 600 - 40 and stays below, while 446 gives 561 and goes above at 446 - 50 = 396.
// Two lines count their height as well: 480 + 50 + 40 + 40 = 610 passes 560, so the top is 480 -
// 50 - 40 = 390.
const LookCase kLooks[] = {
    {"oneLine", 100, 100, "你好，Amy", 800, 600, true, {100, 175, 99, 25, kCentre, 15, "你好，Amy", true}},
    // 600 + 220 passes 800: pulled back to end 20 before the edge.
    {"rightEdge", 600, 100, "abcdefghijklmnopqrst", 800, 600, true, {560, 175, 220, 25, kCentre, 15, "abcdefghijklmnopqrst", true}},
    {"exactlyAtTheRightEdge", 580, 100, "abcdefghijklmnopqrst", 800, 600, true, {580, 175, 220, 25, kCentre, 15, "abcdefghijklmnopqrst", true}},
    // 575 + 40 passes 600 - 40: above the hot spot.
    {"bottomBand", 600, 500, "abcdefghijklmnopqrst", 800, 600, true, {560, 450, 220, 25, kCentre, 15, "abcdefghijklmnopqrst", true}},
    {"justAboveTheBand", 100, 445, "ab", 800, 600, true, {100, 520, 22, 25, kCentre, 15, "ab", true}},
    {"justIntoTheBand", 100, 446, "ab", 800, 600, true, {100, 396, 22, 25, kCentre, 15, "ab", true}},
    {"emptyTextIsNoLine", 100, 100, "", 800, 600, true, {100, 150, 0, 0, kLeft, 15, "", true}},
    {"placeholderHidesWhateverTheSwitch", 100, 100, "$", 800, 600, true, {100, 175, 11, 25, kCentre, 15, "$", false}},
    {"switchOffPlacesButHides", 100, 100, "你好", 800, 600, false, {100, 175, 44, 25, kCentre, 15, "你好", false}},
    {"twoLinesTenPerByteOfTheLongest", 100, 100, "abcde\r\nabcdef", 800, 600, true, {100, 150, 60, 40, kLeft, 15, "abcde\r\nabcdef", true}},
    {"twoLinesNearTheBottomGoAbove", 100, 480, "abcde\r\nabcdef", 800, 600, true, {100, 390, 60, 40, kLeft, 15, "abcde\r\nabcdef", true}},
    {"twoLinesRightEdge", 760, 100, "abcde\r\nabcdef", 800, 600, true, {720, 150, 60, 40, kLeft, 15, "abcde\r\nabcdef", true}},
    {"fullScreenWidth", 768, 131, "abcdefghijklmnopqrst", 1024, 768, true, {768, 206, 220, 25, kCentre, 15, "abcdefghijklmnopqrst", true}},
    {"fullScreenBottomBand", 768, 655, "abcdefghijklmnopqrst", 1024, 768, true, {768, 605, 220, 25, kCentre, 15, "abcdefghijklmnopqrst", true}},
};

class TranslationLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(TranslationLook, FollowsThePlacementRules) {
    const LookCase& c = GetParam();
    // A pure function of its arguments, so no window is opened here; the defaulted == compares all
    // fields, the hidden popup's size and place included.
    EXPECT_EQ(reading::translationLook(c.spotLeft, c.spotTop, c.text, c.windowWidth, c.windowHeight, c.on), c.look);
}

// Case names become part of the test names, so they must be unique and hold only ASCII letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, TranslationLook, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuestionCase {
    const char* name;
    const char* question;
    int pageWidth;
    // Width comes before left here, the other way round from PopupLook; the test puts them back in
    // order.
    int width, left;
};
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class QuestionLook : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(QuestionLook, FifteenPerByteCentredOverThePageAtTheTop) {
    const QuestionCase& c = GetParam();
    const PopupLook look = reading::questionLook(c.question, c.pageWidth);
    // The parentheses keep the macro from splitting the braced list at its commas. "abc" gives 3 *
    // 15 = 45 and (800 - 45) / 2 = 377; 61 bytes give 915 and -115 / 2 = -57, where rounding down
    // would give -58.
    EXPECT_EQ(look, (PopupLook{c.left, 40, c.width, 35, kCentre, 22, c.question, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionLook,
    ::testing::Values(QuestionCase{"sixteenBytes", "我们的学校很大呀", 800, 240, 280},
                      QuestionCase{"sixteenBytesFullScreen", "我们的学校很大呀", 1024, 240, 392},
                      QuestionCase{"oddRemainderTruncates", "abc", 800, 45, 377},
                      QuestionCase{"widerThanThePageGoesNegative",
                                   "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 800, 900, -50},
                      QuestionCase{"negativeHalfTruncatesTowardZero", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十a",
                                   800, 915, -57}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the writes to each property of one component.
struct WriteCounter : ui::IViewObserver {
    ComponentRef watched;
    // Only written roles get an entry, so the map's size is the number of different properties
    // written.
    std::map<Role, int> writes;
    void propertyChanged(ComponentRef ref, Role role) override {
        if (ref == watched) ++writes[role];
    }
};

class PopupWrites : public ReadingFixture {
protected:
    WriteCounter counter;
    // Call it after open(): the lookup needs the window, and the writes made while opening stay
    // out of the count.
    void watchPopup() {
        counter.watched = c("标签_显示翻译");
        h.rt.setObserver(&counter);
    }
    void expectEachAtMostOnce() const {
        for (const auto& [role, n] : counter.writes) EXPECT_LE(n, 1) << "role " << static_cast<int>(role);
    }
};

TEST_F(PopupWrites, AHotSpotPressWritesEachPropertyOnce) {
    g.fullScreenSwitch = true;  // the longest path: the window is maximised again too
    open();
    watchPopup();
    h.press(c("透明标签页二_2"));
    // Shows that the press was really handled; without it an empty count would satisfy the
    // at-most-once check.
    ASSERT_EQ(h.sound.playCount(), 1);
    // At most one write each, together with eight different roles below, means exactly one write
    // for each of the eight.
    expectEachAtMostOnce();
    EXPECT_EQ(counter.writes.size(), 8u);  // place, size, alignment, font size, caption, visibility
}

TEST_F(PopupWrites, AFindQuestionWritesEachPropertyOnce) {
    open();
    watchPopup();
    ctx.popup().showQuestion("我们的学校很大呀");
    expectEachAtMostOnce();
    EXPECT_EQ(counter.writes.size(), 8u);
    // Start again from nothing, so that only the repeat is counted.
    counter.writes.clear();
    ctx.popup().repeatQuestion("我们的学校很大呀");
    // Comparing the whole map also proves that no other role was written. The caption is the same
    // text as before, yet its write is still reported.
    EXPECT_EQ(counter.writes, (std::map<Role, int>{{Role::Caption, 1}}));
}

TEST_F(PopupWrites, APageTurnOnlyHidesIt) {
    open();
    h.press(c("透明标签页二_2"));
    // Watching starts after the press, so the eight writes that showed the translation are not
    // counted.
    watchPopup();
    clickTool("超级按钮_下一页");
    // Only visibility changes: the caption is left as it was, unlike clear(), which would write
    // Caption too.
    EXPECT_EQ(counter.writes, (std::map<Role, int>{{Role::Visible, 1}}));
    EXPECT_FALSE(visible("标签_显示翻译"));
}

}  // namespace
}  // namespace readingtest

namespace readingtest {
namespace {

// Counts every property write of the window.
struct AllWrites : ui::IViewObserver {
    // One total over all components and roles, where WriteCounter keeps to a single component.
    int writes = 0;
    void propertyChanged(ComponentRef, Role) override { ++writes; }
};

TEST_F(PopupWrites, OverlaysAreWrittenOnlyWhenTheirStateChanges) {
    open();
    AllWrites all;
    h.rt.setObserver(&all);
    reading::setQuizOverlays(ctx, reading::OverlayState::Disabled);  // sized the first time
    EXPECT_EQ(all.writes, 3 * 34);
    all.writes = 0;
    reading::setQuizOverlays(ctx, reading::OverlayState::Disabled);
    // Asking for the state the overlays already have must cost no write at all.
    EXPECT_EQ(all.writes, 0);
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    EXPECT_EQ(all.writes, 3 * 34);
    EXPECT_FALSE(disabled("透明标签练一练是否错误2_0"));
    // A turn with them off again writes the popup, the buttons and the overlays once.
    reading::setQuizOverlays(ctx, reading::OverlayState::Disabled);
    all.writes = 0;
    clickTool("超级按钮_下一页");
    // 13 writes in total, which leaves no room for overlay writes: they are already disabled, so
    // the turn skips them.
    EXPECT_EQ(all.writes, 1 + 4 + 7 + 1);  // popup; tidied buttons; page buttons; the page book
    // A rebuilt window's overlays are as designed: the first switch writes them again.
    clickTool("超级按钮_全屏");
    // Drops whatever the switch to full screen wrote, so that only the next call is counted.
    all.writes = 0;
    reading::setQuizOverlays(ctx, reading::OverlayState::Disabled);
    EXPECT_EQ(all.writes, 3 * 34);
    // The rebuilt overlay must take the full-screen width, not keep the one from the smaller
    // window.
    EXPECT_EQ(num("透明标签练一练是否错误2_0", Role::Width), 1024);
}

}  // namespace
}  // namespace readingtest
