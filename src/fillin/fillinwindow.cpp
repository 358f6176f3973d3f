#include "fillin/fillinwindow.h"

#include <optional>
#include <utility>
#include <vector>

#include "content/content.h"
#include "core/text.h"

namespace fillin {

using ui::DesignNode;
using ui::EventKind;
using ui::Kind;
using ui::Role;
using namespace names;

FillIn::FillIn(ui::Runtime& runtime, reading::ReadingState& reading, FillInState& state)
    : rt(runtime), g(reading), s(state), window_(runtime.windowId(kDesignName)) {}

// --- Pure rules ---------------------------------------------------------------

ui::Text stripTrailingMark(const ui::Text& word) {
    if (word.empty()) return word;
    // ":" and ";" go too: a heading such as "Let's talk:" must not ask for "talk:".
    switch (word.back()) {
        case ',': case '!': case '.': case '?': case ':': case ';':
            return word.substr(0, word.size() - 1);
        default:
            return word;
    }
}

bool isUsableAnswer(const ui::Text& answer) {
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const auto b = static_cast<unsigned char>(answer[i]);
        if (b >= 0x81) {  // a two-byte character: its trail byte is no letter
            ++i;
            continue;
        }
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
    }
    return false;
}

int labelWidthFor(const ui::Text& text, int designWidth) {
    return kPlacePerByte * ui::textLength(text) > designWidth ? kWideLabelWidth : designWidth;
}

// --- Design ---------------------------------------------------------------------

namespace {

DesignNode superButton(const char* name, int left, int width, const char* caption, std::function<void()> action) {
    DesignNode node(Kind::SuperButton, name, left, 475, width, 40);
    node.caption(caption).picture(content::buttonFace(caption));
    node.on(EventKind::Clicked, [action = std::move(action)](const ui::Event&) { action(); });
    return node;
}

DesignNode textLabel(const char* name, int left, int top, int width) {
    DesignNode node(Kind::TransparentLabel, name, left, top, width, 36);
    node.font("宋体", 16);
    node.props.textColor = ui::Color{0, 0, 0};
    return node;
}

DesignNode checkBox(const char* name, int left, int top, int width, const char* caption) {
    DesignNode node(Kind::CheckBox, name, left, top, width, 28);
    node.caption(caption);
    node.props.checked = 1;
    return node;
}

bool checked(FillIn& f, const char* name) { return f.rt.readInt(f.named(name), Role::Checked) != 0; }

void readSwitches(FillIn& f) {
    f.s.fillInReadAloud = checked(f, kReadAloudSwitch);
    f.s.fillInShowHint = checked(f, kHintSwitch);
}

// Plays exerciseClips[k] when there is such a Clip.
void playSentence(FillIn& f, int k) {
    if (k >= 1 && k <= f.g.exerciseClips.count()) f.rt.playClip(f.g.exerciseClips[k]);
}

// Feedback recording n (1..3) of a set, or nothing when the set is shorter.
void playFeedback(FillIn& f, const std::vector<ui::ByteView>& clips, int n) {
    if (n >= 1 && n <= static_cast<int>(clips.size())) f.rt.playClip(ui::toByteSet(clips[n - 1]));
}

struct Draw {
    int sentence = 0;
    ui::Text answer;
};

// After kMaxDraws unusable draws: one of the usable words of the page, drawn
// among them all, or nothing when the page has none.
std::optional<Draw> drawAmongUsable(FillIn& f) {
    std::vector<Draw> usable;
    for (int k = 1; k <= f.g.exerciseSentences.count(); ++k)
        for (const ui::Text& word : ui::splitText(f.g.exerciseSentences[k], " ")) {
            ui::Text answer = stripTrailingMark(word);
            if (isUsableAnswer(answer)) usable.push_back({k, std::move(answer)});
        }
    if (usable.empty()) return std::nullopt;
    f.rt.seedRandom();
    return usable[static_cast<std::size_t>(f.rt.randomInt(1, static_cast<int>(usable.size())) - 1)];
}

void showNoQuestion(FillIn& f) {
    f.s.fillInIndex = 0;
    f.s.fillInAnswer.clear();
    const ui::ComponentRef question = f.named(kQuestion);
    f.rt.writeProperty(question, Role::Width, kQuestionWidth);
    f.rt.writeProperty(question, Role::Caption, ui::Text(kNoQuestion));
    f.rt.writeProperty(f.named(kAnswerBox), Role::Width, 0);
    f.rt.writeProperty(f.named(kHint), Role::Caption, ui::Text());
    f.rt.writeProperty(f.named(kAnswerShown), Role::Caption, ui::Text());
}

}  // namespace

