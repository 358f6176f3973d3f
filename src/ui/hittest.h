// Where user input can land, read from the property store: which window
// takes input (no dialog opened after it is still open), which components
// are shown, enabled and not covered, where a component lies in its window,
// and what is in front at a window point. It only reads; it changes nothing.
#pragma once

#include <utility>

#include "ui/componentstore.h"

namespace ui {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
    bool holds(const Rect& r) const {
        return left <= r.left && top <= r.top && left + width >= r.left + r.width && top + height >= r.top + r.height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class HitTester {
public:
    explicit HitTester(const ComponentStore& store) : store_(store) {}

    // --- Modality
    // Whether the window is open and no dialog opened after it is still open.
    bool windowTakesInput(WindowId window) const;
    // The window that takes input now: the newest dialog, or without one the
    // newest window; 0 when none is open.
    WindowId activeWindow() const;

    // --- Components
    // Shown, enabled, not covered, in a window that takes input.
    bool takesInput(ComponentRef ref) const;
    // Visible itself and all its ancestors (tab pages only while current).
    bool isShown(ComponentRef ref) const;
    // Whether a shown, enabled covering component in front of it (or of one
    // of its parents) holds its whole rectangle: the quiz overlay over a
    // page's boxes.
    bool isCovered(ComponentRef ref) const;
    // Place in the parent's client area; a tab page fills its control.
    Rect place(ComponentRef ref) const;
    // Position in the window's client coordinates.
    std::pair<int, int> windowPosition(ComponentRef ref) const;
    // The component in front at a window point that takes presses: shown and
    // enabled (a disabled one lets presses through). Unset when nothing but
    // the window is there.
    ComponentRef hitTest(WindowId window, int x, int y) const;

private:
    Rect place(const WindowInstance& w, int c) const;
    bool selfShown(const WindowInstance& w, int c) const;
    bool shown(const WindowInstance& w, int c) const;
    bool enabled(const WindowInstance& w, int c) const;
    bool covered(const WindowInstance& w, int c) const;
    int hitIn(const WindowInstance& w, int parent, int x, int y) const;

    const ComponentStore& store_;
};

}  // namespace ui
