// The component layer the program's logic is written against: windows built
// from designs, components with properties by role, events with the event's
// component, lookups by name, kind and tag, modal dialogs, and the sound,
// wait, message, random and screen services. It draws nothing: a view (the
// Qt view, or none in tests) observes it and feeds user input back in.
//
// Runtime is the one entry point and does the wiring; each job is a part of
// its own: the property store (ComponentStore: windows, components,
// properties, lookups), the hit tester (HitTester: modality, what is shown,
// enabled and covered, what is at a point), the dispatcher (Dispatcher:
// handler runs, event components, the input queue) and the random source.
// Runtime itself turns user input into events, tells the view, keeps the
// keyboard focus and passes the service calls on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/component.h"
#include "ui/componentstore.h"
#include "ui/dispatcher.h"
#include "ui/hittest.h"
#include "ui/random.h"
#include "ui/services.h"

namespace ui {

// What a view is told about model changes; every call comes at once, inside
// the write that caused it.
class IViewObserver {
public:
    virtual ~IViewObserver() = default;
    virtual void windowOpened(WindowId) {}          // all components exist, before Created runs
    virtual void windowShown(WindowId) {}           // after Created has run
    virtual void windowDestroyed(WindowId) {}
    virtual void componentAdded(ComponentRef) {}    // copyComponent
    virtual void propertyChanged(ComponentRef, Role) {}  // a FontSize write is told as Font
    virtual void focusRequested(ComponentRef) {}
    virtual void moveRequested(ComponentRef) {}     // beginMove
    virtual void loadingShown(ByteView /*gif*/) {}
    virtual void loadingHidden() {}
    // After the outermost handler returns with no window open, so that a
    // handler that destroys and reopens its window does not end the program.
    virtual void allWindowsClosed() {}
};

class Runtime {
public:
    // checks: what a read or write of the wrong kind does (see TypeChecks);
    // the headless run time checks strictly.
    explicit Runtime(Services services, TypeChecks checks = kDefaultTypeChecks);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void setObserver(IViewObserver* observer);  // nullptr: headless

    // --- Windows -----------------------------------------------------------
    // The identity of the window built from designs of this name.
    WindowId windowId(const Text& designName);
    // Builds the window from its design (root node of kind Window), tells the
    // view, raises Created, then shows it. Returns at once in both run times;
    // as a dialog it takes all input until it is destroyed. Opening a window
    // that is open already does nothing.
    WindowId openWindow(const DesignNode& design, bool asDialog = true);
    // The same for a design made for this one opening: its parts are moved.
    WindowId openWindow(DesignNode&& design, bool asDialog = true);
    // Closes the window and releases its components. Safe inside a handler of
    // that window: the release is deferred until the outermost handler returns.
    void destroyWindow(WindowId window);
    bool isOpen(WindowId window) const;
    int openWindowCount() const;
    // The window that takes input now: the newest dialog, or without one the
    // newest window; 0 when none is open.
    WindowId activeWindow() const;
    ComponentRef windowRef(WindowId window) const { return {window, 0}; }

    // --- Components --------------------------------------------------------
    Value readProperty(ComponentRef ref, Role role) const;
    // Writes and tells the view; raises ContentChanged (edit box caption),
    // PageChanged (tab current page) inside the write when the value changes.
    // A tab page that does not exist is not written; a combo selection
    // outside the items becomes -1. An integer written to a colour is a
    // 0x00BBGGRR word. A value of another kind than the role's is a type
    // mistake: refused by strict checks; lenient ones turn integers written
    // to text roles into their digits and read texts written to integer roles
    // like tags.
    void writeProperty(ComponentRef ref, Role role, const Value& value);
    // Readers of an integer and a text role. Reading a role of another kind
    // is a type mistake: refused by strict checks, 0 or "" with lenient ones.
    // Through a ref that names nothing both give 0 or "" for any role.
    int readInt(ComponentRef ref, Role role) const;
    Text readText(ComponentRef ref, Role role) const;

    ComponentRef component(WindowId window, const Text& name) const;  // unset when absent
    Kind kindOf(ComponentRef ref) const;  // Kind::Window for a ref that names nothing
    Text nameOf(ComponentRef ref) const;  // a window's is its design name
    ComponentRef parentOf(ComponentRef ref) const;
    std::vector<ComponentRef> childrenOf(ComponentRef ref) const;  // back to front
    bool exists(ComponentRef ref) const;

    // In the window's component order (design order, depth first; copies last).
    FoundList findComponents(WindowId window, const FindCriteria& criteria) const;
    static int foundCount(const FoundList& list) { return static_cast<int>(list.size()); }
    // Counted from 0; outside the list an unset ref.
    static ComponentRef foundItem(const FoundList& list, int i);
    ComponentRef componentByTag(WindowId window, int tag) const;
    // A new component of the template's kind with all its properties and
    // parent, in front of older copies. nullopt when it cannot be made (no
    // template, a window or a tab page). The copy keeps the template's name
    // (name lookups still give the template) and handlers, not its children.
    std::optional<ComponentRef> copyComponent(ComponentRef templ);

