// The drill panel as the window's creation leaves it: every control on the
// drill page's picture with its kind, place and size in both builds, its
// font, caption, items and start state.
#include "drill/tests/drillfixture.h"

namespace drilltest {
namespace {

// The table rows fill this by position, so the order of the fields is the order of the numbers:
// {124, 97, 144, 29} is left 124, top 97, width 144, height 29.
struct Rect {
    int left, top, width, height;
};

// One row per control. Each row is tested in both builds, so it carries two expected places.
struct ControlCase {
    // Becomes part of the test's name, where googletest accepts only ASCII letters, digits and
    // underscores; the control's own name cannot serve there.
    const char* id;  // ASCII row name
    const char* name;
    ui::Kind kind;
    Rect small;  // the 800 x 600 build
    Rect full;   // the 1024 x 768 build
};
// googletest finds this by argument-dependent lookup, so a failure shows the row's id and not the
// raw bytes of the struct.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.id; }

// Transparent labels and edit boxes scale with the page; the super buttons,
// combo boxes and the check box move and keep their size.
const ControlCase kControls[] = {
    {"lessonCombo", kLessonCombo, ui::Kind::ComboBox, {124, 97, 144, 29}, {158, 127, 144, 29}},
    {"orderCombo", kOrderCombo, ui::Kind::ComboBox, {324, 96, 123, 29}, {414, 125, 123, 29}},
    {"meaningSwitch", kMeaningSwitch, ui::Kind::CheckBox, {490, 98, 161, 24}, {627, 128, 161, 24}},
    {"counter", kCounter, ui::Kind::TransparentLabel, {198, 145, 478, 48}, {253, 190, 611, 62}},
    {"wordBox", kWordBox, ui::Kind::EditBox, {196, 197, 312, 48}, {250, 258, 399, 62}},
    {"errorRecord", kErrorRecord, ui::Kind::EditBox, {194, 197, 312, 188}, {248, 258, 399, 246}},
    {"mark", kMark, ui::Kind::TransparentLabel, {534, 200, 44, 40}, {683, 262, 56, 52}},
    {"confirm", kConfirm, ui::Kind::SuperButton, {632, 205, 60, 40}, {808, 268, 60, 40}},
    {"meaning", kMeaning, ui::Kind::TransparentLabel, {195, 261, 517, 48}, {249, 342, 661, 62}},
    {"start", kStart, ui::Kind::SuperButton, {140, 400, 60, 40}, {179, 524, 60, 40}},
    {"replay", kReplay, ui::Kind::SuperButton, {250, 400, 100, 40}, {320, 524, 100, 40}},
    {"skip", kSkip, ui::Kind::SuperButton, {400, 400, 100, 40}, {512, 524, 100, 40}},
    {"leave", kLeave, ui::Kind::SuperButton, {712, 396, 40, 40}, {911, 519, 40, 40}},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one DrillFixture already has.
class PanelPlaces : public DrillFixture, public ::testing::WithParamInterface<std::tuple<ControlCase, bool>> {};

// The expected full-screen numbers are literals, worked out beforehand with fractions dropped:
// lessonCombo's left is 124 x 1.28 = 158.72, so 158. Heights grow by a slightly larger factor (400
// becomes 524), so the two directions must not share one.
TEST_P(PanelPlaces, EachControlLiesOnTheDrillPictureScaledForTheBuild) {
    const auto& [control, fullScreen] = GetParam();
    // The build has to be chosen here, because open sets the switch before it creates the window
    // and the controls are placed during creation.
    open(fullScreen);
    const ComponentRef ref = c(control.name);
    // Stops the test on a wrong name, before the reads below use an unset reference.
    ASSERT_TRUE(ref.isSet());
    EXPECT_EQ(rt.kindOf(ref), control.kind);
    EXPECT_EQ(rt.nameOf(rt.parentOf(ref)), "图片框底图背单词");
    const Rect& want = fullScreen ? control.full : control.small;
    EXPECT_EQ(rt.readInt(ref, Role::Left), want.left);
    EXPECT_EQ(rt.readInt(ref, Role::Top), want.top);
    EXPECT_EQ(rt.readInt(ref, Role::Width), want.width);
    EXPECT_EQ(rt.readInt(ref, Role::Height), want.height);
}

// Every row is paired with false and true, giving names such as lessonCombo_small and
// lessonCombo_fullScreen. Two rows with the same id would clash.
INSTANTIATE_TEST_SUITE_P(Controls, PanelPlaces,
                         ::testing::Combine(::testing::ValuesIn(kControls), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).id) +
                                    (std::get<1>(info.param) ? "_fullScreen" : "_small");
                         });

TEST_F(DrillFixture, TheDrillPictureHoldsTheControlsAndNothingElseOfTheDrill) {
    open();
    const ComponentRef picture = c("图片框底图背单词");
    EXPECT_EQ(rt.readInt(picture, Role::Left), 0);
    EXPECT_EQ(rt.readInt(picture, Role::Top), 0);
    // PanelPlaces finds each row's control under this picture, so an equal count means there is no
    // further one. A control added to the panel needs a row in kControls.
    EXPECT_EQ(rt.childrenOf(picture).size(), std::size(kControls));
    EXPECT_EQ(rt.childrenOf(rt.parentOf(picture)).size(), 1u);  // the drill page's only child
}

// Names are compared as Text, by their characters; two plain char pointers would be compared by
// address.
TEST_F(DrillFixture, TheControlsStartAsTheTableGives) {
    open();
    // Everything visible but the error record; only Start and the leave
    // button, the combo boxes and the switch take input.
    for (const ControlCase& control : kControls)
        EXPECT_EQ(visible(control.name), Text(control.name) != kErrorRecord) << control.name;
    // startDrill enables these four and endRun disables the last three again.
    for (const char* name : {kWordBox, kConfirm, kReplay, kSkip}) EXPECT_TRUE(disabled(name)) << name;
    // The error record is enabled although hidden: endRun only makes it visible, in the word box's
    // place, and never touches its Disabled property.
    for (const char* name : {kStart, kLeave, kLessonCombo, kOrderCombo, kMeaningSwitch, kErrorRecord})
        EXPECT_FALSE(disabled(name)) << name;

    // Captions: the labels and boxes empty, the buttons named.
    for (const char* name : {kCounter, kMark, kMeaning, kWordBox, kErrorRecord}) EXPECT_EQ(text(name), "") << name;
    EXPECT_EQ(text(kConfirm), "确定");
    EXPECT_EQ(text(kStart), "开始");
    EXPECT_EQ(text(kReplay), "再听一遍");
    EXPECT_EQ(text(kSkip), "下一题");
    EXPECT_EQ(text(kLeave), "返回");
    EXPECT_EQ(text(kMeaningSwitch), "是否显示中文");
    // Must agree with the meaning label being visible at the start, since onMeaningSwitch copies
    // the check to the label only when it runs.
    EXPECT_EQ(num(kMeaningSwitch, Role::Checked), 1);
    // The record holds one missed word a line, separated by line breaks; the word box takes a
    // single answer.
    EXPECT_EQ(num(kErrorRecord, Role::MultiLine), 1);
    EXPECT_EQ(num(kWordBox, Role::MultiLine), 0);
    EXPECT_FALSE(rt.readProperty(c(kLeave), Role::Picture).toBytes().empty());

    // Fonts: the edit boxes have the common edit-box style until Start.
    const ui::Font song16{"宋体", 16, false}, song22{"宋体", 22, false}, song15{"宋体", 15, false};
    for (const char* name : {kLessonCombo, kOrderCombo, kMeaningSwitch})
        EXPECT_EQ(rt.readProperty(c(name), Role::Font).toFont(), song16) << name;
    for (const char* name : {kCounter, kMark, kMeaning})
        EXPECT_EQ(rt.readProperty(c(name), Role::Font).toFont(), song22) << name;
    // startDrill raises the word box's font to 22 but leaves the record's alone.
    for (const char* name : {kWordBox, kErrorRecord}) {
        EXPECT_EQ(rt.readProperty(c(name), Role::Font).toFont(), song15) << name;
        EXPECT_EQ(rt.readProperty(c(name), Role::BackColor).toColor(), (ui::Color{128, 224, 0})) << name;
    }
}

TEST_F(DrillFixture, TheComboBoxesOfferTheLessonsAndTheOrdersWithTheirValues) {
    open();
    const ComponentRef lessons = c(kLessonCombo);
    // An assertion, so that a short list ends the test before items past its end are read.
    ASSERT_EQ(rt.comboItemCount(lessons), 6);
    for (int i = 0; i < 6; ++i) {
        // This text also opens the counter line, as in "Unit 1共13个单词。目前错误0个".
        EXPECT_EQ(rt.comboItemText(lessons, i), ui::concat({"Unit ", ui::intToText(i + 1)}));
        // selectedValue hands the item's value, not its index, to DrillRun::start as the lesson
        // number: index 0 must give lesson 1.
        EXPECT_EQ(rt.comboItemValue(lessons, i), i + 1);
    }
    EXPECT_EQ(rt.readInt(lessons, Role::Selection), 0);

    const ComponentRef orders = c(kOrderCombo);
    ASSERT_EQ(rt.comboItemCount(orders), 2);
    EXPECT_EQ(rt.comboItemText(orders, 0), "课本顺序");
    // presentNext receives this value for each word: 1 keeps the textbook order and 2 draws from
    // the pool. Exchanging the values would swap the orders behind unchanged captions.
    EXPECT_EQ(rt.comboItemValue(orders, 0), 1);
    EXPECT_EQ(rt.comboItemText(orders, 1), "随机顺序");
    EXPECT_EQ(rt.comboItemValue(orders, 1), 2);
    EXPECT_EQ(rt.readInt(orders, Role::Selection), 0);
}

TEST_F(DrillFixture, TheDrillButtonOfTheToolBarBringsUpTheDrillPage) {
    open();
    EXPECT_EQ(text("超级按钮_背单词"), "背单词");
    click("超级按钮_背单词");
    EXPECT_EQ(page(), content::kDrillPage);
    // Start's Visible property is already set before the page is opened, so reading that alone
    // would prove nothing here.
    EXPECT_TRUE(rt.isShown(c(kStart)));
}

}  // namespace
}  // namespace drilltest
