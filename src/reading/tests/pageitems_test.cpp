// A page's items: built from a page script and its clip list, loaded for a
// page, and emptied when the page is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "reading/readingwindow.h"
#include "core/text.h"

namespace {

using reading::PageItems;
using ui::Text;

// Bounded by sentenceCount and not count, since an item can exist without a sentence, for instance
// when there are more Clips than lines.
std::vector<Text> sentencesOf(const PageItems& items) {
    std::vector<Text> out;
    for (int k = 1; k <= items.sentenceCount(); ++k) out.push_back(items[k].sentence);
    return out;
}
// Has its own bound for the same reason: three script lines make two items but one translation,
// and going up to count would add an empty second entry.
std::vector<Text> translationsOf(const PageItems& items) {
    std::vector<Text> out;
    for (int k = 1; k <= items.translationCount(); ++k) out.push_back(items[k].translation);
    return out;
}

struct SplitRow {
    // Doubles as the test's name, which is why the words are joined by underscores.
    const char* name;
    Text script;
    std::vector<Text> sentences;
    std::vector<Text> translations;
};

void PrintTo(const SplitRow& c, std::ostream* os) { *os << c.name; }

class SplitPageScriptTest : public testing::TestWithParam<SplitRow> {};

// Lines are dealt out in turn: "One.", "一。", "Two." gives sentences One. and Two. with the single
// translation 一。, so the two lists may differ in length by one.
TEST_P(SplitPageScriptTest, OddLinesAreSentencesEvenLinesTranslations) {
    const auto& row = GetParam();
    // No Clips and no hot spots are passed, so the item count comes from the script alone.
    const PageItems items = PageItems::fromScript(row.script, {}, 0);
    EXPECT_EQ(sentencesOf(items), row.sentences);
    EXPECT_EQ(translationsOf(items), row.translations);
    EXPECT_EQ(items.count(), static_cast<int>(row.sentences.size()));
}

// An empty line between separators counts: "A", "", "B" keeps B a sentence, whereas dropping it
// would shift each later pair by one. A separator at the very end adds nothing, and a lone LF
// stays inside its line.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitPageScriptTest,
    testing::Values(SplitRow{"one_item", "Hello!\r\n你好！", {"Hello!"}, {"你好！"}},
                    SplitRow{"final_cr_lf_adds_no_line", "Hello!\r\n你好！\r\n", {"Hello!"}, {"你好！"}},
                    SplitRow{"empty_script_gives_no_items", "", {}, {}},
                    SplitRow{"three_lines", "One.\r\n一。\r\nTwo.", {"One.", "Two."}, {"一。"}},
                    SplitRow{"dollar_lines_are_copied", "$\r\n$\r\nHi.\r\n$", {"$", "Hi."}, {"$", "$"}},
                    SplitRow{"empty_line_between_cr_lfs", "A\r\n\r\nB", {"A", "B"}, {""}},
                    SplitRow{"lone_lf_is_not_a_separator", "A\nB\r\nC", {"A\nB"}, {"C"}},
                    SplitRow{"trailing_space_is_kept", "Is it? \r\n是吗？", {"Is it? "}, {"是吗？"}}),
    [](const testing::TestParamInfo<SplitRow>& info) { return std::string(info.param.name); });

// --- Parts of an item -----------------------------------------------------------

const std::uint8_t kBytes[] = {1, 2, 3};
// Three views of equal size at different addresses, so comparing data() tells which Clip an item
// got.
const ui::ByteView kClipA(kBytes, 1), kClipB(kBytes + 1, 1), kClipC(kBytes + 2, 1);

struct PartsRow {
    const char* name;
    Text script;
    std::vector<ui::ByteView> clips;
    int hotSpots;
    // Whether partsAgree must hold. Fewer hot spots than Clips are accepted; a missing Clip, a
    // missing translation or surplus Clips are not.
    bool agree;
    // The longest part sets the number: one sentence with three Clips makes three items, two of
    // them without text.
    int items;
    // 0 marks an item without a hot spot.
    std::vector<int> hotSpotOfItem;     // item K's hot spot, K from 1
    std::vector<bool> clipOfItem;       // whether item K has a Clip
};
void PrintTo(const PartsRow& c, std::ostream* os) { *os << c.name; }

class ItemParts : public testing::TestWithParam<PartsRow> {};

TEST_P(ItemParts, EachItemHoldsItsLinesItsClipAndItsHotSpot) {
    const PartsRow& row = GetParam();
    const PageItems items = PageItems::fromScript(row.script, row.clips, row.hotSpots);
    EXPECT_EQ(items.partsAgree(), row.agree);
    // Must stop the test on a mismatch, because the loop below indexes the row's vectors up to
    // count.
    ASSERT_EQ(items.count(), row.items);
    for (int k = 1; k <= items.count(); ++k) {
        EXPECT_EQ(items[k].hotSpot, row.hotSpotOfItem[static_cast<std::size_t>(k - 1)]) << k;
        EXPECT_EQ(!items[k].clip.empty(), row.clipOfItem[static_cast<std::size_t>(k - 1)]) << k;
        // A row may list fewer Clips than items; in aClipMissing item 2 has no Clip to compare.
        if (k <= static_cast<int>(row.clips.size())) {
            EXPECT_EQ(items[k].clip.data(), row.clips[static_cast<std::size_t>(k - 1)].data()) << k;
        }
    }
}

