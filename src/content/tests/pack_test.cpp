// Walks the whole embedded pack: page table, Clips frame by frame, pictures,
// layout, scripts and keys. Broken content fails here, not in a child's session.
// The first test runs the checks that every pack must pass before the program
// takes it (the ones a pack opened at run time goes through); the others look
// again with this test's own readers (packcheck.h) and pin down what is
// particular to the built-in book (its keys, box sizes, recording lengths).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/content.h"
#include "content/packloader.h"
#include "packcheck.h"
#include "core/text.h"

namespace {

using content::ByteView;
using content::Text;

// The expected counts for one script page. Hot spots and clips are separate fields because they
// can differ: page 23 has 25 spots but 26 clips, and its script length follows the clips.
struct PageRow {
    int page;
    int hotSpots;
    int clips;
    int dollarItems;  // both lines "$"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const PageRow& r, std::ostream* os) {
    *os << "page " << r.page << ": " << r.hotSpots << " hot spots, " << r.clips << " clips, " << r.dollarItems
        << " dollar items";
}

// The clips column adds up to 751, the total that ClipListTotalsAndRepeats expects, so a changed
// clip count has to be changed in both places.
const PageRow kPageTable[] = {
    {0, 9, 9, 0},    {1, 31, 31, 1},  {2, 28, 28, 2},  {3, 24, 24, 2},  {4, 28, 28, 6},  {5, 16, 16, 0},
    {6, 31, 31, 1},  {7, 27, 27, 6},  {8, 24, 24, 0},  {9, 16, 16, 2},  {10, 10, 10, 0}, {11, 28, 28, 5},
    {12, 29, 29, 4}, {13, 28, 28, 0}, {14, 19, 19, 2}, {15, 21, 21, 1}, {16, 20, 20, 1}, {17, 8, 8, 0},
    {18, 28, 28, 5}, {19, 23, 23, 4}, {20, 22, 22, 0}, {21, 24, 24, 2}, {22, 8, 8, 0},  {23, 25, 26, 0},
    {24, 26, 26, 4}, {25, 25, 25, 0}, {26, 22, 22, 5}, {27, 8, 8, 0},  {28, 24, 24, 0}, {29, 41, 41, 3},
    {30, 18, 18, 0}, {31, 23, 23, 5}, {32, 20, 20, 1}, {33, 16, 16, 2},
};

// Lines pair by position: an even index is the English of an item and the next odd index its
// Chinese, so index j belongs to item j / 2 + 1.
std::vector<Text> scriptLines(const Text& script) { return ui::splitText(script, "\r\n"); }

// A page without content gives an empty list, so loops over it simply do nothing; the fixed totals
// in the tests are what reveal a missing page.
std::vector<ByteView> clipsOf(int page) {
    auto pc = content::pageContent(page);
    return pc ? pc->clips : std::vector<ByteView>();
}

// A text of the program's own kind: CR LF between lines, none after the last, no empty line.
void expectWellFormedLines(const Text& text, const std::string& what) {
    EXPECT_FALSE(text.empty()) << what;
    EXPECT_TRUE(packcheck::wellFormedGbk(text)) << what;
    // The length is tested first because size() - 2 would wrap round on a shorter text and make
    // substr throw.
    EXPECT_FALSE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") << what << ": CR LF at the end";
    EXPECT_EQ(text.find("\r\n\r\n"), Text::npos) << what << ": empty line";
    // Looking at single bytes is sound in GBK: trail bytes start at 0x40, so a CR or LF is never
    // half of a character. The bounds tests come before the neighbour is read.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << what << ": lone CR";
        }
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << what << ": lone LF";
        }
    }
}

TEST(PackTest, PassesTheChecksEveryPackMustPass) {
    // With no decoder the pictures are checked by header and structure, not decoded whole.
    const auto fault = content::checkBuiltInPack(nullptr);
    // The streamed part runs only when the expectation fails, which is just when fault holds a
    // value, so the dereference needs no test of its own.
    EXPECT_FALSE(fault.has_value()) << fault->file << ": " << fault->problem;
    // usePack switches every later content call in the process, so a test here that called it
    // would make the others read a different pack.
    EXPECT_TRUE(content::usingBuiltInPack());
}

