// The WordOrderWindow: a sentence of the current page shuffled into a row of
// word labels; the pupil presses the words in order to build the arranged
// line, and "确定" judges it. This file owns the window's design and its
// handlers; opening it from the tool bar is WordOrderExercise's.
#pragma once

#include "reading/readingstate.h"
#include "ui/runtime.h"
#include "wordorder/wordorderstate.h"

namespace wordorder {

inline constexpr const char* kDesignName = "WordOrderWindow";

namespace names {
inline constexpr const char* kBackground = "图片框排序的背景";
inline constexpr const char* kWordGroup = "分组框_随机的单词";
inline constexpr const char* kWordLabelPrefix = "透明标签p_打乱的单词";  // 1 to 10
inline constexpr const char* kTranslation = "透明标签p_汉语翻译";
inline constexpr const char* kArranged = "透明标签p_排列好的";
inline constexpr const char* kLine1 = "分组框_边线1";
inline constexpr const char* kLine2 = "分组框_边线2";
inline constexpr const char* kLine3 = "分组框_边线3";
inline constexpr const char* kLine4 = "分组框_边线4";
inline constexpr const char* kUpright1 = "分组框_竖边线1";
inline constexpr const char* kUpright2 = "分组框_竖边线2";
inline constexpr const char* kUpright3 = "分组框_竖边线3";
inline constexpr const char* kUpright4 = "分组框_竖边线4";
inline constexpr const char* kReadAloudSwitch = "选择框_排序读音开关";
inline constexpr const char* kTranslationSwitch = "选择框_排序汉语翻译开关";
inline constexpr const char* kNext = "超级按钮_排序开始";
inline constexpr const char* kRedo = "超级按钮_重做";
inline constexpr const char* kCheck = "超级按钮_提交答案";
inline constexpr const char* kAnswer = "超级按钮_答案";
inline constexpr const char* kBack = "超级按钮_提交答案1";

inline constexpr const char* kPrompt = "请按照你认为正确的单词顺序单击上面单词，然后看看我什么变化哦...";
inline constexpr const char* kStartAgain = "重新开始吧！";
inline constexpr const char* kNoSentence = "这一页没有可以排序的句子。";
// A switch's caption names what a click does: a checked switch turns off.
inline constexpr const char* kReadAloudChecked = "读音关";
inline constexpr const char* kReadAloudUnchecked = "读音开";
inline constexpr const char* kTranslationChecked = "汉语翻译关";
inline constexpr const char* kTranslationUnchecked = "汉语翻译开";
}  // namespace names

// Word label k (1 to 10) carries the tag 100 + k and is found by it.
inline constexpr int kWordLabelTagBase = 100;
inline constexpr int kWordLabels = 10;
inline constexpr int kWordLabelTop = 8;      // inside the group box
inline constexpr int kWordLabelHeight = 40;
inline constexpr int kMinWords = 2;
inline constexpr int kMaxWords = 9;
// Pixels per byte of a placed word, the gap between words, the highlight factor.
inline constexpr int kPixelsPerByte = 13;
inline constexpr int kWordGap = 20;
inline constexpr double kHighlightFactor = 1.5;
// Random draws before the set-up takes one of the usable sentences directly.
inline constexpr int kMaxRandomDraws = 64;

inline const ui::Color kBlack{0, 0, 0};
inline const ui::Color kBlue{0, 0, 255};
inline const ui::Color kNavy{0, 0, 128};
inline const ui::Color kGrey{128, 128, 128};

// What every handler of the WordOrderWindow works on. It must outlive every
// window opened from its design: the handlers keep a pointer to it.
struct WordOrder {
    ui::Runtime& rt;
    reading::ReadingState& g;  // exerciseSentences, exerciseTranslations, exerciseClips
    WordOrderState& s;

    ui::WindowId window() const { return rt.windowId(kDesignName); }
    ui::ComponentRef named(const char* name) const { return rt.component(window(), name); }
};

ui::DesignNode wordOrderWindowDesign(WordOrder& w);

// Copies pageSentences and pageTranslations into the exercise copies and
// opens the WordOrderWindow as a dialog.
void openWordOrderWindow(WordOrder& w);

// True when some arrangement of the sentence's words can match it: 2 to 9
// words, no empty word (two spaces in a row, a space at the start) and no
// space at either end, which the trimmed arranged line could never have.
bool isUsableSentence(const ui::Text& sentence);

void setUpPuzzle(WordOrder& w);
void pressWord(WordOrder& w);  // the pressed label is the event's component
void checkWordOrder(WordOrder& w);
void redoWordOrder(WordOrder& w);
void showWordOrderAnswer(WordOrder& w);
void closeWordOrderWindow(WordOrder& w);
void onReadAloudSwitch(WordOrder& w);
void onTranslationSwitch(WordOrder& w);

}  // namespace wordorder
