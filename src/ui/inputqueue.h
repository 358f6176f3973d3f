// User input as data: what the child did and where, and the queue that
// holds it while a handler runs (a wait, a message box). Each entry says its
// kind and its target, so the rule about what waits and what goes ahead can
// tell a press on a page (Press, PressAt) from a button's click, a choice in
// a list or the close box.
//
// That rule: a feedback wait holds up nothing but itself. When the handler
// that waited returns, the controls and the typing queued meanwhile are
// handled first, in the order they came; then the first answer made during
// the wait; the other answers are dropped, since each would start a wait of
// its own and a child's ten quick taps would hold the program for half a
// minute.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "ui/component.h"

namespace ui {

enum class InputKind {
    Press,       // left button on a component, in its coordinates
    PressAt,     // left button at a point of a window's client area (hit tested when handled)
    Click,       // a button or check box clicked
    SetContent,  // an edit box's content typed
    Key,         // a key typed on an edit box or a window
    SelectItem,  // a combo box item chosen
    SelectPage,  // a tab page chosen
    Close,       // a window's close box
    Moved,       // the end of a drag started by beginMove
};

// What a queued input is to that rule.
enum class InputClass {
    Control,  // goes ahead: tool-bar buttons and lists, 退出, 返回, close boxes, page keys, tab pages
    Typing,   // kept with the controls, in order: content typed, presses into and other keys to edit boxes, drags
    Answer,   // a press on a page, an answer button, Enter in an edit box: only the first is kept
};

struct Input {
    InputKind kind = InputKind::Click;
    ComponentRef target;  // the component, or the window itself ({window, 0}) for PressAt and Close
    int x = 0, y = 0;     // Press, PressAt: the point; Moved: the new left, top
    int number = 0;       // Key: the key code; SelectItem, SelectPage: the index
    Text text;            // SetContent: the whole new content
    Text base;            // SetContent: the content it was typed over (the box's, or the entry queued before)

    static Input press(ComponentRef ref, int x, int y) { return {InputKind::Press, ref, x, y, 0, {}, {}}; }
    static Input pressAt(int window, int x, int y) { return {InputKind::PressAt, {window, 0}, x, y, 0, {}, {}}; }
    static Input click(ComponentRef ref) { return {InputKind::Click, ref, 0, 0, 0, {}, {}}; }
    static Input setContent(ComponentRef ref, Text t, Text base = {}) {
        return {InputKind::SetContent, ref, 0, 0, 0, std::move(t), std::move(base)};
    }
    static Input key(ComponentRef ref, int code) { return {InputKind::Key, ref, 0, 0, code, {}, {}}; }
    static Input selectItem(ComponentRef ref, int i) { return {InputKind::SelectItem, ref, 0, 0, i, {}, {}}; }
    static Input selectPage(ComponentRef ref, int i) { return {InputKind::SelectPage, ref, 0, 0, i, {}, {}}; }
    static Input close(int window) { return {InputKind::Close, {window, 0}, 0, 0, 0, {}, {}}; }
    static Input moved(ComponentRef ref, int left, int top) { return {InputKind::Moved, ref, left, top, 0, {}, {}}; }

    friend bool operator==(const Input&, const Input&) = default;
};

using InputClassifier = std::function<InputClass(const Input&)>;

// Typing queued behind a handler was typed over base, what the box showed
// then; the handler may since have written the box (emptied it after a wrong
// answer, say). The same keystrokes made on what it holds now: the characters
// typed and deleted at the same place, counted from the end when they were
// made at the end of base. With now equal to base, typed itself.
Text retyped(const Text& base, const Text& typed, const Text& now);

// Oldest first. take() hands out the entries one at a time as the rule above
// orders them. The rule is about waits: an answer made while no wait ran (a
// message box was open, say) is kept in order like typing.
class InputQueue {
public:
    void push(Input input, bool duringWait = false) {
        items_.push_back(std::move(input));
        duringWait_.push_back(duringWait);
    }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    // The next entry to handle, taken out of the queue (the queue must not
    // be empty): the oldest control, typing or answer made outside a wait;
    // with none left, the oldest answer, and every other answer goes into
    // dropped. Without a classifier every entry is taken in order.
    Input take(const InputClassifier& classify, std::vector<Input>* dropped = nullptr);
    // Oldest first.
    const std::deque<Input>& pending() const { return items_; }

private:
    std::deque<Input> items_;
    std::deque<bool> duringWait_;  // beside items_: made while a wait ran
};

}  // namespace ui