class PageTableTest : public testing::TestWithParam<PageRow> {};

TEST_P(PageTableTest, ScriptClipsAndHotSpotsMatchTheTable) {
    const PageRow& row = GetParam();
    auto pc = content::pageContent(row.page);
    // ASSERT rather than EXPECT: the lines below dereference pc, so the test must stop here for a
    // page without content.
    ASSERT_TRUE(pc.has_value());
    expectWellFormedLines(pc->script, "page " + std::to_string(row.page));
    auto lines = scriptLines(pc->script);
    // Two lines per clip, for example 62 lines for the 31 clips of page 1. The loop below reads
    // lines[j + 1], which relies on this even count, hence ASSERT.
    ASSERT_EQ(lines.size(), 2u * static_cast<std::size_t>(row.clips));
    EXPECT_EQ(pc->clips.size(), static_cast<std::size_t>(row.clips));
    EXPECT_EQ(content::hotSpotCount(row.page), row.hotSpots);
    EXPECT_EQ(content::pageLayout(row.page).hotSpots.size(), static_cast<std::size_t>(row.hotSpots));
    // Items fall into three kinds: both lines "$", a sentence whose translation is "$", and a full
    // pair. The remaining combination, "$" with a real translation, is refused in the loop.
    int dollars = 0, translationOnly = 0;
    for (std::size_t j = 0; j < lines.size(); j += 2) {
        const Text& english = lines[j];
        const Text& chinese = lines[j + 1];
        if (english == "$" && chinese == "$") ++dollars;
        if (english != "$" && chinese == "$") ++translationOnly;
        EXPECT_FALSE(english == "$" && chinese != "$") << "page " << row.page << " item " << j / 2 + 1;
        EXPECT_LE(ui::textLength(chinese), 53) << "page " << row.page << " item " << j / 2 + 1;
        // Printable ASCII only. A GBK byte fails whether char is signed (it is negative) or
        // unsigned (it is 128 or more).
        for (char c : english) EXPECT_TRUE(c >= 32 && c < 127) << "page " << row.page << ": " << english;
    }
    EXPECT_EQ(dollars, row.dollarItems);
    // Page 32 has the one sentence in the book whose Chinese line is "$"; on every other page the
    // count must be zero.
    EXPECT_EQ(translationOnly, row.page == 32 ? 1 : 0);
    for (ByteView clip : pc->clips) EXPECT_FALSE(clip.empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTableTest, testing::ValuesIn(kPageTable),
                         [](const testing::TestParamInfo<PageRow>& info) {
                             // The suffix names the page instead of a running index, so one page
                             // can be picked with a filter ending in /page_12. Suffixes must be
                             // unique, so a page may have one row.
                             return "page_" + std::to_string(info.param.page);
                         });

TEST(PackTest, NoContentBeyondTheScriptPages) {
    // 34 and 35 are in the list because they do have hot spots and word clips, reached through
    // hotSpotClip, yet no script content.
    for (int page : {-1, 34, 35, 36, 99}) EXPECT_FALSE(content::pageContent(page).has_value()) << page;
}

TEST(PackTest, ClipListTotalsAndRepeats) {
    int entries = 0;
    // Addresses count stored recordings and the byte strings count different ones. 751 entries on
    // 746 addresses mean five reuses; a reuse turned into a second copy of the file would give 747
    // addresses but still 746 byte strings.
    std::set<const std::uint8_t*> distinct;
    std::set<std::string> distinctBytes;
    for (int page = 0; page < content::kScriptPages; ++page) {
        for (ByteView clip : clipsOf(page)) {
            ++entries;
            distinct.insert(clip.data());
            distinctBytes.emplace(clip.begin(), clip.end());
        }
    }
    EXPECT_EQ(entries, 751);
    EXPECT_EQ(distinct.size(), 746u);
    // A repeat reuses the earlier recording itself, and no two recordings are alike.
    EXPECT_EQ(distinctBytes.size(), 746u);
}

TEST(PackTest, SomePageHasTwoHotSpotsWithOneTranslation) {
    bool found = false;
    for (int page = 0; page < content::kScriptPages && !found; ++page) {
        auto lines = scriptLines(content::pageContent(page)->script);
        // Made anew for each page, so a translation that returns on another page does not count.
        std::set<Text> seen;
        for (std::size_t j = 1; j < lines.size(); j += 2) {
            // insert reports false in second when the line was already there. "$" is left out
            // because it stands for no translation and repeats on pages such as 4.
            if (lines[j] != "$" && !seen.insert(lines[j]).second) found = true;
        }
    }
    EXPECT_TRUE(found);
}

// A sentence that ends in a space or has two spaces in a row can never be put
// back in order in the word-order window (its words are joined with single
// spaces), so no printed sentence has one; the windows' own tests cover such
// sentences with their own data.
TEST(PackTest, SentencesHaveSingleSpacesOnly) {
    for (int page = 0; page < content::kScriptPages; ++page) {
        auto lines = scriptLines(content::pageContent(page)->script);
        for (std::size_t j = 0; j < lines.size(); j += 2) {
            const Text& english = lines[j];
            EXPECT_EQ(english.find("  "), Text::npos) << "page " << page << ": " << english;
            // The empty test comes first since back() and front() are undefined on an empty
            // string.
            EXPECT_FALSE(!english.empty() && (english.back() == ' ' || english.front() == ' '))
                << "page " << page << ": " << english;
        }
    }
}

// Recordings are gathered by content, not address, so a copy of a page clip stored under another
// path is still recognised. Repeated entries collapse into one.
std::set<std::string> pageClipBytes() {
    std::set<std::string> out;
    for (int page = 0; page < content::kScriptPages; ++page)
        for (ByteView clip : clipsOf(page)) out.emplace(clip.begin(), clip.end());
    return out;
}

TEST(PackTest, WordListClipsAreDistinctFromEachOtherAndFromPageClips) {
    EXPECT_EQ(content::hotSpotCount(34), 104);
    EXPECT_EQ(content::hotSpotCount(35), 44);
    auto pageBytes = pageClipBytes();
    std::set<std::string> words;
    for (int page : {34, 35}) {
        // Hot spots are numbered from 1, so the last valid k equals the count.
        for (int k = 1; k <= content::hotSpotCount(page); ++k) {
            ByteView clip = content::hotSpotClip(page, k);
            ASSERT_FALSE(clip.empty()) << page << "_" << k;
            std::string bytes(clip.begin(), clip.end());
            EXPECT_EQ(pageBytes.count(bytes), 0u) << page << "_" << k;
            words.insert(bytes);
        }
    }
    // 104 + 44 words: one recording used for two words would leave the set smaller.
    EXPECT_EQ(words.size(), 148u);
    // Numbers just outside the range, 0 and count + 1, give an empty view. So does page 33, a
    // script page whose clips come from pageContent instead.
    EXPECT_TRUE(content::hotSpotClip(34, 0).empty());
    EXPECT_TRUE(content::hotSpotClip(34, 105).empty());
    EXPECT_TRUE(content::hotSpotClip(35, 45).empty());
    EXPECT_TRUE(content::hotSpotClip(33, 1).empty());
}

TEST(PackTest, DrillLessonsAreTheWordListInOrder) {
    // Words per lesson; they add up to 104, the hot spot count of page 34.
    const int words[] = {13, 18, 22, 16, 16, 19};
    // Runs on through the lessons without a reset, so lesson 1 covers spots 1 to 13 of page 34 and
    // lesson 2 starts at 14.
    int k = 0;
    int lessonClips = 0;
    std::set<std::string> all = pageClipBytes();
    for (int lesson = 1; lesson <= 6; ++lesson) {
        const auto& l = content::drillLesson(lesson);
        expectWellFormedLines(l.words, "lesson " + std::to_string(lesson));
        auto lines = ui::splitText(l.words, "\r\n");
        ASSERT_EQ(lines.size(), 2u * static_cast<std::size_t>(words[lesson - 1])) << lesson;
        for (std::size_t j = 0; j < lines.size(); j += 2) {
            EXPECT_FALSE(lines[j].empty());
            EXPECT_NE(lines[j].back(), ' ') << lines[j];
        }
        // Lesson 6 carries one recording more than it has words, 20 for 19, so code that walks a
        // lesson must count its words and not its clips.
        ASSERT_EQ(l.clips.size(), static_cast<std::size_t>(words[lesson - 1] + (lesson == 6 ? 1 : 0)));
        for (int w = 0; w < words[lesson - 1]; ++w) {
            ++k;
            ++lessonClips;
            // Comparing addresses proves that the lesson and the word list share one stored
            // recording, which equal bytes alone would not show.
            EXPECT_EQ(l.clips[static_cast<std::size_t>(w)].data(), content::hotSpotClip(34, k).data()) << k;
        }
        for (ByteView clip : l.clips) all.emplace(clip.begin(), clip.end());
    }
    EXPECT_EQ(lessonClips, 104);
    // The unplayed 20th recording of lesson 6 is a recording of its own.
    ByteView extra = content::drillLesson(6).clips.back();
    EXPECT_EQ(pageClipBytes().count(std::string(extra.begin(), extra.end())), 0u);
    for (int k35 = 1; k35 <= 44; ++k35) EXPECT_NE(content::hotSpotClip(35, k35).data(), extra.data());
    // Lessons are numbered 1 to 6; a number on either side gives an empty lesson.
    EXPECT_TRUE(content::drillLesson(0).clips.empty());
    EXPECT_TRUE(content::drillLesson(7).words.empty());
}

TEST(PackTest, EveryClipHasItsFormatFrameByFrame) {
    using packcheck::ClipFormat;
    // Keyed by address, so a recording reused by several entries counts once and the 15 below is a
    // number of recordings.
    std::map<const std::uint8_t*, ClipFormat> pageFormats;
    std::string why;
    for (int page = 0; page < content::kScriptPages; ++page) {
        for (ByteView clip : clipsOf(page)) {
            auto f = packcheck::readClip(clip, &why);
            ASSERT_TRUE(f.has_value()) << "page " << page << ": " << why;
            pageFormats[clip.data()] = *f;
        }
    }
    int fast = 0;
    for (const auto& [data, f] : pageFormats) {
        EXPECT_EQ(f.sampleRate, 16000);
        // The block size follows from the rate: 16 kbit/s is 2000 bytes a second and 72 * 16000 /
        // 16000 = 72 bytes a frame; 24 kbit/s gives 3000 and 108.
        bool slow = f.avgBytesPerSecond == 2000 && f.blockSize == 72;
        bool quick = f.avgBytesPerSecond == 3000 && f.blockSize == 108;
        EXPECT_TRUE(slow || quick);
        fast += quick;
    }
    EXPECT_EQ(fast, 15);
    std::vector<ByteView> words;
    for (int page : {34, 35})
        for (int k = 1; k <= content::hotSpotCount(page); ++k) words.push_back(content::hotSpotClip(page, k));
    // Added by hand because no hot spot leads to it, so the loop over pages 34 and 35 misses it.
    words.push_back(content::drillLesson(6).clips.back());
    for (ByteView clip : words) {
        auto f = packcheck::readClip(clip, &why);
        ASSERT_TRUE(f.has_value()) << why;
        // The frame count is taken from the clip itself, so only the other three fields are really
        // compared.
        EXPECT_EQ(*f, (ClipFormat{16000, 2000, 72, f->frames}));
    }
    // The order matters: seconds[] below is matched by position, with the three single clips
    // first, then the right answers, then the try-again clips.
    std::vector<ByteView> feedback = {content::practiceIntroClip(), content::findIntroClip(),
                                      content::quizDoneClip()};
    for (auto v : content::rightAnswerClips()) feedback.push_back(v);
    for (auto v : content::tryAgainClips()) feedback.push_back(v);
    // Stops the test before a longer list could read past the end of seconds[].
    ASSERT_EQ(feedback.size(), 10u);
    const double seconds[] = {6.0, 6.0, 5.9, 2.7, 3.0, 2.0, 3.9, 3.0, 2.8, 4.5};
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < feedback.size(); ++i) {
        auto f = packcheck::readClip(feedback[i], &why);
        ASSERT_TRUE(f.has_value()) << why;
        EXPECT_EQ(*f, (ClipFormat{24000, 3000, 72, f->frames}));
        double length = f->frames * 0.024;  // 576 samples at 24 kHz
        // A length of 6.0 s is 250 frames; the tolerance of 0.35 s allows about 14 frames either
        // way.
        EXPECT_NEAR(length, seconds[i], 0.35) << "feedback clip " << i;
        distinct.emplace(feedback[i].begin(), feedback[i].end());
    }
    EXPECT_EQ(distinct.size(), 10u);
    ASSERT_EQ(content::wrongAnswerClips().size(), 3u);
    // The wrong-answer clips are the first three try-again recordings themselves, not copies, as
    // the equal addresses show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(content::wrongAnswerClips()[i].data(), content::tryAgainClips()[i].data());
}

