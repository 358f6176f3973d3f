// The Qt widgets that show the component kinds. They only draw and report
// user input through hooks the view installs; every state they show is
// pushed in by the view from the model, and none is changed on their own
// (buttons and check boxes do not toggle themselves).
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QMovie>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/value.h"

namespace ui::qt {

class FontCache;
class PictureCache;

// The widget comes along, so that a hook needs no more than its component.
using MouseHook = std::function<void(QWidget* self, QMouseEvent*)>;
using KeyHook = std::function<void(QKeyEvent*)>;
using FocusHook = std::function<void(bool gained)>;

// What a widget shows only on the screen: its font, palette and mouse
// pointer. A window holds hundreds of components on pages that are not
// shown, and changing these costs Qt a good deal per widget (a font change
// lays an edit box out again), so while a widget is not visible they wait
// here and are applied when it is next shown; until then font(), palette()
// and cursor() still give the widget's earlier ones.
class PendingLook {
public:
    // The design font becomes a QFont only when the widget shows it: making
    // a font of a new size loads a font engine, and most sizes a window's
    // design holds belong to components not shown at first.
    void setFont(QWidget* w, FontCache& fonts, const Font& font);
    void setPalette(QWidget* w, const QPalette& palette);
    // The palette the widget shows, or will once shown.
    QPalette palette(const QWidget* w) const { return palette_ ? *palette_ : w->palette(); }
    void setHandCursor(QWidget* w, bool hand);
    void apply(QWidget* w);

private:
    FontCache* fonts_ = nullptr;
    std::optional<Font> font_;
    std::optional<QPalette> palette_;
    std::optional<bool> handCursor_;
};

// A widget class whose look waits in a PendingLook while it is hidden.
class HasPendingLook {
public:
    PendingLook look;
};

template <typename Base>
class ShownLater : public Base, public HasPendingLook {
public:
    using Base::Base;

protected:
    void showEvent(QShowEvent* e) override {
        look.apply(this);
        Base::showEvent(e);
    }
};

// Picture box: the picture stretched to the whole box.
class PictureWidget : public QWidget {
public:
    PictureWidget(PictureCache& cache, QWidget* parent);
    void setPicture(ByteView picture);
    ByteView picture() const { return picture_; }
    // Has the picture decoded ahead at the widget's present size.
    void prefetch();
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
class TextLabel : public ShownLater<QWidget> {
public:
    TextLabel(bool transparent, QWidget* parent);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setCentred(bool centred);
    bool centred() const { return centred_; }
    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }
    // A frame of that many pixels along the edges, in the text colour at
    // half opacity, so what lies behind still shows through it (0: none).
    void setOutline(int width);
    int outline() const { return outline_; }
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
    int outline_ = 0;
};

// Super button: a flat button that rises under the mouse and sinks while
// pressed or checked, with a word-wrapped caption and an optional picture face.
// It never takes the keyboard focus, so no key presses it.
class SuperButton : public ShownLater<QAbstractButton> {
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
// Check box: ticked with the mouse only, like the buttons. With the focus it
// would take Space (a window's first check box gets the focus when it opens,
// and Space would untick a switch while the child types a word elsewhere).
class CheckBox : public ShownLater<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent) : ShownLater(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void nextCheckState() override {}
};

// Combo box for the designs' small sizes (the unit choice is 60 x 20): a
// narrow drop-down arrow and little padding leave its text the room, and a
// text still too wide ends in "…" instead of being cut by the arrow. It takes
// no keyboard focus, so the page keys reach the window.
class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget* parent);
    // The drop-down list opens (true) or closes.
    std::function<void(bool)> onPopup;
    void showPopup() override;
    void hidePopup() override;

protected:
    void changeEvent(QEvent* e) override;

private:
    bool styling_ = false;
    bool popupOpen_ = false;
};

// Single-line edit box; onKey runs before the key reaches the box, onFocus
// when the box gains or loses the keyboard focus, onPress at a left press
// into it (the box has taken the focus by then).
class LineEdit : public ShownLater<QLineEdit> {
public:
    using ShownLater::ShownLater;
    KeyHook onKey;
    FocusHook onFocus;
    MouseHook onPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// Multi-line edit box with a vertical scroll bar; its hooks as LineEdit's.
class TextEdit : public ShownLater<QPlainTextEdit> {
public:
    explicit TextEdit(QWidget* parent);
    KeyHook onKey;
    FocusHook onFocus;
    MouseHook onPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// The loading indicator: a frameless 40 x 40 window showing the frames of an
// animated picture, centred. It draws no text, so showing it (the program's
// first window) does not wait for the fonts to be read.
class LoadingIndicator : public QWidget {
public:
    LoadingIndicator();
    void setMovie(QMovie* movie);
    QMovie* movie() const { return movie_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMovie* movie_ = nullptr;
};

// Top-level window; its close box asks the model instead of closing.
// Its frame has a title, the minimise and the close box, but no maximise
// box: a window is always shown at its design size or on the whole screen.
class WindowWidget : public QWidget {
public:
    WindowWidget();
    std::function<void()> onClose;
    // The window system changed the window's state (maximised it, say).
    std::function<void()> onStateChange;
    // Keys that no component took (page keys, say) reach the window.
    KeyHook onKey;
    // The window manager's frame is known for the first time (its size
    // counts where the window is placed).
    std::function<void()> onFrameKnown;

protected:
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool frameKnown_ = false;
};

}  // namespace ui::qt
