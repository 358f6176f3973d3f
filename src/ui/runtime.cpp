// The component layer's model: open window instances with their components,
// property reads and writes by role, events with the stack of event
// components, lookups, hit testing, modality, and the queue that holds user
// input while a handler runs. It draws nothing; the observer is told of
// every change at once.
#include "ui/runtime.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_map>

#include "core/text.h"

namespace ui {

namespace {

struct Comp {
    Kind kind = Kind::GroupBox;
    Text name;
    Props props;
    std::vector<std::pair<EventKind, Handler>> handlers;
    int parent = -1;            // -1 for the window itself
    std::vector<int> children;  // back to front
};

struct Instance {
    WindowId id = 0;
    bool dialog = false;
    std::vector<Comp> comps;  // index = component id; 0 is the window
    std::unordered_map<Text, int> names;
};

bool isTextRole(Role role) { return role == Role::Tag || role == Role::Caption || role == Role::ToolTip; }

int toIntLoose(const Value& v) { return v.isText() ? tagNumber(v.toText()) : v.toInt(); }

Text toTextLoose(const Value& v) { return v.isInt() ? intToText(v.toInt()) : v.toText(); }

// Colours may also be written as a 0x00BBGGRR word.
Color toColorLoose(const Value& v) {
    if (v.isInt()) {
        int w = v.toInt();
        return Color{w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF};
    }
    return v.toColor();
}

}  // namespace

int tagNumber(const Text& tag) {
    std::size_t i = 0;
    while (i < tag.size() && tag[i] == ' ') ++i;
    bool negative = false;
    if (i < tag.size() && (tag[i] == '-' || tag[i] == '+')) {
        negative = tag[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < tag.size() && tag[i] >= '0' && tag[i] <= '9'; ++i) {
        n = n * 10 + (tag[i] - '0');
        if (n > std::numeric_limits<int>::max()) {
            n = std::numeric_limits<int>::max();
            break;
        }
    }
    return static_cast<int>(negative ? -n : n);
}

struct Runtime::Impl {
    Runtime& rt;
    Services services;
    IViewObserver* observer = nullptr;

    std::unordered_map<Text, WindowId> windowIds;
    std::vector<std::unique_ptr<Instance>> open;     // in opening order
    std::vector<std::unique_ptr<Instance>> closing;  // destroyed, released after the outermost handler

    int depth = 0;  // handlers (and waits, message boxes) running
    bool settling = false;
    bool allClosedPending = false;
    std::deque<std::function<void()>> queue;
    std::vector<ComponentRef> eventStack;

    std::mt19937 random{5489u};
    std::uint32_t seedOffset = 0;

    Impl(Runtime& r, Services s) : rt(r), services(s) {}

    // --- Scope of a handler: queued input and deferred releases wait for it.
    struct Scope {
        Impl& d;
        explicit Scope(Impl& impl) : d(impl) { ++d.depth; }
        ~Scope() {
            if (--d.depth == 0) d.settle();
        }
    };

    void settle() {
        if (settling) return;
        settling = true;
        for (;;) {
            closing.clear();
            if (queue.empty()) break;
            auto input = std::move(queue.front());
            queue.pop_front();
            input();
        }
        if (allClosedPending && open.empty()) {
            allClosedPending = false;
            if (observer) observer->allWindowsClosed();
        }
        settling = false;
    }

    // Runs the input now, or after the outermost handler when one is running.
    template <typename F>
    void input(F f) {
        if (depth > 0) {
            queue.emplace_back(std::move(f));
            return;
        }
        f();
        if (depth == 0) settle();
    }

    // --- Lookups
    Instance* instance(WindowId w) const {
        for (auto& i : open)
            if (i->id == w) return i.get();
        return nullptr;
    }
    Comp* comp(ComponentRef ref) const {
        if (!ref.isSet()) return nullptr;
        Instance* i = instance(ref.window);
        if (!i || ref.component < 0 || ref.component >= static_cast<int>(i->comps.size())) return nullptr;
        return &i->comps[ref.component];
    }

    // Whether no dialog opened after this window is still open.
    bool windowTakesInput(WindowId w) const {
        bool found = false;
        for (auto& i : open) {
            if (i->id == w) found = true;
            else if (found && i->dialog) return false;
        }
        return found;
    }

    int pageCount(const Instance& w, int tab) const {
        int n = 0;
        for (int c : w.comps[tab].children)
            if (w.comps[c].kind == Kind::TabPage) ++n;
        return n;
    }
    // 0-based index of a tab page among its control's pages.
    int pageIndex(const Instance& w, int page) const {
        int parent = w.comps[page].parent;
        if (parent < 0) return -1;
        int n = 0;
        for (int c : w.comps[parent].children) {
            if (c == page) return n;
            if (w.comps[c].kind == Kind::TabPage) ++n;
        }
        return -1;
    }
    // A tab page is shown only while it is its control's current page.
    bool selfShown(const Instance& w, int c) const {
        const Comp& k = w.comps[c];
        if (!k.props.visible) return false;
        if (k.kind == Kind::TabPage && k.parent >= 0 && w.comps[k.parent].kind == Kind::TabControl)
            return pageIndex(w, c) == w.comps[k.parent].props.currentPage;
        return true;
    }
    bool shown(const Instance& w, int c) const {
        for (; c >= 0; c = w.comps[c].parent)
            if (!selfShown(w, c)) return false;
        return true;
    }
    bool enabled(const Instance& w, int c) const {
        for (; c >= 0; c = w.comps[c].parent)
            if (w.comps[c].props.disabled) return false;
        return true;
    }
    // Place of a component in its parent's client area; a tab page fills its control.
    void geometry(const Instance& w, int c, int& left, int& top, int& width, int& height) const {
        const Comp& k = w.comps[c];
        if (k.kind == Kind::TabPage && k.parent >= 0) {
            left = top = 0;
            width = w.comps[k.parent].props.width;
            height = w.comps[k.parent].props.height;
            return;
        }
        left = k.props.left;
        top = k.props.top;
        width = k.props.width;
        height = k.props.height;
    }
    bool takesInput(ComponentRef ref) const {
        Instance* w = instance(ref.window);
        if (!w || ref.component < 0 || ref.component >= static_cast<int>(w->comps.size())) return false;
        return windowTakesInput(ref.window) && shown(*w, ref.component) && enabled(*w, ref.component) &&
               !covered(*w, ref.component);
    }
    // Whether a shown, enabled covering component in front of c (or of one
    // of c's parents) holds c's whole rectangle: the quiz overlay over a
    // page's boxes. Components behind it in their parent are its siblings
    // before it.
    bool covered(const Instance& w, int c) const {
        for (; c > 0; c = w.comps[c].parent) {
            const std::vector<int>& siblings = w.comps[w.comps[c].parent].children;
            auto it = std::find(siblings.begin(), siblings.end(), c);
            if (it == siblings.end()) continue;
            int left, top, width, height;
            geometry(w, c, left, top, width, height);
            for (++it; it != siblings.end(); ++it) {
                const Comp& s = w.comps[*it];
                if (!s.props.covering || s.props.disabled || !selfShown(w, *it)) continue;
                int sl, st, sw, sh;
                geometry(w, *it, sl, st, sw, sh);
                if (sl <= left && st <= top && sl + sw >= left + width && st + sh >= top + height) return true;
            }
        }
        return false;
    }
    // A component that a covering one now hides loses the keyboard focus to
    // its window, so what the child types goes nowhere near it.
    void dropCoveredFocus(const Instance& w) {
        const ComponentRef focus = rt.focused();
        if (focus.window != w.id || focus.component <= 0 || focus.component >= static_cast<int>(w.comps.size()) ||
            !covered(w, focus.component))
            return;
        rt.focus_ = {};
        if (observer) observer->focusRequested({w.id, 0});
    }

    int hitIn(const Instance& w, int parent, int x, int y) const {
        const auto& children = w.comps[parent].children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            int c = *it;
            if (!selfShown(w, c) || w.comps[c].props.disabled) continue;  // disabled: presses go through
            int left, top, width, height;
            geometry(w, c, left, top, width, height);
            if (x < left || y < top || x >= left + width || y >= top + height) continue;
            int deeper = hitIn(w, c, x - left, y - top);
            return deeper > 0 ? deeper : c;
        }
        return 0;
    }

    // --- Building
    // Copies the design's nodes into components, or moves them when Node is
    // a DesignNode the caller gave up.
    template <typename Node>
    void build(Instance& w, Node&& node, int parent) {
        int id = static_cast<int>(w.comps.size());
        if (id > 0 && !node.name.empty()) w.names.emplace(node.name, id);
        Comp c;
        c.kind = node.kind;
        c.name = std::forward<Node>(node).name;
        c.props = std::forward<Node>(node).props;
        c.handlers = std::forward<Node>(node).handlers;
        c.parent = parent;
        w.comps.push_back(std::move(c));
        if (parent >= 0) w.comps[parent].children.push_back(id);
        for (auto&& child : std::forward<Node>(node).children) build(w, std::forward<decltype(child)>(child), id);
    }

    // Builds the window from its design (copied, or moved when the caller
    // gave it up), tells the view, raises Created, then shows it.
    template <typename Node>
    WindowId openFrom(WindowId id, Node&& design, bool asDialog) {
        auto w = std::make_unique<Instance>();
        w->id = id;
        w->dialog = asDialog;
        build(*w, std::forward<Node>(design), -1);
        w->comps[0].kind = Kind::Window;
        open.push_back(std::move(w));
        allClosedPending = false;
        Scope scope(*this);  // input during creation waits for it
        if (observer) observer->windowOpened(id);
        raise({id, 0}, EventKind::Created);
        if (instance(id) && observer) observer->windowShown(id);
        return id;
    }

    // --- Events
    // Runs every handler of the component for the event; false when it has none.
    bool raise(ComponentRef ref, EventKind kind, int x = 0, int y = 0, int key = 0) {
        Instance* w = instance(ref.window);
        if (!w) {
            for (auto& i : closing)
                if (i->id == ref.window) w = i.get();
        }
        if (!w || ref.component < 0 || ref.component >= static_cast<int>(w->comps.size())) return false;
        // Copies: a handler may copy components (growing the table) or
        // destroy the window while it runs.
        std::vector<Handler> handlers;
        for (auto& [k, h] : w->comps[ref.component].handlers)
            if (k == kind && h) handlers.push_back(h);
        if (handlers.empty()) return false;
        Event event{kind, ref, x, y, key};
        Scope scope(*this);
        eventStack.push_back(ref);
        for (auto& h : handlers) h(event);
        eventStack.pop_back();
        return true;
    }

    void notify(ComponentRef ref, Role role) {
        if (observer) observer->propertyChanged(ref, role);
    }

    // --- Properties
    static Value read(const Comp& c, Role role) {
        const Props& p = c.props;
        switch (role) {
        case Role::Left: return p.left;
        case Role::Top: return p.top;
        case Role::Width: return p.width;
        case Role::Height: return p.height;
        case Role::Tag: return p.tag;
        case Role::Visible: return p.visible;
        case Role::Disabled: return p.disabled;
        case Role::Caption: return p.caption;
        case Role::ToolTip: return p.toolTip;
        case Role::Checked: return p.checked;
        case Role::CheckMode: return p.checkMode;
        case Role::Font: return p.font;
        case Role::FontSize: return p.font.size;
        case Role::Alignment: return p.alignment;
        case Role::TextColor: return p.textColor;
        case Role::BackColor: return p.backColor;
        case Role::Picture: return p.picture;
        case Role::Selection: return p.selection;
        case Role::CurrentPage: return p.currentPage;
        case Role::WindowState: return p.windowState;
        case Role::HandCursor: return p.handCursor;
        case Role::MultiLine: return p.multiLine;
        case Role::Centred: return p.centred;
        case Role::Covering: return p.covering;
        }
        return Value();
    }

    void write(ComponentRef ref, Role role, const Value& v) {
        Instance* w = instance(ref.window);
        if (!w || ref.component < 0 || ref.component >= static_cast<int>(w->comps.size())) return;
        Comp* c = &w->comps[ref.component];
        Props& p = c->props;
        EventKind raised{};
        bool raises = false;
        switch (role) {
        case Role::Left: p.left = toIntLoose(v); break;
        case Role::Top: p.top = toIntLoose(v); break;
        case Role::Width: p.width = toIntLoose(v); break;
        case Role::Height: p.height = toIntLoose(v); break;
        case Role::Tag: p.tag = toTextLoose(v); break;
        case Role::Visible: p.visible = toIntLoose(v) != 0; break;
        case Role::Disabled: p.disabled = toIntLoose(v) != 0; break;
        case Role::Caption: {
            Text t = toTextLoose(v);
            raises = c->kind == Kind::EditBox && t != p.caption;
            raised = EventKind::ContentChanged;
            p.caption = std::move(t);
            break;
        }
        case Role::ToolTip: p.toolTip = toTextLoose(v); break;
        case Role::Checked: p.checked = toIntLoose(v) != 0 ? 1 : 0; break;
        case Role::CheckMode: p.checkMode = toIntLoose(v) != 0; break;
        case Role::Font: p.font = v.toFont(); break;
        case Role::FontSize: p.font.size = toIntLoose(v); break;
        case Role::Alignment: p.alignment = toIntLoose(v) == 1 ? Alignment::Centre : Alignment::Left; break;
        case Role::TextColor: p.textColor = toColorLoose(v); break;
        case Role::BackColor: p.backColor = toColorLoose(v); break;
        case Role::Picture: p.picture = v.toBytes(); break;
        case Role::Selection: {
            int s = toIntLoose(v);
            p.selection = (s >= 0 && s < static_cast<int>(p.items.size())) ? s : -1;
            break;
        }
        case Role::CurrentPage: {
            int page = toIntLoose(v);
            if (c->kind == Kind::TabControl) {
                if (page < 0 || page >= pageCount(*w, ref.component)) return;  // no such page: nothing changes
                raises = page != p.currentPage;
                raised = EventKind::PageChanged;
            }
            p.currentPage = page;
            break;
        }
        case Role::WindowState:
            p.windowState = toIntLoose(v) == 1 ? WindowState::Maximised : WindowState::Normal;
            break;
        case Role::HandCursor: p.handCursor = toIntLoose(v) != 0; break;
        case Role::MultiLine: p.multiLine = toIntLoose(v) != 0; break;
        case Role::Centred: p.centred = toIntLoose(v) != 0; break;
        case Role::Covering: p.covering = toIntLoose(v) != 0; break;
        }
        notify(ref, role == Role::FontSize ? Role::Font : role);
        if (w->comps[ref.component].props.covering) dropCoveredFocus(*w);
        if (raises) raise(ref, raised);
    }
};

Runtime::Runtime(Services services) : d_(std::make_unique<Impl>(*this, services)) {}

Runtime::~Runtime() = default;

void Runtime::setObserver(IViewObserver* observer) { d_->observer = observer; }

// --- Windows ---------------------------------------------------------------

WindowId Runtime::windowId(const Text& designName) {
    auto it = d_->windowIds.find(designName);
    if (it != d_->windowIds.end()) return it->second;
    WindowId id = static_cast<WindowId>(d_->windowIds.size()) + 1;
    d_->windowIds.emplace(designName, id);
    return id;
}

WindowId Runtime::openWindow(const DesignNode& design, bool asDialog) {
    const WindowId id = windowId(design.name);
    return d_->instance(id) ? id : d_->openFrom(id, design, asDialog);
}

WindowId Runtime::openWindow(DesignNode&& design, bool asDialog) {
    const WindowId id = windowId(design.name);
    return d_->instance(id) ? id : d_->openFrom(id, std::move(design), asDialog);
}

void Runtime::destroyWindow(WindowId window) {
    auto& open = d_->open;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if ((*it)->id != window) continue;
        d_->closing.push_back(std::move(*it));
        open.erase(it);
        if (focus_.window == window) focus_ = {};
        if (open.empty()) d_->allClosedPending = true;
        if (d_->observer) d_->observer->windowDestroyed(window);
        if (d_->depth == 0) d_->settle();
        return;
    }
}

