// The run time's wiring: user input becomes events on the stored components,
// every change is told to the view, and the services are passed on.
#include "ui/runtime.h"

namespace ui {

namespace {
constexpr int kEnterKey = 13;
constexpr bool isPageKey(int code) { return code == 33 || code == 34; }  // PageUp, PageDown
}  // namespace

// The five steps capture this, so the dispatcher works on this one object and the run time must
// stay where it was built. The header declares store_ ahead of hit_ and dispatcher_, and members
// are built in that order: store_ already exists when hit_ is initialised from it. Keep that order
// when adding members.
Runtime::Runtime(Services services, TypeChecks checks)
    : services_(services),
      store_(checks),
      dispatcher_(Dispatcher::Steps{[this](const Input& input) { deliver(input); },
                                    [this] { store_.releaseClosed(); }, [this] { afterSettling(); },
                                    [this](const Input& input) { return classify(input); },
                                    [this](const Input& input) { reshow(input); }}) {}

Runtime::~Runtime() = default;

// The pointer is borrowed: nothing here deletes it, so the observer has to stay alive until it is
// replaced or set to nullptr. Null is a normal state, which is why each call through observer_
// tests it first.
void Runtime::setObserver(IViewObserver* observer) { observer_ = observer; }

void Runtime::notify(ComponentRef ref, Role role) {
    if (observer_) observer_->propertyChanged(ref, role);
}

void Runtime::afterSettling() {
    // destroyWindow sets the flag when the last window goes and openFrom clears it, so closing one
    // window and opening the next within the same handler tells nothing. The flag is cleared
    // before the call so that one closing is told once, even if the observer comes back here.
    if (allClosedPending_ && store_.openWindows().empty()) {
        allClosedPending_ = false;
        if (observer_) observer_->allWindowsClosed();
    }
}

// Looks the window up with windowOrClosed, not window, because Closed is raised after the window
// has left the open ones. The result says whether a handler was found, not what it did or whether
// the window survived it; press relies on this to decide whether to go on to the parent.
bool Runtime::raise(ComponentRef ref, EventKind kind, int x, int y, int key) {
    const WindowInstance* w = store_.windowOrClosed(ref.window);
    if (!w || ref.component < 0 || ref.component >= static_cast<int>(w->comps.size())) return false;
    // Copies: a handler may copy components (growing the table) or destroy
    // the window while it runs.
    std::vector<Handler> handlers;
    // Empty handlers are skipped, so a component that has only those counts as having none and a
    // press on it still goes to the parent.
    for (auto& [k, h] : w->comps[ref.component].handlers)
        if (k == kind && h) handlers.push_back(h);
    if (handlers.empty()) return false;
    // Once handlers have run, w may point at released memory; nothing after this line may use it.
    dispatcher_.run(Event{kind, ref, x, y, key}, handlers);
    return true;
}

// --- Windows ---------------------------------------------------------------

WindowId Runtime::windowId(const Text& designName) { return store_.windowId(designName); }

// Shared by both openWindow overloads. Node is deduced as a const reference for a design the
// caller keeps, which is then passed on as such, and as a plain type for a temporary, whose parts
// may be moved out.
template <typename Node>
WindowId Runtime::openFrom(Node&& design, bool asDialog) {
    // The id is taken before the design is forwarded, since its name may be moved away by build.
    const WindowId id = store_.windowId(design.name);
    // A window already open keeps its state: no second build, no Created and no call to the view.
    if (store_.window(id)) return id;
    store_.build(id, std::forward<Node>(design), asDialog);
    allClosedPending_ = false;
    Dispatcher::Busy busy(dispatcher_);  // input during creation waits for it
    if (observer_) observer_->windowOpened(id);
    raise({id, 0}, EventKind::Created);
    // The Created handler may have destroyed the window; then windowDestroyed has already been
    // told and windowShown must not follow it.
    if (store_.window(id) && observer_) observer_->windowShown(id);
    return id;
}

WindowId Runtime::openWindow(const DesignNode& design, bool asDialog) { return openFrom(design, asDialog); }

WindowId Runtime::openWindow(DesignNode&& design, bool asDialog) { return openFrom(std::move(design), asDialog); }

void Runtime::destroyWindow(WindowId window) {
    // A window that is not open ends here, so destroying it twice tells the view once.
    if (!store_.close(window)) return;
    // The focus is dropped before the observer is told, so that focused() never names a component
    // of the closed window during that call.
    if (focus_.window == window) focus_ = {};
    if (store_.openWindows().empty()) allClosedPending_ = true;
    if (observer_) observer_->windowDestroyed(window);
    dispatcher_.settleWhenIdle();
}

bool Runtime::isOpen(WindowId window) const { return store_.window(window) != nullptr; }

int Runtime::openWindowCount() const { return static_cast<int>(store_.openWindows().size()); }

WindowId Runtime::activeWindow() const { return hit_.activeWindow(); }

// --- Components ------------------------------------------------------------

Value Runtime::readProperty(ComponentRef ref, Role role) const { return store_.read(ref, role); }

int Runtime::readInt(ComponentRef ref, Role role) const {
    const Value v = store_.read(ref, role);
    if (v.isInt()) return v.toInt();
    // The existence test comes first: a ref that names nothing reads as 0 under strict checks too,
    // and only a real component with a role of another kind is refused.
    if (store_.checks() == TypeChecks::Strict && store_.exists(ref)) refuseKind("readInt", role, ValueKind::Int);
    return 0;
}

Text Runtime::readText(ComponentRef ref, Role role) const {
    const Value v = store_.read(ref, role);
    if (v.isText()) return v.toText();
    if (store_.checks() == TypeChecks::Strict && store_.exists(ref)) refuseKind("readText", role, ValueKind::Text);
    return Text();
}

void Runtime::writeProperty(ComponentRef ref, Role role, const Value& value) {
    const ComponentStore::Written written = store_.write(ref, role, value);
    // A write the store did not take ends here: no call to the view, no focus change and no event.
    if (!written.stored) return;
    notify(ref, role == Role::FontSize ? Role::Font : role);
    // Asked after every stored write to a covering component, whatever the role, since moving or
    // resizing it can hide the focused one just as showing it can. It comes before the event, so
    // handlers already see the focus gone.
    if (store_.component(ref)->props.covering) dropCoveredFocus(ref.window);
    if (written.raises) raise(ref, *written.raises);
}

// A component that a covering one now hides loses the keyboard focus to its
// window, so what the child types goes nowhere near it.
void Runtime::dropCoveredFocus(WindowId window) {
    // Component 0 is the window itself and a negative one is unset; neither can be covered, so
    // only a real child loses the focus.
    if (focus_.window != window || focus_.component <= 0 || !hit_.isCovered(focus_)) return;
    focus_ = {};
    if (observer_) observer_->focusRequested({window, 0});
}

ComponentRef Runtime::component(WindowId window, const Text& name) const { return store_.byName(window, name); }

Kind Runtime::kindOf(ComponentRef ref) const {
    const StoredComponent* c = store_.component(ref);
    return c ? c->kind : Kind::Window;
}

Text Runtime::nameOf(ComponentRef ref) const {
    const StoredComponent* c = store_.component(ref);
    return c ? c->name : Text();
}

ComponentRef Runtime::parentOf(ComponentRef ref) const { return store_.parentOf(ref); }

std::vector<ComponentRef> Runtime::childrenOf(ComponentRef ref) const { return store_.childrenOf(ref); }

bool Runtime::exists(ComponentRef ref) const { return store_.exists(ref); }

FoundList Runtime::findComponents(WindowId window, const FindCriteria& criteria) const {
    return store_.find(window, criteria);
}

ComponentRef Runtime::foundItem(const FoundList& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(i)];
}

