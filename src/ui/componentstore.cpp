// The property store: windows and components as plain data, each write
// converted to its role's kind (or refused) and stored.
#include "ui/componentstore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/text.h"

namespace ui {

// Keeps UI windows as vectors of components addressed by window id and index, so a reference can
// be looked up afresh on each call and simply finds nothing once its window has closed. Building
// flattens a design tree depth first into one vector, with parent and child links held as indexes.
// Reads and writes resolve the reference first, then pick the property by role; writes pass
// through a converter and report the event they cause instead of raising it. Closing moves a
// window to a second list, where its components live on until released. Pointers into a component
// vector last only until that vector grows.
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
        // At the top of each round n is at most the int maximum, so multiplying by ten and adding
        // a digit fits in a long long. "12abc" gives 12, since the loop ends at the first
        // non-digit.
        n = n * 10 + (tag[i] - '0');
        if (n > std::numeric_limits<int>::max()) {
            n = std::numeric_limits<int>::max();
            break;
        }
    }
    // A clamped value still fits after negation: "-3000000000" becomes -2147483647, so the lowest
    // int is never returned.
    return static_cast<int>(negative ? -n : n);
}

void refuseKind(const char* operation, Role role, ValueKind given) {
    std::fprintf(stderr, "ui: %s: the role %s holds values of kind %s, not %s\n", operation, roleName(role),
                 valueKindName(roleKind(role)), valueKindName(given));
    std::abort();
}

namespace {

// The written value as its role's kind. Colours may also be written as a
// 0x00BBGGRR word; any other kind is refused (Strict) or converted the
// lenient way: a text to an integer like a tag, an integer to its digits,
// anything else to the neutral value.
class Converter {
public:
    Converter(TypeChecks checks, Role role, const Value& v) : checks_(checks), role_(role), v_(v) {}

    // Under Strict the refusal does not return, so the line after it is the Lenient path only. The
    // other conversions have the same shape: matching kind first, refusal next, fallback last.
    int toInt() const {
        if (v_.isInt()) return v_.toInt();
        refuse();
        return v_.isText() ? tagNumber(v_.toText()) : 0;
    }
    bool toBool() const { return toInt() != 0; }
    Text toText() const {
        if (v_.isText()) return v_.toText();
        refuse();
        return v_.isInt() ? intToText(v_.toInt()) : Text();
    }
    Color toColor() const {
        if (v_.kind() == ValueKind::Color) return v_.toColor();
        if (v_.isInt()) {
            const int w = v_.toInt();
            // The lowest byte is red, so 0x00FF8000 gives red 0, green 128, blue 255. The top byte
            // is ignored.
            return Color{w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF};
        }
        refuse();
        return Color();
    }
    Font toFont() const {
        if (v_.kind() == ValueKind::Font) return v_.toFont();
        refuse();
        return Font();
    }
    ByteView toBytes() const {
        if (v_.kind() == ValueKind::Bytes) return v_.toBytes();
        refuse();
        return ByteView();
    }

private:
    void refuse() const {
        if (checks_ == TypeChecks::Strict) refuseKind("writeProperty", role_, v_.kind());
    }

    TypeChecks checks_;
    Role role_;
    // A reference, not a copy: the converter must not outlive the value it was made from. In write
    // it lives for that one call.
    const Value& v_;
};

}  // namespace

// --- Windows ---------------------------------------------------------------

WindowId ComponentStore::windowId(const Text& designName) {
    auto it = windowIds_.find(designName);
    if (it != windowIds_.end()) return it->second;
    // Counting from size plus one makes the first id 1 and keeps 0 free for no window. It gives
    // unique ids only as long as entries are not removed from the map.
    const WindowId id = static_cast<WindowId>(windowIds_.size()) + 1;
    windowIds_.emplace(designName, id);
    return id;
}

