// Lookups by name prefix, kind and tag; copies of components; neutral reads
// through refs that name nothing.
#include <gtest/gtest.h>

#include "ui/headless.h"

namespace ui {

// Names the role in test output; it must sit in ui itself for the printer to find it.
static void PrintTo(Role role, std::ostream* os) { *os << roleName(role); }

namespace {

// The order of the add calls is part of the expected results. Component order is depth first:
// 12_1, 12_2, 练一练, the group box, its picture, its label, then 显示翻译, 正确 and 12_3. The tags in that
// order are 50, 49, none, none, 51, "abc", 1, none and 52. Adding, moving or retagging a component
// here changes the lists that the find cases expect.
DesignNode lookupDesign() {
    DesignNode w(Kind::Window, "查找窗口", 0, 0, 800, 600);
    w.add(DesignNode(Kind::TransparentLabel, "透明标签页12_1", 10, 10, 50, 20).tag("50"));
    w.add(DesignNode(Kind::TransparentLabel, "透明标签页12_2", 70, 10, 50, 20).tag("49"));
    w.add(DesignNode(Kind::TransparentLabel, "透明标签练一练是否错误1", 0, 0, 20, 20));
    // The group gets its two children before it is added itself, and they take their places
    // between the group and the label added next. Their positions are relative to the group.
    w.add(DesignNode(Kind::GroupBox, "分组框1", 0, 100, 400, 100)
              .add(DesignNode(Kind::PictureBox, "图片框底图1", 0, 0, 100, 50).tag("51"))
              .add(DesignNode(Kind::TransparentLabel, "透明标签p_排列好的", 0, 60, 100, 20).tag("abc")));
    w.add(DesignNode(Kind::Label, "标签_显示翻译", 72, 0, 40, 24).tag("1").hidden());
    // Hidden components are still found: the KindAlone case expects this one beside the visible
    // picture.
    w.add(DesignNode(Kind::PictureBox, "图片框_正确", 32, 8, 20, 20).hidden());
    w.add(DesignNode(Kind::TransparentLabel, "透明标签页12_3", 130, 10, 50, 20).tag("52"));
    return w;
}

class Lookups : public testing::Test {
protected:
    Headless h;
    // Declared after h because its initializer already uses h.rt; members are initialized in
    // declaration order.
    WindowId w = h.rt.openWindow(lookupDesign());