bool Runtime::isOpen(WindowId window) const { return d_->instance(window) != nullptr; }

int Runtime::openWindowCount() const { return static_cast<int>(d_->open.size()); }

WindowId Runtime::activeWindow() const {
    for (auto it = d_->open.rbegin(); it != d_->open.rend(); ++it)
        if ((*it)->dialog) return (*it)->id;
    return d_->open.empty() ? 0 : d_->open.back()->id;
}

// --- Components ------------------------------------------------------------

Value Runtime::readProperty(ComponentRef ref, Role role) const {
    Instance* w = d_->instance(ref.window);
    if (!w || ref.component < 0 || ref.component >= static_cast<int>(w->comps.size()))
        return isTextRole(role) ? Value(Text()) : Value();
    return Impl::read(w->comps[ref.component], role);
}

void Runtime::writeProperty(ComponentRef ref, Role role, const Value& value) { d_->write(ref, role, value); }

ComponentRef Runtime::component(WindowId window, const Text& name) const {
    Instance* w = d_->instance(window);
    if (!w) return {};
    auto it = w->names.find(name);
    return it == w->names.end() ? ComponentRef{} : ComponentRef{window, it->second};
}

Kind Runtime::kindOf(ComponentRef ref) const {
    Comp* c = d_->comp(ref);
    return c ? c->kind : Kind::Window;
}

