// Reads and writes of the wrong kind: strict checks (the headless run time,
// debug and sanitizer builds) stop at the mistake with a message naming the
// role; lenient ones (a release build of the program) give what they always
// gave. Through a ref that names nothing every read is neutral, and no check
// applies: the ref may name nothing on purpose.
#include <gtest/gtest.h>

#include <functional>

#include "ui/headless.h"

namespace ui {
namespace {

DesignNode checkWindow() {
    DesignNode w(Kind::Window, "检查窗口", 0, 0, 800, 600);
    w.add(DesignNode(Kind::EditBox, "编辑框1", 10, 10, 100, 20).tag("7"));
    return w;
}

struct Mistake {
    const char* name;
    std::function<void(Runtime&, ComponentRef)> act;
    const char* message;                                      // what the strict check says
    std::function<bool(Runtime&, ComponentRef)> lenientResult;  // what a lenient run time gives
};

void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

class TypeMistakes : public testing::TestWithParam<Mistake> {};

TEST_P(TypeMistakes, StrictChecksStopAtTheMistake) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Headless h;
    const ComponentRef box = h.find(h.rt.openWindow(checkWindow()), "编辑框1");
    EXPECT_DEATH(GetParam().act(h.rt, box), GetParam().message);
}

TEST_P(TypeMistakes, LenientChecksGiveTheOldResult) {
    FakeClock clock;
    FakeScreen screen;
    Runtime rt{Services{clock, screen}, TypeChecks::Lenient};
    const ComponentRef box = rt.component(rt.openWindow(checkWindow()), "编辑框1");
    GetParam().act(rt, box);
    EXPECT_TRUE(GetParam().lenientResult(rt, box));
}

TEST_P(TypeMistakes, ThroughARefNamingNothingNothingIsChecked) {
    Headless h;
    h.rt.openWindow(checkWindow());
    for (ComponentRef none : {ComponentRef{}, ComponentRef{1, 999}, ComponentRef{5, 1}}) GetParam().act(h.rt, none);
    EXPECT_EQ(h.view.changes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TypeMistakes,
    testing::Values(
        Mistake{"int_read_from_a_caption", [](Runtime& rt, ComponentRef r) { (void)rt.readInt(r, Role::Caption); },
                "readInt: the role Caption holds values of kind text, not int",
                [](Runtime& rt, ComponentRef r) { return rt.readInt(r, Role::Caption) == 0; }},
        Mistake{"int_read_from_a_tag", [](Runtime& rt, ComponentRef r) { (void)rt.readInt(r, Role::Tag); },
                "readInt: the role Tag holds values of kind text, not int",
                // Lookups read tags as numbers; readInt never did.
                [](Runtime& rt, ComponentRef r) { return rt.readInt(r, Role::Tag) == 0; }},
        Mistake{"text_read_from_a_width", [](Runtime& rt, ComponentRef r) { (void)rt.readText(r, Role::Width); },
                "readText: the role Width holds values of kind int, not text",
                [](Runtime& rt, ComponentRef r) { return rt.readText(r, Role::Width).empty(); }},
        Mistake{"text_read_from_a_font", [](Runtime& rt, ComponentRef r) { (void)rt.readText(r, Role::Font); },
                "readText: the role Font holds values of kind font, not text",
                [](Runtime& rt, ComponentRef r) { return rt.readText(r, Role::Font).empty(); }},
        Mistake{"text_written_to_a_width", [](Runtime& rt, ComponentRef r) { rt.writeProperty(r, Role::Width, "12abc"); },
                "writeProperty: the role Width holds values of kind int, not text",
                [](Runtime& rt, ComponentRef r) { return rt.readInt(r, Role::Width) == 12; }},
        Mistake{"int_written_to_a_caption", [](Runtime& rt, ComponentRef r) { rt.writeProperty(r, Role::Caption, 42); },
                "writeProperty: the role Caption holds values of kind text, not int",
                [](Runtime& rt, ComponentRef r) { return rt.readText(r, Role::Caption) == "42"; }},
        Mistake{"font_written_to_a_tag",
                [](Runtime& rt, ComponentRef r) { rt.writeProperty(r, Role::Tag, Font{"黑体", 12, false}); },
                "writeProperty: the role Tag holds values of kind text, not font",
                [](Runtime& rt, ComponentRef r) { return rt.readText(r, Role::Tag).empty(); }},
        Mistake{"text_written_to_a_font", [](Runtime& rt, ComponentRef r) { rt.writeProperty(r, Role::Font, "黑体"); },
                "writeProperty: the role Font holds values of kind font, not text",
                [](Runtime& rt, ComponentRef r) { return rt.readProperty(r, Role::Font) == Value(Font()); }},
        Mistake{"text_written_to_a_colour",
                [](Runtime& rt, ComponentRef r) { rt.writeProperty(r, Role::TextColor, "red"); },
                "writeProperty: the role TextColor holds values of kind colour, not text",
                [](Runtime& rt, ComponentRef r) { return rt.readProperty(r, Role::TextColor) == Value(Color()); }},
        Mistake{"int_written_to_a_picture", [](Runtime& rt, ComponentRef r) { rt.writeProperty(r, Role::Picture, 1); },
                "writeProperty: the role Picture holds values of kind bytes, not int",
                [](Runtime& rt, ComponentRef r) { return rt.readProperty(r, Role::Picture).toBytes().empty(); }}),
    [](const testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

// What every build accepts: each role's own kind, and colours as 0x00BBGGRR words.
TEST(TypeChecks, OwnKindsAndColourWordsPassStrictChecks) {
    Headless h;
    const ComponentRef box = h.find(h.rt.openWindow(checkWindow()), "编辑框1");
    h.rt.writeProperty(box, Role::Width, 120);
    h.rt.writeProperty(box, Role::Caption, "nurse");
    h.rt.writeProperty(box, Role::Font, Font{"黑体", 12, false});
    h.rt.writeProperty(box, Role::BackColor, 0x0000FF);
    h.rt.writeProperty(box, Role::TextColor, Color{1, 2, 3});
    EXPECT_EQ(h.rt.readInt(box, Role::Width), 120);
    EXPECT_EQ(h.rt.readText(box, Role::Caption), "nurse");
    EXPECT_EQ(h.rt.readProperty(box, Role::BackColor), Value(Color{255, 0, 0}));
    EXPECT_EQ(h.rt.readProperty(box, Role::TextColor), Value(Color{1, 2, 3}));
    EXPECT_EQ(h.rt.readInt(box, Role::FontSize), 12);
}

// The kind each role is checked against is the kind the component holds.
TEST(TypeChecks, EveryRoleReadsItsOwnKind) {
    Headless h;
    const ComponentRef box = h.find(h.rt.openWindow(checkWindow()), "编辑框1");
    for (int r = 0; r <= static_cast<int>(Role::Outline); ++r) {
        const Role role = static_cast<Role>(r);
        EXPECT_EQ(h.rt.readProperty(box, role).kind(), roleKind(role)) << roleName(role);
    }
}

// A ref naming nothing reads the neutral value of the role's kind, so a
// reader of that kind gets the neutral value, never a mistake.
class NeutralKinds : public testing::TestWithParam<Role> {};

TEST_P(NeutralKinds, RefNamingNothingReadsTheRolesKind) {
    Headless h;
    const Value v = h.rt.readProperty(ComponentRef{}, GetParam());
    EXPECT_EQ(v.kind(), roleKind(GetParam()));
    EXPECT_EQ(v, Value::neutral(roleKind(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Roles, NeutralKinds,
                         testing::Values(Role::Left, Role::Caption, Role::Font, Role::TextColor, Role::Picture, Role::Outline),
                         [](const testing::TestParamInfo<Role>& info) { return std::string(roleName(info.param)); });

}  // namespace
}  // namespace ui