DesignNode fillInWindowDesign(FillIn& f) {
    FillIn* p = &f;
    DesignNode window(Kind::Window, kDesignName, 50, 50, 800, 600);
    window.caption("填一填");
    window.on(EventKind::Created, [p](const ui::Event&) { onWindowCreated(*p); });

    DesignNode background(Kind::PictureBox, kBackground, 0, 0, 800, 600);
    background.picture(content::fillInBackground());
    background.add(checkBox(kHintSwitch, 136, 428, 124, "是否显示汉语翻译"));
    background.add(checkBox(kReadAloudSwitch, 270, 427, 92, "是否读音"));
    background.add(superButton(kNextQuestion, 128, 104, "下一题", [p] { onNextQuestion(*p); }));
    background.add(superButton(kShowAnswer, 282, 60, "答案", [p] { onShowAnswer(*p); }));
    background.add(superButton(kConfirm, 392, 60, "确定", [p] { checkFillIn(*p); }));
    background.add(superButton(kClose, 504, 40, "返回", [p] { onClose(*p); }).control());
    window.add(std::move(background));

    window.add(textLabel(kQuestion, kQuestionLeft, 154, kQuestionWidth));
    // The edit box lies in front of the question label, over the missing word.
    DesignNode box(Kind::EditBox, kAnswerBox, kQuestionLeft, 154, 15, 36);
    box.font("宋体", 16);
    box.on(EventKind::KeyPressed, [p](const ui::Event& e) { onAnswerKey(*p, e.key); });
    window.add(std::move(box));
    window.add(textLabel(kHint, 190, 224, kHintWidth));
    window.add(textLabel(kAnswerShown, 188, 354, 378).hidden());

    // Never shown: it carries the set-up of a question, which the window calls itself.
    DesignNode start(Kind::Button, kStart, 652, 548, 100, 36);
    start.caption("开始").hidden();
    start.on(EventKind::Clicked, [p](const ui::Event&) { setUpQuestion(*p); });
    window.add(std::move(start));
    return window;
}

// --- Handlers -------------------------------------------------------------------

void openFillInWindow(FillIn& f) {
    f.g.exerciseSentences.replace(ui::copyList(f.g.pageSentences));
    f.g.exerciseTranslations.replace(ui::copyList(f.g.pageTranslations));
    f.rt.openWindow(fillInWindowDesign(f), true);
}

void onWindowCreated(FillIn& f) {
    f.questionShown = false;
    readSwitches(f);
    setUpQuestion(f);
    // A child types the word straight away: the box has the focus from the start.
    f.rt.setFocus(f.named(kAnswerBox));
}

