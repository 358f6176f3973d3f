// The WordOrderWindow across puzzles and checks, through the headless run
// time: a press after 下一题, 确定 or 重做 restyles only the labels it should,
// and every 确定 is answered by a recording of its kind, whichever is drawn.
#include <set>

#include "wordorder/tests/wordorderfixture.h"

namespace wordordertest {
namespace {

const Item kSentence{"Where is the cat hiding?", "猫藏在哪里？"};

int dealtWidth(const Text& word) { return 13 * ui::textLength(word); }
int enlarged(int width) { return static_cast<int>(width * 1.5); }

// Presses go to the label itself: enlarged labels overlap their neighbours,
// and a press at a point would find the one in front.
class WordOrder : public WordOrderFixture {
protected:
    void pressLabel(ComponentRef l) { h.rt.userPress(l, 1, 1); }
    void pressSentence() {
        for (const Text& word : ui::splitText(kSentence.sentence, " ")) pressLabel(labelOf(word));
    }
};

// --- The first press after 下一题, 确定 or 重做 ------------------------------------

enum class Before { Next, Check, Redo };

struct FirstPressCase {
    const char* name;
    Before before;
};
void PrintTo(const FirstPressCase& c, std::ostream* os) { *os << c.name; }

class FirstPress : public WordOrder, public ::testing::WithParamInterface<FirstPressCase> {};

// GIVEN the sentence pressed in order, its last word the label pressed last
// WHEN 下一题, 确定 or 重做, and then a press on another label
// THEN that label alone changes: it is enlarged in blue; the label pressed
//      last keeps what the step left it (dealt anew after 下一题, its enlarged
//      width after 确定 and 重做), and so does every other label
TEST_P(FirstPress, ChangesThePressedLabelAndNoOther) {
    page({kSentence});
    open();
    pressSentence();
    const ComponentRef last = label(s.lastPressedWord);
    ASSERT_TRUE(last.isSet());
    const int lastWidth = num(last, Role::Width);
    switch (GetParam().before) {
    case Before::Next: click(kNext); break;
    case Before::Check: click(kCheck); break;
    case Before::Redo: click(kRedo); break;
    }
    ComponentRef other;
    for (int k = 1; k <= kWordLabels && !other.isSet(); ++k)
        if (visible(label(k)) && label(k) != last) other = label(k);
    ASSERT_TRUE(other.isSet());
    std::vector<int> widths;
    for (int k = 1; k <= kWordLabels; ++k) widths.push_back(num(label(k), Role::Width));
    const ui::Color lastColour = colour(last);
    pressLabel(other);

    for (int k = 1; k <= kWordLabels; ++k) {
        const ComponentRef l = label(k);
        const int expected = l == other ? enlarged(widths[k - 1]) : widths[k - 1];
        EXPECT_EQ(num(l, Role::Width), expected) << "label " << k << " " << text(l);
    }
    EXPECT_EQ(colour(other), kBlueText);
    EXPECT_EQ(colour(last), lastColour);
    EXPECT_EQ(font(last), (ui::Font{"宋体", 14, false}));
    if (GetParam().before == Before::Next) {
        EXPECT_EQ(num(last, Role::Width), dealtWidth(text(last)));
        EXPECT_EQ(colour(last), kBlackText);
    } else {
        EXPECT_EQ(num(last, Role::Width), lastWidth);
        EXPECT_EQ(colour(last), kNavyText);
    }
    EXPECT_EQ(line(), " " + text(other));
}

INSTANTIATE_TEST_SUITE_P(Steps, FirstPress,
                         ::testing::Values(FirstPressCase{"after_next_question", Before::Next},
                                           FirstPressCase{"after_a_right_check", Before::Check},
                                           FirstPressCase{"after_redo", Before::Redo}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Every check is answered ------------------------------------------------------

struct CheckCase {
    const char* name;
    bool right;  // the sentence pressed in order, or one word alone
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class EveryCheck : public WordOrder, public ::testing::WithParamInterface<CheckCase> {};

// Checked again and again, each 确定 plays one recording of its kind, and the
// draws come round to each of the three.
TEST_P(EveryCheck, PlaysOneRecordingOfItsKindWhicheverIsDrawn) {
    page({kSentence});
    open();
    const auto& kind = GetParam().right ? content::rightAnswerClips() : content::wrongAnswerClips();
    std::set<std::uint64_t> heard;
    for (int round = 1; round <= 60 && heard.size() < kind.size(); ++round) {
        const std::size_t from = h.sound.log.size();
        if (GetParam().right) pressSentence();
        else pressLabel(labelOf("cat"));
        click(kCheck);
        const std::vector<std::uint64_t> plays = playsSince(from);
        ASSERT_EQ(plays.size(), 1u) << "round " << round;
        ASSERT_TRUE(isOneOf(plays[0], kind)) << "round " << round;
        heard.insert(plays[0]);
        h.clock.advance(1000);
    }
    EXPECT_EQ(heard.size(), kind.size());
}

INSTANTIATE_TEST_SUITE_P(Orders, EveryCheck,
                         ::testing::Values(CheckCase{"right_order_praised", true},
                                           CheckCase{"wrong_order_told_to_try_again", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wordordertest
