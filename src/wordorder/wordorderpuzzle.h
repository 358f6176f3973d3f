// The rules of the word-order puzzle, over WordOrderState and without any
// component: drawing a sentence of 2 to 9 words and dealing its words
// shuffled into labels laid out left to right, building the arranged line
// press by press with the label styles and widths that follow, and judging
// the line. The window shows what this decides.
#pragma once

#include "exercisekit/randomsource.h"
#include "wordorder/wordorderstate.h"

namespace wordorder {

inline constexpr int kMinWords = 2;
inline constexpr int kMaxWords = 9;
// Pixels per byte of a placed word, the gap between words, the highlight factor.
inline constexpr int kPixelsPerByte = 13;
inline constexpr int kWordGap = 20;
inline constexpr double kHighlightFactor = 1.5;

inline constexpr const char* kPrompt = "请按照你认为正确的单词顺序单击上面单词，然后看看我什么变化哦...";
inline constexpr const char* kStartAgain = "重新开始吧！";
inline constexpr const char* kNoSentence = "这一页没有可以排序的句子。";

// True when some arrangement of the sentence's words can match it: 2 to 9
// words, no empty word (two spaces in a row, a space at the start) and no
// space at either end, which the trimmed arranged line could never have.
bool isUsableSentence(const ui::Text& sentence);
// Design place (left, width) of word label k inside its group box.
int designLeft(int k);
int designWidth(int k);

class WordOrderPuzzle {
public:
    explicit WordOrderPuzzle(WordOrderState& state) : s_(state) {}

    // The window opens on these items, its labels and line as designed.
    void open(const reading::PageItems& items);

    enum class Draw {
        Redraw,      // the sentence drawn cannot be arranged: draw again
        NoPuzzle,    // the items' parts disagree, or no sentence can be arranged
        Dealt,       // askedItem's words are dealt
    };
    // One set-up attempt, `misses` attempts of this set-up having missed:
    // reseeds, counts the round, hides the labels and draws a sentence
    // (among the usable ones alone after the kit's bound).
    Draw drawSentence(exercisekit::IRandom& random, int misses);

    // A press on word label k: it is highlighted and its word added to the
    // line; the label pressed before it is calmed. Returns that label (0: none).
    int press(int k);

    // "确定": true when the line, trimmed, is the sentence. A wrong line is
    // replaced by the prompt to start again. Either way the next press starts
    // a new line.
    bool check();
    // "重做": the line starts again with the same words.
    void redo();
    // "答案": the sentence in the line.
    void showAnswer();

    const WordOrderState& state() const { return s_; }

private:
    void deal(exercisekit::IRandom& random);
    void calmLastPressed();
    void setLine(ui::Text text, bool grey);

    WordOrderState& s_;
};

}  // namespace wordorder
