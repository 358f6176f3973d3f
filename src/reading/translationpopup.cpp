#include "reading/translationpopup.h"

#include <algorithm>

#include "reading/names.h"
#include "reading/pageitems.h"
#include "reading/readingstate.h"
#include "core/text.h"

namespace reading {

using ui::Role;

namespace {

// One-line translations: 11 px per byte, 25 high, 75 below the hot spot's
// top; several lines (or none): 10 px per byte of the longest, 20 a line, 50
// below. Pulled back to end 20 px before a right edge it would pass; put
// above the hot spot when it would come within 80 px of the bottom (the tool
// bar's band).
constexpr int kOneLinePerByte = 11, kOneLineHeight = 25, kOneLineBelow = 75;
constexpr int kLinesPerByte = 10, kLineHeight = 20, kLinesBelow = 50;
constexpr int kAbove = 50, kRightGap = 20, kBottomBand = 40, kOneLineReach = 40;
constexpr int kQuestionPerByte = 15, kQuestionTop = 40, kQuestionHeight = 35, kQuestionFontSize = 22;
constexpr int kReadingFontSize = 15;

}  // namespace

PopupLook translationLook(int spotLeft, int spotTop, const ui::Text& text, int width, int height,
                          bool translationsOn) {
    const std::vector<ui::Text> lines = ui::splitText(text, "\r\n");
    const int n = static_cast<int>(lines.size());
    const bool oneLine = n == 1;
    int longest = 0;
    for (const ui::Text& line : lines) longest = std::max(longest, ui::textLength(line));
    PopupLook look;
    look.fontSize = kReadingFontSize;
    look.caption = text;
    look.alignment = oneLine ? ui::Alignment::Centre : ui::Alignment::Left;
    look.width = oneLine ? ui::textLength(text) * kOneLinePerByte : longest * kLinesPerByte;
    look.height = oneLine ? kOneLineHeight : n * kLineHeight;
    look.left = spotLeft + look.width > width ? width - look.width - kRightGap : spotLeft;
    // One line must keep its top 40 px clear of the band, several lines their
    // whole height; otherwise the popup goes above the hot spot.
    const int below = spotTop + (oneLine ? kOneLineBelow : kLinesBelow);
    const int reach = oneLine ? kOneLineReach : look.height + kBottomBand;
    const int above = spotTop - kAbove - (oneLine ? 0 : look.height);
    look.top = below + reach > height - kBottomBand ? above : below;
    // A placeholder shows nothing, whatever the switch says.
    look.visible = text != kNoText && translationsOn;
    return look;
}

PopupLook questionLook(const ui::Text& question, int pageWidth) {
    PopupLook look;
    look.caption = question;
    look.width = kQuestionPerByte * ui::textLength(question);
    // Truncated toward zero, also for a question wider than the page.
    look.left = (pageWidth - look.width) / 2;
    look.top = kQuestionTop;
    look.height = kQuestionHeight;
    look.fontSize = kQuestionFontSize;
    look.alignment = ui::Alignment::Centre;
    look.visible = true;
    return look;
}

TranslationPopup::TranslationPopup(ui::Runtime& rt, const ReadingState& state, ui::WindowId window)
    : rt_(rt), state_(state), window_(window) {}

ui::ComponentRef TranslationPopup::found() const { return rt_.component(window_, names::kPopup); }

void TranslationPopup::write(ui::ComponentRef popup, const PopupLook& look) {
    rt_.writeProperty(popup, Role::Width, look.width);
    rt_.writeProperty(popup, Role::Height, look.height);
    rt_.writeProperty(popup, Role::Alignment, look.alignment);
    rt_.writeProperty(popup, Role::FontSize, look.fontSize);
    rt_.writeProperty(popup, Role::Left, look.left);
    rt_.writeProperty(popup, Role::Top, look.top);
    rt_.writeProperty(popup, Role::Caption, look.caption);
    rt_.writeProperty(popup, Role::Visible, look.visible);
}

void TranslationPopup::showTranslation(ui::ComponentRef spot, const ui::Text& text) {
    showTranslationAt(rt_.readInt(spot, Role::Left), rt_.readInt(spot, Role::Top), text);
}

PopupArea TranslationPopup::area() const {
    if (!state_.fullScreenSwitch) return {};
    return {rt_.screenWidth(), rt_.screenHeight()};
}

PopupLook TranslationPopup::translationLookAt(int spotLeft, int spotTop, const ui::Text& text) const {
    const PopupArea a = area();
    return translationLook(spotLeft, spotTop, text, a.width, a.height, state_.translationSwitch);
}

void TranslationPopup::showTranslationAt(int spotLeft, int spotTop, const ui::Text& text) {
    // A hot-spot press finds the popup by its tag, the only 1 of the window.
    write(rt_.componentByTag(window_, names::kPopupTag), translationLookAt(spotLeft, spotTop, text));
}

void TranslationPopup::showQuestion(const ui::Text& question) {
    write(found(), questionLook(question, rt_.readInt(rt_.component(window_, names::kReferencePicture), Role::Width)));
}

void TranslationPopup::repeatQuestion(const ui::Text& question) {
    rt_.writeProperty(found(), Role::Caption, question);
}

void TranslationPopup::clear() {
    const ui::ComponentRef popup = found();
    rt_.writeProperty(popup, Role::Caption, ui::Text());
    rt_.writeProperty(popup, Role::Visible, false);
}

void TranslationPopup::hide() { rt_.writeProperty(found(), Role::Visible, false); }

void TranslationPopup::beginDrag() { rt_.beginMove(found()); }

}  // namespace reading