TEST(PackTest, PicturesHaveTheirSizes) {
    for (int page = 0; page < content::kTextbookPages; ++page) {
        auto s = packcheck::jpegSize(content::pagePicture(page));
        ASSERT_TRUE(s.has_value()) << page;
        EXPECT_TRUE(s->width >= 2101 && s->width <= 2152 && s->height >= 1517 && s->height <= 1549) << page;
        // Dereferencing page 0 is sound here: the loop starts with page 0, and the ASSERT above
        // ends the test if its size cannot be read.
        EXPECT_EQ(*s, *packcheck::jpegSize(content::pagePicture(0))) << "all spreads share one size";
    }
    EXPECT_TRUE(content::pagePicture(36).empty());
    using packcheck::Size;
    // An optional without a value compares unequal to any Size, so an unreadable picture fails the
    // comparison and needs no separate check.
    EXPECT_EQ(packcheck::jpegSize(content::drillPicture()), (Size{4000, 2800}));
    EXPECT_EQ(packcheck::jpegSize(content::tickPicture()), (Size{20, 20}));
    EXPECT_EQ(packcheck::jpegSize(content::crossPicture()), (Size{20, 20}));
    EXPECT_EQ(packcheck::jpegSize(content::listenPicture()), (Size{40, 40}));
    EXPECT_EQ(packcheck::jpegSize(content::fillInBackground()), (Size{800, 600}));
    EXPECT_EQ(packcheck::jpegSize(content::wordOrderBackground()), (Size{800, 600}));
    EXPECT_EQ(packcheck::jpegSize(content::buttonFace("返回")), (Size{40, 40}));
    EXPECT_EQ(packcheck::jpegSize(content::buttonFace("下一题")), (Size{104, 40}));
    EXPECT_EQ(packcheck::jpegSize(content::buttonFace("答案")), (Size{60, 40}));
    EXPECT_EQ(packcheck::jpegSize(content::buttonFace("确定")), (Size{60, 40}));
    // A caption without a face, and a null one, give an empty view.
    EXPECT_TRUE(content::buttonFace("开始").empty());
    EXPECT_TRUE(content::buttonFace(nullptr).empty());
    auto gif = packcheck::readGif(content::loadingGif());
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(gif->width, 32);
    EXPECT_EQ(gif->height, 32);
    EXPECT_EQ(gif->frames, 8);
    // One delay for each of the eight frames, 0.2 s each, so a full turn takes 1.6 s.
    EXPECT_EQ(gif->delays, std::vector<int>(8, 20));
    EXPECT_TRUE(gif->loops);
}

