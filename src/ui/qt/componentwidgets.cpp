/*
 * Draws the components and turns mouse, key, focus, list and close events into calls on hooks that
 * may be unset. A setter stores its value, skips one it already holds and asks for a repaint; the
 * paint code later reads what is stored. Fonts, palettes and mouse pointers take a detour through
 * PendingLook, which keeps them until the widget is shown. Pictures come from a shared cache,
 * asked for at the widget's size in screen pixels. The edit boxes call their key and press hooks
 * before Qt's own handling, and their focus hooks after it.
 */
#include "ui/qt/componentwidgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

#include "ui/qt/fonts.h"
#include "ui/qt/picturecache.h"

namespace ui::qt {

namespace {

// Pictures are requested in physical pixels, so they stay sharp on scaled screens: a 40 x 30
// widget at ratio 1.5 asks for 60 x 45.
QSize devicePixels(const QWidget* w, QSize logical) {
    return (QSizeF(logical) * w->devicePixelRatioF()).toSize();
}

// The application's style with the combo box parts of ComboBox: the arrow
// column and the text field beside it.
class CompactComboStyle : public QProxyStyle {
public:
    static constexpr int kArrowWidth = 11;  // the style's arrow (8 pixels) still fits
    static constexpr int kFrame = 2;

    // Worked on a 60 x 20 box at 0,0: the arrow column starts at 59 - 11 + 1 = 49 and is 11 wide
    // (right() is the last pixel inside, hence the + 1). The field starts at 2,2 and is 60 - 11 -
    // 4 = 45 wide and 16 high, which leaves 2 pixels before the arrow. Editable boxes and the
    // other parts keep the base style's layout.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || !box || box->editable) return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = option->rect;
        QRect rect;
        if (part == SC_ComboBoxArrow) {
            rect = QRect(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height());
        } else if (part == SC_ComboBoxEditField) {
            rect = QRect(r.left() + kFrame, r.top() + kFrame, r.width() - kArrowWidth - 2 * kFrame,
                         r.height() - 2 * kFrame);
            if (box->state & (State_Sunken | State_On)) rect.translate(1, 1);
        } else {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        // The rectangles above assume left to right; this mirrors them when the option's direction
        // is right to left.
        return visualRect(option->direction, r, rect);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (element != CE_ComboBoxLabel || !box || box->editable) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The label is drawn 1 pixel inside the field on either side.
        QStyleOptionComboBox shown(*box);
        // On the 60-pixel box this leaves 45 - 2 = 43 pixels for the text. An icon takes its own
        // width and 4 pixels of spacing from that, which can go below zero in a narrow box, so the
        // width is clamped when the text is shortened.
        int room = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget).width() - 2;
        if (!box->currentIcon.isNull()) room -= box->iconSize.width() + 4;
        shown.currentText = box->fontMetrics.elidedText(box->currentText, Qt::ElideRight, std::max(0, room));
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }
};

QStyle* compactComboStyle() {
    // Made once and never deleted: widgets may be deleted late (deleteLater),
    // and a style must outlive every widget that uses it.
    static QStyle* const style = new CompactComboStyle;
    return style;
}

}  // namespace

// --- PendingLook -----------------------------------------------------------

void PendingLook::setFont(QWidget* w, FontCache& fonts, const Font& font) {
    // Only the last font set before the widget is shown gets made. The cache is kept by pointer
    // and used at that later time, so it must outlive the wait.
    fonts_ = &fonts;
    font_ = font;
    if (w->isVisible()) apply(w);
}

void PendingLook::setPalette(QWidget* w, const QPalette& palette) {
    palette_ = palette;
    if (w->isVisible()) apply(w);
}

void PendingLook::setHandCursor(QWidget* w, bool hand) {
    handCursor_ = hand;
    if (w->isVisible()) apply(w);
}

// Each value is taken out as it is applied, so showing the widget again without a new setting does
// no work. fonts_ is set together with font_, so it needs no check of its own.
void PendingLook::apply(QWidget* w) {
    if (font_) w->setFont(fonts_->font(*std::exchange(font_, std::nullopt)));
    if (palette_) w->setPalette(*std::exchange(palette_, std::nullopt));
    if (handCursor_) {
        // A waiting false is not the same as nothing waiting: it gives up the widget's own
        // pointer, and the parent's shows again.
        if (*std::exchange(handCursor_, std::nullopt)) w->setCursor(Qt::PointingHandCursor);
        else w->unsetCursor();
    }
}

// --- LoadingIndicator --------------------------------------------------------

LoadingIndicator::LoadingIndicator()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(40, 40);
}

// The movie is neither started nor deleted here. It must stay alive until another one, or null, is
// set, because painting and the next call both use it. The old one is disconnected so that its
// frames cause no more repaints.
void LoadingIndicator::setMovie(QMovie* movie) {
    if (movie_) disconnect(movie_, nullptr, this, nullptr);
    movie_ = movie;
    if (movie_) connect(movie_, &QMovie::frameChanged, this, [this] { update(); });
    update();
}