Text Runtime::nameOf(ComponentRef ref) const {
    Comp* c = d_->comp(ref);
    return c ? c->name : Text();
}

ComponentRef Runtime::parentOf(ComponentRef ref) const {
    Comp* c = d_->comp(ref);
    if (!c || c->parent < 0) return {};
    return {ref.window, c->parent};
}

std::vector<ComponentRef> Runtime::childrenOf(ComponentRef ref) const {
    std::vector<ComponentRef> out;
    if (Comp* c = d_->comp(ref))
        for (int child : c->children) out.push_back({ref.window, child});
    return out;
}

bool Runtime::exists(ComponentRef ref) const { return d_->comp(ref) != nullptr; }

FoundList Runtime::findComponents(WindowId window, const FindCriteria& criteria) const {
    FoundList found;
    Instance* w = d_->instance(window);
    if (!w) return found;
    for (int id = 1; id < static_cast<int>(w->comps.size()); ++id) {
        const Comp& c = w->comps[id];
        if (criteria.namePrefix && !c.name.starts_with(*criteria.namePrefix)) continue;
        if (criteria.kind && c.kind != *criteria.kind) continue;
        if (criteria.lowestTag || criteria.highestTag) {
            int tag = tagNumber(c.props.tag);
            if (criteria.lowestTag && tag < *criteria.lowestTag) continue;
            if (criteria.highestTag && tag > *criteria.highestTag) continue;
        }
        found.push_back({window, id});
    }
    return found;
}

