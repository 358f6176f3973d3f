// Practice and find mode over the component layer. Every wait blocks the
// handler; presses made meanwhile are queued by the run time and judged
// afterwards against the question pending by then.
#include "quiz/pagequiz.h"

#include <algorithm>
#include <vector>

#include "content/content.h"
#include "reading/names.h"
#include "core/text.h"

namespace quiz {

using ui::Role;
using namespace reading::names;

namespace {

// The number K at the end of a hot spot's name (透明标签页P_K); 0 when absent.
int spotNumber(const ui::Text& name) {
    const std::size_t underscore = name.rfind('_');
    if (underscore == ui::Text::npos) return 0;
    return ui::tagNumber(name.substr(underscore + 1));
}

ui::ByteSet pick(const std::vector<ui::ByteView>& clips, int oneBased) {
    if (oneBased < 1 || oneBased > static_cast<int>(clips.size())) return {};
    return ui::toByteSet(clips[static_cast<std::size_t>(oneBased - 1)]);
}

constexpr const char* kReferencePicture = "图片框底图2";
constexpr int kFindTop = 40;
constexpr int kFindHeight = 35;
constexpr int kFindFontSize = 22;
constexpr int kFindPixelsPerByte = 15;

}  // namespace

PageQuizExercise::PageQuizExercise(reading::Context& ctx, QuizState& state) : ctx_(ctx), s_(state) {}

void PageQuizExercise::designToolButton(const ui::Text& name, ui::DesignNode& button) {
    if (name == kPractice)
        button.on(ui::EventKind::Clicked, [this](const ui::Event&) { startPractice(); });
    else if (name == kFind)
        button.on(ui::EventKind::Clicked, [this](const ui::Event&) { startFind(); });
}

// A new window starts with its overlays disabled: no quiz runs in it.
void PageQuizExercise::windowCreated(const reading::Scale&) {
    s_.quizRunning = false;
    s_.questionPending = false;
}

// Page turns and unit choice have disabled the overlays before the page
// changes; any other page change (the word drill's) ends a quiz here too.
void PageQuizExercise::pageChanged(int) {
    if (!s_.quizRunning) return;
    abandon();
    reading::setQuizOverlays(ctx_, reading::kOverlaysDisabled);
}

void PageQuizExercise::pageTurning(reading::Turn) {
    PageQuiz& q = s_.quiz;
    q.quizLefts.clear();
    q.quizRights.clear();
    q.quizTops.clear();
    q.quizBottoms.clear();
    if (s_.quizRunning) abandon();
}

void PageQuizExercise::overlayPressed(int x, int y) {
    // The overlay's design place is a few pixels off its page picture's
    // corner; the hot spots' rectangles are in the picture's coordinates.
    const ui::ComponentRef overlay = ctx_.rt.eventComponent();
    x += ctx_.rt.readInt(overlay, Role::Left);
    y += ctx_.rt.readInt(overlay, Role::Top);
    if (s_.quizMode == 1)
        onFindPress(x, y);
    else
        onPracticePress(x, y);
}

// --- Shared machinery --------------------------------------------------------

void PageQuizExercise::collectSpotRects() {
    ui::Runtime& rt = ctx_.rt;
    PageQuiz& q = s_.quiz;
    q.quizLefts.clear();
    q.quizRights.clear();
    q.quizTops.clear();
    q.quizBottoms.clear();

    // Hot-spot tags are even page numbers: P - 1 .. P + 1 holds page P's alone.
    const int p = 2 * (ctx_.g.currentPageIndex + 1);
    ui::FindCriteria criteria;
    criteria.kind = ui::Kind::TransparentLabel;
    criteria.lowestTag = p - 1;
    criteria.highestTag = p + 1;
    ui::FoundList spots = rt.findComponents(ctx_.window(), criteria);
    std::stable_sort(spots.begin(), spots.end(), [&](ui::ComponentRef a, ui::ComponentRef b) {
        return spotNumber(rt.nameOf(a)) < spotNumber(rt.nameOf(b));
    });
    for (ui::ComponentRef spot : spots) {
        const int left = rt.readInt(spot, Role::Left), top = rt.readInt(spot, Role::Top);
        q.quizLefts.append(left);
        q.quizRights.append(left + rt.readInt(spot, Role::Width));
        q.quizTops.append(top);
        q.quizBottoms.append(top + rt.readInt(spot, Role::Height));
    }
    q.spotLefts = q.quizLefts;
    q.spotRights = q.quizRights;
    q.spotTops = q.quizTops;
    q.spotBottoms = q.quizBottoms;
}

void PageQuizExercise::removeAsked() {
    PageQuiz& q = s_.quiz;
    const int i = q.quizIndex;
    auto drop = [i](auto& list) {
        if (i >= 1 && i <= list.count()) list.removeAt(i);
    };
    drop(q.quizTranslations);
    if (s_.quizMode == 0) drop(q.quizClips);
    drop(q.quizLefts);
    drop(q.quizRights);
    drop(q.quizTops);
    drop(q.quizBottoms);
}

bool PageQuizExercise::hitsAcceptedSpot(int x, int y) const {
    const PageQuiz& q = s_.quiz;
    for (int k : q.acceptedSpots) {
        if (k < 1 || k > q.spotLefts.count()) continue;
        if (x > q.spotLefts[k] && x < q.spotRights[k] && y + kAboveAllowance > q.spotTops[k] && y < q.spotBottoms[k])
            return true;
    }
    return false;
}

void PageQuizExercise::acceptSpotsFor(const ui::Text& translation) {
    const ui::List<ui::Text>& page = ctx_.g.pageTranslations;
    for (int k = 1; k <= page.count(); ++k)
        if (page[k] == translation) s_.quiz.acceptedSpots.append(k);
}

void PageQuizExercise::beginQuiz(int mode) {
    s_.quizMode = mode;
    s_.quizRunning = true;
    s_.questionPending = false;
    ctx_.rt.stopSound();
    s_.quiz.quizTranslations.replace(ui::copyList(ctx_.g.pageTranslations));
}

void PageQuizExercise::endQuiz() {
    s_.quizRunning = false;
    s_.questionPending = false;
    reading::setQuizOverlays(ctx_, reading::kOverlaysDisabled);
    ctx_.rt.playClip(ui::toByteSet(content::quizDoneClip()));
}

// Something else left the page: no closing clip.
void PageQuizExercise::abandon() {
    s_.quizRunning = false;
    s_.questionPending = false;
}

void PageQuizExercise::nextQuestion(bool find) {
    ui::Runtime& rt = ctx_.rt;
    PageQuiz& q = s_.quiz;
    s_.questionPending = false;
    for (;;) {
        rt.seedRandom();
        rt.stopSound();
        q.acceptedSpots.clear();

        if (q.quizTranslations.count() != q.quizLefts.count()) {
            rt.messageBox(ui::intToText(find ? q.quizTranslations.count() : q.quizClips.count()));
            rt.messageBox(ui::intToText(q.quizLefts.count()));
            rt.messageBox(find ? kFindCountMismatch : kPracticeCountMismatch);
            return;  // the overlays stay enabled; presses are ignored
        }
        if (q.quizTranslations.empty()) {
            endQuiz();
            return;
        }
        q.quizIndex = rt.randomInt(1, q.quizTranslations.count());
        const ui::Text asked = q.quizTranslations[q.quizIndex];
        acceptSpotsFor(asked);
        if (asked == kNoText) {
            // Never asked, nor shown: the popup keeps the last question
            // asked, also when the quiz ends after dropping this one.
            removeAsked();
            continue;
        }
        if (find)
            showFindQuestion(asked);
        else
            playAskedClip();
        s_.questionPending = true;
        return;
    }
}

void PageQuizExercise::showFindQuestion(const ui::Text& translation) {
    ui::Runtime& rt = ctx_.rt;
    const ui::ComponentRef popup = ctx_.named(kPopup);
    rt.writeProperty(popup, Role::Visible, true);
    rt.writeProperty(popup, Role::Caption, translation);
    rt.writeProperty(popup, Role::Width, kFindPixelsPerByte * ui::textLength(rt.readText(popup, Role::Caption)));
    // Integer division truncates toward zero, also for a popup wider than the page.
    const int pageWidth = rt.readInt(ctx_.named(kReferencePicture), Role::Width);
    rt.writeProperty(popup, Role::Left, (pageWidth - rt.readInt(popup, Role::Width)) / 2);
    rt.writeProperty(popup, Role::Top, kFindTop);
    rt.writeProperty(popup, Role::FontSize, kFindFontSize);
    rt.writeProperty(popup, Role::Height, kFindHeight);
    rt.writeProperty(popup, Role::Alignment, ui::Alignment::Centre);
}

void PageQuizExercise::playAskedClip() {
    const PageQuiz& q = s_.quiz;
    if (q.quizIndex >= 1 && q.quizIndex <= q.quizClips.count()) ctx_.rt.playClip(q.quizClips[q.quizIndex]);
}

void PageQuizExercise::judge(int x, int y, bool find) {
    // After the count-check messages (or before the first question) nothing
    // is pending: the press is ignored.
    if (!s_.quizRunning || !s_.questionPending) return;
    ui::Runtime& rt = ctx_.rt;
    rt.seedRandom();
    const int r = rt.randomInt(1, 3);
    const int w = rt.randomInt(1, 4);
    rt.stopSound();
    if (hitsAcceptedSpot(x, y)) {
        rt.playClip(pick(content::rightAnswerClips(), r));
        rt.wait(kRightWaitMs);
        removeAsked();
        if (!s_.quiz.quizTranslations.empty())
            nextQuestion(find);
        else
            endQuiz();
    } else {
        rt.playClip(pick(content::tryAgainClips(), w));
        rt.wait(kTryAgainWaitMs);
        if (find) {
            const PageQuiz& q = s_.quiz;
            if (q.quizIndex >= 1 && q.quizIndex <= q.quizTranslations.count())
                rt.writeProperty(ctx_.named(kPopup), Role::Caption, q.quizTranslations[q.quizIndex]);
        } else {
            playAskedClip();
        }
    }
}

// --- Practice mode -----------------------------------------------------------

void PageQuizExercise::startPractice() {
    beginQuiz(0);
    s_.quiz.quizClips.replace(ui::copyList(ctx_.g.pageClips));
    const ui::ComponentRef popup = ctx_.named(kPopup);
    ctx_.rt.writeProperty(popup, Role::Caption, ui::Text());
    ctx_.rt.writeProperty(popup, Role::Visible, false);
    reading::setQuizOverlays(ctx_, reading::kOverlaysEnabled);
    collectSpotRects();
    ctx_.rt.playClip(ui::toByteSet(content::practiceIntroClip()));
    ctx_.rt.wait(kIntroWaitMs);
    nextPracticeQuestion();
}

void PageQuizExercise::nextPracticeQuestion() { nextQuestion(false); }

void PageQuizExercise::onPracticePress(int x, int y) { judge(x, y, false); }

// --- Find mode ---------------------------------------------------------------

void PageQuizExercise::startFind() {
    beginQuiz(1);
    reading::setQuizOverlays(ctx_, reading::kOverlaysEnabled);
    collectSpotRects();
    ctx_.rt.playClip(ui::toByteSet(content::findIntroClip()));
    ctx_.rt.wait(kIntroWaitMs);
    nextFindQuestion();
}

void PageQuizExercise::nextFindQuestion() { nextQuestion(true); }

void PageQuizExercise::onFindPress(int x, int y) { judge(x, y, true); }

}  // namespace quiz
