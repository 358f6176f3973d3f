// The translation popup 标签_显示翻译 and its one writer. It shows a
// translation beside a hot spot (reading), a question over the top of the
// page (find mode), or nothing. Each showing decides the popup's whole look
// first and then writes each property once, so nothing another mode left
// behind shows through and no property is used as working memory.
#pragma once

#include "ui/runtime.h"

namespace reading {

struct ReadingState;

// Everything a showing sets.
struct PopupLook {
    int left = 0, top = 0, width = 0, height = 0;
    ui::Alignment alignment = ui::Alignment::Left;
    int fontSize = 15;
    ui::Text caption;
    bool visible = false;
    friend bool operator==(const PopupLook&, const PopupLook&) = default;
};

// A translation beside a hot spot at spotLeft, spotTop (its place on its page
// picture, used as a place in the window) in a window of width x height;
// hidden for "$", and left hidden while translations are off.
PopupLook translationLook(int spotLeft, int spotTop, const ui::Text& text, int width, int height,
                          bool translationsOn);
// A find-mode question: large, centred over a page of pageWidth at the top.
PopupLook questionLook(const ui::Text& question, int pageWidth);

// The area a translation is placed within, from the window's top left corner.
struct PopupArea {
    int width = 800, height = 600;
    friend bool operator==(const PopupArea&, const PopupArea&) = default;
};

class TranslationPopup {
public:
    TranslationPopup(ui::Runtime& rt, const ReadingState& state, ui::WindowId window);

    // The build's size: the 800 x 600 design, or the whole screen in the
    // full-screen build (the window's own size stays the design's). Whatever
    // goes beside the popup is placed within the same area.
    PopupArea area() const;
    // The look a translation beside a hot spot at spotLeft, spotTop gets in
    // this build, as the translation switch says: what showTranslationAt writes.
    PopupLook translationLookAt(int spotLeft, int spotTop, const ui::Text& text) const;

    // Beside the hot spot `spot`, in the build's size, as the translation
    // switch says.
    void showTranslation(ui::ComponentRef spot, const ui::Text& text);
    // The same beside a hot spot at spotLeft, spotTop of its page picture
    // (for a plug-in that shows an item's translation without a press).
    void showTranslationAt(int spotLeft, int spotTop, const ui::Text& text);
    // Over the top of the page, as wide as the question at 15 px per byte.
    void showQuestion(const ui::Text& question);
    // The question once more, its size, place and visibility as they are
    // (the child may have dragged it aside).
    void repeatQuestion(const ui::Text& question);
    // Empty and hidden.
    void clear();
    void hide();
    // The child drags it aside: it follows the mouse until the button is let go.
    void beginDrag();

private:
    ui::ComponentRef found() const;
    void write(ui::ComponentRef popup, const PopupLook& look);

    ui::Runtime& rt_;
    const ReadingState& state_;
    ui::WindowId window_;
};

}  // namespace reading
