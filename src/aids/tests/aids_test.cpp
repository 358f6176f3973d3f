// The learning aids in the reading window on the headless run time: where
// they are offered, what each plays and in what order, what the reading of
// the page frames and shows, what stops it, and that the window does what it
// always did while they are not used.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "aids/aidsmodel.h"
#include "aids/aidsnames.h"
#include "aids/learningaids.h"
#include "core/clip.h"
#include "core/text.h"
#include "reading/tests/readingfixture.h"

namespace aidstest {
namespace {

using aids::LearningAids;
using ui::FakeSound;
using ui::PlaySpeed;
using ui::Role;
using ui::SoundPart;
using ui::Text;
namespace an = aids::names;

// Shared ground for the window tests: the aids run against the fixture's fake sound, which logs
// calls and ends sounds only when a test says so. Each test can therefore look at the state in the
// middle of a sentence.
class AidsFixture : public readingtest::ReadingFixture {
protected:
    LearningAids aids{ctx, h.sound};
    // The aids must be in the list before a test calls open(), since they add their handlers and
    // components to the design the window is made from.
    void SetUp() override { ctx.exercises = {&aids}; }

    Text spotName(int k) const { return Text("透明标签页二_") + ui::intToText(k); }
    // The item of page 0 that hot spot k plays.
    int itemOf(int k) const {
        // Items count from 1, which leaves 0 free to mean that no item plays this hot spot.
        for (int j = 1; j <= ctx.pageItems().count(); ++j)
            if (ctx.pageItems()[j].hotSpot == k) return j;
        return 0;
    }
    ui::ByteSet clipOf(int item) const { return ui::toByteSet(ctx.pageItems()[item].clip); }
    std::vector<FakeSound::Entry> sequences() const { return h.sound.calls(FakeSound::Call::InTurn); }
    // Asks the first and last buttons, not the strip. The aids write Visible on the strip alone,
    // so this also shows that the buttons come and go with it.
    bool stripShown() const { return h.rt.isShown(c(an::kSlow)) && h.rt.isShown(c(an::kReadPage)); }
    // Where the strip goes for hot spot k of page 0 in a window of width x height.
    aids::Box stripFor(int k, int width, int height) const {
        // Builds the expected box with the same placing functions the aids use, so a match proves
        // that the right popup, sentence and window size reached them, not that the placing rule
        // itself is good.
        const std::vector<int> spot = place(spotName(k));
        const reading::PopupLook popup = reading::translationLook(
            spot[0], spot[1], ctx.pageItems()[itemOf(k)].translation, width, height, true);
        return aids::stripPlace({popup.left, popup.top, popup.width, popup.height}, width, height);
    }
    Text mark() const { return Text(an::kMarkPrefix) + ui::intToText(g.currentPageIndex); }
    std::vector<int> place(const Text& name) const {
        return {num(name, Role::Left), num(name, Role::Top), num(name, Role::Width), num(name, Role::Height)};
    }
    std::vector<int> popupLook() const {
        std::vector<int> p = place("标签_显示翻译");
        // Visible is joined to the four measures, so one comparison catches a popup that moved as
        // well as one that went away.
        p.push_back(num("标签_显示翻译", Role::Visible));
        return p;
    }
    void pressSpot(int k) { h.press(c(spotName(k))); }
    // Translations show from the start; the switch turns them off.
    void translationsOff() { clickTool("超级按钮_中文提示"); }
};

TEST_F(AidsFixture, TheStripIsOfferedBesideAPressedSentenceAndGoesAtAnyOtherPress) {
    open();
    EXPECT_FALSE(stripShown());
    pressSpot(4);
    ASSERT_TRUE(stripShown());
    const aids::Box expected = stripFor(4, 800, 600);
    EXPECT_EQ(num(an::kStrip, Role::Left), expected.left);
    EXPECT_EQ(num(an::kStrip, Role::Top), expected.top);
    // On the popup's line, right of it.
    EXPECT_EQ(num(an::kStrip, Role::Left), num("标签_显示翻译", Role::Left) + num("标签_显示翻译", Role::Width) + 4);
    // The strip is centred on a popup less tall than itself, so the tops may differ slightly: a
    // popup 24 high puts the strip 2 above it.
    EXPECT_LE(std::abs(num(an::kStrip, Role::Top) - num("标签_显示翻译", Role::Top)), 2);
    // Each button names its key.
    EXPECT_NE(text(an::kSlow, Role::ToolTip).find("M"), Text::npos);
    EXPECT_NE(text(an::kSlower, Role::ToolTip).find("N"), Text::npos);
    EXPECT_NE(text(an::kRepeat, Role::ToolTip).find("G"), Text::npos);
    EXPECT_NE(text(an::kReadPage, Role::ToolTip).find("D"), Text::npos);

    // Another sentence moves it there.
    pressSpot(2);
    EXPECT_TRUE(stripShown());
    // Only the top is compared, as the new sentence lies on another line of the page.
    EXPECT_NE(num(an::kStrip, Role::Top), expected.top);
    // A press on the page beside the sentences, a tool-bar button, a page turn: it goes.
    h.pressAt(c("图片框底图2"), 5, 5);
    EXPECT_FALSE(stripShown());
    // The strip is brought back before each further way of dismissing it, or the next check would
    // pass without proving anything.
    pressSpot(2);
    clickTool("超级按钮_中文提示");
    EXPECT_FALSE(stripShown());
    pressSpot(2);
    clickTool("超级按钮_下一页");
    EXPECT_FALSE(stripShown());
    EXPECT_FALSE(aids.offered());
}

TEST_F(AidsFixture, SlowReplayPlaysThePressedSentenceAtThreeQuartersOrHalfSpeed) {
    open();
    pressSpot(3);
    const int item = itemOf(3);
    ASSERT_GT(item, 0);
    // The press has already played the sentence at normal speed; the log is read only from here
    // on.
    const std::size_t before = h.sound.log.size();

    h.click(c(an::kSlow));
    h.key(h.rt.windowRef(win), an::kKeySlower);
    std::vector<FakeSound::Entry> calls(h.sound.log.begin() + long(before), h.sound.log.end());
    // Two calls for each replay, a stop and a play. No run is under way, so stop(false) adds no
    // stop of its own, and a fifth entry would mean that it did.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].call, FakeSound::Call::Stop);
    ASSERT_EQ(calls[1].parts.size(), 1u);
    EXPECT_EQ(calls[1].parts[0].clipBytes(), clipOf(item));
    EXPECT_EQ(calls[1].parts[0].speed(), PlaySpeed::ThreeQuarters);
    EXPECT_EQ(calls[2].call, FakeSound::Call::Stop);
    EXPECT_EQ(calls[3].parts[0].speed(), PlaySpeed::Half);
    EXPECT_EQ(calls[3].parts[0].clipBytes(), clipOf(item));
    // The strip stays for the next try.
    EXPECT_TRUE(stripShown());
}

TEST_F(AidsFixture, KeysDoNothingUntilASentenceIsPressed) {
    open();
    for (int key : {an::kKeySlow, an::kKeySlower, an::kKeyRepeat, an::kKeyReadPage}) h.key(h.rt.windowRef(win), key);
    // The whole log is empty, stops included: a key with nothing offered must not even silence a
    // sound.
    EXPECT_TRUE(h.sound.log.empty());
    EXPECT_EQ(aids.running(), LearningAids::Run::None);
}

TEST_F(AidsFixture, TheReadingPlaysEverySentenceInHotSpotOrderFramedWithItsTranslation) {
    open();
    // Sentence 5 is pressed rather than the first, so that the popup has to travel back at the end
    // and its return can be seen.
    pressSpot(5);
    const std::vector<int> pressedPopup = popupLook();
    const Text pressedCaption = text("标签_显示翻译", Role::Caption);
    const std::vector<int> order = aids::readingOrder(ctx.pageItems());
    // Three sentences at least, to have a first, a middle and a last one in the loop.
    ASSERT_GE(order.size(), 3u);
    const std::vector<content::Rect> places = ctx.hotSpotPlaces();

    h.key(h.rt.windowRef(win), an::kKeyReadPage);
    EXPECT_EQ(aids.running(), LearningAids::Run::ReadingPage);
    EXPECT_EQ(text(an::kReadPage, Role::Caption), an::kStopCaption);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const reading::PageItem& item = ctx.pageItems()[order[i]];
        const std::vector<FakeSound::Entry> seq = sequences();
        // One sequence per sentence: each is started by the completion of the one before, so after
        // i finished sentences there are i + 1, and none is queued ahead.
        ASSERT_EQ(seq.size(), i + 1);
        const std::vector<SoundPart>& parts = seq.back().parts;
        EXPECT_EQ(parts[0].clipBytes(), ui::toByteSet(item.clip));
        EXPECT_EQ(parts[0].speed(), PlaySpeed::Normal);
        if (i + 1 < order.size()) {
            ASSERT_EQ(parts.size(), 2u);
            EXPECT_EQ(parts[1].kind(), SoundPart::Kind::Pause);
            EXPECT_EQ(parts[1].pauseMs(), 600);
        } else {
            EXPECT_EQ(parts.size(), 1u);  // nothing after the last
        }
        EXPECT_EQ(h.sound.sounding(), 1);
        // Framed a little larger than its hot spot, on the page shown.
        const content::Rect& p = places[std::size_t(item.hotSpot - 1)];
        EXPECT_TRUE(visible(mark()));
        // The property alone is not enough: the frame sits in a page picture and counts as shown
        // only if what holds it is shown too.
        EXPECT_TRUE(h.rt.isShown(c(mark())));
        EXPECT_EQ(place(mark()), (std::vector<int>{p.left - 3, p.top - 3, p.width + 6, p.height + 6}));
        EXPECT_EQ(num(mark(), Role::Outline), 3);
        EXPECT_EQ(text("标签_显示翻译", Role::Caption), item.translation);
        EXPECT_TRUE(visible("标签_显示翻译"));
        // Ends this sentence together with its pause and lets the completion start the next before
        // the loop comes round.
        ASSERT_TRUE(h.sound.finishPlaying());
    }
    // At the page's end it stops there: no turn, frame gone, popup as the press left it.
    EXPECT_EQ(aids.running(), LearningAids::Run::None);
    // The last completion started nothing more.
    EXPECT_EQ(sequences().size(), order.size());
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(visible(mark()));
    EXPECT_EQ(popupLook(), pressedPopup);
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), pressedCaption);
    EXPECT_EQ(text(an::kReadPage, Role::Caption), an::kReadPageCaption);
    // Nothing waited: the reading never blocks the handlers.
    EXPECT_TRUE(h.waiter.waits.empty());
}

