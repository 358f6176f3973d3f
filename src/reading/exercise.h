// What plugs into the ReadingWindow: the page exercises, the word drill and
// the exercise windows each implement Exercise. The reading window calls
// every registered exercise, in the order of registration, at each step of
// its life; it names none of them. Every call does nothing unless overridden.
#pragma once

#include "ui/component.h"

namespace reading {

// The scale of one build: 800 x 600, or the whole screen. Every scaled value
// is computed in double precision and truncated toward zero once.
struct Scale {
    double w = 800, h = 600;
    double x() const { return w / 800.0; }
    double y() const { return (h - 60.0) / 540.0; }
    // Vertical places scale through (H - 60) * v / 540 rather than by the
    // factor y(), which differs in the last bits; both forms are kept as they are.
    int top(int v) const { return static_cast<int>((h - 60.0) * v / 540.0); }
    int left(int v) const { return static_cast<int>(x() * v); }
    int width(int v) const { return static_cast<int>(x() * v); }
    int heightByFactor(int v) const { return static_cast<int>(y() * v); }
    int heightByBand(int v) const { return static_cast<int>((h - 60.0) * v / 540.0); }
};

// How the page is being left.
enum class Turn { Next, Previous, Unit };

class Exercise {
public:
    virtual ~Exercise() = default;

    // --- While the design is built (once per opening of the window) ---
    // Each tool-bar button (names as in readingdesign: 超级按钮_练一练 …).
    virtual void designToolButton(const ui::Text& /*name*/, ui::DesignNode& /*button*/) {}
    // Each tick box and answer box of textbook page `page` (0..35), K from 1.
    virtual void designTickBox(int /*page*/, int /*k*/, ui::DesignNode& /*box*/) {}
    virtual void designAnswerBox(int /*page*/, int /*k*/, ui::DesignNode& /*box*/) {}
    // The drill page's picture 图片框底图背单词, to which drill controls are added.
    virtual void designDrillPage(ui::DesignNode& /*picture*/) {}
    // The whole window, last: components of the window's own.
    virtual void designWindow(ui::DesignNode& /*window*/) {}

    // --- Creation, after the page area is scaled and before the tool bar is ---
    // The window's own state starts over here (also after a full-screen rebuild).
    virtual void windowCreated(const Scale& /*scale*/) {}
    // After page change loaded page `page` and set the tool-bar buttons.
    virtual void pageChanged(int /*page*/) {}
    // Page turning or unit choice is leaving the page: the reading window has
    // stopped or kept the sound, hidden the marks, disabled the overlays and is
    // emptying the current-page lists.
    virtual void pageTurning(Turn /*turn*/) {}
    // A press on an enabled quiz overlay, in the overlay's own coordinates.
    virtual void overlayPressed(int /*x*/, int /*y*/) {}
    // The program is ending (every window is gone); state is released next.
    virtual void atExit() {}
};

}  // namespace reading
