// What plugs into the ReadingWindow: the page exercises, the word drill and
// the exercise windows each implement Exercise. The reading window calls
// every registered exercise, in the order of registration, at each step of
// its life; it names none of them. Every call does nothing unless overridden.
// An exercise reaches the window through the ReadingHost it is made with.
#pragma once

#include <functional>
#include <utility>

#include "reading/readinghost.h"
#include "ui/component.h"

namespace reading {

// The scale of one build: 800 x 600, or the whole screen. Every scaled value
// is computed in double precision and truncated toward zero once.
struct Scale {
    double w = 800, h = 600;
    double x() const { return w / 800.0; }
    double y() const { return (h - 60.0) / 540.0; }
    // Vertical places and band heights scale through (H - 60) * v / 540
    // rather than by the factor y(), which differs in the last bits; picture
    // heights use the factor. Both forms are kept as they are.
    int left(int v) const { return static_cast<int>(x() * v); }
    int width(int v) const { return static_cast<int>(x() * v); }
    int top(int v) const { return byBand(v); }
    int heightByBand(int v) const { return byBand(v); }
    int heightByFactor(int v) const { return static_cast<int>(y() * v); }
    // A box that keeps its size and moves to where the middle of its scaled
    // design box would be.
    int centredLeft(int left, int width) const { return static_cast<int>(x() * left + (x() * width) / 2); }
    int centredTop(int top, int height) const {
        return static_cast<int>((h - 60.0) * top / 540.0 + (y() * height) / 2);
    }

private:
    int byBand(int v) const { return static_cast<int>((h - 60.0) * v / 540.0); }
};

// The tool-bar buttons an exercise gives an action.
enum class ToolButton { Practice, Find, FillIn, WordOrder, Drill };

class Exercise {
public:
    virtual ~Exercise() = default;

    // --- While the design is built (once per opening of the window) ---
    virtual void designToolButton(ToolButton /*button*/, ui::DesignNode& /*node*/) {}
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
    // Once for every page change and every tidying of the page (a turn whose
    // message kept the page included), after the shown page's items are
    // loaded and the tool-bar buttons set.
    virtual void pageChanged(const PageChange& /*change*/) {}
    // A press on an enabled quiz overlay, in its page picture's coordinates.
    virtual void overlayPressed(int /*x*/, int /*y*/) {}
    // The program is ending (every window is gone); state is released next.
    virtual void atExit() {}
};

// An exercise that only gives one tool-bar button its action (the exercise
// windows: the button opens the window).
class ToolButtonExercise : public Exercise {
public:
    ToolButtonExercise(ToolButton button, std::function<void()> action)
        : button_(button), action_(std::move(action)) {}

    void designToolButton(ToolButton button, ui::DesignNode& node) override {
        if (button == button_) node.on(ui::EventKind::Clicked, [this](const ui::Event&) { action_(); });
    }

private:
    ToolButton button_;
    std::function<void()> action_;
};

}  // namespace reading