TEST_F(AidsFixture, WithTranslationsOffTheReadingFramesButShowsNoPopup) {
    open();
    // The switch goes first, because a tool-bar press after the sentence would take the strip away
    // again.
    translationsOff();
    pressSpot(1);
    h.click(c(an::kReadPage));
    EXPECT_TRUE(visible(mark()));
    EXPECT_FALSE(visible("标签_显示翻译"));
    // Moves on to the second sentence, as each sentence asks for the popup anew.
    h.sound.finishPlaying();
    EXPECT_FALSE(visible("标签_显示翻译"));
}

// What cuts a reading off, and what the page looks like afterwards.
struct StopCase {
    // Also becomes part of the test's name, once the generator below has replaced its blanks.
    const char* name;
    std::function<void(AidsFixture&)> act;
    // True for a press on another sentence too: the strip goes and comes straight back at the new
    // place.
    bool stripStays;
    bool popupAsBefore;  // else the act itself showed something of its own
};

class ReadingStops : public AidsFixture, public testing::WithParamInterface<StopCase> {
public:
    void act() { GetParam().act(*this); }
    // The acts are plain functions put in a table before any fixture exists, yet they use
    // protected members. Friendship opens those only through a ReadingStops object, hence the
    // casts in StopActs; they hold because act() passes itself.
    friend struct StopActs;
};