ComponentRef Runtime::foundItem(const FoundList& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(i)];
}

ComponentRef Runtime::componentByTag(WindowId window, int tag) const {
    Instance* w = d_->instance(window);
    if (!w) return {};
    for (int id = 1; id < static_cast<int>(w->comps.size()); ++id)
        if (tagNumber(w->comps[id].props.tag) == tag) return {window, id};
    return {};
}

std::optional<ComponentRef> Runtime::copyComponent(ComponentRef templ) {
    Instance* w = d_->instance(templ.window);
    if (!w || templ.component <= 0 || templ.component >= static_cast<int>(w->comps.size())) return std::nullopt;
    const Comp& t = w->comps[templ.component];
    if (t.kind == Kind::Window || t.kind == Kind::TabPage || t.parent < 0) return std::nullopt;
    Comp copy;
    copy.kind = t.kind;
    copy.name = t.name;
    copy.props = t.props;
    copy.handlers = t.handlers;
    copy.parent = t.parent;
    int id = static_cast<int>(w->comps.size());
    int parent = t.parent;
    w->comps.push_back(std::move(copy));  // t is invalid from here on
    w->comps[parent].children.push_back(id);
    ComponentRef ref{templ.window, id};
    if (d_->observer) d_->observer->componentAdded(ref);
    return ref;
}

