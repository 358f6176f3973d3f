// The word-order exercise plugged into the reading window: 排序题 opens the
// WordOrderWindow as a dialog on the shown page's sentences, and "返回" gives
// the reading window back on the same page. Also: every sentence of the
// built-in content that can be offered fits the window's row and line.
#include <set>

#include "reading/tests/readingfixture.h"
#include "core/text.h"
#include "wordorder/wordorderexercise.h"

namespace wordordertest {
namespace {

using readingtest::ReadingFixture;
using ui::ComponentRef;
using ui::Role;
using ui::Text;
using namespace wordorder;
using namespace wordorder::names;

class WordOrderFromReading : public ReadingFixture {
protected:
    WordOrderState s;
    WordOrderExercise exercise{ctx, s};
    ui::WindowId wordWin() { return h.rt.windowId(wordorder::kDesignName); }

    void SetUp() override {
        ctx.exercises = {&exercise};
        open();
    }
    ComponentRef wc(const Text& name) { return h.find(wordWin(), name); }
    std::multiset<Text> dealt() {
        std::multiset<Text> words;
        for (int k = 1; k <= kWordLabels; ++k) {
            const ComponentRef label = h.rt.componentByTag(wordWin(), kWordLabelTagBase + k);
            if (h.rt.readInt(label, Role::Visible)) words.insert(h.rt.readText(label, Role::Caption));
        }
        return words;
    }
};

TEST_F(WordOrderFromReading, TheToolButtonOpensADialogOnTheShownPage) {
    chooseUnit("Unit 2");  // page 5
    ASSERT_EQ(page(), 5);
    const std::size_t from = h.sound.log.size();
    clickTool("超级按钮_排序");
    ASSERT_TRUE(h.rt.isOpen(wordWin()));
    EXPECT_EQ(h.rt.activeWindow(), wordWin());
    EXPECT_EQ(s.exerciseItems, g.pageItems);

    // A sentence of page 5, its words dealt, its own recording heard.
    int r = 0;
    for (int i = 1; i <= s.exerciseItems.count(); ++i)
        if (s.exerciseItems[i].sentence == s.wordOrderSentence) r = i;
    ASSERT_GT(r, 0);
    auto words = ui::splitText(s.wordOrderSentence, " ");
    EXPECT_EQ(dealt(), std::multiset<Text>(words.begin(), words.end()));
    std::vector<ui::FakeSound::Entry> plays;
    for (std::size_t i = from; i < h.sound.log.size(); ++i)
        if (!h.sound.log[i].stop) plays.push_back(h.sound.log[i]);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, ui::toByteSet(s.exerciseItems[r].clip));
    EXPECT_EQ(h.rt.readText(wc(kTranslation), Role::Caption), s.exerciseItems[r].translation);

    // The reading window takes no input meanwhile.
    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 5);

    h.click(wc(kBack));
    EXPECT_FALSE(h.rt.isOpen(wordWin()));
    EXPECT_EQ(h.rt.activeWindow(), win);
    EXPECT_EQ(page(), 5);
    clickTool("超级按钮_下一页");
    EXPECT_EQ(page(), 6);
}

TEST_F(WordOrderFromReading, EachOpeningTakesThePageItemsAfresh) {
    clickTool("超级按钮_排序");
    h.click(wc(kBack));
    s.exerciseItems = reading::PageItems::fromItems({{"taken before", "之前的", {}, 1}});
    clickTool("超级按钮_下一页");
    clickTool("超级按钮_排序");
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(s.exerciseItems, g.pageItems);
    bool fromPage1 = false;
    for (const reading::PageItem& item : g.pageItems) fromPage1 = fromPage1 || item.sentence == s.wordOrderSentence;
    EXPECT_TRUE(fromPage1);
}

// Every sentence of the built-in content that the window can offer: its row
// of word labels, with any word highlighted, stays inside the group box, and
// the arranged line (a leading space, then the sentence) inside its label at
// the 16-point half-width Latin of about 11 pixels a byte.
TEST(WordOrderContent, EveryOfferedSentenceFitsTheWindow) {
    const int groupWidth = 768, lineWidth = 768;
    int offered = 0;
    for (int p = 0; p < content::kScriptPages; ++p) {
        const auto pc = content::pageContent(p);
        ASSERT_TRUE(pc);
        const auto lines = ui::splitText(pc->script, "\r\n");
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            const Text& sentence = lines[i];
            if (!isUsableSentence(sentence)) continue;
            ++offered;
            const auto words = ui::splitText(sentence, " ");
            int right = 10, widest = 0;
            for (const Text& word : words) {
                right += kPixelsPerByte * ui::textLength(word) + kWordGap;
                widest = std::max(widest, kPixelsPerByte * ui::textLength(word));
            }
            right -= kWordGap;
            EXPECT_LE(right + widest / 2, groupWidth) << "page " << p << ": " << sentence;
            EXPECT_LE(11 * (ui::textLength(sentence) + 1), lineWidth) << "page " << p << ": " << sentence;
        }
    }
    EXPECT_GT(offered, 0);
}

}  // namespace
}  // namespace wordordertest