// The right and bottom edges may touch the border: a box 20 wide at left 780 fits a width of 800.
// Empty boxes are refused.
bool inside(const content::Rect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.width > 0 && r.height > 0 && r.left + r.width <= width &&
           r.top + r.height <= height;
}

TEST(PackTest, LayoutLiesOnItsPage) {
    const std::set<int> listenPages = {1, 4, 6, 9, 11, 12, 14, 15, 16, 18, 19, 21, 24, 32};
    for (int page = 0; page < content::kTextbookPages; ++page) {
        const auto& l = content::pageLayout(page);
        for (std::size_t k = 0; k < l.hotSpots.size(); ++k) {
            EXPECT_TRUE(inside(l.hotSpots[k], 800, 540)) << page << "_" << k + 1;
            EXPECT_GE(l.hotSpots[k].height, 16) << page << "_" << k + 1;
            EXPECT_LE(l.hotSpots[k].height, 24) << page << "_" << k + 1;
        }
        if (page < content::kScriptPages) {
            EXPECT_EQ(l.overlay.width, 20);
            EXPECT_EQ(l.overlay.height, 20);
            EXPECT_TRUE(l.overlay.left >= 0 && l.overlay.left <= 16) << page;
            // The overlay may start up to 4 above the page, which is why it has its own ranges
            // instead of the inside() test.
            EXPECT_TRUE(l.overlay.top >= -4 && l.overlay.top <= 12) << page;
            int digit = page == 0 || page == 1 ? 0 : (page == 3 || page == 5 ? 2 : 1);
            EXPECT_EQ(l.overlayDigit, digit) << page;
        }
        // Compares both ways, so an icon missing from a listed page and an icon on an unlisted
        // page both fail.
        EXPECT_EQ(l.listenIcon.has_value(), listenPages.count(page) == 1) << page;
        if (l.listenIcon) {
            EXPECT_TRUE(inside(*l.listenIcon, 800, 540));
            EXPECT_EQ(l.listenIcon->width, 20);
            EXPECT_EQ(l.listenIcon->height, 20);
        }
        // A tick box lands 7 right and 8 down of its design place, still on the page.
        for (const auto& t : l.tickBoxes) {
            EXPECT_EQ(t.width, 15);
            EXPECT_EQ(t.height, 16);
            // The extreme design place is left 778, top 516: 778 + 7 + 15 = 800 and 516 + 8 + 16 =
            // 540.
            EXPECT_TRUE(inside({t.left + 7, t.top + 8, 15, 16}, 800, 540)) << page;
        }
        for (const auto& a : l.answerBoxes) EXPECT_TRUE(inside(a, 800, 540)) << page;
        // Boxes and keys come from separate calls and must agree in number on every page,
        // including zero for pages without exercises.
        EXPECT_EQ(l.tickBoxes.size(), content::tickKeys(page).size()) << page;
        EXPECT_EQ(l.answerBoxes.size(), content::answerKeys(page).size()) << page;
    }
    EXPECT_EQ(content::pageLayout(16).noPressSpots, std::vector<int>{20});
    EXPECT_TRUE(content::pageLayout(37).hotSpots.empty());
}

