// The WordOrderWindow: a sentence of the page shuffled into a row of word
// labels; the pupil presses the words in order to build the arranged line,
// and "确定" judges it. This file owns the window's design and presents a
// WordOrderPuzzle in it: the handlers forward the pupil's input to the
// puzzle and write the window from what it decided. Opening it from the tool
// bar is WordOrderExercise's.
#pragma once

#include "exercisekit/exercisewindow.h"
#include "wordorder/wordorderpuzzle.h"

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

// A switch's caption names what a click does: a checked switch turns off.
inline constexpr const char* kReadAloudChecked = "读音关";
inline constexpr const char* kReadAloudUnchecked = "读音开";
inline constexpr const char* kTranslationChecked = "汉语翻译关";
inline constexpr const char* kTranslationUnchecked = "汉语翻译开";
}  // namespace names

// Word label k (1 to 10) carries the tag 100 + k and is found by it.
inline constexpr int kWordLabelTagBase = 100;
inline constexpr int kWordLabelTop = 8;      // inside the group box
inline constexpr int kWordLabelHeight = 40;

inline const ui::Color kBlack{0, 0, 0};
inline const ui::Color kBlue{0, 0, 255};
inline const ui::Color kNavy{0, 0, 128};
inline const ui::Color kGrey{128, 128, 128};

// What every handler of the WordOrderWindow works on.
struct WordOrder : exercisekit::ExerciseWindow {
    WordOrder(ui::Runtime& runtime, WordOrderState& state)
        : ExerciseWindow(runtime, kDesignName), s(state), puzzle(state) {}

    WordOrderState& s;
    WordOrderPuzzle puzzle;
};

ui::DesignNode wordOrderWindowDesign(WordOrder& w);

// The window takes the page's items and opens as a dialog.
void openWordOrderWindow(WordOrder& w, const reading::PageItems& items);

void setUpPuzzle(WordOrder& w);
void pressWord(WordOrder& w);  // the pressed label is the event's component
void checkWordOrder(WordOrder& w);
void redoWordOrder(WordOrder& w);
void showWordOrderAnswer(WordOrder& w);
void closeWordOrderWindow(WordOrder& w);
void onReadAloudSwitch(WordOrder& w);
void onTranslationSwitch(WordOrder& w);

}  // namespace wordorder