void LoadingIndicator::paintEvent(QPaintEvent*) {
    if (!movie_) return;
    const QPixmap frame = movie_->currentPixmap();
    QPainter p(this);
    p.drawPixmap((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}

// --- PictureWidget ---------------------------------------------------------

PictureWidget::PictureWidget(PictureCache& cache, QWidget* parent) : QWidget(parent), cache_(cache) {}

void PictureWidget::setPicture(ByteView picture) {
    // Compares address and length, not the bytes: cheap for big pictures, but new content written
    // into the same buffer does not count as a change.
    if (picture.data() == picture_.data() && picture.size() == picture_.size()) return;
    picture_ = picture;
    update();
}

// Asks for the same size as paintEvent does, so it helps only once the widget has its final size.
void PictureWidget::prefetch() { cache_.prefetch(picture_, devicePixels(this, size())); }

void PictureWidget::paintEvent(QPaintEvent*) {
    QImage image = cache_.image(picture_, devicePixels(this, size()));
    if (image.isNull()) return;
    QPainter p(this);
    p.drawImage(QRectF(rect()), image);
}

void PictureWidget::mousePressEvent(QMouseEvent* e) {
    // Only the left button reaches the hook, but every press is accepted, so none travels on to
    // the parent widget.
    if (e->button() == Qt::LeftButton && onPress) onPress(this, e);
    e->accept();
}

// --- TextLabel -------------------------------------------------------------

TextLabel::TextLabel(bool transparent, QWidget* parent) : ShownLater(parent), transparent_(transparent) {
    // Only a plain label fills its background; asking for no fill would still
    // allocate the widget's extra data, for hundreds of hot spots.
    if (!transparent) setAutoFillBackground(true);
}

void TextLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void TextLabel::setCentred(bool centred) {
    if (centred == centred_) return;
    centred_ = centred;
    update();
}

void TextLabel::setTextColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void TextLabel::setOutline(int width) {
    width = std::max(0, width);
    if (width == outline_) return;
    outline_ = width;
    update();
}

void TextLabel::paintEvent(QPaintEvent*) {
    if (text_.isEmpty() && outline_ == 0) return;
    QPainter p(this);
    if (outline_ > 0) {
        QColor frame = color_;
        frame.setAlpha(128);
        // At most half the shorter side, so opposite strips cannot overlap: a 60 x 20 label with
        // outline 15 gets 10, and its side strips shrink to nothing.
        const int w = std::min(outline_, std::min(width(), height()) / 2);
        p.fillRect(QRect(0, 0, width(), w), frame);
        p.fillRect(QRect(0, height() - w, width(), w), frame);
        // The side strips run between the top and bottom ones. Painted over them, the half-opaque
        // colour would come out denser in the corners.
        p.fillRect(QRect(0, w, w, height() - 2 * w), frame);
        p.fillRect(QRect(width() - w, w, w, height() - 2 * w), frame);
    }
    if (text_.isEmpty()) return;
    p.setFont(font());
    p.setPen(color_);
    const int flags = (centred_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    p.drawText(rect(), flags, text_);
}

void TextLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onPress) onPress(this, e);
    e->accept();
}

// --- SuperButton -----------------------------------------------------------

SuperButton::SuperButton(PictureCache& cache, QWidget* parent) : ShownLater(parent), cache_(cache) {
    // Makes Qt send the hover events that event() answers with a repaint.
    setAttribute(Qt::WA_Hover);
    // Pressed with the mouse only: a focused button would take Space and the
    // arrow keys, and a child typing could walk the tool bar to 退出 and press it.
    setFocusPolicy(Qt::NoFocus);
}

void SuperButton::setPicture(ByteView picture) {
    if (picture.data() == picture_.data() && picture.size() == picture_.size()) return;
    picture_ = picture;
    update();
}

void SuperButton::setTextColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

bool SuperButton::event(QEvent* e) {
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) update();
    return ShownLater::event(e);
}

void SuperButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A checked button stays sunken after the mouse lets go. Raised applies only to an enabled
    // button that is not sunken, so the two exclude each other.
    const bool sunken = isDown() || (isCheckable() && isChecked());
    const bool raised = !sunken && isEnabled() && underMouse();
    if (isCheckable() && isChecked() && !isDown()) p.fillRect(rect(), palette().color(QPalette::Midlight));

    QImage face = cache_.image(picture_, devicePixels(this, size()));
    // Picture and caption both move 1 pixel right and down when sunken, so the face moves as one.
    if (!face.isNull()) p.drawImage(QRectF(rect()).translated(sunken ? 1 : 0, sunken ? 1 : 0), face);

    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? color_ : palette().color(QPalette::Disabled, QPalette::ButtonText));
        QRect box = rect().adjusted(1, 1, -1, -1);
        if (sunken) box.translate(1, 1);
        p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
    // Drawn last so the picture does not hide the edge; a button neither sunken nor raised stays
    // flat.
    if (sunken || raised) qDrawShadePanel(&p, rect(), palette(), sunken, 1);
}