TEST(PackTest, KeysAndBoxSizes) {
    EXPECT_EQ(content::tickKeys(14), (std::vector<int>{1, 0, 0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(content::tickKeys(21), (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(content::tickKeys(26), (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(content::tickKeys(31), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(content::answerKeys(2), (std::vector<Text>{"dinner", "water", "computer"}));
    EXPECT_EQ(content::answerKeys(12), (std::vector<Text>{"3", "1", "5", "4", "7", "8", "2", "6", "ball", "wall",
                                                          "arm", "arm", "car", "car"}));
    EXPECT_EQ(content::answerKeys(19), (std::vector<Text>{"1", "4", "3", "2", "6", "5", "fork", "homework", "horse"}));
    int tickPages = 0, answerPages = 0;
    for (int page = 0; page < content::kTextbookPages; ++page) {
        tickPages += !content::tickKeys(page).empty();
        answerPages += !content::answerKeys(page).empty();
    }
    // The four pages are the ones whose keys are spelled out above, so a tick exercise on a
    // further page shows up here.
    EXPECT_EQ(tickPages, 4);
    // Matches the seven pages whose box sizes are pinned below: 2, 4, 7, 9, 12, 19 and 24.
    EXPECT_EQ(answerPages, 7);
    // Leaves out the positions, which LayoutLiesOnItsPage covers, so moving a box within its page
    // does not break this test.
    auto sizes = [](int page) {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : content::pageLayout(page).answerBoxes) out.emplace_back(r.width, r.height);
        return out;
    };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(sizes(2), (P{{48, 22}, {44, 22}, {68, 22}}));
    // Parentheses choose the constructor that repeats one size, here four boxes of 24 x 24; braces
    // would list separate sizes.
    EXPECT_EQ(sizes(4), P(4, {24, 24}));
    EXPECT_EQ(sizes(7), P(4, {48, 22}));
    P p9(4, {28, 28});
    p9.insert(p9.end(), 7, {16, 16});
    EXPECT_EQ(sizes(9), p9);
    auto s12 = sizes(12);
    ASSERT_EQ(s12.size(), 14u);
    // The first eight boxes take the number keys of page 12 and the other six its words, so they
    // differ in width.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(s12[k], (std::pair<int, int>{16, 16}));
    for (int k = 8; k < 14; ++k) EXPECT_TRUE(s12[k] == std::make_pair(44, 16) || s12[k] == std::make_pair(48, 16));
    P p19(6, {20, 20});
    p19.insert(p19.end(), 3, {56, 20});
    EXPECT_EQ(sizes(19), p19);
    EXPECT_EQ(sizes(24), P(3, {44, 20}));
}

struct NameRow {
    int page;
    const char* caption;
    const char* picture;
    const char* hotSpotText;
};

// The texts are GBK; the page alone names the row.
void PrintTo(const NameRow& r, std::ostream* os) { *os << "page " << r.page; }

class PageNamesTest : public testing::TestWithParam<NameRow> {};

TEST_P(PageNamesTest, CaptionPictureAndHotSpotText) {
    const auto& r = GetParam();
    EXPECT_EQ(content::pageCaption(r.page), r.caption);
    EXPECT_EQ(content::pictureName(r.page), r.picture);
    EXPECT_EQ(content::hotSpotPageText(r.page), r.hotSpotText);
}

// A sample, not every page. Captions follow 2 * page + 2, as page 16 gives 34, but the picture
// numbers of pages 0 to 2 follow no such rule. 37 and -1 show that a page out of range gives empty
// texts.
INSTANTIATE_TEST_SUITE_P(Names, PageNamesTest,
                         testing::Values(NameRow{0, "2", "图片框底图2", "二"}, NameRow{1, "4", "图片框底图4", "四"},
                                         NameRow{2, "6", "图片框底图1", "6"}, NameRow{3, "8", "图片框底图3", "8"},
                                         NameRow{4, "10", "图片框底图5", "10"},
                                         NameRow{16, "34", "图片框底图17", "34"},
                                         NameRow{35, "72", "图片框底图36", "72"},
                                         NameRow{36, "背单词", "图片框底图背单词", "背单词"},
                                         NameRow{37, "", "", ""}, NameRow{-1, "", "", ""}),
                         [](const testing::TestParamInfo<NameRow>& info) {
                             // A minus sign is not allowed in a GoogleTest name, so page -1 gets a
                             // spelled-out one.
                             return info.param.page < 0 ? std::string("page_minus_1")
                                                        : "page_" + std::to_string(info.param.page);
                         });

TEST(PackTest, UnitTable) {
    const auto& units = content::unitTable();
    ASSERT_EQ(units.size(), 9u);
    // Each unit's first page, counted from 0; a unit runs up to the page before the next one, so
    // Unit 1 covers pages 0 to 4.
    const std::pair<const char*, int> want[] = {{"Unit 1", 0},  {"Unit 2", 5},  {"Unit 3", 10},
                                                {"Recycle 1", 15}, {"Unit 4", 17}, {"Unit 5", 22},
                                                {"Unit 6", 27}, {"Recycle 2", 32}, {"单词表", 34}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(units[i].text, want[i].first);
        EXPECT_EQ(units[i].value, i + 1);
        EXPECT_EQ(units[i].firstPage, want[i].second);
    }
}

TEST(PackTest, PackFileByPath) {
    EXPECT_FALSE(content::packFile("layout.txt").empty());
    // Equal addresses show that the lookup by path and the named call hand out the same bytes.
    EXPECT_EQ(content::packFile("pictures/drill.jpg").data(), content::drillPicture().data());
    // An unknown, empty or null path gives an empty view, so callers test for emptiness.
    EXPECT_TRUE(content::packFile("no/such/file").empty());
    EXPECT_TRUE(content::packFile("").empty());
    EXPECT_TRUE(content::packFile(nullptr).empty());
}

}  // namespace
