// User input as data: what the child did and where, and the queue that
// holds it while a handler runs (a wait, a message box). Each entry says its
// kind and its target, so a rule about what waits and what goes ahead can
// tell a press on a page (Press, PressAt) from a button's click, a choice in
// a list or the close box; the queue itself keeps every entry in order.
#pragma once

#include <cstddef>
#include <deque>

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

struct Input {
    InputKind kind = InputKind::Click;
    ComponentRef target;  // the component, or the window itself ({window, 0}) for PressAt and Close
    int x = 0, y = 0;     // Press, PressAt: the point; Moved: the new left, top
    int number = 0;       // Key: the key code; SelectItem, SelectPage: the index
    Text text;            // SetContent: the whole new content

    static Input press(ComponentRef ref, int x, int y) { return {InputKind::Press, ref, x, y, 0, {}}; }
    static Input pressAt(int window, int x, int y) { return {InputKind::PressAt, {window, 0}, x, y, 0, {}}; }
    static Input click(ComponentRef ref) { return {InputKind::Click, ref, 0, 0, 0, {}}; }
    static Input setContent(ComponentRef ref, Text t) { return {InputKind::SetContent, ref, 0, 0, 0, std::move(t)}; }
    static Input key(ComponentRef ref, int code) { return {InputKind::Key, ref, 0, 0, code, {}}; }
    static Input selectItem(ComponentRef ref, int i) { return {InputKind::SelectItem, ref, 0, 0, i, {}}; }
    static Input selectPage(ComponentRef ref, int i) { return {InputKind::SelectPage, ref, 0, 0, i, {}}; }
    static Input close(int window) { return {InputKind::Close, {window, 0}, 0, 0, 0, {}}; }
    static Input moved(ComponentRef ref, int left, int top) { return {InputKind::Moved, ref, left, top, 0, {}}; }

    friend bool operator==(const Input&, const Input&) = default;
};

// First in, first out.
class InputQueue {
public:
    void push(Input input) { items_.push_back(std::move(input)); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    // The oldest entry, taken out of the queue (the queue must not be empty).
    Input take() {
        Input first = std::move(items_.front());
        items_.pop_front();
        return first;
    }
    // Oldest first.
    const std::deque<Input>& pending() const { return items_; }

private:
    std::deque<Input> items_;
};

}  // namespace ui
