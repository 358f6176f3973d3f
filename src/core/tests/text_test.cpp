// The byte rules of the text services: lengths and positions in bytes, and
// searches that never match inside a two-byte GBK character.
#include <gtest/gtest.h>

#include "core/text.h"

namespace ui {
namespace {

// Pins down the results of the text functions with literal GBK strings, whose Chinese characters
// take two bytes each. Length, parts, comparison, joining and number formatting are checked by
// direct assertions. Splitting, trimming and searching run from tables: each row is a struct that
// a parameterized fixture hands to one test body, which calls the function once and compares the
// result with the row's last field. Rows share no state, so a new edge case needs only a new row
// with its own name.
TEST(TextLength, CountsBytes) {
    EXPECT_EQ(textLength("中文"), 4);
    EXPECT_EQ(textLength("apple"), 5);
    EXPECT_EQ(textLength(""), 0);
}

TEST(TextParts, TakeBytesFromEitherEnd) {
    EXPECT_EQ(leftPart("apple", 3), "app");
    EXPECT_EQ(rightPart("apple", 3), "ple");
    // A count past the end gives the whole text. rightPart tests for this before it subtracts,
    // since 5 - 9 in unsigned arithmetic would wrap to a huge offset.
    EXPECT_EQ(leftPart("apple", 9), "apple");
    EXPECT_EQ(rightPart("apple", 9), "apple");
    EXPECT_EQ(leftPart("apple", 0), "");
    // Zero and negative counts return early, before the cast to an unsigned size could turn -2
    // into a very large count.
    EXPECT_EQ(rightPart("apple", -2), "");
    EXPECT_EQ(leftPart("中文", 2), "中");
}

struct SplitCase {
    const char* name;
    Text text;
    Text separator;
    // Compared as a whole vector, so the number of pieces, their order and the empty ones all
    // count.
    std::vector<Text> pieces;
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in place
// of a dump of the object's bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitText : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitText, GivesThePieces) {
    EXPECT_EQ(splitText(GetParam().text, GetParam().separator), GetParam().pieces);
}

// Each cut resumes right after the separator just found. In "a--b----c" matches at offsets 1, 4
// and 6 give "a", "b" and "", and the rest from offset 8 gives "c". The lambda turns row names
// into test names, so they must be unique within the table and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitText,
    testing::Values(
        SplitCase{"TwoLinesEachEndedByCrLf", "one\r\ntwo\r\n", "\r\n", {"one", "two"}},
        SplitCase{"EmptyLineBetweenGivesAnEmptyPiece", "one\r\n\r\ntwo\r\n", "\r\n", {"one", "", "two"}},
        SplitCase{"TwoSpacesGiveAnEmptyWord", "good  morning", " ", {"good", "", "morning"}},
        SplitCase{"EmptyTextGivesNoPieces", "", " ", {}},
        SplitCase{"SeparatorFirstGivesAnEmptyFirstPiece", " a", " ", {"", "a"}},
        SplitCase{"SpaceAtTheEndGivesNoEmptyLastPiece", "a b ", " ", {"a", "b"}},
        SplitCase{"NoSeparatorGivesTheWholeText", "abc", " ", {"abc"}},
        SplitCase{"OnlyASeparatorGivesOneEmptyPiece", " ", " ", {""}},
        SplitCase{"EmptySeparatorGivesTheWholeText", "a b", "", {"a b"}},
        SplitCase{"ChineseLinesSplitAtCrLf", "你好\r\n谢谢", "\r\n", {"你好", "谢谢"}},
        // 0x81 0x40 is one character whose second byte is '@'.
        SplitCase{"NoMatchOnATrailByte", "\x81\x40@x", "@", {"\x81\x40", "x"}},
        // A lead byte takes whatever byte follows, even a CR.
        SplitCase{"LeadByteSwallowsTheCr", "\xD6\r\nx", "\r\n", {"\xD6\r\nx"}},
        SplitCase{"BytesOutsideTheLeadRangeStandAlone", "\x80 \xFF", " ", {"\x80", "\xFF"}},
        SplitCase{"LoneLeadByteAtTheEndIsOneCharacter", "a \xD6", " ", {"a", "\xD6"}},
        SplitCase{"LongSeparator", "a--b----c", "--", {"a", "b", "", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
    const char* name;
    Text text;
    Text trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimText : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimText, RemovesSpacesAtBothEnds) { EXPECT_EQ(trimText(GetParam().text), GetParam().trimmed); }

// Trimming from the end steps back by character boundaries. In x B0 A1 A1 A1 characters start at
// offsets 0, 1 and 3, so the pair at 3 goes and B0 A1 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimText,
    testing::Values(TrimCase{"FullWidthBeforeAsciiAfter", "\xA1\xA1word ", "word"},
                    TrimCase{"SeveralOfBothKinds", " \xA1\xA1 \xA1\xA1" "a b\xA1\xA1  ", "a b"},
                    TrimCase{"OnlySpacesGiveEmpty", "  \xA1\xA1 ", ""},
                    TrimCase{"EmptyStaysEmpty", "", ""},
                    TrimCase{"TabsAndLineEndsStay", "\tword\r\n", "\tword\r\n"},
                    // 啊 is B0 A1: its A1 and a lone A1 after it are not a full-width space.
                    TrimCase{"TrailA1IsNotPartOfASpace", "\xB0\xA1\xA1", "\xB0\xA1\xA1"},
                    TrimCase{"FullWidthSpaceAfterACharacterEndingInA1", "x\xB0\xA1\xA1\xA1", "x\xB0\xA1"},
                    TrimCase{"LoneLeadByteAtTheEndStays", " \xD6", "\xD6"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    Text text;
    Text sought;
    // Counted in bytes from 1, like position; it may fall outside the text or inside a character.
    int start;
    bool ignoreCase;
    int position;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindText : public testing::TestWithParam<FindCase> {};

TEST_P(FindText, GivesTheBytePosition) {
    const auto& c = GetParam();
    EXPECT_EQ(findText(c.text, c.sought, c.start, c.ignoreCase), c.position);
}

// A start inside a character moves on to the next boundary: in "你好你好" start 4 is the second byte
// of the first 好, so the match found is the one at byte 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindText,
    testing::Values(FindCase{"FirstOfTwo", "banana", "n", 1, false, 3},
                    FindCase{"AtOrAfterStart", "banana", "n", 4, false, 5},
                    FindCase{"StartOnAMatch", "banana", "a", 4, false, 4},
                    FindCase{"Missing", "banana", "x", 1, false, -1},
                    FindCase{"EmptySoughtGivesOne", "banana", "", 1, false, 1},
                    FindCase{"EmptyTextGivesMinusOne", "", "a", 1, false, -1},
                    FindCase{"StartPastTheEnd", "banana", "a", 7, false, -1},
                    FindCase{"StartBelowOneCountsAsOne", "banana", "b", 0, false, 1},
                    FindCase{"CaseMattersByDefault", "Apple", "apple", 1, false, -1},
                    FindCase{"IgnoreCaseFoldsAsciiLetters", "Apple", "aPPLE", 1, true, 1},
                    FindCase{"ChineseByBytes", "你好你好", "好", 1, false, 3},
                    FindCase{"StartInsideACharacter", "你好你好", "好", 4, false, 7},
                    FindCase{"NoMatchOnATrailByte", "\x81\x61", "a", 1, false, -1},
                    FindCase{"TrailBytesDoNotFold", "\x81\x61", "\x81\x41", 1, true, -1},
                    FindCase{"LetterAfterACharacterFolds", "\x81\x61" "A", "a", 1, true, 3},
                    // 好 is BA C3: a second byte in the lead range still ends the character.
                    FindCase{"LetterAfterAHighSecondByteFolds", "好A", "好a", 1, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompareText, ExactOrFoldingAsciiLetters) {
    EXPECT_EQ(compareText("apple", "apple"), 0);
    EXPECT_LT(compareText("apple", "banana"), 0);
    EXPECT_GT(compareText("banana", "apple"), 0);
    EXPECT_NE(compareText("Nurse", "nurse"), 0);
    EXPECT_EQ(compareText("Nurse", "nurse", false), 0);
    // When one text is a prefix of the other, the shorter sorts first.
    EXPECT_LT(compareText("app", "apple"), 0);
    EXPECT_GT(compareText("\xB0\xA1", "a"), 0);  // bytes compare unsigned
    // 0x81 makes the next byte a trail byte, so 0x41 and 0x61 are compared as they are, though
    // they look like A and a.
    EXPECT_NE(compareText("\x81\x41", "\x81\x61", false), 0);
    EXPECT_EQ(compareText("好A", "好a", false), 0);
}

TEST(Concat, JoinsInOrder) {
    EXPECT_EQ(concat({"a", "", "中", "b"}), "a中b");
    EXPECT_EQ(concat({}), "");
}

TEST(IntToText, DecimalDigits) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(-45), "-45");
    // One more than the largest 32-bit int, so the parameter has to stay wider than that.
    EXPECT_EQ(intToText(2147483648LL), "2147483648");
}

}  // namespace
}  // namespace ui
