// Values know their kind: each reads back as its own kind, compares equal
// only to a value of the same kind, and asking for another kind is a type
// mistake that debug and sanitizer builds stop at.
#include <gtest/gtest.h>

#include "core/value.h"

namespace ui {
namespace {

TEST(Value, EachConstructorGivesItsKind) {
    static const std::uint8_t bytes[] = {1, 2};
    EXPECT_EQ(Value(5).kind(), ValueKind::Int);
    EXPECT_EQ(Value(true).kind(), ValueKind::Int);
    EXPECT_EQ(Value(Alignment::Centre).kind(), ValueKind::Int);
    EXPECT_EQ(Value("5").kind(), ValueKind::Text);
    EXPECT_EQ(Value(Font{"宋体", 9, false}).kind(), ValueKind::Font);
    EXPECT_EQ(Value(Color{1, 2, 3}).kind(), ValueKind::Color);
    EXPECT_EQ(Value(ByteView(bytes)).kind(), ValueKind::Bytes);
    EXPECT_EQ(Value(Alignment::Centre).toInt(), 1);
    EXPECT_EQ(Value(ByteView(bytes)).toBytes().data(), bytes);
}

TEST(Value, EqualOnlyWithinOneKind) {
    EXPECT_NE(Value(0), Value(""));
    EXPECT_NE(Value(5), Value("5"));
    EXPECT_EQ(Value(Color{1, 2, 3}), Value(Color{1, 2, 3}));
    EXPECT_NE(Value(Color{1, 2, 3}), Value(Color{1, 2, 4}));
    // Pictures are the same when they view the same bytes, not equal bytes.
    static const std::uint8_t a[] = {7}, b[] = {7};
    EXPECT_EQ(Value(ByteView(a)), Value(ByteView(a)));
    EXPECT_NE(Value(ByteView(a)), Value(ByteView(b)));
}

TEST(Value, NeutralValueOfEachKind) {
    EXPECT_EQ(Value::neutral(ValueKind::Int), Value(0));
    EXPECT_EQ(Value::neutral(ValueKind::Text), Value(""));
    EXPECT_EQ(Value::neutral(ValueKind::Font), Value(Font()));
    EXPECT_EQ(Value::neutral(ValueKind::Color), Value(Color()));
    EXPECT_TRUE(Value::neutral(ValueKind::Bytes).toBytes().empty());
}

#ifdef NDEBUG
TEST(Value, AnotherKindReadsNeutralInARelease) {
    EXPECT_EQ(Value("12").toInt(), 0);
    EXPECT_EQ(Value(12).toText(), "");
    EXPECT_EQ(Value(12).toFont(), Font());
}
#else
TEST(ValueDeathTest, AnotherKindIsStoppedInDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)Value("12").toInt(), "a value read as another kind");
    EXPECT_DEATH((void)Value(12).toText(), "a value read as another kind");
    EXPECT_DEATH((void)Value(Color{}).toFont(), "a value read as another kind");
}
#endif

}  // namespace
}  // namespace ui