// Copies the design's nodes into components, or moves them when Node is a
// DesignNode the caller gave up.
template <typename Node>
void ComponentStore::buildNode(WindowInstance& w, Node&& node, int parent) {
    // The index is taken before the node is appended, and children follow their parent. A window
    // holding A (with child B) and then C gets window 0, A 1, B 2, C 3.
    const int id = static_cast<int>(w.comps.size());
    // This must run before the name is moved out below. With duplicate names emplace keeps the
    // first, so lookups give the earliest in design order; the window's own name is not entered.
    if (id > 0 && !node.name.empty()) w.names.emplace(node.name, id);
    StoredComponent c;
    c.kind = node.kind;
    // Each forward gives up just the one member it names, so the node's other members can still be
    // used on the lines that follow.
    c.name = std::forward<Node>(node).name;
    c.props = std::forward<Node>(node).props;
    c.handlers = std::forward<Node>(node).handlers;
    c.parent = parent;
    w.comps.push_back(std::move(c));
    // The parent is reached by index because appending components may reallocate the vector, which
    // would leave a reference to it dangling.
    if (parent >= 0) w.comps[parent].children.push_back(id);
    for (auto&& child : std::forward<Node>(node).children) buildNode(w, std::forward<decltype(child)>(child), id);
}

template <typename Node>
void ComponentStore::buildWindow(WindowId id, Node&& design, bool dialog) {
    // The window joins the open list only once it is complete. Held by pointer, it keeps its
    // address when the list grows or when it moves to the closed list.
    auto w = std::make_unique<WindowInstance>();
    w->id = id;
    w->dialog = dialog;
    buildNode(*w, std::forward<Node>(design), -1);
    w->comps[0].kind = Kind::Window;
    open_.push_back(std::move(w));
}

void ComponentStore::build(WindowId id, const DesignNode& design, bool dialog) { buildWindow(id, design, dialog); }

void ComponentStore::build(WindowId id, DesignNode&& design, bool dialog) {
    buildWindow(id, std::move(design), dialog);
}

bool ComponentStore::close(WindowId window) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if ((*it)->id != window) continue;
        // Only the pointer moves, so code still holding the instance can go on using it until the
        // release. References to its components stop resolving at once: reads give neutral values
        // and writes report nothing stored.
        closed_.push_back(std::move(*it));
        open_.erase(it);
        return true;
    }
    return false;
}

const WindowInstance* ComponentStore::window(WindowId window) const {
    // The cast lets both versions share one search; mutableWindow changes nothing itself.
    return const_cast<ComponentStore*>(this)->mutableWindow(window);
}

const WindowInstance* ComponentStore::windowOrClosed(WindowId window) const {
    // Open windows come first, so when a window was closed and built again under the same id, the
    // new instance is found rather than the old one.
    if (const WindowInstance* w = this->window(window)) return w;
    for (auto& w : closed_)
        if (w->id == window) return w.get();
    return nullptr;
}

// --- Components ------------------------------------------------------------

const StoredComponent* ComponentStore::component(ComponentRef ref) const {
    return const_cast<ComponentStore*>(this)->mutableComponent(ref);
}

WindowInstance* ComponentStore::mutableWindow(WindowId window) {
    for (auto& w : open_)
        if (w->id == window) return w.get();
    return nullptr;
}

StoredComponent* ComponentStore::mutableComponent(ComponentRef ref) {
    WindowInstance* w = ref.isSet() ? mutableWindow(ref.window) : nullptr;
    // Index 0 is valid here and means the window itself. The pointer returned must not be kept
    // across a call that adds components, such as copy.
    if (!w || ref.component < 0 || ref.component >= static_cast<int>(w->comps.size())) return nullptr;
    return &w->comps[ref.component];
}

Value ComponentStore::read(ComponentRef ref, Role role) const {
    const StoredComponent* c = component(ref);
    if (!c) return Value::neutral(roleKind(role));
    const Props& p = c->props;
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
    // The size lives inside the font, so writing the whole font replaces it too, while writing the
    // size leaves the rest of the font alone.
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
    case Role::Outline: return p.outline;
    }
    return Value::neutral(roleKind(role));
}

