// The Qt widgets that show the component kinds. They only draw and report
// user input through hooks the view installs; every state they show is
// pushed in by the view from the model, and none is changed on their own
// (buttons and check boxes do not toggle themselves).
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

#include "ui/value.h"

namespace ui::qt {

class PictureCache;

using MouseHook = std::function<void(QMouseEvent*)>;
using KeyHook = std::function<void(QKeyEvent*)>;

// Picture box: the picture stretched to the whole box.
class PictureWidget : public QWidget {
public:
    PictureWidget(PictureCache& cache, QWidget* parent);
    void setPicture(ByteView picture);
    ByteView picture() const { return picture_; }
    MouseHook onPress;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    PictureCache& cache_;
    ByteView picture_;
};

// Label and transparent label. A transparent one draws its text alone, so
// the components behind it show through; it takes presses over its whole
// area all the same.
class TextLabel : public QWidget {
public:
    TextLabel(bool transparent, QWidget* parent);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setCentred(bool centred);
    bool centred() const { return centred_; }
    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }
    bool transparent() const { return transparent_; }
    MouseHook onPress;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    bool transparent_;
    bool centred_ = false;
    QString text_;
    QColor color_{Qt::black};
};

// Super button: a flat button that rises under the mouse and sinks while
// pressed or checked, with a word-wrapped caption and an optional picture face.
class SuperButton : public QAbstractButton {
public:
    SuperButton(PictureCache& cache, QWidget* parent);
    void setPicture(ByteView picture);
    ByteView picture() const { return picture_; }
    void setTextColor(const QColor& color);
    QSize sizeHint() const override { return {40, 30}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override {}  // the model toggles the checked state
    bool event(QEvent* e) override;

private:
    PictureCache& cache_;
    ByteView picture_;
    QColor color_{Qt::black};
};

// Check box whose ticked state only the model changes.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};

// Single-line edit box; onKey runs before the key reaches the box.
class LineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    KeyHook onKey;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Multi-line edit box with a vertical scroll bar.
class TextEdit : public QPlainTextEdit {
public:
    explicit TextEdit(QWidget* parent);
    KeyHook onKey;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Top-level window; its close box asks the model instead of closing.
class WindowWidget : public QWidget {
public:
    WindowWidget() = default;
    std::function<void()> onClose;
    // Keys that no component took (page keys, say) reach the window.
    KeyHook onKey;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace ui::qt