    // Goes through foundCount and foundItem, so the list accessors are exercised too. Names make
    // failures readable but can't tell a copy from its template, so tests on copies compare refs
    // as well.
    std::vector<Text> names(const FoundList& found) const {
        std::vector<Text> out;
        for (int i = 0; i < Runtime::foundCount(found); ++i) out.push_back(h.rt.nameOf(Runtime::foundItem(found, i)));
        return out;
    }
};

// Criteria with only the parts given.
FindCriteria byName(Text prefix) {
    FindCriteria c;
    c.namePrefix = std::move(prefix);
    return c;
}
// Takes existing criteria by value and sets just its own part, which lets the helpers nest:
// byTags(49, 51, byKind(kind)) requires both the kind and the range.
FindCriteria byKind(Kind kind, FindCriteria c = {}) {
    c.kind = kind;
    return c;
}
// Both ends belong to the range, and std::nullopt leaves that end open.
FindCriteria byTags(std::optional<int> lowest, std::optional<int> highest, FindCriteria c = {}) {
    c.lowestTag = lowest;
    c.highestTag = highest;
    return c;
}

// The name becomes the suffix of the generated test name, so it must be unique within the suite
// and hold only letters, digits and underscores.
struct FindCase {
    const char* name;
    FindCriteria criteria;
    std::vector<Text> found;  // in window component order
};

// Without this, a failure would print the raw bytes of the case instead of its name.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindComponents : public Lookups, public testing::WithParamInterface<FindCase> {};

TEST_P(FindComponents, FindsInComponentOrder) {
    EXPECT_EQ(names(h.rt.findComponents(w, GetParam().criteria)), GetParam().found);
}

// Parts of the criteria combine with "and". Tags 49 to 51 alone give 50, 49 and 51, while adding
// the TransparentLabel kind drops the picture tagged 51. A missing tag and "abc" both count as 0,
// so the range 0 to 0 finds four components and 1 to 100 skips them. In HighestTagAlone the prefix
// matters: without it, the components reading 0 and the one tagged 1 would also lie at or below
// 49.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindComponents,
    testing::Values(
        FindCase{"PrefixFindsEveryLongerName",
                 byName("透明标签"),
                 {"透明标签页12_1", "透明标签页12_2", "透明标签练一练是否错误1", "透明标签p_排列好的", "透明标签页12_3"}},
        FindCase{"PrefixAndKind", byKind(Kind::PictureBox, byName("图片框")), {"图片框底图1", "图片框_正确"}},
        FindCase{"KindAlone", byKind(Kind::PictureBox), {"图片框底图1", "图片框_正确"}},
        FindCase{"KindAndTagRange", byTags(49, 51, byKind(Kind::TransparentLabel)), {"透明标签页12_1", "透明标签页12_2"}},
        FindCase{"TagRangeAloneIncludesBothEnds", byTags(49, 51), {"透明标签页12_1", "透明标签页12_2", "图片框底图1"}},
        FindCase{"Tag50InNarrowRange", byTags(50, 50), {"透明标签页12_1"}},
        FindCase{"EmptyAndTextTagsReadZero",
                 byTags(0, 0),
                 {"透明标签练一练是否错误1", "分组框1", "透明标签p_排列好的", "图片框_正确"}},
        FindCase{"RangeWithoutZeroSkipsThem", byTags(1, 100, byName("透明标签")), {"透明标签页12_1", "透明标签页12_2", "透明标签页12_3"}},
        FindCase{"LowestTagAlone", byTags(51, std::nullopt), {"图片框底图1", "透明标签页12_3"}},
        FindCase{"HighestTagAlone", byTags(std::nullopt, 49, byName("透明标签页")), {"透明标签页12_2"}},
        FindCase{"PrefixMatchingNothing", byName("按钮"), {}},
        FindCase{"RangeMatchingNothing", byTags(89, 91), {}},
        FindCase{"NoCriteriaFindsAll",
                 FindCriteria{},
                 {"透明标签页12_1", "透明标签页12_2", "透明标签练一练是否错误1", "分组框1", "图片框底图1",
                  "透明标签p_排列好的", "标签_显示翻译", "图片框_正确", "透明标签页12_3"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TagCase {
    const char* name;
    Text tag;
    int number;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class TagNumber : public testing::TestWithParam<TagCase> {};

TEST_P(TagNumber, ReadsLeadingDigits) { EXPECT_EQ(tagNumber(GetParam().tag), GetParam().number); }

// Parsing stops at the first character that isn't a digit, after an optional minus, and gives 0 if
// no digit was read. A number too large for int becomes the largest int rather than wrapping
// round.
INSTANTIATE_TEST_SUITE_P(Cases, TagNumber,
                         testing::Values(TagCase{"Digits", "50", 50}, TagCase{"Empty", "", 0},
                                         TagCase{"Letters", "abc", 0}, TagCase{"Negative", "-7", -7},
                                         TagCase{"DigitsThenLetters", "12abc", 12}, TagCase{"MinusAlone", "-", 0},
                                         TagCase{"Chinese", "中", 0},
                                         TagCase{"HugeIsClamped", "99999999999999", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lookups, FoundItemOutsideTheListNamesNothing) {
    auto found = h.rt.findComponents(w, byName("透明标签页"));
    // Fixes the length first, so that index 3 below is the one just past the end.
    ASSERT_EQ(Runtime::foundCount(found), 3);
    EXPECT_FALSE(Runtime::foundItem(found, 3).isSet());
    EXPECT_FALSE(Runtime::foundItem(found, -1).isSet());
    EXPECT_EQ(Runtime::foundItem(found, 0), h.find(w, "透明标签页12_1"));
}

TEST_F(Lookups, ComponentByTagGivesTheFirstWithThatNumber) {
    EXPECT_EQ(h.rt.componentByTag(w, 1), h.find(w, "标签_显示翻译"));
    // Four components read as 0, since a missing or non-numeric tag counts as that; the first in
    // component order wins.
    EXPECT_EQ(h.rt.componentByTag(w, 0), h.find(w, "透明标签练一练是否错误1"));
    EXPECT_FALSE(h.rt.componentByTag(w, 999).isSet());
}

TEST_F(Lookups, ComponentOrderIsDesignDepthFirst) {
    auto group = h.find(w, "分组框1");
    auto kids = h.rt.childrenOf(group);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0], h.find(w, "图片框底图1"));
    EXPECT_EQ(h.rt.parentOf(kids[1]), group);
    // Component numbers follow the depth-first order: a parent comes before its children, and a
    // whole subtree before the next sibling.
    EXPECT_LT(group.component, kids[0].component);
    EXPECT_LT(kids[1].component, h.find(w, "标签_显示翻译").component);
}

TEST_F(Lookups, CopiesComeAfterTheDesignAndInFrontOfOlderCopies) {
    auto templ = h.find(w, "图片框_正确");
    auto first = h.rt.copyComponent(templ);
    auto second = h.rt.copyComponent(templ);
    ASSERT_TRUE(first && second);
    // The template has no tag and keeps reading 0, so a search for 89 to 91 finds the two copies
    // without it.
    for (auto mark : {*first, *second}) h.rt.writeProperty(mark, Role::Tag, "90");

    EXPECT_EQ(names(h.rt.findComponents(w, byTags(89, 91))), (std::vector<Text>{"图片框_正确", "图片框_正确"}));
    // The copies share the template's name, so only the refs show which one comes first.
    EXPECT_EQ(h.rt.findComponents(w, byTags(89, 91)), (FoundList{*first, *second}));
    auto kids = h.rt.childrenOf(h.rt.windowRef(w));
    ASSERT_GE(kids.size(), 2u);
    EXPECT_EQ(kids[kids.size() - 2], *first);
    EXPECT_EQ(kids.back(), *second);  // the newest copy is in front

    // Both shown at one place: the newer one takes the press.
    for (auto mark : {*first, *second}) {
        // The template is hidden and the copies start out the same, so both must be shown before
        // either can take a press.
        h.rt.writeProperty(mark, Role::Visible, 1);
        h.rt.writeProperty(mark, Role::Left, 300);
        h.rt.writeProperty(mark, Role::Top, 300);
    }
    // Each copy is 20 by 20 at (300, 300), so the point lies inside both and only their stacking
    // decides.
    EXPECT_EQ(h.rt.hitTest(w, 305, 305), *second);
    // The property writes and the hit test since then added nothing to calls, so the second copy's
    // "added" is still the last entry.
    EXPECT_EQ(h.view.calls.back(), "added " + std::to_string(w) + ":" + std::to_string(second->component));
}

TEST_F(Lookups, CopyHasTheTemplatesKindPropertiesAndParent) {
    static const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
    auto templ = h.find(w, "图片框底图1");
    // Written at run time, not in the design, so the comparison below shows that a copy takes the
    // template's current properties.
    h.rt.writeProperty(templ, Role::Picture, ByteView(jpeg));
    auto copy = h.rt.copyComponent(templ);
    ASSERT_TRUE(copy);
    EXPECT_EQ(h.rt.kindOf(*copy), Kind::PictureBox);
    EXPECT_EQ(h.rt.parentOf(*copy), h.find(w, "分组框1"));
    for (Role role : {Role::Left, Role::Top, Role::Width, Role::Height, Role::Tag, Role::Visible, Role::Picture})
        EXPECT_EQ(h.rt.readProperty(*copy, role), h.rt.readProperty(templ, role));
    EXPECT_TRUE(h.rt.childrenOf(*copy).empty());
    EXPECT_EQ(h.find(w, "图片框底图1"), templ);  // the name still finds the template
}

TEST_F(Lookups, CopyFailsWithoutATemplate) {
    EXPECT_FALSE(h.rt.copyComponent({}));
    // A window's own ref can't serve as a template, although it names something that exists.
    EXPECT_FALSE(h.rt.copyComponent(h.rt.windowRef(w)));
    EXPECT_FALSE(h.rt.copyComponent({w, 500}));
    auto templ = h.find(w, "图片框_正确");
    // The ref taken above outlives its window as a plain value, but names nothing from here on.
    h.rt.destroyWindow(w);
    EXPECT_FALSE(h.rt.copyComponent(templ));
}

class NeutralReads : public Lookups, public testing::WithParamInterface<Role> {};

TEST_P(NeutralReads, RefNamingNothingReadsNeutralAndWritesNothing) {
    Role role = GetParam();
    int changesBefore = h.view.changes;
    auto gone = h.find(w, "标签_显示翻译");
    // Three ways to name nothing: an unset ref, an unknown component in an open window, and a
    // window that was never opened.
    for (ComponentRef ref : {ComponentRef{}, ComponentRef{w, 999}, ComponentRef{w + 7, 1}}) {
        // Both an int and a text are written whatever the role holds; one of them is of the wrong
        // kind for the role, and still neither may count as a change.
        h.rt.writeProperty(ref, role, 5);
        h.rt.writeProperty(ref, role, "x");
        EXPECT_EQ(h.rt.readInt(ref, role), 0);
        EXPECT_EQ(h.rt.readText(ref, role), "");
    }
    EXPECT_EQ(h.view.changes, changesBefore);
    h.rt.destroyWindow(w);
    EXPECT_EQ(h.rt.readInt(gone, role), 0);
    EXPECT_EQ(h.rt.readText(gone, role), "");
    EXPECT_FALSE(h.rt.exists(gone));
}

INSTANTIATE_TEST_SUITE_P(Roles, NeutralReads,
                         testing::Values(Role::Left, Role::Width, Role::Tag, Role::Visible, Role::Caption,
                                         Role::Checked, Role::FontSize, Role::Selection, Role::CurrentPage));

TEST(NeutralRefs, AskingAboutNothingIsHarmless) {
    Headless h;
    ComponentRef none;
    EXPECT_FALSE(h.rt.exists(none));
    EXPECT_EQ(h.rt.nameOf(none), "");
    EXPECT_FALSE(h.rt.parentOf(none).isSet());
    EXPECT_TRUE(h.rt.childrenOf(none).empty());
    EXPECT_EQ(h.rt.comboItemText(none, 0), "");
    EXPECT_EQ(h.rt.comboItemCount(none), 0);
    EXPECT_FALSE(h.rt.isShown(none));
    // No window has been opened in this test, so 3 is an unknown window and even empty criteria
    // find nothing.
    EXPECT_TRUE(h.rt.findComponents(3, {}).empty());
    h.rt.setFocus(none);
    h.rt.beginMove(none);
    h.pressAt(none, 1, 1);
    h.click(none);
    h.type(none, "abc");
    // Neither the focus and move requests nor the simulated input above may reach the view.
    EXPECT_TRUE(h.view.calls.empty());
    EXPECT_FALSE(h.rt.focused().isSet());
}

}  // namespace
}  // namespace ui
