// What plugs into the reading window: a fake exercise hears every step of
// the window's life, in order, in both builds and after a rebuild, and what
// it adds to the design works.
#include <string>
#include <vector>

#include "reading/tests/readingfixture.h"

namespace readingtest {
namespace {

using ui::DesignNode;
using ui::EventKind;
using ui::Kind;

std::string moveText(reading::PageMove m) {
    switch (m) {
        case reading::PageMove::Plain: return "plain";
        case reading::PageMove::Next: return "next";
        case reading::PageMove::Previous: return "previous";
        case reading::PageMove::Unit: return "unit";
        case reading::PageMove::DrillPage: return "drill page";
    }
    return "?";
}

// Logs every call; adds a button handler, a tick-box handler, a control on
// the drill page and a component of the window's own.
struct FakeExercise : reading::Exercise {
    std::string id;
    std::vector<std::string>& log;
    int tickBoxes = 0, answerBoxes = 0, toolButtons = 0;
    int clicks = 0;
    FakeExercise(std::string name, std::vector<std::string>& sharedLog) : id(std::move(name)), log(sharedLog) {}

    void designToolButton(reading::ToolButton which, DesignNode& button) override {
        ++toolButtons;
        if (which == reading::ToolButton::Practice && id == "a")
            button.on(EventKind::Clicked, [this](const ui::Event&) { ++clicks; });
    }
    void designTickBox(int page, int k, DesignNode& box) override {
        if (tickBoxes++ == 0) log.push_back(id + " first tick box " + std::to_string(page) + "_" + std::to_string(k));
        if (id == "a") box.on(EventKind::Clicked, [this](const ui::Event&) { log.push_back(id + " tick clicked"); });
    }
    void designAnswerBox(int, int, DesignNode&) override { ++answerBoxes; }
    void designDrillPage(DesignNode& picture) override {
        log.push_back(id + " drill page");
        if (id == "a") picture.add(DesignNode(Kind::SuperButton, "假按钮", 100, 200, 60, 30));
    }
    void designWindow(DesignNode& window) override {
        log.push_back(id + " window");
        if (id == "a") window.add(DesignNode(Kind::Label, "假标签", 5, 5, 10, 10).hidden());
    }
    void windowCreated(const reading::Scale& s) override {
        log.push_back(id + " created " + std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)));
    }
    void pageChanged(const reading::PageChange& c) override {
        log.push_back(id + " page " + std::to_string(c.page) + " " + moveText(c.move));
    }
    void overlayPressed(int, int) override { log.push_back(id + " overlay"); }
    void atExit() override { log.push_back(id + " exit"); }
};

class ExerciseSeam : public ReadingFixture {
protected:
    std::vector<std::string> log;
    FakeExercise a{"a", log}, b{"b", log};
    void SetUp() override { ctx.exercises = {&a, &b}; }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

struct BuildCase {
    const char* name;
    int fullScreen;
    const char* created;
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class ExerciseSeamBuilds : public ExerciseSeam, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(ExerciseSeamBuilds, EveryStepArrivesInOrder) {
    g.fullScreenSwitch = GetParam().fullScreen;
    open();
    const std::string created = GetParam().created;
    EXPECT_EQ(take(), (std::vector<std::string>{"a first tick box 14_1", "b first tick box 14_1", "a drill page",
                                                "b drill page", "a window", "b window", "a created " + created,
                                                "b created " + created}));
    EXPECT_EQ(a.toolButtons, 5);  // 练一练, 找一找, 填一填, 排序题, 背单词
    EXPECT_EQ(a.tickBoxes, b.tickBoxes);
    EXPECT_GT(a.answerBoxes, 0);

    // Every move is heard once by each exercise, after the page is loaded.
    clickTool("超级按钮_下一页");
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 1 next", "b page 1 next"}));
    clickTool("超级按钮_上一页");
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 0 previous", "b page 0 previous"}));
    chooseUnit("Unit 2");
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 5 unit", "b page 5 unit"}));
    // A unit choice of the page shown loads it again: the exercises hear it too.
    chooseUnit("Unit 1");
    chooseUnit("Unit 1");
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 0 unit", "b page 0 unit", "a page 0 unit", "b page 0 unit"}));
    // A turn that only shows a message keeps the page; the exercises still hear it once.
    reading::onPreviousPage(ctx);
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 0 previous", "b page 0 previous"}));
    // The drill page's opening and return, and a change of the page book's own.
    ctx.goToPage(content::kDrillPage, reading::PageMove::DrillPage);
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 36 drill page", "b page 36 drill page"}));
    ctx.goToPage(0, reading::PageMove::Plain);
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 0 plain", "b page 0 plain"}));
    setPage(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"a page 3 plain", "b page 3 plain"}));
    setPage(0);
    take();
    reading::setQuizOverlays(ctx, reading::OverlayState::Enabled);
    h.press(c("透明标签页二_1"));
    EXPECT_EQ(take(), (std::vector<std::string>{"a overlay", "b overlay"}));