ComponentRef Runtime::componentByTag(WindowId window, int tag) const { return store_.byTag(window, tag); }

// The view is told only once the copy is in the store, so it can read the new component's
// properties from inside componentAdded.
std::optional<ComponentRef> Runtime::copyComponent(ComponentRef templ) {
    const std::optional<ComponentRef> copy = store_.copy(templ);
    if (copy && observer_) observer_->componentAdded(*copy);
    return copy;
}

Text Runtime::comboItemText(ComponentRef combo, int i) const {
    const ComboItem* item = store_.comboItem(combo, i);
    return item ? item->text : Text();
}

int Runtime::comboItemValue(ComponentRef combo, int i) const {
    const ComboItem* item = store_.comboItem(combo, i);
    return item ? item->value : 0;
}

int Runtime::comboItemCount(ComponentRef combo) const { return store_.comboItemCount(combo); }

// The program's side of the focus: the view is asked to follow. userFocus is the opposite
// direction and tells the view nothing, because the view reported the change.
void Runtime::setFocus(ComponentRef ref) {
    if (!exists(ref)) return;
    focus_ = ref;
    if (observer_) observer_->focusRequested(ref);
}

// Nothing moves in the model here. The new place is written when the drag's end comes back through
// userMoved.
void Runtime::beginMove(ComponentRef ref) {
    if (exists(ref) && observer_) observer_->moveRequested(ref);
}

// --- Services --------------------------------------------------------------

void Runtime::playClip(const ByteSet& clip) {
    if (services_.sound) services_.sound->play(clip);
}

void Runtime::stopSound() {
    if (services_.sound) services_.sound->stopAll();
}