Text Runtime::comboItemText(ComponentRef combo, int i) const {
    Comp* c = d_->comp(combo);
    if (!c || i < 0 || i >= static_cast<int>(c->props.items.size())) return Text();
    return c->props.items[static_cast<std::size_t>(i)].text;
}

int Runtime::comboItemValue(ComponentRef combo, int i) const {
    Comp* c = d_->comp(combo);
    if (!c || i < 0 || i >= static_cast<int>(c->props.items.size())) return 0;
    return c->props.items[static_cast<std::size_t>(i)].value;
}

int Runtime::comboItemCount(ComponentRef combo) const {
    Comp* c = d_->comp(combo);
    return c ? static_cast<int>(c->props.items.size()) : 0;
}

void Runtime::setFocus(ComponentRef ref) {
    if (!exists(ref)) return;
    focus_ = ref;
    if (d_->observer) d_->observer->focusRequested(ref);
}

void Runtime::beginMove(ComponentRef ref) {
    if (exists(ref) && d_->observer) d_->observer->moveRequested(ref);
}

ComponentRef Runtime::eventComponent() const {
    return d_->eventStack.empty() ? ComponentRef{} : d_->eventStack.back();
}

std::pair<int, int> Runtime::windowPosition(ComponentRef ref) const {
    Instance* w = d_->instance(ref.window);
    if (!w || ref.component <= 0 || ref.component >= static_cast<int>(w->comps.size())) return {0, 0};
    int x = 0, y = 0;
    for (int c = ref.component; c > 0; c = w->comps[c].parent) {
        int left, top, width, height;
        d_->geometry(*w, c, left, top, width, height);
        x += left;
        y += top;
    }
    return {x, y};
}