void setUpQuestion(FillIn& f) {
    const ui::ComponentRef box = f.named(kAnswerBox);
    const ui::ComponentRef question = f.named(kQuestion);
    const int questionLeft = f.rt.readInt(question, Role::Left);
    std::optional<Draw> draw;
    for (int n = 1; n <= kMaxDraws && !draw; ++n) {
        f.rt.seedRandom();
        f.rt.writeProperty(box, Role::Caption, ui::Text());
        const int r = f.rt.randomInt(1, f.g.exerciseTranslations.count());
        f.s.fillInIndex = static_cast<std::int16_t>(r);
        f.rt.writeProperty(box, Role::Left, questionLeft);
        const int sentences = f.g.exerciseSentences.count();
        if (sentences != f.g.exerciseTranslations.count() || sentences != f.g.exerciseClips.count()) {
            f.rt.messageBox(kCountsDiffer);
            return;
        }
        if (sentences == 0) break;
        const std::vector<ui::Text> words = ui::splitText(f.g.exerciseSentences[r], " ");
        if (words.empty()) continue;  // an empty sentence line: nothing to fill in
        const int w = f.rt.randomInt(1, static_cast<int>(words.size()));
        ui::Text answer = stripTrailingMark(words[static_cast<std::size_t>(w - 1)]);
        // "$" (an item without text), an empty word from two spaces in a row
        // and a word of marks alone ("/", "...") give the child nothing to
        // type: draw again. Numbers ("16", "60") are asked like words.
        if (isUsableAnswer(answer)) draw = Draw{r, std::move(answer)};
    }
    if (!draw && f.g.exerciseSentences.count() > 0) draw = drawAmongUsable(f);
    if (!draw) {
        f.questionShown = false;
        showNoQuestion(f);
        return;
    }

    f.s.fillInIndex = static_cast<std::int16_t>(draw->sentence);
    f.s.fillInAnswer = draw->answer;
    if (f.s.fillInReadAloud) playSentence(f, f.s.fillInIndex);
    const ui::Text& sentence = f.g.exerciseSentences[f.s.fillInIndex];
    f.rt.writeProperty(question, Role::Width, labelWidthFor(sentence, kQuestionWidth));
    f.rt.writeProperty(question, Role::Caption, sentence);
    f.rt.writeProperty(box, Role::Width, kSizePerByte * ui::textLength(f.s.fillInAnswer));
    const int p = ui::findText(f.rt.readText(question, Role::Caption), f.s.fillInAnswer, 1, true);
    f.rt.writeProperty(box, Role::Left, f.rt.readInt(box, Role::Left) + kPlacePerByte * (p - 1));

    const ui::ComponentRef hint = f.named(kHint);
    const ui::Text& translation = f.g.exerciseTranslations[f.s.fillInIndex];
    f.rt.writeProperty(hint, Role::Visible, f.s.fillInShowHint);
    f.rt.writeProperty(hint, Role::Width, labelWidthFor(translation, kHintWidth));
    f.rt.writeProperty(hint, Role::Caption, translation);
    f.rt.writeProperty(f.named(kAnswerShown), Role::Caption, f.s.fillInAnswer);
    f.questionShown = true;
}

void checkFillIn(FillIn& f) {
    const ui::ComponentRef box = f.named(kAnswerBox);
    f.rt.writeProperty(f.named(kAnswerShown), Role::Visible, false);
    // Without a question on show there is nothing to judge.
    if (f.questionShown) {
        f.rt.seedRandom();
        const int a = f.rt.randomInt(1, 3);
        const int b = f.rt.randomInt(1, 3);
        if (ui::compareText(f.rt.readText(box, Role::Caption), f.s.fillInAnswer, true) == 0) {
            playFeedback(f, content::rightAnswerClips(), a);
            f.rt.wait(kFeedbackWaitMs);
            setUpQuestion(f);
        } else {
            playFeedback(f, content::wrongAnswerClips(), b);
            f.rt.wait(kFeedbackWaitMs);
            if (f.s.fillInReadAloud) playSentence(f, f.s.fillInIndex);
            f.rt.writeProperty(box, Role::Caption, ui::Text());
        }
    }
    f.rt.setFocus(box);
}

void onAnswerKey(FillIn& f, int keyCode) {
    if (keyCode == kEnterKey) checkFillIn(f);
}

void onNextQuestion(FillIn& f) {
    f.rt.setFocus(f.named(kAnswerBox));
    f.rt.writeProperty(f.named(kAnswerShown), Role::Visible, false);
    f.rt.stopSound();
    readSwitches(f);
    setUpQuestion(f);
}

void onShowAnswer(FillIn& f) { f.rt.writeProperty(f.named(kAnswerShown), Role::Visible, true); }

void onClose(FillIn& f) { f.rt.destroyWindow(f.window()); }

}  // namespace fillin
