// Where the learning aids are offered in the whole program: beside a pressed
// sentence of the reading window, and nowhere in the quizzes, the exercise
// windows or on the drill page.
#include <gtest/gtest.h>

#include "aids/aidsnames.h"
#include "app/startup.h"
#include "ui/headless.h"

namespace {

using ui::FakeSound;
using ui::Role;

// Passing the fake sound is what makes Program register the learning aids. The headless run time
// is declared before the program because the program keeps references into it and must be
// destroyed first.
struct AidsOffered : ::testing::Test {
    ui::Headless h;
    app::Program program{h.rt, &h.sound};
    void SetUp() override { program.start(); }
    ui::WindowId window() { return h.rt.windowId(reading::kDesignName); }
    ui::ComponentRef named(const char* name) { return h.find(window(), name); }
    bool offered() { return h.rt.isShown(named(aids::names::kSlow)); }
    // Sends the shortcuts straight to the reading window, whether or not their buttons are shown,
    // so a hidden button with a live key would be noticed.
    void keys() {
        for (int key : {aids::names::kKeySlow, aids::names::kKeyRepeat, aids::names::kKeyReadPage})
            h.key(h.rt.windowRef(window()), key);
    }
    std::size_t sequences() { return h.sound.calls(FakeSound::Call::InTurn).size(); }
};

TEST_F(AidsOffered, BesideAPressedSentenceOfTheReadingWindow) {
    h.press(named("透明标签页二_2"));
    EXPECT_TRUE(offered());
    h.key(h.rt.windowRef(window()), aids::names::kKeySlow);
    EXPECT_EQ(sequences(), 1u);
}

// The name is plain ASCII because GoogleTest allows only letters, digits and underscores in a
// case's name; the button is the component to click.
struct QuizCase {
    const char* name;
    const char* button;
};

class AidsInQuizzes : public AidsOffered, public ::testing::WithParamInterface<QuizCase> {};

TEST_P(AidsInQuizzes, AreNotOfferedWhileTheOverlaysTakeThePresses) {
    h.press(named("透明标签页二_2"));
    // Without this the later check could pass simply because the aids had never appeared.
    ASSERT_TRUE(offered());
    h.click(named(GetParam().button));
    EXPECT_FALSE(offered());
    // The sentences are under the overlay now: a press is the quiz's answer.
    h.press(named("透明标签页二_3"));
    EXPECT_FALSE(offered());
    keys();
    EXPECT_EQ(sequences(), 0u);
    // Reading the page aloud or slowly would show up as a sequence; recording is a separate call
    // and is checked on its own.
    EXPECT_TRUE(h.sound.calls(FakeSound::Call::Record).empty());
}

INSTANTIATE_TEST_SUITE_P(Quizzes, AidsInQuizzes,
                         ::testing::Values(QuizCase{"practice", "超级按钮_练一练"}, QuizCase{"find", "超级按钮_找一找"}),
                         [](const auto& info) { return std::string(info.param.name); });

class AidsInWindows : public AidsOffered, public ::testing::WithParamInterface<QuizCase> {};

TEST_P(AidsInWindows, AreNotOfferedInTheExerciseWindowsOrOnTheDrillPage) {
    h.press(named("透明标签页二_2"));
    ASSERT_TRUE(offered());
    h.click(named(GetParam().button));
    EXPECT_FALSE(offered());
    keys();
    // When the button opened a window of its own, the key is tried there as well; otherwise the
    // reading window is still active and has already had it.
    if (h.rt.activeWindow() != window()) h.key(h.rt.windowRef(h.rt.activeWindow()), aids::names::kKeySlow);
    EXPECT_EQ(sequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, AidsInWindows,
                         ::testing::Values(QuizCase{"fill_in", "超级按钮_填一填"}, QuizCase{"word_order", "超级按钮_排序"},
                                           QuizCase{"drill_page", "超级按钮_背单词"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