bool Runtime::isShown(ComponentRef ref) const {
    Instance* w = d_->instance(ref.window);
    if (!w || ref.component < 0 || ref.component >= static_cast<int>(w->comps.size())) return false;
    return d_->shown(*w, ref.component);
}

ComponentRef Runtime::hitTest(WindowId window, int x, int y) const {
    Instance* w = d_->instance(window);
    if (!w || !d_->selfShown(*w, 0) || w->comps[0].props.disabled) return {};
    int c = d_->hitIn(*w, 0, x, y);
    return c > 0 ? ComponentRef{window, c} : ComponentRef{};
}

// --- Services --------------------------------------------------------------

void Runtime::playClip(const ByteSet& clip) {
    if (d_->services.sound) d_->services.sound->play(clip);
}

void Runtime::stopSound() {
    if (d_->services.sound) d_->services.sound->stopAll();
}

void Runtime::wait(int ms) {
    if (!d_->services.wait || ms <= 0) return;
    Impl::Scope scope(*d_);  // input made meanwhile is handled afterwards
    d_->services.wait->wait(ms);
}

void Runtime::messageBox(const Text& text) {
    if (!d_->services.messages) return;
    Impl::Scope scope(*d_);
    d_->services.messages->messageBox(text, "信息：");
}

bool Runtime::askYesNo(const Text& text, const Text& title) {
    if (!d_->services.messages) return false;
    Impl::Scope scope(*d_);
    return d_->services.messages->askYesNo(text, title);
}

void Runtime::seedRandom() {
    // The running offset makes two reseeds within one clock tick differ.
    auto now = static_cast<std::uint64_t>(nowMs());
    ++d_->seedOffset;
    std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32), d_->seedOffset};
    d_->random.seed(seq);
}

int Runtime::randomInt(int low, int high) {
    if (low >= high) return low;
    std::uniform_int_distribution<long long> pick(low, high);
    return static_cast<int>(pick(d_->random));
}

int Runtime::screenWidth() { return d_->services.screen.width(); }

int Runtime::screenHeight() { return d_->services.screen.height(); }

