// The FillInWindow: one sentence of the page with one word covered by an
// edit box, which the child fills in and confirms with Enter or "确定". This
// library builds the window's design and presents a FillInQuestion in it:
// the handlers forward the child's input to the question and write the
// window from what it decided. It opens no other window and knows nothing of
// the word-order window.
#pragma once

#include "exercisekit/exercisewindow.h"
#include "fillin/fillinquestion.h"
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

// What every handler of the FillInWindow works on.
struct FillIn : exercisekit::ExerciseWindow {
    FillIn(ui::Runtime& runtime, FillInState& state)
        : ExerciseWindow(runtime, kDesignName), s(state), question(state) {}

    FillInState& s;
    FillInQuestion question;
};

ui::DesignNode fillInWindowDesign(FillIn& f);
// The tool-bar button's action: the window takes the page's items and opens
// as a modal dialog, built anew.
void openFillInWindow(FillIn& f, const reading::PageItems& items);
void onWindowCreated(FillIn& f);
void setUpQuestion(FillIn& f);
void checkFillIn(FillIn& f);
void onAnswerKey(FillIn& f, int keyCode);
void onNextQuestion(FillIn& f);
void onShowAnswer(FillIn& f);
void onClose(FillIn& f);

}  // namespace fillin
