#include "ui/qt/componentwidgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <qdrawutil.h>

#include "ui/qt/picturecache.h"

namespace ui::qt {

namespace {

QSize devicePixels(const QWidget* w, QSize logical) {
    return (QSizeF(logical) * w->devicePixelRatioF()).toSize();
}

}  // namespace

// --- PictureWidget ---------------------------------------------------------

PictureWidget::PictureWidget(PictureCache& cache, QWidget* parent) : QWidget(parent), cache_(cache) {}

void PictureWidget::setPicture(ByteView picture) {
    if (picture.data() == picture_.data() && picture.size() == picture_.size()) return;
    picture_ = picture;
    update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QImage image = cache_.image(picture_, devicePixels(this, size()));
    if (image.isNull()) return;
    QPainter p(this);
    p.drawImage(QRectF(rect()), image);
}

void PictureWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onPress) onPress(e);
    e->accept();
}

// --- TextLabel -------------------------------------------------------------

TextLabel::TextLabel(bool transparent, QWidget* parent) : QWidget(parent), transparent_(transparent) {
    setAutoFillBackground(!transparent);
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

void TextLabel::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_);
    const int flags = (centred_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    p.drawText(rect(), flags, text_);
}

void TextLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onPress) onPress(e);
    e->accept();
}

// --- SuperButton -----------------------------------------------------------

SuperButton::SuperButton(PictureCache& cache, QWidget* parent) : QAbstractButton(parent), cache_(cache) {
    setAttribute(Qt::WA_Hover);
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
    return QAbstractButton::event(e);
}

void SuperButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool sunken = isDown() || (isCheckable() && isChecked());
    const bool raised = !sunken && isEnabled() && underMouse();
    if (isCheckable() && isChecked() && !isDown()) p.fillRect(rect(), palette().color(QPalette::Midlight));

    QImage face = cache_.image(picture_, devicePixels(this, size()));
    if (!face.isNull()) p.drawImage(QRectF(rect()).translated(sunken ? 1 : 0, sunken ? 1 : 0), face);

    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? color_ : palette().color(QPalette::Disabled, QPalette::ButtonText));
        QRect box = rect().adjusted(1, 1, -1, -1);
        if (sunken) box.translate(1, 1);
        p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
    if (sunken || raised) qDrawShadePanel(&p, rect(), palette(), sunken, 1);
}

// --- Edit boxes ------------------------------------------------------------

void LineEdit::keyPressEvent(QKeyEvent* e) {
    QPointer<LineEdit> self(this);
    if (onKey) onKey(e);
    if (self) QLineEdit::keyPressEvent(e);
}

TextEdit::TextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextEdit::keyPressEvent(QKeyEvent* e) {
    QPointer<TextEdit> self(this);
    if (onKey) onKey(e);
    if (self) QPlainTextEdit::keyPressEvent(e);
}

// --- WindowWidget ----------------------------------------------------------

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (onKey) onKey(e);
    QWidget::keyPressEvent(e);
}

void WindowWidget::closeEvent(QCloseEvent* e) {
    // The model decides: it destroys the window, and the view then removes it.
    e->ignore();
    if (onClose) onClose();
}

}  // namespace ui::qt