std::int64_t Runtime::nowMs() { return d_->services.clock.nowMs(); }

void Runtime::showLoading(ByteView gif) {
    if (d_->observer) d_->observer->loadingShown(gif);
}

void Runtime::hideLoading() {
    if (d_->observer) d_->observer->loadingHidden();
}

// --- User input ------------------------------------------------------------

void Runtime::userPress(ComponentRef ref, int x, int y) {
    d_->input([this, ref, x, y] {
        if (!d_->takesInput(ref)) return;
        Instance* w = d_->instance(ref.window);
        // Unhandled presses go to the parent, in the parent's coordinates.
        int px = x, py = y;
        for (int c = ref.component; c >= 0; c = w->comps[c].parent) {
            if (d_->raise({ref.window, c}, EventKind::Pressed, px, py)) return;
            w = d_->instance(ref.window);
            if (!w || c >= static_cast<int>(w->comps.size())) return;
            int left, top, width, height;
            d_->geometry(*w, c, left, top, width, height);
            if (c > 0) {
                px += left;
                py += top;
            }
        }
    });
}

void Runtime::userPressAt(WindowId window, int x, int y) {
    d_->input([this, window, x, y] {
        if (!d_->windowTakesInput(window)) return;
        ComponentRef hit = hitTest(window, x, y);
        if (!hit.isSet()) hit = {window, 0};
        auto [wx, wy] = windowPosition(hit);
        userPress(hit, x - wx, y - wy);
    });
}

void Runtime::userClick(ComponentRef ref) {
    d_->input([this, ref] {
        if (!d_->takesInput(ref)) return;
        Comp* c = d_->comp(ref);
        if (c->kind == Kind::CheckBox || (c->kind == Kind::SuperButton && c->props.checkMode))
            d_->write(ref, Role::Checked, c->props.checked ? 0 : 1);
        d_->raise(ref, EventKind::Clicked);
    });
}

void Runtime::userSetContent(ComponentRef editBox, const Text& text) {
    d_->input([this, editBox, text] {
        if (!d_->takesInput(editBox) || d_->comp(editBox)->kind != Kind::EditBox) return;
        d_->write(editBox, Role::Caption, text);
    });
}

void Runtime::userKey(ComponentRef ref, int keyCode) {
    d_->input([this, ref, keyCode] {
        if (!d_->takesInput(ref)) return;
        if (ref.component == 0 && focus_.window == ref.window && kindOf(focus_) == Kind::EditBox &&
            d_->takesInput(focus_))
            return;  // the focused edit box took it
        d_->raise(ref, EventKind::KeyPressed, 0, 0, keyCode);
    });
}

void Runtime::userFocus(ComponentRef ref) { focus_ = ref.component != 0 && exists(ref) ? ref : ComponentRef{}; }

void Runtime::userSelectItem(ComponentRef combo, int index) {
    d_->input([this, combo, index] {
        if (!d_->takesInput(combo)) return;
        Comp* c = d_->comp(combo);
        if (c->kind != Kind::ComboBox || index < 0 || index >= static_cast<int>(c->props.items.size())) return;
        d_->write(combo, Role::Selection, index);
        d_->raise(combo, EventKind::ItemSelected);
    });
}

void Runtime::userSelectPage(ComponentRef tab, int index) {
    d_->input([this, tab, index] {
        if (!d_->takesInput(tab) || d_->comp(tab)->kind != Kind::TabControl) return;
        d_->write(tab, Role::CurrentPage, index);
    });
}

void Runtime::userClose(WindowId window) {
    d_->input([this, window] {
        if (!d_->windowTakesInput(window)) return;
        Impl::Scope scope(*d_);  // the instance must outlive its Closed handler
        destroyWindow(window);
        d_->raise({window, 0}, EventKind::Closed);
    });
}

void Runtime::userMoved(ComponentRef ref, int left, int top) {
    d_->input([this, ref, left, top] {
        if (!d_->takesInput(ref)) return;
        d_->write(ref, Role::Left, left);
        d_->write(ref, Role::Top, top);
    });
}

}  // namespace ui