    reading::atExit(ctx);
    EXPECT_EQ(take(), (std::vector<std::string>{"a exit", "b exit"}));
}

INSTANTIATE_TEST_SUITE_P(Builds, ExerciseSeamBuilds,
                         ::testing::Values(BuildCase{"small", 0, "800x600"}, BuildCase{"fullScreen", 1, "1024x768"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExerciseSeam, AFullScreenRebuildDesignsAndCreatesAgainForTheNewBuild) {
    open();
    take();
    clickTool("超级按钮_全屏");
    const std::vector<std::string> calls = take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "a created 1024x768");
    EXPECT_EQ(calls.back(), "b created 1024x768");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a window"), 1);
    clickTool("超级按钮_全屏");
    EXPECT_EQ(take().back(), "b created 800x600");
}

TEST_F(ExerciseSeam, WhatAnExerciseAddsToTheDesignIsWiredAndScaledWithThePage) {
    g.fullScreenSwitch = 1;
    open();
    clickTool("超级按钮_练一练");
    EXPECT_EQ(a.clicks, 1);
    setPage(14);  // the book's page 30 has tick boxes
    h.click(h.find(win, "选择框打钩30_1"));
    EXPECT_EQ(log.back(), "a tick clicked");
    // Picture boxes and labels are the reading window's to scale; the fake's
    // super button on the drill page keeps its design place (its owner scales it).
    EXPECT_EQ(num("假按钮", Role::Left), 100);
    EXPECT_FALSE(visible("假标签"));
}

TEST_F(ExerciseSeam, ButtonsWithoutAnExerciseDoNothing) {
    ctx.exercises.clear();
    open();
    for (const char* name : {"超级按钮_练一练", "超级按钮_找一找", "超级按钮_填一填", "超级按钮_排序", "超级按钮_背单词"})
        clickTool(name);
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(h.sound.log.empty());
    EXPECT_EQ(messagesShown(), 0);
}

}  // namespace
}  // namespace readingtest

namespace readingtest {
namespace {

// A plug-in of the kind the learning aids will be: it reads an item of the
// page and shows its translation beside the item's hot spot, and marks the
// hot spot, through the host alone.
struct ReadThrough : reading::Exercise {
    reading::ReadingHost& host;
    explicit ReadThrough(reading::ReadingHost& h) : host(h) {}
    void showItem(int k) {
        const reading::PageItem& item = host.pageItems()[k];
        const content::Rect place = host.hotSpotPlaces()[static_cast<std::size_t>(item.hotSpot - 1)];
        host.popup().showTranslationAt(place.left, place.top, item.translation);
        if (host.marks().add(reading::Mark::Tick)) host.marks().showNewest(place.left + place.width, place.top);
    }
};

TEST_F(ReadingFixture, APlugInShowsAnItemBesideItsHotSpotAsAPressWould) {
    ReadThrough plugIn(ctx);
    ctx.exercises = {&plugIn};
    open();
    h.press(c("透明标签页二_4"));
    const std::vector<int> pressed{num("标签_显示翻译", Role::Left), num("标签_显示翻译", Role::Top),
                                   num("标签_显示翻译", Role::Width), num("标签_显示翻译", Role::Height)};
    const Text caption = text("标签_显示翻译", Role::Caption);
    h.rt.writeProperty(c("标签_显示翻译"), Role::Visible, false);

    plugIn.showItem(4);
    EXPECT_EQ((std::vector<int>{num("标签_显示翻译", Role::Left), num("标签_显示翻译", Role::Top),
                                num("标签_显示翻译", Role::Width), num("标签_显示翻译", Role::Height)}),
              pressed);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), caption);
    EXPECT_TRUE(visible("标签_显示翻译"));
    EXPECT_TRUE(g.marks.feedbackMarksShown);
    // The page turn tidies what the plug-in showed.
    clickTool("超级按钮_下一页");
    EXPECT_FALSE(visible("标签_显示翻译"));
    EXPECT_FALSE(h.rt.readInt(g.marks.currentMark, Role::Visible));
}

}  // namespace
}  // namespace readingtest