void Runtime::wait(int ms) {
    // With no wait service or a time of 0 or less the dispatcher is not marked as waiting at all.
    if (!services_.wait || ms <= 0) return;
    Dispatcher::Waiting waiting(dispatcher_);  // input made meanwhile is handled afterwards
    services_.wait->wait(ms);
}

void Runtime::messageBox(const Text& text) {
    if (!services_.messages) return;
    // The guard lasts until the box is answered, so input arriving while it is open is queued
    // instead of starting another handler.
    Dispatcher::Busy busy(dispatcher_);
    services_.messages->messageBox(text, "信息：");
}

bool Runtime::askYesNo(const Text& text, const Text& title) {
    // Without a message service the answer is no, so callers take their declining branch.
    if (!services_.messages) return false;
    Dispatcher::Busy busy(dispatcher_);
    return services_.messages->askYesNo(text, title);
}

void Runtime::seedRandom() { random_.seed(nowMs()); }

int Runtime::randomInt(int low, int high) { return random_.next(low, high); }

int Runtime::screenWidth() { return services_.screen.width(); }

int Runtime::screenHeight() { return services_.screen.height(); }

std::int64_t Runtime::nowMs() { return services_.clock.nowMs(); }

void Runtime::showLoading(ByteView gif) {
    if (observer_) observer_->loadingShown(gif);
}

void Runtime::hideLoading() {
    if (observer_) observer_->loadingHidden();
}

// --- User input ------------------------------------------------------------

void Runtime::userPress(ComponentRef ref, int x, int y) { dispatcher_.submit(Input::press(ref, x, y)); }

void Runtime::userPressAt(WindowId window, int x, int y) { dispatcher_.submit(Input::pressAt(window, x, y)); }

void Runtime::userClick(ComponentRef ref) { dispatcher_.submit(Input::click(ref)); }

// Typed while a handler runs, the content builds on the content queued
// before it for the box, as the box shows it meanwhile.
void Runtime::userSetContent(ComponentRef editBox, const Text& text) {
    Text base = readText(editBox, Role::Caption);
    // Example: the model holds "a", "ab" is already queued and the user now types "abc". The base
    // must be "ab", not "a", or the edit would be taken as made from text the box no longer shows.
    if (dispatcher_.busy()) {
        const auto& queued = dispatcher_.queue().pending();
        // Searched from the newest back, since only the latest queued content is what the box
        // shows.
        for (auto it = queued.rbegin(); it != queued.rend(); ++it)
            if (it->kind == InputKind::SetContent && it->target == editBox) {
                base = it->text;
                break;
            }
    }
    dispatcher_.submit(Input::setContent(editBox, text, std::move(base)));
}

void Runtime::userKey(ComponentRef ref, int keyCode) { dispatcher_.submit(Input::key(ref, keyCode)); }

// A window ref or one that names nothing is stored as unset, so the key rule in deliver sees no
// focused box.
void Runtime::userFocus(ComponentRef ref) { focus_ = ref.component != 0 && exists(ref) ? ref : ComponentRef{}; }

void Runtime::userSelectItem(ComponentRef combo, int index) { dispatcher_.submit(Input::selectItem(combo, index)); }

void Runtime::userSelectPage(ComponentRef tab, int index) { dispatcher_.submit(Input::selectPage(tab, index)); }

void Runtime::userClose(WindowId window) { dispatcher_.submit(Input::close(window)); }

void Runtime::userMoved(ComponentRef ref, int left, int top) { dispatcher_.submit(Input::moved(ref, left, top)); }

// A press that no handler of the component takes goes to its parent, in the
// parent's coordinates. An edit box keeps its presses: one places the caret
// and gives it the focus, and reaches nothing behind it.
void Runtime::press(ComponentRef ref, int x, int y) {
    if (!hit_.takesInput(ref)) return;
    if (kindOf(ref) == Kind::EditBox) {
        raise(ref, EventKind::Pressed, x, y);
        return;
    }
    for (int c = ref.component; c >= 0;) {
        if (raise({ref.window, c}, EventKind::Pressed, x, y)) return;
        const StoredComponent* k = store_.component({ref.window, c});
        if (!k) return;  // a handler closed the window
        if (c > 0) {
            const Rect r = hit_.place({ref.window, c});
            x += r.left;
            y += r.top;
        }
        c = k->parent;
    }
}

bool Runtime::isControl(ComponentRef ref) const {
    // Climbs from the component itself to the window and ends when a parent index names no
    // component, so one control flag on a container covers everything inside it.
    for (const StoredComponent* c = store_.component(ref); c; c = store_.component({ref.window, c->parent}))
        if (c->props.control) return true;
    return false;
}

