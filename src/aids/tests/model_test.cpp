// The aids' rules as tables: what a reading of the page plays, where the
// strip and the picture go, and the bars of an envelope.
#include <gtest/gtest.h>

#include "aids/aidsmodel.h"

namespace aids {
namespace {

const std::uint8_t kBytes[4] = {1, 2, 3, 4};
const ui::ByteView kClip(kBytes, 4);

// The translation is the same for each item, so only the sentence, the hot spot and the presence
// of a recording vary. Passing clip as false gives an empty view, which stands for an item without
// a recording.
reading::PageItem item(const char* sentence, int hotSpot, bool clip = true) {
    return reading::PageItem{sentence, "翻译", clip ? kClip : ui::ByteView(), hotSpot};
}

struct OrderCase {
    const char* name;
    std::vector<reading::PageItem> items;
    // Positions in items counted from 1, not hot spot numbers: hot spots 3, 1, 2 give {2, 3, 1},
    // because the second item has hot spot 1, the third 2 and the first 3.
    std::vector<int> order;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OrderCase; a failure then prints the case name instead of raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ReadingOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrder, PlaysTheItemsWithTextInHotSpotOrder) {
    EXPECT_EQ(readingOrder(reading::PageItems::fromItems(GetParam().items)), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReadingOrder,
    testing::Values(
        OrderCase{"in order", {item("a", 1), item("b", 2), item("c", 3)}, {1, 2, 3}},
        OrderCase{"hot spots out of item order", {item("a", 3), item("b", 1), item("c", 2)}, {2, 3, 1}},
        OrderCase{"a listen button without text is left out", {item("a", 1), item("$", 2), item("c", 3)}, {1, 3}},
        OrderCase{"an empty line is left out", {item("", 1), item("b", 2)}, {2}},
        OrderCase{"an item without a recording is left out", {item("a", 1, false), item("b", 2)}, {2}},
        OrderCase{"an item of no hot spot comes last", {item("a", 0), item("b", 2), item("c", 1)}, {3, 2, 1}},
        OrderCase{"nothing to read", {item("$", 1)}, {}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "in order"
        // becomes "in_order". The cast matters because isalnum is undefined for negative char
        // values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

struct PlaceCase {
    const char* name;
    Box popup;
    int width, height;
    // Boxes are left, top, width, height. A popup at left 116 and 231 wide ends at 347, and a gap
    // of 4 puts the strip at 351.
    Box strip;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class StripPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(StripPlace, BesideThePopupAndOnTheWindow) {
    const PlaceCase& c = GetParam();
    const Box strip = stripPlace(c.popup, c.width, c.height);
    EXPECT_EQ(strip, c.strip);
    // These bounds hold for each row whatever its expected box says, so a wrong row that agrees
    // with the code still fails when the strip leaves the window or enters the band.
    EXPECT_GE(strip.left, 0);
    EXPECT_LE(strip.left + strip.width, c.width);
    EXPECT_GE(strip.top, 0);
    EXPECT_LE(strip.top + strip.height, c.height - kBandHeight);
}

// Rows written with W and H follow a change of the strip's size, but literal results such as the
// top of 470 must be worked out again.
constexpr int W = kStripWidth, H = kStripHeight;

INSTANTIATE_TEST_SUITE_P(
    Popups, StripPlace,
    testing::Values(
        PlaceCase{"right of a one-line popup, level with it", {116, 155, 231, 25}, 800, 600, {351, 154, W, H}},
        PlaceCase{"left of a popup near the right edge", {560, 100, 220, 25}, 800, 600, {560 - W - 4, 99, W, H}},
        PlaceCase{"under a popup across the window", {20, 100, 760, 25}, 800, 600, {20, 127, W, H}},
        PlaceCase{"over a popup across the window at the band", {20, 500, 760, 25}, 800, 600, {20, 470, W, H}},
        PlaceCase{"level with the top of a popup of several lines", {100, 200, 200, 60}, 800, 600, {304, 200, W, H}},
        PlaceCase{"kept off the tool bar's band", {100, 530, 100, 25}, 800, 600, {204, 600 - kBandHeight - H - 2, W, H}},
        PlaceCase{"kept off the top", {100, -10, 100, 25}, 800, 600, {204, 2, W, H}},
        PlaceCase{"the full-screen build's wider window", {700, 300, 250, 25}, 1024, 768, {700 - W - 4, 299, W, H}}),
    [](const auto& info) {
        // Names must still differ after the replacement, since GoogleTest refuses duplicates
        // within a suite.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PicturePlace, UnderTheStripElseOverIt) {
    // The parentheses around Box keep the macro from splitting its arguments at the commas inside
    // the braces.
    EXPECT_EQ(picturePlace({300, 100, W, H}, 800, 600), (Box{300, 100 + H + 4, kPictureWidth, kPictureHeight}));
    // No room below: above the strip.
    EXPECT_EQ(picturePlace({300, 450, W, H}, 800, 600), (Box{300, 342, kPictureWidth, kPictureHeight}));
    // Pulled back from the right edge.
    EXPECT_EQ(picturePlace({700, 100, W, H}, 800, 600).left, 800 - kPictureWidth - 4);
}

ui::Envelope envelope(std::vector<float> levels) { return ui::Envelope{std::move(levels)}; }

// A level covers 20 ms: four levels fill a span of 80 ms. With two columns each bar covers two
// levels and takes the louder, so 0.1, 0.4, 0.2, 0 at height 10 give 10 and 5.
struct BarsCase {
    const char* name;
    ui::Envelope envelope;
    int spanMs, columns, maxHeight;
    // Heights are relative to the loudest level: 0.1 against 0.4 at height 20 gives 5. Within the
    // sound a bar is at least 1, even in silence; -1 marks a column after its end.
    std::vector<int> bars;
};
void PrintTo(const BarsCase& c, std::ostream* os) { *os << c.name; }

class EnvelopeBars : public testing::TestWithParam<BarsCase> {};

TEST_P(EnvelopeBars, ShowLengthAndRhythm) {
    const BarsCase& c = GetParam();
    EXPECT_EQ(envelopeBars(c.envelope, c.spanMs, c.columns, c.maxHeight), c.bars);
}

INSTANTIATE_TEST_SUITE_P(
    Envelopes, EnvelopeBars,
    testing::Values(
        BarsCase{"one step per bar, scaled to the loudest", envelope({0.1f, 0.2f, 0.4f, 0.2f}), 80, 4, 20, {5, 10, 20, 10}},
        BarsCase{"the louder step of two in a bar", envelope({0.1f, 0.4f, 0.2f, 0.0f}), 80, 2, 10, {10, 5}},
        BarsCase{"a shorter sound ends early on the shared span", envelope({0.5f, 0.5f}), 80, 4, 8, {8, 8, -1, -1}},
        BarsCase{"silence still shows its length", envelope({0.0f, 0.0f}), 40, 4, 8, {1, 1, 1, 1}},
        BarsCase{"a quiet step keeps one pixel", envelope({1.0f, 0.001f}), 40, 2, 30, {30, 1}},
        BarsCase{"no sound draws nothing", envelope({}), 40, 3, 8, {-1, -1, -1}},
        BarsCase{"no columns", envelope({0.5f}), 40, 0, 8, {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace aids