ComponentStore::Written ComponentStore::write(ComponentRef ref, Role role, const Value& value) {
    StoredComponent* c = mutableComponent(ref);
    if (!c) return {};
    const Converter v(checks_, role, value);
    Props& p = c->props;
    Written written{true, std::nullopt};
    switch (role) {
    case Role::Left: p.left = v.toInt(); break;
    case Role::Top: p.top = v.toInt(); break;
    case Role::Width: p.width = v.toInt(); break;
    case Role::Height: p.height = v.toInt(); break;
    case Role::Tag: p.tag = v.toText(); break;
    case Role::Visible: p.visible = v.toBool(); break;
    case Role::Disabled: p.disabled = v.toBool(); break;
    case Role::Caption: {
        Text t = v.toText();
        // The comparison needs the old caption, so it comes before the move. Writing the same text
        // again is stored but raises nothing, as does a caption change on any other kind of
        // component.
        if (c->kind == Kind::EditBox && t != p.caption) written.raises = EventKind::ContentChanged;
        p.caption = std::move(t);
        break;
    }
    case Role::ToolTip: p.toolTip = v.toText(); break;
    case Role::Checked: p.checked = v.toBool() ? 1 : 0; break;
    case Role::CheckMode: p.checkMode = v.toBool(); break;
    case Role::Font: p.font = v.toFont(); break;
    case Role::FontSize: p.font.size = v.toInt(); break;
    // Only 1 means centred; any other number, 2 or -1 for example, falls back to left.
    case Role::Alignment: p.alignment = v.toInt() == 1 ? Alignment::Centre : Alignment::Left; break;
    case Role::TextColor: p.textColor = v.toColor(); break;
    case Role::BackColor: p.backColor = v.toColor(); break;
    case Role::Picture: p.picture = v.toBytes(); break;
    case Role::Selection: {
        const int s = v.toInt();
        // With three items 0 to 2 are kept, while 3 or -5 becomes -1. With no items each write
        // ends as -1, so the items must be in place before a selection is written.
        p.selection = (s >= 0 && s < static_cast<int>(p.items.size())) ? s : -1;
        break;
    }
    case Role::CurrentPage: {
        const int page = v.toInt();
        if (c->kind == Kind::TabControl) {
            // The window is certain to be open, since the component was just found through it.
            // Components other than tab controls skip this block and store the number unchecked.
            const WindowInstance& w = *window(ref.window);
            if (page < 0 || page >= pageCount(w, ref.component)) return {};  // no such page: nothing changes
            // Compared before the store below. With three pages and page 1 showing, writing 2
            // raises the event, writing 1 stores without one and writing 3 is refused.
            if (page != p.currentPage) written.raises = EventKind::PageChanged;
        }
        p.currentPage = page;
        break;
    }
    case Role::WindowState: p.windowState = v.toInt() == 1 ? WindowState::Maximised : WindowState::Normal; break;
    case Role::HandCursor: p.handCursor = v.toBool(); break;
    case Role::MultiLine: p.multiLine = v.toBool(); break;
    case Role::Centred: p.centred = v.toBool(); break;
    case Role::Covering: p.covering = v.toBool(); break;
    case Role::Outline: p.outline = std::max(0, v.toInt()); break;
    }
    return written;
}

ComponentRef ComponentStore::byName(WindowId window, const Text& name) const {
    const WindowInstance* w = this->window(window);
    if (!w) return {};
    auto it = w->names.find(name);
    return it == w->names.end() ? ComponentRef{} : ComponentRef{window, it->second};
}

