// The property store of the component layer: the open windows built from
// their designs, their components with properties by role, and the lookups
// by name, kind and tag. It raises no event and tells no view: a write says
// which event it raises, and the run time raises it. Windows destroyed while
// a handler runs are kept (closed) until the run time releases them.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/component.h"

namespace ui {

using WindowId = int;  // stable per design name; never 0

// Criteria of findComponents; each one may be left out.
struct FindCriteria {
    std::optional<Text> namePrefix;
    std::optional<Kind> kind;
    std::optional<int> lowestTag;   // both ends included
    std::optional<int> highestTag;
};

using FoundList = std::vector<ComponentRef>;

// Reads a tag as a whole number: leading digits with an optional minus sign;
// anything else (including "" and "abc") reads as 0.
int tagNumber(const Text& tag);

// What a read or write of the wrong kind does (a text read from a size, a
// text written to a width). Strict stops the program with a message naming
// the role and both kinds: a type mistake fails the test that made it.
// Lenient gives today's neutral results: an integer read from a text role
// is 0, a text written to an integer role reads like a tag ("abc" is 0).
enum class TypeChecks { Lenient, Strict };

// Debug and sanitizer builds check strictly; a release build is lenient.
#ifdef NDEBUG
inline constexpr TypeChecks kDefaultTypeChecks = TypeChecks::Lenient;
#else
inline constexpr TypeChecks kDefaultTypeChecks = TypeChecks::Strict;
#endif

// Stops the program with a message: the operation (readInt, writeProperty...)
// met a value of another kind than the role holds. Strict checks only.
[[noreturn]] void refuseKind(const char* operation, Role role, ValueKind given);

struct StoredComponent {
    Kind kind = Kind::GroupBox;
    Text name;
    Props props;
    std::vector<std::pair<EventKind, Handler>> handlers;
    int parent = -1;            // -1 for the window itself
    std::vector<int> children;  // back to front
};

struct WindowInstance {
    WindowId id = 0;
    bool dialog = false;
    std::vector<StoredComponent> comps;  // index = component id; 0 is the window
    std::unordered_map<Text, int> names;
};

class ComponentStore {
public:
    explicit ComponentStore(TypeChecks checks = kDefaultTypeChecks) : checks_(checks) {}

    TypeChecks checks() const { return checks_; }

    // --- Windows
    // The identity of the window built from designs of this name.
    WindowId windowId(const Text& designName);
    // Builds the window from its design (copied, or moved from a design given
    // up) as the newest open window; the root becomes a Window.
    void build(WindowId id, const DesignNode& design, bool dialog);
    void build(WindowId id, DesignNode&& design, bool dialog);
    // Closes the window: no longer open, its components kept until
    // releaseClosed. False when it was not open.
    bool close(WindowId window);
    void releaseClosed() { closed_.clear(); }

    const WindowInstance* window(WindowId window) const;  // open windows only
    // An open window, or one closed and not yet released (its Closed handler runs on it).
    const WindowInstance* windowOrClosed(WindowId window) const;
    const std::vector<std::unique_ptr<WindowInstance>>& openWindows() const { return open_; }

    // --- Components
    const StoredComponent* component(ComponentRef ref) const;  // nullptr when it names nothing
    bool exists(ComponentRef ref) const { return component(ref) != nullptr; }

    // The property, of its role's kind; through a ref naming nothing the neutral value.
    Value read(ComponentRef ref, Role role) const;

    // What a write did: whether it reached a component, and the event it
    // raises (ContentChanged for a changed edit box caption, PageChanged for
    // a changed tab page).
    struct Written {
        bool stored = false;
        std::optional<EventKind> raises;
    };
    // Integers written to a colour are a 0x00BBGGRR word and to a text role
    // their digits; a tab page that does not exist is not written; a combo
    // selection outside the items becomes -1. A value of another kind is
    // refused (Strict) or converted as Lenient says.
    Written write(ComponentRef ref, Role role, const Value& value);

    ComponentRef byName(WindowId window, const Text& name) const;  // unset when absent
    // In the window's component order (design order, depth first; copies last).
    FoundList find(WindowId window, const FindCriteria& criteria) const;
    ComponentRef byTag(WindowId window, int tag) const;
    // A new component of the template's kind with all its properties,
    // handlers and parent, in front of older copies; its name is the
    // template's (name lookups still give the template); no children.
    // nullopt for no template, a window or a tab page.
    std::optional<ComponentRef> copy(ComponentRef templ);

    ComponentRef parentOf(ComponentRef ref) const;
    std::vector<ComponentRef> childrenOf(ComponentRef ref) const;  // back to front

    const ComboItem* comboItem(ComponentRef combo, int i) const;  // nullptr outside the items
    int comboItemCount(ComponentRef combo) const;

    // Tab pages of a tab control, and a page's 0-based index among them (-1: none).
    int pageCount(const WindowInstance& w, int tab) const;
    int pageIndex(const WindowInstance& w, int page) const;

private:
    template <typename Node>
    void buildNode(WindowInstance& w, Node&& node, int parent);
    template <typename Node>
    void buildWindow(WindowId id, Node&& design, bool dialog);
    WindowInstance* mutableWindow(WindowId window);
    StoredComponent* mutableComponent(ComponentRef ref);

    TypeChecks checks_;
    std::unordered_map<Text, WindowId> windowIds_;
    std::vector<std::unique_ptr<WindowInstance>> open_;    // in opening order
    std::vector<std::unique_ptr<WindowInstance>> closed_;  // released by releaseClosed
};

}  // namespace ui