    Text comboItemText(ComponentRef combo, int i) const;
    int comboItemValue(ComponentRef combo, int i) const;
    int comboItemCount(ComponentRef combo) const;

    void setFocus(ComponentRef ref);
    ComponentRef focused() const { return focus_; }
    void beginMove(ComponentRef ref);

    // Inside a handler: the component that raised the event being handled.
    // Correct for nested events: after a nested event returns, the outer
    // handler sees its own component again.
    ComponentRef eventComponent() const { return dispatcher_.eventComponent(); }

    // Position of a component in its window's client coordinates. A tab page
    // fills its control: its own place and size are not used.
    std::pair<int, int> windowPosition(ComponentRef ref) const { return hit_.windowPosition(ref); }
    // Visible itself and all its ancestors (tab pages only while current).
    bool isShown(ComponentRef ref) const { return hit_.isShown(ref); }
    // The component in front at a window point that takes presses: visible,
    // enabled, and not a disabled one (those let presses through). Unset when
    // nothing but the window is there.
    ComponentRef hitTest(WindowId window, int x, int y) const { return hit_.hitTest(window, x, y); }

    // --- Services ----------------------------------------------------------
    void playClip(const ByteSet& clip);
    void stopSound();
    void wait(int ms);
    void messageBox(const Text& text);  // title "信息："
    bool askYesNo(const Text& text, const Text& title);
    void seedRandom();
    int randomInt(int low, int high);  // both ends included; low when low >= high
    int screenWidth();
    int screenHeight();
    std::int64_t nowMs();
    void showLoading(ByteView gif);
    void hideLoading();

    // --- User input (from the view or a test driver) -------------------------
    // Each is ignored when the component is not shown, is disabled, or lies in
    // a window behind an open dialog. Input that arrives while a handler runs
    // (during a wait, say) is queued and handled after the outermost handler:
    // the controls and the typing first, in order, then the first answer; the
    // other answers are dropped (inputqueue.h). A control is input to a
    // component designed as one (DesignNode::control, or inside one), a close
    // box, a key to a window (page keys) or a tab page chosen; typing is an
    // edit box's content, a press into an edit box, a key to an edit box but
    // Enter, a drag's end; every other press, click or choice, and Enter in
    // an edit box, is an answer.
    // A press bubbles to the parent if unhandled; a press into an edit box
    // (a click into it, which gives it the focus in the view) raises the
    // box's own Pressed only.
    void userPress(ComponentRef ref, int x, int y);
    // A press at a point of the window's client area: delivered to what
    // hitTest finds there when the press is handled (the window itself when
    // nothing is), in that component's coordinates.
    void userPressAt(WindowId window, int x, int y);
    void userClick(ComponentRef ref);                 // toggles check boxes / check buttons first
    void userSetContent(ComponentRef editBox, const Text& text);
    // A key typed on an edit box (its KeyPressed; the box takes the key) or
    // on a window (the window's KeyPressed, PageUp 33 and PageDown 34, say).
    // While an edit box of the window has the keyboard focus the window gets
    // no key: the box has taken it; but for PageUp and PageDown, which a
    // one-line box has no use for.
    void userKey(ComponentRef ref, int keyCode);
    // The keyboard focus moved to ref (a click into an edit box, Tab); the
    // window itself or an unset ref: to no component. Taken at once, also
    // while a handler runs, since it only says where the focus already is.
    void userFocus(ComponentRef ref);
    void userSelectItem(ComponentRef combo, int index);
    void userSelectPage(ComponentRef tab, int index);
    void userClose(WindowId window);                  // the close box
    void userMoved(ComponentRef ref, int left, int top);  // end of a drag started by beginMove

    // Whether a handler runs now (input is then queued).
    bool busy() const { return dispatcher_.busy(); }
    // The input waiting for the running handler, oldest first.
    const InputQueue& pendingInput() const { return dispatcher_.queue(); }

private:
    template <typename Node>
    WindowId openFrom(Node&& design, bool asDialog);
    // Runs every handler of the component for the event; false when it has none.
    bool raise(ComponentRef ref, EventKind kind, int x = 0, int y = 0, int key = 0);
    void deliver(const Input& input);
    // The rule of inputqueue.h: Control, Typing or Answer.
    InputClass classify(const Input& input) const;
    // Whether the component or one that holds it is designed as a control.
    bool isControl(ComponentRef ref) const;
    void reshow(const Input& input);
    void press(ComponentRef ref, int x, int y);
    void notify(ComponentRef ref, Role role);
    void dropCoveredFocus(WindowId window);
    void afterSettling();

    Services services_;
    IViewObserver* observer_ = nullptr;
    ComponentStore store_;
    HitTester hit_{store_};
    Dispatcher dispatcher_;
    RandomSource random_;
    ComponentRef focus_;
    bool allClosedPending_ = false;
};

}  // namespace ui