FoundList ComponentStore::find(WindowId window, const FindCriteria& criteria) const {
    FoundList found;
    const WindowInstance* w = this->window(window);
    if (!w) return found;
    // Starts at 1 to leave out the window itself. A component must meet all criteria given; with
    // none given, each component is listed.
    for (int id = 1; id < static_cast<int>(w->comps.size()); ++id) {
        const StoredComponent& c = w->comps[id];
        if (criteria.namePrefix && !c.name.starts_with(*criteria.namePrefix)) continue;
        if (criteria.kind && c.kind != *criteria.kind) continue;
        if (criteria.lowestTag || criteria.highestTag) {
            // A tag that is empty or not a number counts as 0, so a range of -1 to 5 also takes in
            // untagged components.
            const int tag = tagNumber(c.props.tag);
            if (criteria.lowestTag && tag < *criteria.lowestTag) continue;
            if (criteria.highestTag && tag > *criteria.highestTag) continue;
        }
        found.push_back({window, id});
    }
    return found;
}

ComponentRef ComponentStore::byTag(WindowId window, int tag) const {
    const WindowInstance* w = this->window(window);
    if (!w) return {};
    // The first match in component order wins. Asking for tag 0 therefore gives the first
    // component whose tag is 0, empty or not a number.
    for (int id = 1; id < static_cast<int>(w->comps.size()); ++id)
        if (tagNumber(w->comps[id].props.tag) == tag) return {window, id};
    return {};
}

std::optional<ComponentRef> ComponentStore::copy(ComponentRef templ) {
    const StoredComponent* t = templ.component > 0 ? component(templ) : nullptr;
    if (!t || t->kind == Kind::Window || t->kind == Kind::TabPage || t->parent < 0) return std::nullopt;
    // Filled member by member so that the child list stays empty; copying the whole component
    // would list the template's children under two parents.
    StoredComponent copy;
    copy.kind = t->kind;
    copy.name = t->name;
    copy.props = t->props;
    copy.handlers = t->handlers;
    copy.parent = t->parent;
    WindowInstance& w = *mutableWindow(templ.window);
    const int id = static_cast<int>(w.comps.size());
    // Read while t still points into the vector, because the append below may move the components
    // elsewhere.
    const int parent = t->parent;
    w.comps.push_back(std::move(copy));  // t is invalid from here on
    // Last among the children means frontmost. The name map is left alone, which keeps name
    // lookups on the template.
    w.comps[parent].children.push_back(id);
    return ComponentRef{templ.window, id};
}

ComponentRef ComponentStore::parentOf(ComponentRef ref) const {
    const StoredComponent* c = component(ref);
    if (!c || c->parent < 0) return {};
    return {ref.window, c->parent};
}

std::vector<ComponentRef> ComponentStore::childrenOf(ComponentRef ref) const {
    std::vector<ComponentRef> out;
    if (const StoredComponent* c = component(ref))
        for (int child : c->children) out.push_back({ref.window, child});
    return out;
}

const ComboItem* ComponentStore::comboItem(ComponentRef combo, int i) const {
    const StoredComponent* c = component(combo);
    if (!c || i < 0 || i >= static_cast<int>(c->props.items.size())) return nullptr;
    // Points into the stored items, so it holds only until the items or the component vector
    // change.
    return &c->props.items[i];
}

int ComponentStore::comboItemCount(ComponentRef combo) const {
    const StoredComponent* c = component(combo);
    return c ? static_cast<int>(c->props.items.size()) : 0;
}

// The index must name a component of this window; it is not checked here. Children that are not
// tab pages are passed over.
int ComponentStore::pageCount(const WindowInstance& w, int tab) const {
    int n = 0;
    for (int c : w.comps[tab].children)
        if (w.comps[c].kind == Kind::TabPage) ++n;
    return n;
}

int ComponentStore::pageIndex(const WindowInstance& w, int page) const {
    const int parent = w.comps[page].parent;
    if (parent < 0) return -1;
    int n = 0;
    for (int c : w.comps[parent].children) {
        // Checked before counting, so n is the number of pages ahead of this one. With children
        // page, button, page, the second page gets 1.
        if (c == page) return n;
        if (w.comps[c].kind == Kind::TabPage) ++n;
    }
    return -1;
}

}  // namespace ui
