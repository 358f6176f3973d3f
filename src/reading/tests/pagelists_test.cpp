// The current-page lists: splitting a PageScript, loading a page's content
// and emptying the lists on a page turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/readingwindow.h"
#include "content/content.h"
#include "core/text.h"

namespace {

using ui::Text;

// One script with the two lists it must give. The lists are separate here, so a script with an odd
// number of lines leaves the translations one shorter.
struct SplitRow {
    const char* name;
    Text script;
    std::vector<Text> sentences;
    std::vector<Text> translations;
};

void PrintTo(const SplitRow& c, std::ostream* os) { *os << c.name; }

class SplitPageScriptTest : public testing::TestWithParam<SplitRow> {};

TEST_P(SplitPageScriptTest, OddLinesAreSentencesEvenLinesTranslations) {
    const auto& row = GetParam();
    reading::ReadingState g;
    // Leftovers of an earlier page must go.
    g.pageSentences.append("old");
    // Both lists are seeded because each must be emptied on its own. The empty script is the
    // sharpest case: nothing is added, so a leftover would be all that remains.
    g.pageTranslations.append("旧");
    reading::splitPageScript(g, row.script);
    // The whole list is compared, which checks order and length along with the texts.
    EXPECT_EQ(g.pageSentences.items(), row.sentences);
    EXPECT_EQ(g.pageTranslations.items(), row.translations);
}

// In empty_line_between_cr_lfs the empty line becomes A's translation and B stays a sentence;
// skipping it would make B the translation.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitPageScriptTest,
    testing::Values(SplitRow{"one_item", "Hello!\r\n你好！", {"Hello!"}, {"你好！"}},
                    SplitRow{"final_cr_lf_adds_no_line", "Hello!\r\n你好！\r\n", {"Hello!"}, {"你好！"}},
                    SplitRow{"empty_script_gives_empty_lists", "", {}, {}},
                    SplitRow{"three_lines", "One.\r\n一。\r\nTwo.", {"One.", "Two."}, {"一。"}},
                    SplitRow{"dollar_lines_are_copied", "$\r\n$\r\nHi.\r\n$", {"$", "Hi."}, {"$", "$"}},
                    SplitRow{"empty_line_between_cr_lfs", "A\r\n\r\nB", {"A", "B"}, {""}},
                    SplitRow{"lone_lf_is_not_a_separator", "A\nB\r\nC", {"A\nB"}, {"C"}},
                    SplitRow{"trailing_space_is_kept", "Is it? \r\n是吗？", {"Is it? "}, {"是吗？"}}),
    [](const testing::TestParamInfo<SplitRow>& info) { return std::string(info.param.name); });

struct PageRow {
    int page;
    int items;
};

void PrintTo(const PageRow& r, std::ostream* os) { *os << "page " << r.page << ", " << r.items << " items"; }

class LoadPageContentTest : public testing::TestWithParam<PageRow> {};

// Sentences, translations and Clips are parallel lists joined by nothing but their position, so
// equal counts are what lets entry k of one belong to entry k of the others.
TEST_P(LoadPageContentTest, FillsAllThreeListsWithOneEntryPerItem) {
    reading::ReadingState g;
    reading::loadPageContent(g, GetParam().page);
    EXPECT_EQ(g.pageSentences.count(), GetParam().items);
    EXPECT_EQ(g.pageTranslations.count(), GetParam().items);
    EXPECT_EQ(g.pageClips.count(), GetParam().items);
    EXPECT_TRUE(g.exerciseClips.empty()) << "the exercise copy is made by the page change";
}

// The expected number is that of the page's recordings, and it holds for the text lists as well.
INSTANTIATE_TEST_SUITE_P(Pages, LoadPageContentTest,
                         testing::Values(PageRow{0, 9}, PageRow{23, 26}, PageRow{29, 41}, PageRow{33, 16}),
                         [](const testing::TestParamInfo<PageRow>& info) {
                             return "page_" + std::to_string(info.param.page);
                         });

TEST(LoadPageContentTest, ClipsAreIndependentCopiesOfTheEmbeddedOnes) {
    reading::ReadingState g;
    reading::loadPageContent(g, 1);
    auto pc = content::pageContent(1);
    ASSERT_TRUE(pc.has_value());
    ASSERT_EQ(g.pageClips.count(), static_cast<int>(pc->clips.size()));
    for (int k = 1; k <= g.pageClips.count(); ++k) {
        const auto& copy = g.pageClips[k];
        ui::ByteView embedded = pc->clips[static_cast<std::size_t>(k - 1)];
        // Equal bytes and a different address are both needed: the first alone would accept a view
        // of the embedded Clip, the second alone a wrong Clip.
        EXPECT_EQ(copy, ui::toByteSet(embedded)) << k;
        EXPECT_NE(copy.data(), embedded.data()) << k;
    }
    // A second list loaded from the same page owns other bytes again.
    reading::ReadingState other;
    reading::loadPageContent(other, 1);
    EXPECT_NE(other.pageClips[1].data(), g.pageClips[1].data());
    // Writing to one list shows that nothing is shared: the other state and the embedded bytes
    // must still begin with R.
    g.pageClips[1][0] = 'X';
    EXPECT_EQ(other.pageClips[1][0], 'R');
    EXPECT_EQ(pc->clips[0][0], 'R');
}

TEST(LoadPageContentTest, ANewPageReplacesTheOldLists) {
    reading::ReadingState g;
    reading::loadPageContent(g, 29);
    // Page 29 leaves 41 entries, so a load that appended would give 50 instead of 9.
    reading::loadPageContent(g, 0);
    EXPECT_EQ(g.pageClips.count(), 9);
    EXPECT_EQ(g.pageSentences.count(), 9);
    auto lines = ui::splitText(content::pageContent(0)->script, "\r\n");
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(g.pageSentences[1], lines[0]);
    // The translation of item 9 is the last of the 18 lines, index 17.
    EXPECT_EQ(g.pageTranslations[9], lines[17]);
}

TEST(LoadPageContentTest, PagesWithoutContentLoadNothing) {
    for (int page : {34, 35, 36, -1, 100}) {
        // A fresh state for each page, so that what one load leaves cannot hide in the next.
        reading::ReadingState g;
        reading::loadPageContent(g, page);
        EXPECT_TRUE(g.pageClips.empty()) << page;
        EXPECT_TRUE(g.pageSentences.empty()) << page;
        EXPECT_TRUE(g.pageTranslations.empty()) << page;
    }
}

TEST(ClearPageListsTest, EmptiesThePageListsAndKeepsTheExerciseCopy) {
    reading::ReadingState g;
    reading::loadPageContent(g, 2);
    // Filled by hand, since loading leaves this list empty.
    g.exerciseClips = g.pageClips;
    reading::clearPageLists(g);
    EXPECT_TRUE(g.pageClips.empty());
    EXPECT_TRUE(g.pageTranslations.empty());
    EXPECT_TRUE(g.pageSentences.empty());
    // The exercise windows' copy is page change's to renew.
    EXPECT_EQ(g.exerciseClips.count(), 28);
}

}  // namespace