// --- ComboBox --------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // Qt delivers the style change during setStyle, so the flag covers just that call; later style
    // changes take QComboBox's normal path.
    styling_ = true;
    setStyle(compactComboStyle());
    styling_ = false;
    // Chosen with the mouse only: with the focus it would take the page keys
    // (PageDown would step through the units instead of turning the page),
    // and a window without focusable buttons gives it the focus at once.
    setFocusPolicy(Qt::NoFocus);
}

void ComboBox::showPopup() {
    QComboBox::showPopup();
    if (popupOpen_) return;
    // Set before the hook runs, so repeated showPopup calls report one opening until hidePopup
    // clears it.
    popupOpen_ = true;
    if (onPopup) onPopup(true);
}

void ComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Qt also calls hidePopup when no list is open, for instance when the box is hidden; those
    // calls are not reported.
    if (!popupOpen_) return;
    popupOpen_ = false;
    if (onPopup) onPopup(false);
}

void ComboBox::changeEvent(QEvent* e) {
    // QComboBox answers a style change by building its drop-down list (a
    // few milliseconds at start-up); a new box has nothing laid out for the
    // old style yet, and builds the list for its style when it first needs it.
    if (styling_ && e->type() == QEvent::StyleChange) {
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

// --- Edit boxes ------------------------------------------------------------

void LineEdit::keyPressEvent(QKeyEvent* e) {
    // The hook may delete this box, for instance by closing its window. The pointer then turns
    // null and the base class is not called on a dead object. Otherwise the key goes on to the
    // box, whatever the hook did with the event.
    QPointer<LineEdit> self(this);
    if (onKey) onKey(e);
    if (self) QLineEdit::keyPressEvent(e);
}

void LineEdit::mousePressEvent(QMouseEvent* e) {
    QPointer<LineEdit> self(this);
    if (e->button() == Qt::LeftButton && onPress) onPress(this, e);
    if (self) QLineEdit::mousePressEvent(e);
}

void LineEdit::focusInEvent(QFocusEvent* e) {
    ShownLater::focusInEvent(e);
    // The hook runs last, when the box has already dealt with the focus change, and nothing here
    // touches the box afterwards.
    if (onFocus) onFocus(true);
}

void LineEdit::focusOutEvent(QFocusEvent* e) {
    ShownLater::focusOutEvent(e);
    if (onFocus) onFocus(false);
}

TextEdit::TextEdit(QWidget* parent) : ShownLater(parent) {
    // With the bar always there, the width for wrapped lines does not change as the text grows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextEdit::keyPressEvent(QKeyEvent* e) {
    QPointer<TextEdit> self(this);
    if (onKey) onKey(e);
    if (self) QPlainTextEdit::keyPressEvent(e);
}

void TextEdit::mousePressEvent(QMouseEvent* e) {
    QPointer<TextEdit> self(this);
    // Qt passes on presses made in the viewport, so the event's position is in the viewport's
    // coordinates although the hook receives the edit box.
    if (e->button() == Qt::LeftButton && onPress) onPress(this, e);
    if (self) QPlainTextEdit::mousePressEvent(e);
}

void TextEdit::focusInEvent(QFocusEvent* e) {
    ShownLater::focusInEvent(e);
    if (onFocus) onFocus(true);
}

void TextEdit::focusOutEvent(QFocusEvent* e) {
    ShownLater::focusOutEvent(e);
    if (onFocus) onFocus(false);
}

// --- WindowWidget ----------------------------------------------------------

WindowWidget::WindowWidget()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (onKey) onKey(e);
    QWidget::keyPressEvent(e);
}

void WindowWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // This also comes when the program itself changes the state, so the hook hears of both.
    if (e->type() == QEvent::WindowStateChange && onStateChange) onStateChange();
}

void WindowWidget::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Until the window manager has added its frame, the outer size equals the client size. The
    // first difference, say 802 x 632 around 800 x 600, means the frame is known.
    if (frameKnown_ || frameGeometry().size() == size()) return;
    // Set before the hook, which may move the window and so come back here.
    frameKnown_ = true;
    if (onFrameKnown) onFrameKnown();
}

void WindowWidget::closeEvent(QCloseEvent* e) {
    // The model decides: it destroys the window, and the view then removes it.
    e->ignore();
    // The event is already refused by now, so without a hook the close box does nothing.
    if (onClose) onClose();
}

}  // namespace ui::qt