struct StopActs {
    static void pressSentence(AidsFixture& f) { static_cast<ReadingStops&>(f).pressSpot(2); }
    static void pressPage(AidsFixture& f) {
        auto& s = static_cast<ReadingStops&>(f);
        s.h.pressAt(s.c("图片框底图2"), 5, 5);
    }
    static void key(AidsFixture& f) {
        auto& s = static_cast<ReadingStops&>(f);
        // Not one of the four aid keys, so it takes the path that only stops the run.
        s.h.key(s.h.rt.windowRef(s.win), 'A');
    }
    static void turn(AidsFixture& f) { static_cast<ReadingStops&>(f).clickTool("超级按钮_下一页"); }
    static void stopButton(AidsFixture& f) {
        auto& s = static_cast<ReadingStops&>(f);
        s.h.click(s.c(an::kReadPage));
    }
    static void stopKey(AidsFixture& f) {
        auto& s = static_cast<ReadingStops&>(f);
        s.h.key(s.h.rt.windowRef(s.win), an::kKeyReadPage);
    }
    static void popupPress(AidsFixture& f) {
        auto& s = static_cast<ReadingStops&>(f);
        s.h.press(s.c("标签_显示翻译"));
    }
};

TEST_P(ReadingStops, AtOnceAndLeavesThePageAsItWas) {
    open();
    pressSpot(5);
    const std::vector<int> pressedPopup = popupLook();
    h.click(c(an::kReadPage));
    // On the second sentence both the frame and the popup have been moved by the reading, so there
    // is something to put back. The strip still belongs to sentence 5.
    h.sound.finishPlaying();  // now on the second sentence
    ASSERT_EQ(aids.running(), LearningAids::Run::ReadingPage);
    const std::size_t sequencesBefore = sequences().size();
    const int stopsBefore = h.sound.stopCount();

    act();
    EXPECT_EQ(aids.running(), LearningAids::Run::None);
    EXPECT_GT(h.sound.stopCount(), stopsBefore);
    EXPECT_EQ(h.sound.sounding(), 0);
    // Page 0 is named outright, since mark() follows the current page and would look at another
    // frame after the page turn.
    EXPECT_FALSE(h.rt.readInt(h.find(win, Text(an::kMarkPrefix) + "0"), Role::Visible));
    EXPECT_EQ(text(an::kReadPage, Role::Caption), an::kReadPageCaption);
    EXPECT_EQ(stripShown(), GetParam().stripStays);
    if (GetParam().popupAsBefore) {
        EXPECT_EQ(popupLook(), pressedPopup);
    }
    // The cut-off sentence's end is heard later: nothing more is read.
    h.sound.deliverCompletions();
    // Lets whatever the act itself started run out as well, in case its end would set off more.
    while (h.sound.finishPlaying()) {}
    EXPECT_EQ(sequences().size(), sequencesBefore);
}