InputClass Runtime::classify(const Input& input) const {
    switch (input.kind) {
    case InputKind::Close:
    case InputKind::SelectPage: return InputClass::Control;
    case InputKind::Key:
        if (input.target.component == 0) return InputClass::Control;  // page keys
        // Enter in an edit box confirms what was typed, as its 确定 does.
        return input.number == kEnterKey ? InputClass::Answer : InputClass::Typing;
    case InputKind::SetContent:
    case InputKind::Moved: return InputClass::Typing;
    case InputKind::Press:
        if (isControl(input.target)) return InputClass::Control;
        // A press into an edit box only puts the caret there, for the typing.
        return kindOf(input.target) == Kind::EditBox ? InputClass::Typing : InputClass::Answer;
    case InputKind::Click:
    case InputKind::SelectItem: return isControl(input.target) ? InputClass::Control : InputClass::Answer;
    case InputKind::PressAt: return InputClass::Answer;
    }
    return InputClass::Answer;
}

// A widget may show an input before the model has it (a box ticked, text
// typed, an item chosen, a label dragged); when the model does not take the
// input, the view is told the model's state again.
void Runtime::reshow(const Input& input) {
    const StoredComponent* c = store_.component(input.target);
    // A window has no widget state to restore, and a component that is gone has none either.
    if (!c || input.target.component == 0) return;
    switch (input.kind) {
    case InputKind::Click:
        // A SuperButton is told regardless of its check mode, which costs one redundant call at
        // most.
        if (c->kind == Kind::CheckBox || c->kind == Kind::SuperButton) notify(input.target, Role::Checked);
        return;
    case InputKind::SetContent: notify(input.target, Role::Caption); return;
    case InputKind::SelectItem: notify(input.target, Role::Selection); return;
    case InputKind::SelectPage: notify(input.target, Role::CurrentPage); return;
    case InputKind::Moved:
        notify(input.target, Role::Left);
        notify(input.target, Role::Top);
        return;
    default: return;
    }
}

// What each input does once it is handled; input for a component that cannot
// take it by then (hidden, disabled, covered, behind a dialog, closed) is dropped.
void Runtime::deliver(const Input& input) {
    const ComponentRef ref = input.target;
    switch (input.kind) {
    case InputKind::Press: press(ref, input.x, input.y); return;
    case InputKind::PressAt: {
        if (!hit_.windowTakesInput(ref.window)) return;
        ComponentRef hit = hit_.hitTest(ref.window, input.x, input.y);
        if (!hit.isSet()) hit = {ref.window, 0};
        auto [wx, wy] = hit_.windowPosition(hit);
        press(hit, input.x - wx, input.y - wy);
        return;
    }
    case InputKind::Click: {
        if (!hit_.takesInput(ref)) return reshow(input);
        const StoredComponent& c = *store_.component(ref);
        if (c.kind == Kind::CheckBox || (c.kind == Kind::SuperButton && c.props.checkMode))
            writeProperty(ref, Role::Checked, c.props.checked ? 0 : 1);
        raise(ref, EventKind::Clicked);
        return;
    }
    case InputKind::SetContent: {
        if (!hit_.takesInput(ref) || kindOf(ref) != Kind::EditBox) return reshow(input);
        writeProperty(ref, Role::Caption, retyped(input.base, input.text, readText(ref, Role::Caption)));
        // The box shows what the model holds, also when the write changed
        // nothing it would be told of (a character GBK lacks typed over "?").
        reshow(input);
        return;
    }
    case InputKind::Key:
        if (!hit_.takesInput(ref)) return;
        // The focused edit box took it; a one-line box has no use for the
        // page keys, which go on to the window.
        if (ref.component == 0 && focus_.window == ref.window && kindOf(focus_) == Kind::EditBox &&
            hit_.takesInput(focus_) && !(isPageKey(input.number) && readInt(focus_, Role::MultiLine) == 0))
            return;
        raise(ref, EventKind::KeyPressed, 0, 0, input.number);
        return;
    case InputKind::SelectItem:
        if (!hit_.takesInput(ref) || kindOf(ref) != Kind::ComboBox || !store_.comboItem(ref, input.number))
            return reshow(input);
        writeProperty(ref, Role::Selection, input.number);
        raise(ref, EventKind::ItemSelected);
        return;
    case InputKind::SelectPage:
        if (!hit_.takesInput(ref) || kindOf(ref) != Kind::TabControl) return reshow(input);
        writeProperty(ref, Role::CurrentPage, input.number);
        return;
    case InputKind::Close: {
        if (!hit_.windowTakesInput(ref.window)) return;
        Dispatcher::Busy busy(dispatcher_);  // the closed window must outlive its Closed handler
        destroyWindow(ref.window);
        raise(ref, EventKind::Closed);
        return;
    }
    case InputKind::Moved:
        if (!hit_.takesInput(ref)) return reshow(input);
        writeProperty(ref, Role::Left, input.x);
        writeProperty(ref, Role::Top, input.y);
        return;
    }
}

}  // namespace ui
