// Reach of user input over the stored windows and components.
#include "ui/hittest.h"

#include <algorithm>

namespace ui {

// Answers input questions by walking two orders kept in the store: the open windows, oldest first,
// and each component's children, back to front. Queries that take a ref check that it exists
// before dereferencing its window, then pass the window record and component index to private
// helpers, which climb the parent links or, for a hit, descend through the children. Index 0 is
// the window itself, so a hit result of 0 means no component. Nothing is cached here.
bool HitTester::windowTakesInput(WindowId window) const {
    bool found = false;
    for (auto& w : store_.openWindows()) {
        // The else keeps a dialog from blocking itself: only dialogs later in the list count.
        if (w->id == window) found = true;
        else if (found && w->dialog) return false;
    }
    return found;
}

WindowId HitTester::activeWindow() const {
    const auto& open = store_.openWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->dialog) return (*it)->id;
    return open.empty() ? 0 : open.back()->id;
}

bool HitTester::takesInput(ComponentRef ref) const {
    if (!store_.exists(ref)) return false;
    const WindowInstance& w = *store_.window(ref.window);
    return windowTakesInput(ref.window) && shown(w, ref.component) && enabled(w, ref.component) &&
           !covered(w, ref.component);
}

bool HitTester::isShown(ComponentRef ref) const {
    return store_.exists(ref) && shown(*store_.window(ref.window), ref.component);
}

bool HitTester::isCovered(ComponentRef ref) const {
    return store_.exists(ref) && covered(*store_.window(ref.window), ref.component);
}

Rect HitTester::place(ComponentRef ref) const {
    return store_.exists(ref) ? place(*store_.window(ref.window), ref.component) : Rect{};
}

std::pair<int, int> HitTester::windowPosition(ComponentRef ref) const {
    if (ref.component <= 0 || !store_.exists(ref)) return {0, 0};
    const WindowInstance& w = *store_.window(ref.window);
    int x = 0, y = 0;
    // Stops before index 0, so the window's own place is not added. A box at (10, 5) in a panel at
    // (100, 40) gives (110, 45).
    for (int c = ref.component; c > 0; c = w.comps[c].parent) {
        const Rect r = place(w, c);
        x += r.left;
        y += r.top;
    }
    return {x, y};
}

ComponentRef HitTester::hitTest(WindowId window, int x, int y) const {
    const WindowInstance* w = store_.window(window);
    if (!w || !selfShown(*w, 0) || w->comps[0].props.disabled) return {};
    const int c = hitIn(*w, 0, x, y);
    return c > 0 ? ComponentRef{window, c} : ComponentRef{};
}

Rect HitTester::place(const WindowInstance& w, int c) const {
    const StoredComponent& k = w.comps[c];
    if (k.kind == Kind::TabPage && k.parent >= 0)
        return Rect{0, 0, w.comps[k.parent].props.width, w.comps[k.parent].props.height};
    return Rect{k.props.left, k.props.top, k.props.width, k.props.height};
}

// A tab page is shown only while it is its control's current page.
bool HitTester::selfShown(const WindowInstance& w, int c) const {
    const StoredComponent& k = w.comps[c];
    if (!k.props.visible) return false;
    if (k.kind == Kind::TabPage && k.parent >= 0 && w.comps[k.parent].kind == Kind::TabControl)
        return store_.pageIndex(w, c) == w.comps[k.parent].props.currentPage;
    return true;
}

bool HitTester::shown(const WindowInstance& w, int c) const {
    for (; c >= 0; c = w.comps[c].parent)
        if (!selfShown(w, c)) return false;
    return true;
}

bool HitTester::enabled(const WindowInstance& w, int c) const {
    for (; c >= 0; c = w.comps[c].parent)
        if (w.comps[c].props.disabled) return false;
    return true;
}

// Components in front of c in its parent are its siblings after it.
bool HitTester::covered(const WindowInstance& w, int c) const {
    // Each level compares whole rectangles in one parent's coordinates. After the first step up,
    // the ancestor's rectangle is tested instead of the component's, so an overlay beside a panel
    // must hold the whole panel to cover a box inside it.
    for (; c > 0; c = w.comps[c].parent) {
        const std::vector<int>& siblings = w.comps[w.comps[c].parent].children;
        auto it = std::find(siblings.begin(), siblings.end(), c);
        if (it == siblings.end()) continue;
        const Rect r = place(w, c);
        for (++it; it != siblings.end(); ++it) {
            const StoredComponent& s = w.comps[*it];
            // A disabled sibling lets presses through in hitIn, so it does not count as covering
            // here either.
            if (!s.props.covering || s.props.disabled || !selfShown(w, *it)) continue;
            if (place(w, *it).holds(r)) return true;
        }
    }
    return false;
}

int HitTester::hitIn(const WindowInstance& w, int parent, int x, int y) const {
    const auto& children = w.comps[parent].children;
    // Runs from the last child back, so the front one wins where siblings overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const int c = *it;
        if (!selfShown(w, c) || w.comps[c].props.disabled) continue;  // disabled: presses go through
        const Rect r = place(w, c);
        if (!r.contains(x, y)) continue;
        // Children are placed relative to c, so the point is shifted first: (115, 50) in a panel
        // at (100, 40) becomes (15, 10). A child's part outside its parent is never reached.
        const int deeper = hitIn(w, c, x - r.left, y - r.top);
        return deeper > 0 ? deeper : c;
    }
    return 0;
}

}  // namespace ui