// The popup is not compared in two cases: another sentence shows its own translation, and a page
// turn takes the popup with it. A press on the popup dismisses the strip, but the popup is put
// back first, while the pressed sentence is still known.
INSTANTIATE_TEST_SUITE_P(
    Stops, ReadingStops,
    testing::Values(StopCase{"a press on another sentence", StopActs::pressSentence, true, false},
                    StopCase{"a press on the page", StopActs::pressPage, false, true},
                    StopCase{"a key", StopActs::key, true, true},
                    StopCase{"a page turn", StopActs::turn, false, false},
                    StopCase{"its button again", StopActs::stopButton, true, true},
                    StopCase{"its key again", StopActs::stopKey, true, true},
                    StopCase{"a press on the popup", StopActs::popupPress, false, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Text typed into a box of the page while the aids run: the box has the
// keyboard focus, so the window hears no key, yet what runs stops as at a
// key, and the box keeps every character. Once with boxes that judge what
// is typed (an exercise ahead of the aids gives them a handler, as the
// answer checks do), once with bare boxes.
class JudgedBoxes : public reading::Exercise {
public:
    explicit JudgedBoxes(ui::Runtime& rt) : rt_(rt) {}
    void designAnswerBox(int, int, ui::DesignNode& box) override {
        box.on(ui::EventKind::ContentChanged,
               [this](const ui::Event&) { seen.push_back(rt_.readText(rt_.eventComponent(), Role::Caption)); });
    }
    std::vector<Text> seen;

private:
    ui::Runtime& rt_;
};

struct TypingCase {
    const char* name;
    bool judged;
    LearningAids::Run run;
    friend void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }
};

class TypingInABox : public AidsFixture, public testing::WithParamInterface<TypingCase> {
protected:
    JudgedBoxes judged{h.rt};
    void SetUp() override {
        if (GetParam().judged) ctx.exercises = {&judged, &aids};
        else ctx.exercises = {&aids};
    }
    // The first textbook page with answer boxes and a sentence to press:
    // shows it and gives the sentence's hot spot.
    int showPageWithBoxes() {
        for (int p = 0; p < content::kDrillPage; ++p) {
            if (content::pageKind(p) != content::PageKind::Script || content::pageLayout(p).answerBoxes.empty())
                continue;
            g.currentPageIndex = p;
            ctx.goToPage(p, reading::PageMove::Plain);
            for (int j = 1; j <= ctx.pageItems().count(); ++j)
                if (ctx.pageItems()[j].hotSpot > 0 && !ctx.pageItems()[j].clip.empty()) {
                    page_ = p;
                    return ctx.pageItems()[j].hotSpot;
                }
        }
        ADD_FAILURE() << "no page with answer boxes and sentences";
        return 0;
    }
    Text box(int k) const { return ui::concat({"编辑框", content::pageCaption(page_), "_", ui::intToText(k)}); }
    void pressSpotHere(int k) {
        h.press(c(ui::concat({"透明标签页", content::hotSpotPageText(page_), "_", ui::intToText(k)})));
    }
    // Offers the strip beside a sentence of a page with boxes, the keyboard
    // focus in the first box or nowhere.
    void offerStrip(bool focusInBox) {
        open();
        const int spot = showPageWithBoxes();
        ASSERT_GT(spot, 0);
        if (focusInBox) h.focus(c(box(1)));
        pressSpotHere(spot);
        ASSERT_TRUE(stripShown());
        pressedPopup_ = popupLook();
    }
    // Starts the case's run with the keyboard focus in the first box.
    void startRun() {
        ASSERT_NO_FATAL_FAILURE(offerStrip(true));
        ASSERT_NO_FATAL_FAILURE(beginRun());
        ASSERT_EQ(h.rt.focused(), c(box(1)));
    }
    // The case's run, from the strip.
    void beginRun() {
        if (GetParam().run == LearningAids::Run::ReadingPage) {
            h.click(c(an::kReadPage));
            h.sound.finishPlaying();  // on to the second sentence, if any
        } else {
            h.click(c(an::kRepeat));
            if (GetParam().run == LearningAids::Run::ChildSpeaking) h.sound.finishPlaying();
        }
        ASSERT_EQ(aids.running(), GetParam().run);
    }
    Text markHere() const { return Text(an::kMarkPrefix) + ui::intToText(page_); }
    // What a run cut off as at a key leaves: nothing sounds or records, no
    // frame, 读整页 again, the strip still offered, and nothing of the run
    // goes on once its sound would have ended.
    void expectCutOff(int stopsBefore, std::size_t sequencesBefore) {
        EXPECT_EQ(aids.running(), LearningAids::Run::None);
        EXPECT_GT(h.sound.stopCount(), stopsBefore);
        EXPECT_EQ(h.sound.sounding(), 0);
        EXPECT_FALSE(h.sound.recording());
        EXPECT_FALSE(visible(markHere()));
        EXPECT_EQ(text(an::kReadPage, Role::Caption), an::kReadPageCaption);
        EXPECT_TRUE(stripShown());
        h.sound.deliverCompletions();
        while (h.sound.finishPlaying()) {}
        EXPECT_EQ(sequences().size(), sequencesBefore);
    }
    int page_ = 0;
    std::vector<int> pressedPopup_;  // the popup as the press on the sentence left it
};

TEST_P(TypingInABox, StopsWhatRunsAndTheBoxKeepsTheText) {
    ASSERT_NO_FATAL_FAILURE(startRun());
    const int stopsBefore = h.sound.stopCount();
    const std::size_t sequencesBefore = sequences().size();

    h.type(c(box(1)), "ab");
    expectCutOff(stopsBefore, sequencesBefore);
    EXPECT_EQ(text(box(1), Role::Caption), "ab");
    if (GetParam().judged) {
        EXPECT_EQ(judged.seen, (std::vector<Text>{"a", "ab"}));
    }
    EXPECT_EQ(h.rt.focused(), c(box(1)));
    // The box goes on taking text.
    h.type(c(box(1)), "c");
    EXPECT_EQ(text(box(1), Role::Caption), "abc");
}

// A click into a box before anything is typed: the box takes the press
// (and the focus), the window hears none, yet what runs stops as at a key;
// with nothing running the click changes nothing but the focus.
TEST_P(TypingInABox, AClickIntoABoxStopsWhatRunsAndTheBoxTakesTheTyping) {
    ASSERT_NO_FATAL_FAILURE(offerStrip(false));
    const std::size_t soundCalls = h.sound.log.size();
    h.clickInto(c(box(1)));
    EXPECT_EQ(h.sound.log.size(), soundCalls);
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(popupLook(), pressedPopup_);
    EXPECT_EQ(h.rt.focused(), c(box(1)));

    h.focus(h.rt.windowRef(win));  // the focus back on the window
    ASSERT_NO_FATAL_FAILURE(beginRun());
    ASSERT_FALSE(h.rt.focused().isSet());
    const int stopsBefore = h.sound.stopCount();
    const std::size_t sequencesBefore = sequences().size();

    h.clickInto(c(box(1)));
    EXPECT_EQ(popupLook(), pressedPopup_);
    EXPECT_EQ(h.rt.focused(), c(box(1)));
    EXPECT_EQ(text(box(1), Role::Caption), "");
    EXPECT_TRUE(judged.seen.empty());
    expectCutOff(stopsBefore, sequencesBefore);
    // The box takes what is typed; the strip still offers its aids.
    h.type(c(box(1)), "ab");
    EXPECT_EQ(text(box(1), Role::Caption), "ab");
    if (GetParam().judged) {
        EXPECT_EQ(judged.seen, (std::vector<Text>{"a", "ab"}));
    }
    h.click(c(an::kReadPage));
    EXPECT_EQ(aids.running(), LearningAids::Run::ReadingPage);
}

TEST_P(TypingInABox, KeysThatGoNowhereLeaveItRunning) {
    ASSERT_NO_FATAL_FAILURE(startRun());
    const int stopsBefore = h.sound.stopCount();
    // A key the box takes without a change, the same text again, text for
    // a box of a page not shown: nothing reaches a box's text.
    h.key(c(box(1)), 37);  // Left
    h.rt.userSetContent(c(box(1)), "");
    ui::FindCriteria boxes;
    boxes.kind = ui::Kind::EditBox;
    const Text here = ui::concat({"编辑框", content::pageCaption(page_), "_"});
    int elsewhere = 0;
    for (const ui::ComponentRef r : h.rt.findComponents(win, boxes)) {
        if (h.rt.nameOf(r).rfind(here, 0) == 0) continue;
        h.type(r, "x");
        ++elsewhere;
    }
    EXPECT_GT(elsewhere, 0);
    EXPECT_EQ(aids.running(), GetParam().run);
    EXPECT_EQ(h.sound.stopCount(), stopsBefore);
    EXPECT_EQ(text(box(1), Role::Caption), "");
}

INSTANTIATE_TEST_SUITE_P(
    Typing, TypingInABox,
    testing::Values(TypingCase{"reading_the_page_bare_boxes", false, LearningAids::Run::ReadingPage},
                    TypingCase{"reading_the_page_judged_boxes", true, LearningAids::Run::ReadingPage},
                    TypingCase{"listening_bare_boxes", false, LearningAids::Run::Listening},
                    TypingCase{"listening_judged_boxes", true, LearningAids::Run::Listening},
                    TypingCase{"child_speaking_bare_boxes", false, LearningAids::Run::ChildSpeaking},
                    TypingCase{"child_speaking_judged_boxes", true, LearningAids::Run::ChildSpeaking}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AidsFixture, APressOnASentenceDuringTheReadingPlaysThatSentenceAsEver) {
    open();
    pressSpot(1);
    h.click(c(an::kReadPage));
    pressSpot(8);  // on the other page: no popup lies over it
    // Holds only because the aids' handler runs before the sentence's own. In the other order the
    // stop would silence sentence 8 and the popup would return to sentence 1.
    EXPECT_EQ(h.sound.lastPlayed(), clipOf(itemOf(8)));
    EXPECT_EQ(text("标签_显示翻译", Role::Caption), ctx.pageItems()[itemOf(8)].translation);
    EXPECT_TRUE(visible("标签_显示翻译"));
}

TEST_F(AidsFixture, ListenAndRepeatPlaysRecordsAndPlaysBothWithTheirEnvelopes) {
    open();
    pressSpot(4);
    const int item = itemOf(4);
    const int length = h.sound.lengthMs(ctx.pageItems()[item].clip);
    ASSERT_GT(length, 0);
    // The child speaks for half the sentence's length, then is quiet.
    const int spoken = (length + 1500) * 48;
    std::vector<std::int16_t> samples(std::size_t(spoken), 0);
    // 24 samples per millisecond of the sentence fill half its length: 1000 ms of a 2000 ms one.
    // The sign alternates to give a loud signal; the rest stays at zero.
    for (int i = 0; i < length * 24; ++i) samples[std::size_t(i)] = std::int16_t(i % 2 ? 8000 : -8000);
    const ui::Recording child(48000, samples);
    // Queued before the button is clicked; the fake hands it over when the recording finishes.
    h.sound.recordings.push_back(child);

    h.click(c(an::kRepeat));
    EXPECT_EQ(aids.running(), LearningAids::Run::Listening);
    EXPECT_TRUE(visible(an::kPicture));
    EXPECT_EQ(text(an::kPictureLine, Role::Caption), an::kListenLine);
    ASSERT_EQ(sequences().size(), 1u);
    EXPECT_EQ(sequences()[0].parts[0].clipBytes(), clipOf(item));
    EXPECT_TRUE(h.sound.calls(FakeSound::Call::Record).empty());  // not over the sentence

    h.sound.finishPlaying();
    const auto records = h.sound.calls(FakeSound::Call::Record);
    ASSERT_EQ(records.size(), 1u);
    // The sentence's own length and kExtraRecordMs more.
    EXPECT_EQ(records[0].recordMs, length + 1500);
    EXPECT_EQ(aids.running(), LearningAids::Run::ChildSpeaking);
    EXPECT_EQ(text(an::kPictureLine, Role::Caption), an::kSpeakLine);

    h.sound.finishRecording();
    EXPECT_EQ(aids.running(), LearningAids::Run::Comparing);
    const std::vector<FakeSound::Entry> played = sequences();
    ASSERT_EQ(played.size(), 2u);
    const std::vector<SoundPart>& parts = played[1].parts;
    // Book, pause and child go out as one sequence, so no completion is needed between them.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].clipBytes(), clipOf(item));
    EXPECT_EQ(parts[1].pauseMs(), 500);
    ASSERT_EQ(parts[2].kind(), SoundPart::Kind::Recording);
    EXPECT_TRUE(std::equal(parts[2].recorded().samples().begin(), parts[2].recorded().samples().end(),
                           samples.begin(), samples.end()));
    EXPECT_EQ(text(an::kPictureLine, Role::Caption), an::kCompareLine);

    // Both rows on one time axis: the book's sentence is the shorter sound,
    // and the child's loud half ends about where the sentence does... half-way.
    const auto shownBars = [&](const char* prefix) {
        int n = 0;
        for (int i = 1; i <= an::kBars; ++i) n += num(Text(prefix) + ui::intToText(i), Role::Visible);
        return n;
    };
    const int bookBars = shownBars(an::kBookBarPrefix), childBars = shownBars(an::kChildBarPrefix);
    // The child's recording is the longer sound and sets the span, so it reaches the last column.
    EXPECT_EQ(childBars, an::kBars);
    // For a sentence of 2000 ms the quotient is 50 * 2000 / 3500 = 28, while 29 bars are drawn
    // because a column begun before the end counts. The tolerance of 1 covers that.
    EXPECT_NEAR(bookBars, an::kBars * length / (length + 1500), 1);
    const Text firstChild = Text(an::kChildBarPrefix) + "1", lastChild = Text(an::kChildBarPrefix) + "50";
    EXPECT_EQ(num(firstChild, Role::Height), an::kRowHeight);  // loud
    // Silence within the recording still draws a bar of 1; only columns past its end are hidden.
    EXPECT_EQ(num(lastChild, Role::Height), 1);                // quiet
    // Top plus height is the same for the tallest and the shortest bar, so both stand on one base
    // line.
    EXPECT_EQ(num(firstChild, Role::Top) + num(firstChild, Role::Height), num(lastChild, Role::Top) + 1);

    h.sound.finishPlaying();
    EXPECT_EQ(aids.running(), LearningAids::Run::None);
    EXPECT_EQ(text(an::kPictureLine, Role::Caption), an::kAgainLine);
    EXPECT_TRUE(visible(an::kPicture));  // until the next press elsewhere
    h.pressAt(c("图片框底图2"), 5, 5);
    EXPECT_FALSE(visible(an::kPicture));
}

// Without a device to record the child or to hear the book, listen and repeat
// says so in one sentence and leaves the page as it was: no picture, nothing
// played or recorded; the other aids go on working.
struct NoDeviceCase {
    const char* name;
    bool capture, output;
    const char* line;
    friend void PrintTo(const NoDeviceCase& c, std::ostream* os) { *os << c.name; }
};

class AidsWithoutASoundDevice : public AidsFixture, public testing::WithParamInterface<NoDeviceCase> {};

TEST_P(AidsWithoutASoundDevice, ListenAndRepeatSaysSoAndTheRestWorks) {
    h.sound.captureDevice = GetParam().capture;
    h.sound.outputDevice = GetParam().output;
    open();
    pressSpot(4);
    const bool popup = visible("标签_显示翻译");
    h.click(c(an::kRepeat));
    ASSERT_EQ(h.messages.log.size(), 1u);
    EXPECT_EQ(h.messages.log[0].text, Text(GetParam().line));
    EXPECT_FALSE(visible(an::kPicture));
    EXPECT_EQ(visible("标签_显示翻译"), popup);
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(aids.running(), LearningAids::Run::None);
    EXPECT_TRUE(h.sound.calls(FakeSound::Call::Record).empty());
    EXPECT_TRUE(sequences().empty());
    h.click(c(an::kSlow));
    ASSERT_EQ(sequences().size(), 1u);
    EXPECT_EQ(sequences().back().parts[0].speed(), PlaySpeed::ThreeQuarters);
    h.click(c(an::kReadPage));
    EXPECT_EQ(aids.running(), LearningAids::Run::ReadingPage);
}

INSTANTIATE_TEST_SUITE_P(Aids, AidsWithoutASoundDevice,
                         testing::Values(NoDeviceCase{"no_capture_device", false, true, an::kNoMicrophoneLine},
                                         NoDeviceCase{"no_output_device", true, false, an::kNoSpeakerLine},
                                         NoDeviceCase{"no_sound_device_at_all", false, false, an::kNoSpeakerLine}),
                         [](const testing::TestParamInfo<NoDeviceCase>& i) { return std::string(i.param.name); });

// A capture device that is gone by the time the child's turn comes: the
// picture says so and nothing more is played.
TEST_F(AidsFixture, ACaptureDeviceGoneBeforeTheChildsTurnIsSaidOnThePicture) {
    open();
    pressSpot(4);
    h.click(c(an::kRepeat));
    h.sound.captureDevice = false;
    h.sound.finishPlaying();
    EXPECT_EQ(text(an::kPictureLine, Role::Caption), an::kNoMicrophoneLine);
    EXPECT_EQ(aids.running(), LearningAids::Run::None);
    EXPECT_EQ(h.sound.calls(FakeSound::Call::Record).size(), 1u);
    EXPECT_EQ(sequences().size(), 1u);  // nothing more is played
}

TEST_F(AidsFixture, APressWhileTheChildSpeaksLetsTheRecordingGo) {
    open();
    pressSpot(4);
    h.click(c(an::kRepeat));
    h.sound.finishPlaying();
    // Without this the test could pass with no recording to cut off.
    ASSERT_TRUE(h.sound.recording());
    pressSpot(2);
    EXPECT_FALSE(h.sound.recording());
    EXPECT_EQ(aids.running(), LearningAids::Run::None);
    // The end of the dropped recording arrives now with a stale number, so no envelopes are drawn
    // and no comparison is played.
    h.sound.deliverCompletions();
    EXPECT_EQ(sequences().size(), 1u);  // nothing of the cut-off recording is played
    EXPECT_EQ(h.sound.lastPlayed(), clipOf(itemOf(2)));
}

TEST_F(AidsFixture, InTheFullScreenBuildTheFrameFollowsTheScaledHotSpot) {
    // Set before open(), which builds the window for the size this asks for.
    g.fullScreenSwitch = 1;
    open();
    pressSpot(2);
    h.click(c(an::kReadPage));
    const reading::PageItem& first = ctx.pageItems()[aids::readingOrder(ctx.pageItems())[0]];
    // The expected frame comes from the hot spot's place in the open window, so unscaled places
    // would fail here.
    const std::vector<int> spot = place(spotName(first.hotSpot));
    EXPECT_EQ(place(mark()), (std::vector<int>{spot[0] - 3, spot[1] - 3, spot[2] + 6, spot[3] + 6}));
    // The strip lies on the 1024 x 768 window, beside the scaled sentence.
    const aids::Box strip = stripFor(2, 1024, 768);
    EXPECT_EQ(num(an::kStrip, Role::Left), strip.left);
    EXPECT_EQ(num(an::kStrip, Role::Top), strip.top);
}

// Every sentence of the first spread, in each build on a screen of each
// size: the strip lies beside the popup as it shows, and the listen-and-repeat
// picture beside the strip, both within the build's area (the whole screen
// in the full-screen build, whose window keeps its design size).
struct BuildCase {
    const char* name;
    bool fullScreen;
    int screenWidth, screenHeight;
    friend void PrintTo(const BuildCase& b, std::ostream* os) { *os << b.name; }
};

class StripInEachBuild : public AidsFixture, public testing::WithParamInterface<BuildCase> {
protected:
    // How far apart two boxes lie (0 when they touch or overlap), and whether they overlap.
    static int gap(const aids::Box& a, const aids::Box& b) {
        const int dx = std::max({0, b.left - (a.left + a.width), a.left - (b.left + b.width)});
        const int dy = std::max({0, b.top - (a.top + a.height), a.top - (b.top + b.height)});
        return std::max(dx, dy);
    }
    static bool overlap(const aids::Box& a, const aids::Box& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    }
    aids::Box box(const Text& name) const {
        return {num(name, Role::Left), num(name, Role::Top), num(name, Role::Width), num(name, Role::Height)};
    }
    static bool within(const aids::Box& b, int width, int height) {
        return b.left >= 0 && b.top >= 0 && b.left + b.width <= width && b.top + b.height <= height - aids::kBandHeight;
    }
};

TEST_P(StripInEachBuild, TheStripAndThePictureLieBesideThePopup) {
    const BuildCase& b = GetParam();
    h.screen.widthPx = b.screenWidth;
    h.screen.heightPx = b.screenHeight;
    g.fullScreenSwitch = b.fullScreen;
    open();
    const int width = b.fullScreen ? b.screenWidth : 800, height = b.fullScreen ? b.screenHeight : 600;
    EXPECT_EQ(ctx.popup().area(), (reading::PopupArea{width, height}));
    int pressed = 0, nearRightEdge = 0;
    for (int k = 1; k <= int(ctx.hotSpotPlaces().size()); ++k) {
        const int item = itemOf(k);
        if (item == 0 || ctx.pageItems()[item].clip.empty()) continue;
        SCOPED_TRACE(k);
        pressSpot(k);
        ASSERT_TRUE(stripShown());
        ASSERT_TRUE(visible("标签_显示翻译"));
        ++pressed;
        const aids::Box popup = box("标签_显示翻译");
        const aids::Box strip{num(an::kStrip, Role::Left), num(an::kStrip, Role::Top), aids::kStripWidth,
                              aids::kStripHeight};
        if (popup.left + popup.width > 800 - aids::kStripWidth) ++nearRightEdge;
        EXPECT_FALSE(overlap(strip, popup));
        EXPECT_LE(gap(strip, popup), 4) << "popup " << popup.left << "," << popup.top << " strip " << strip.left
                                        << "," << strip.top;
        EXPECT_TRUE(within(strip, width, height));

        h.click(c(an::kRepeat));
        ASSERT_TRUE(visible(an::kPicture));
        const aids::Box picture{num(an::kPicture, Role::Left), num(an::kPicture, Role::Top), aids::kPictureWidth,
                                aids::kPictureHeight};
        EXPECT_FALSE(overlap(picture, strip));
        EXPECT_LE(gap(picture, strip), 4) << "strip " << strip.left << "," << strip.top << " picture "
                                          << picture.left << "," << picture.top;
        EXPECT_TRUE(within(picture, width, height));
        h.pressAt(c("图片框底图2"), 5, 5);  // everything goes
        ASSERT_FALSE(stripShown());
        ctx.popup().hide();  // so that it covers no sentence pressed next
    }
    EXPECT_GE(pressed, 5);
    // The spread has sentences whose popup ends near the design's right edge
    // or past it: there the builds' areas differ.
    EXPECT_GT(nearRightEdge, 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, StripInEachBuild,
                         testing::Values(BuildCase{"small", false, 1024, 768},
                                         BuildCase{"smallOnALargeScreen", false, 1920, 1080},
                                         BuildCase{"fullScreen1024x768", true, 1024, 768},
                                         BuildCase{"fullScreen1920x1080", true, 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AidsFixture, NoStripOnTheDrillPageOrForAWordList) {
    open();
    // The window has opened on an ordinary page, but no sentence has been pressed, so nothing is
    // offered when the drill page comes up.
    ctx.goToPage(content::kDrillPage, reading::PageMove::DrillPage);
    for (int key : {an::kKeySlow, an::kKeyReadPage}) h.key(h.rt.windowRef(win), key);
    EXPECT_FALSE(stripShown());
    EXPECT_TRUE(h.sound.calls(FakeSound::Call::InTurn).empty());
}

// The same script of a child's presses, with and without the aids: the
// window plays, shows and turns exactly the same while they are not used.
TEST(AidsUnused, TheWindowDoesWhatItAlwaysDid) {
    // What a child would notice, in a form that compares directly: the sounds by hash, the popup
    // and page as strings, and the number of stops.
    struct Run {
        std::vector<std::uint64_t> plays;
        std::vector<std::string> looks;
        int stops = 0;
    };
    // Sound, state, context and window are made afresh on every call, so the second run inherits
    // nothing from the first.
    const auto script = [](bool withAids) {
        ui::Headless h;
        reading::ReadingState g;
        reading::Context ctx{h.rt, g};
        LearningAids aids{ctx, h.sound};
        // The aids exist in both runs and differ only in being registered, which is what joins
        // them to the window.
        if (withAids) ctx.exercises = {&aids};
        const ui::WindowId win = h.rt.openWindow(reading::readingWindowDesign(ctx));
        const auto c = [&](const char* name) { return h.find(win, name); };
        Run run;
        const auto look = [&] {
            const ui::ComponentRef popup = c("标签_显示翻译");
            std::string s = h.rt.readText(popup, Role::Caption);
            for (Role r : {Role::Left, Role::Top, Role::Width, Role::Height, Role::Visible})
                s += " " + std::to_string(h.rt.readInt(popup, r));
            s += " page " + std::to_string(h.rt.readInt(c("高级选择夹1"), Role::CurrentPage));
            run.looks.push_back(s);
        };
        h.click(c("超级按钮_中文提示"));
        h.press(c("透明标签页二_3"));
        look();
        h.press(c("标签_显示翻译"));
        h.pressAt(c("图片框底图2"), 5, 5);
        look();
        // The press on the bare page has dismissed the strip, so M is an ordinary key here and
        // must not start a slow replay.
        h.key(h.rt.windowRef(win), 'M');
        h.key(h.rt.windowRef(win), 34);  // PageDown
        look();
        h.key(h.rt.windowRef(win), 33);  // PageUp
        h.press(c("透明标签页二_1"));
        h.click(c("超级按钮_中文提示"));
        look();
        for (const auto& e : h.sound.plays()) run.plays.push_back(e.hash);
        run.stops = h.sound.stopCount();
        // Sequences come from the aids alone in this script, so even the registered run must have
        // none.
        EXPECT_TRUE(h.sound.calls(FakeSound::Call::InTurn).empty());
        return run;
    };
    const Run without = script(false), with = script(true);
    EXPECT_EQ(with.plays, without.plays);
    EXPECT_EQ(with.looks, without.looks);
    // Guards the rule that stop leaves the sound alone while no run is under way, although its
    // handler sits in front of every input.
    EXPECT_EQ(with.stops, without.stops);
    // Two empty runs would be equal as well; this makes sure the script really played something.
    EXPECT_GE(without.plays.size(), 2u);
}

}  // namespace
}  // namespace aidstest