// Each row after the first changes one part of a matching page, except the last, where a page with
// nothing at all still agrees.
INSTANTIATE_TEST_SUITE_P(
    Pages, ItemParts,
    testing::Values(
        PartsRow{"twoLinesAClipAndAHotSpotEach", "A\r\n甲\r\nB\r\n乙", {kClipA, kClipB}, 2, true, 2, {1, 2},
                 {true, true}},
        // Page 48: the last recording has no hot spot.
        PartsRow{"aClipWithoutAHotSpot", "A\r\n甲\r\nB\r\n乙", {kClipA, kClipB}, 1, true, 2, {1, 0}, {true, true}},
        PartsRow{"aClipMissing", "A\r\n甲\r\nB\r\n乙", {kClipA}, 2, false, 2, {1, 2}, {true, false}},
        PartsRow{"aClipTooMany", "A\r\n甲", {kClipA, kClipB, kClipC}, 3, false, 3, {1, 2, 3}, {true, true, true}},
        PartsRow{"aTranslationMissing", "A\r\n甲\r\nB", {kClipA, kClipB}, 2, false, 2, {1, 2}, {true, true}},
        PartsRow{"nothing", "", {}, 0, true, 0, {}, {}}),
    [](const testing::TestParamInfo<PartsRow>& info) { return std::string(info.param.name); });

// --- Loading a page --------------------------------------------------------------

struct PageRow {
    int page;
    int items;
};

void PrintTo(const PageRow& r, std::ostream* os) { *os << "page " << r.page << ", " << r.items << " items"; }

class LoadPageContentTest : public testing::TestWithParam<PageRow> {};

// Works on a bare ReadingState: loading a page needs no window.
TEST_P(LoadPageContentTest, OneItemWithEveryPartPerRecording) {
    reading::ReadingState g;
    reading::loadPageContent(g, GetParam().page);
    EXPECT_EQ(g.pageItems.count(), GetParam().items);
    // Holds for page 23 too, whose last recording has no hot spot, as in the row
    // aClipWithoutAHotSpot.
    EXPECT_TRUE(g.pageItems.partsAgree());
    EXPECT_EQ(g.pageItems.clipCount(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Pages, LoadPageContentTest,
                         testing::Values(PageRow{0, 9}, PageRow{23, 26}, PageRow{29, 41}, PageRow{33, 16}),
                         [](const testing::TestParamInfo<PageRow>& info) {
                             // The number goes into a test name, where a minus sign is not
                             // allowed, so the rows must keep to pages from 0 up.
                             return "page_" + std::to_string(info.param.page);
                         });

TEST(LoadPageContentTest, ClipsAreTheEmbeddedOnesNotCopies) {
    reading::ReadingState g;
    reading::loadPageContent(g, 1);
    auto pc = content::pageContent(1);
    ASSERT_TRUE(pc.has_value());
    ASSERT_EQ(g.pageItems.count(), static_cast<int>(pc->clips.size()));
    for (int k = 1; k <= g.pageItems.count(); ++k) {
        const ui::ByteView embedded = pc->clips[static_cast<std::size_t>(k - 1)];
        // pc comes from a separate call to pageContent, so equal addresses mean that both lead to
        // the same stored bytes.
        EXPECT_EQ(g.pageItems[k].clip.data(), embedded.data()) << k;
        EXPECT_EQ(g.pageItems[k].clip.size(), embedded.size()) << k;
    }
}

TEST(LoadPageContentTest, HotSpotsNumberTheItemsTheyPlay) {
    reading::ReadingState g;
    reading::loadPageContent(g, 23);  // textbook page 48: 26 recordings, 25 hot spots
    ASSERT_EQ(g.pageItems.count(), 26);
    for (int k = 1; k <= 25; ++k) EXPECT_EQ(g.pageItems[k].hotSpot, k);
    // Item 26 is kept with its Clip although no hot spot carries its number.
    EXPECT_EQ(g.pageItems[26].hotSpot, 0);
    EXPECT_FALSE(g.pageItems[26].clip.empty());
}

TEST(LoadPageContentTest, ANewPageReplacesTheOldItems) {
    reading::ReadingState g;
    // The longer page goes first: 41 items followed by 9, so leftovers would show in the count.
    reading::loadPageContent(g, 29);
    reading::loadPageContent(g, 0);
    EXPECT_EQ(g.pageItems.count(), 9);
    auto lines = ui::splitText(content::pageContent(0)->script, "\r\n");
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(g.pageItems[1].sentence, lines[0]);
    EXPECT_EQ(g.pageItems[9].translation, lines[17]);
}

TEST(LoadPageContentTest, PagesWithoutContentLoadNothing) {
    // The two word-list pages, the drill page, and one number on either side of the book.
    for (int page : {34, 35, 36, -1, 100}) {
        reading::ReadingState g;
        reading::loadPageContent(g, page);
        EXPECT_TRUE(g.pageItems.empty()) << page;
        // Nor do they touch what was loaded before.
        reading::loadPageContent(g, 2);
        // Loading such a page is no way to empty the items: page 2's 28 stay until clearPageLists
        // is called.
        reading::loadPageContent(g, page);
        EXPECT_EQ(g.pageItems.count(), 28) << page;
    }
}

TEST(ClearPageListsTest, EmptiesTheItems) {
    reading::ReadingState g;
    reading::loadPageContent(g, 2);
    reading::clearPageLists(g);
    EXPECT_TRUE(g.pageItems.empty());
    // An empty set counts as agreeing, so a cleared page is not taken for a damaged one.
    EXPECT_TRUE(g.pageItems.partsAgree());
}

}  // namespace
