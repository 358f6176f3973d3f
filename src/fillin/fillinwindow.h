// The FillInWindow: one sentence of the current page with one word covered by
// an edit box, which the child fills in and confirms with Enter or "确定".
// This library builds the window's design and runs its handlers over the
// copies of the page lists in reading::ReadingState and its own FillInState.
// It opens no other window and knows nothing of the word-order window.
#pragma once

#include "fillin/fillinstate.h"
#include "reading/readingstate.h"
#include "ui/runtime.h"

namespace fillin {

// The design name of the FillInWindow (its WindowId is rt.windowId(kDesignName)).
inline constexpr const char* kDesignName = "FillInWindow";

namespace names {
inline constexpr const char* kBackground = "图片框填一填的背景";
inline constexpr const char* kQuestion = "透明标签_填一填的题目";
inline constexpr const char* kAnswerBox = "编辑框_要填入内容的";
inline constexpr const char* kHint = "透明标签_填一填的汉语提示";
inline constexpr const char* kAnswerShown = "透明标签_填一填的答案提示";
inline constexpr const char* kHintSwitch = "选择框汉语提示";
inline constexpr const char* kReadAloudSwitch = "选择框是否读音";
inline constexpr const char* kNextQuestion = "超级按钮_下一题";
inline constexpr const char* kShowAnswer = "超级按钮_答案";
inline constexpr const char* kConfirm = "超级按钮_确定";
inline constexpr const char* kClose = "超级按钮_退出";
inline constexpr const char* kStart = "按钮开始";

inline constexpr const char* kCountsDiffer = "英语和汉语和读音的数量不同";
// Shown in the question label when no sentence of the page has a word to fill in.
inline constexpr const char* kNoQuestion = "这一页没有可以填空的句子。";
}  // namespace names

// Layout constants of the question: the label's place, and the pixels per
// byte of its 16-point text that place (11) and size (12) the edit box.
inline constexpr int kQuestionLeft = 190;
inline constexpr int kQuestionWidth = 464;
inline constexpr int kHintWidth = 378;
// A label whose text is wider than its design width reaches to x = 790,
// which holds 54 bytes.
inline constexpr int kWideLabelWidth = 600;
inline constexpr int kPlacePerByte = 11;
inline constexpr int kSizePerByte = 12;
inline constexpr int kEnterKey = 13;
inline constexpr int kFeedbackWaitMs = 4000;
// Random draws of a sentence and word before the page's usable words are
// enumerated instead: keeps a page of unusable sentences from hanging.
inline constexpr int kMaxDraws = 100;

// What every handler of one FillInWindow works on. It must outlive the
// windows opened from its design: the handlers keep a reference to it.
struct FillIn {
    FillIn(ui::Runtime& runtime, reading::ReadingState& reading, FillInState& state);
    FillIn(const FillIn&) = delete;
    FillIn& operator=(const FillIn&) = delete;

    ui::Runtime& rt;
    reading::ReadingState& g;
    FillInState& s;
    // The window shows a question that can be judged. Cleared at creation;
    // stays false when the lists differ in length or no word can be drawn.
    bool questionShown = false;

    ui::WindowId window() const { return window_; }
    ui::ComponentRef named(const char* name) const { return rt.component(window_, name); }

private:
    ui::WindowId window_;
};

// --- Pure rules of a question -----------------------------------------------
// The word without one trailing mark: ",", "!", ".", "?", ":" or ";".
ui::Text stripTrailingMark(const ui::Text& word);
// Whether a missing word (marks stripped) tells the child what to type: it
// holds at least one letter or digit (so not "$", empty, "/" or "..").
bool isUsableAnswer(const ui::Text& answer);
// Width of a label of design width `designWidth` showing `text`: the design
// width while the text fits at 11 px per byte, else the wide width.
int labelWidthFor(const ui::Text& text, int designWidth);

// --- Window -------------------------------------------------------------------
ui::DesignNode fillInWindowDesign(FillIn& f);
// The tool-bar button's action: copies pageSentences and pageTranslations into
// exerciseSentences and exerciseTranslations and opens the FillInWindow as a
// modal dialog, built anew.
void openFillInWindow(FillIn& f);
void onWindowCreated(FillIn& f);
void setUpQuestion(FillIn& f);
void checkFillIn(FillIn& f);
void onAnswerKey(FillIn& f, int keyCode);
void onNextQuestion(FillIn& f);
void onShowAnswer(FillIn& f);
void onClose(FillIn& f);

}  // namespace fillin
