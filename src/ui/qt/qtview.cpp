#include "ui/qt/qtview.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "ui/qt/componentwidgets.h"
#include "ui/qt/fonts.h"
#include "ui/qt/gbk.h"
#include "ui/qt/keycodes.h"

namespace ui::qt {

namespace {

constexpr int kIdleBuildDelayMs = 300;
// How long a decode buffer made ready while a list was open outlives it.
constexpr int kDecodeBufferKeptMs = 1000;

// Kinds that draw no text of their own.
bool drawsNoText(Kind kind) {
    return kind == Kind::PictureBox || kind == Kind::GroupBox || kind == Kind::TabControl || kind == Kind::TabPage;
}

// A window built for the whole screen covers all of it: a frame or title bar
// would push the tool bar at its bottom band off the screen.
// Without a window manager full-screen state alone does not resize the
// window, so it is also given the screen's geometry.
void showWholeScreen(QWidget* top) {
    if (QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen())
        top->setGeometry(screen->geometry());
    top->showFullScreen();
}

QColor toQColor(const Color& c) {
    return QColor(std::clamp(c.red, 0, 255), std::clamp(c.green, 0, 255), std::clamp(c.blue, 0, 255));
}

// Captions separate lines with CR LF; Qt draws "\n" alone.
QString displayText(const Text& text) {
    // A design gives many components one caption (every hot spot's, say),
    // one after another: the last one shown is kept.
    static Text lastText;
    static QString lastShown;
    if (text == lastText) return lastShown;
    QString s = fromGbk(text);
    if (text.find('\r') != Text::npos) s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lastText = text;
    lastShown = s;
    return s;
}

// Buttons would take "&" as a shortcut mark.
QString buttonText(const Text& text) {
    QString s = displayText(text);
    if (text.find('&') != Text::npos) s.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return s;
}

// Font, palette and pointer go through the widget's PendingLook when its
// kind has one (found by kind: a cast across to it would cost more than the
// lookup saves).
PendingLook* pendingLook(QWidget* w, Kind kind) {
    switch (kind) {
    case Kind::Label:
    case Kind::TransparentLabel:
        return &static_cast<TextLabel*>(w)->look;
    case Kind::SuperButton:
        return &static_cast<SuperButton*>(w)->look;
    case Kind::CheckBox:
        return &static_cast<CheckBox*>(w)->look;
    case Kind::EditBox:
        if (qobject_cast<QLineEdit*>(w)) return &static_cast<LineEdit*>(w)->look;
        return &static_cast<TextEdit*>(w)->look;
    default:
        return nullptr;
    }
}

QPalette shownPalette(QWidget* w, Kind kind) {
    const PendingLook* look = pendingLook(w, kind);
    return look ? look->palette(w) : w->palette();
}

void showPalette(QWidget* w, Kind kind, const QPalette& pal) {
    if (PendingLook* look = pendingLook(w, kind)) look->setPalette(w, pal);
    else w->setPalette(pal);
}

void setPaletteColor(QWidget* w, Kind kind, std::initializer_list<QPalette::ColorRole> roles, const QColor& color) {
    QPalette pal = shownPalette(w, kind);
    for (auto role : roles) pal.setColor(role, color);
    showPalette(w, kind, pal);
}

// Whether the widget shows the font already, as its window's, through
// parents that have no font of their own. Such a widget is not given it: a
// font change costs (a combo box builds its drop-down list for it).
bool inheritsFont(const QWidget* w, const QFont& font) {
    if (w->testAttribute(Qt::WA_SetFont) || w->font() != font) return false;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (p->testAttribute(Qt::WA_SetFont)) return false;
    return true;
}

QScreen* screenOf(QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

}  // namespace

QtView::QtView(Runtime& runtime, QObject* parent) : QObject(parent), rt_(runtime) {
    lookUpFontsAhead();
    rt_.setObserver(this);
    // Input reaches the application before any widget: it tells of a user
    // at work, on whatever window.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

QtView::~QtView() {
    rt_.setObserver(nullptr);
    endDrag(false);
    for (auto& [id, window] : windows_) delete window.top.data();
    windows_.clear();
    delete loading_.data();
}

// --- Lookups ---------------------------------------------------------------

const QtView::Item* QtView::item(ComponentRef ref) const {
    auto it = windows_.find(ref.window);
    if (it == windows_.end()) return nullptr;
    auto found = it->second.items.constFind(ref.component);
    return found == it->second.items.constEnd() ? nullptr : &found.value();
}

QWidget* QtView::windowWidget(WindowId window) const { return widgetFor({window, 0}); }

QWidget* QtView::widgetFor(ComponentRef ref) const {
    const Item* i = item(ref);
    if (!i) {
        auto it = windows_.find(ref.window);
        if (it == windows_.end() || it->second.unbuiltPages.isEmpty()) return nullptr;
        // Building a page changes only what is shown of the model, which a
        // lookup may do.
        auto* self = const_cast<QtView*>(this);
        Window& window = self->windows_[ref.window];
        for (int page : unbuiltAround(window, ref)) self->buildPage(ref.window, window, page);
        i = item(ref);
    }
    return i ? i->widget.data() : nullptr;
}

QWidget* QtView::loadingIndicator() const { return loading_ && loading_->isVisible() ? loading_.data() : nullptr; }

bool QtView::current(const QWidget* sender, ComponentRef ref) const {
    const Item* i = item(ref);
    return i && i->widget && i->widget == sender;
}

// --- Building --------------------------------------------------------------

void QtView::windowOpened(WindowId id) {
    retire(id);
    Window& window = windows_[id];
    auto* top = new WindowWidget;
    top->setObjectName(fromGbk(rt_.nameOf({id, 0})));
    top->onClose = [this, id, top] {
        if (current(top, {id, 0})) rt_.userClose(id);
    };
    top->onStateChange = [this, id, top] {
        if (!current(top, {id, 0}) || wholeScreen({id, 0})) return;
        if (!(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
        // Only the program makes a window cover the screen: one the window
        // manager maximised anyway goes back to its design size and place.
        QMetaObject::invokeMethod(
            top,
            [this, id, top] {
                if (!current(top, {id, 0}) || wholeScreen({id, 0})) return;
                top->showNormal();
                placeWindow({id, 0}, top);
            },
            Qt::QueuedConnection);
    };
    top->onFrameKnown = [this, id, top] {
        // Placed before the frame was known, it may reach past the screen.
        if (!current(top, {id, 0}) || wholeScreen({id, 0}) || !top->isVisible()) return;
        const QRect area = screenOf(top)->availableGeometry();
        if (!area.contains(top->frameGeometry())) placeWindow({id, 0}, top);
    };
    top->onKey = [this, id, top](QKeyEvent* e) {
        if (!current(top, {id, 0}) || e->isAutoRepeat()) return;
        const int code = windowsKeyCode(e->key(), e->modifiers());
        if (code) rt_.userKey({id, 0}, code);
    };
    // The pictures the window shows first are decoded while its fonts are
    // loaded, its widgets built and it is shown.
    prefetchShownPictures({id, 0}, top->devicePixelRatioF());
    // Components in the design's usual font inherit it from here.
    top->setFont(fonts_.font(Props().font));
    window.top = top;
    window.items.insert(0, Item{top, Kind::Window});
    for (Role role : {Role::Caption, Role::Width, Role::Height}) applyWindow({id, 0}, top, role);
    for (ComponentRef child : rt_.childrenOf({id, 0})) build(window, child, top);
}

void QtView::prefetchShownPictures(ComponentRef ref, qreal pixelRatio) {
    for (ComponentRef child : rt_.childrenOf(ref)) {
        if (!rt_.isShown(child)) continue;
        if (rt_.kindOf(child) == Kind::PictureBox) {
            const QSizeF size(rt_.readInt(child, Role::Width), rt_.readInt(child, Role::Height));
            pictures_.prefetch(rt_.readProperty(child, Role::Picture).toBytes(), (size * pixelRatio).toSize());
        }
        prefetchShownPictures(child, pixelRatio);
    }
}

namespace {

quintptr ownerOf(ComponentRef ref) { return (quintptr(ref.window) << 32) | quintptr(unsigned(ref.component)); }

// Posted at the low priority of the windows' update requests and after
// them: it runs once the page turned to is painted and on its way to the
// screen.
const QEvent::Type kApplyWanted = QEvent::Type(QEvent::registerEventType());

}  // namespace

void QtView::collectPictures(ComponentRef ref, qreal pixelRatio, QList<PictureCache::Request>& into) const {
    for (ComponentRef child : rt_.childrenOf(ref)) {
        if (!rt_.readInt(child, Role::Visible)) continue;
        const Kind kind = rt_.kindOf(child);
        if (kind == Kind::PictureBox) {
            const QSizeF size(rt_.readInt(child, Role::Width), rt_.readInt(child, Role::Height));
            into.append({rt_.readProperty(child, Role::Picture).toBytes(), (size * pixelRatio).toSize()});
        }
        if (kind != Kind::TabControl) collectPictures(child, pixelRatio, into);
    }
}

void QtView::wantAround(ComponentRef tabControl) {
    if (wantPending_.contains(tabControl)) return;
    wantPending_.append(tabControl);
    // From the event loop, after the paint of the page turned to (the cache
    // decodes it for that paint if it is not ahead already): what it asks
    // for then (decodes of the neighbours, the release of a spread left
    // behind) does not hold up the turn. A window being built has its final
    // sizes by then.
    if (wantPending_.size() == 1)
        QCoreApplication::postEvent(this, new QEvent(kApplyWanted), Qt::LowEventPriority);
}

void QtView::customEvent(QEvent* event) {
    if (event->type() == kApplyWanted) applyWanted();
    else QObject::customEvent(event);
}

void QtView::applyWanted() {
    const QList<ComponentRef> pending = std::exchange(wantPending_, {});
    for (ComponentRef tab : pending) {
        const Item* i = item(tab);
        auto wit = windows_.find(tab.window);
        if (!i || !i->widget || wit == windows_.end() || !wit->second.top) continue;
        // Sizes are final once the window is shown; windowShown asks again.
        if (!wit->second.top->isVisible()) continue;
        const qreal ratio = wit->second.top->devicePixelRatioF();
        QList<ComponentRef> pages;
        for (ComponentRef child : rt_.childrenOf(tab))
            if (rt_.kindOf(child) == Kind::TabPage) pages.append(child);
        const int shown = rt_.readInt(tab, Role::CurrentPage);
        QList<PictureCache::Request> wanted;
        // The page shown, then the next one (paging goes forward most), then
        // the one before.
        for (int k : {shown, shown + 1, shown - 1})
            if (k >= 0 && k < pages.size()) collectPictures(pages[k], ratio, wanted);
        pictures_.setWanted(ownerOf(tab), wanted);
    }
}

void QtView::unwantWindow(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    for (auto i = it->second.items.constBegin(); i != it->second.items.constEnd(); ++i)
        if (i.value().kind == Kind::TabControl) pictures_.setWanted(ownerOf({id, i.key()}), {});
}

QWidget* QtView::build(Window& window, ComponentRef ref, QWidget* parent) {
    const Kind kind = rt_.kindOf(ref);
    QWidget* w = makeWidget(kind, ref, parent);
    w->setObjectName(fromGbk(rt_.nameOf(ref)));
    Item made{w, kind};
    window.items.insert(ref.component, made);
    applyAll(ref, made);
    if (kind == Kind::TabPage && deferred(ref, w)) {
        window.unbuiltPages.insert(ref.component);
        return w;
    }
    for (ComponentRef child : rt_.childrenOf(ref)) build(window, child, w);
    return w;
}

bool QtView::deferred(ComponentRef page, QWidget* pageWidget) const {
    auto* stack = qobject_cast<QStackedWidget*>(pageWidget->parentWidget());
    return stack && stack->indexOf(pageWidget) != rt_.readInt(rt_.parentOf(page), Role::CurrentPage);
}

void QtView::buildPage(WindowId id, Window& window, int page) {
    if (!window.unbuiltPages.remove(page)) return;
    QWidget* pageWidget = window.items.value(page).widget;
    if (!pageWidget) return;
    for (ComponentRef child : rt_.childrenOf({id, page})) build(window, child, pageWidget);
}

QList<int> QtView::unbuiltAround(const Window& window, ComponentRef ref) const {
    QList<int> pages;
    for (ComponentRef at = rt_.parentOf(ref); at.isSet() && at.component != 0; at = rt_.parentOf(at))
        if (window.unbuiltPages.contains(at.component)) pages.prepend(at.component);
    return pages;
}

void QtView::buildIdlePages(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end() || it->second.unbuiltPages.isEmpty()) return;
    // One page per turn of the event loop, so input and painting go first.
    buildPage(id, it->second, *std::min_element(it->second.unbuiltPages.begin(), it->second.unbuiltPages.end()));
    if (!it->second.unbuiltPages.isEmpty()) QTimer::singleShot(0, this, [this, id] { buildIdlePages(id); });
}

QWidget* QtView::makeWidget(Kind kind, ComponentRef ref, QWidget* parent) {
    switch (kind) {
    case Kind::PictureBox: {
        auto* w = new PictureWidget(pictures_, parent);
        w->onPress = [this, ref](QWidget* self, QMouseEvent* e) { pressed(self, ref, e); };
        return w;
    }
    case Kind::Label:
    case Kind::TransparentLabel: {
        auto* w = new TextLabel(kind == Kind::TransparentLabel, parent);
        w->onPress = [this, ref](QWidget* self, QMouseEvent* e) { pressed(self, ref, e); };
        return w;
    }
    case Kind::SuperButton:
    case Kind::Button:
    case Kind::CheckBox: {
        QAbstractButton* w = nullptr;
        if (kind == Kind::SuperButton) w = new SuperButton(pictures_, parent);
        else if (kind == Kind::Button) w = new QPushButton(parent);
        else w = new CheckBox(parent);
        connect(w, &QAbstractButton::clicked, w, [this, w, ref] {
            if (current(w, ref)) rt_.userClick(ref);
        });
        return w;
    }
    case Kind::EditBox: {
        if (rt_.readInt(ref, Role::MultiLine)) {
            auto* w = new TextEdit(parent);
            w->onKey = [this, w, ref](QKeyEvent* e) { keyPressed(w, ref, e); };
            w->onFocus = [this, w, ref](bool gained) { focusMoved(w, ref, gained); };
            w->onPress = [this, ref](QWidget* self, QMouseEvent* e) { pressed(self, ref, e); };
            connect(w, &QPlainTextEdit::textChanged, w, [this, w, ref] {
                QString text = w->toPlainText();
                text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
                contentEdited(w, ref, text);
            });
            return w;
        }
        auto* w = new LineEdit(parent);
        w->onKey = [this, w, ref](QKeyEvent* e) { keyPressed(w, ref, e); };
        w->onFocus = [this, w, ref](bool gained) { focusMoved(w, ref, gained); };
        w->onPress = [this, ref](QWidget* self, QMouseEvent* e) { pressed(self, ref, e); };
        connect(w, &QLineEdit::textEdited, w, [this, w, ref](const QString& text) { contentEdited(w, ref, text); });
        return w;
    }
    case Kind::ComboBox: {
        auto* w = new ComboBox(parent);
        w->setEditable(false);
        const int n = rt_.comboItemCount(ref);
        for (int i = 0; i < n; ++i) w->addItem(fromGbk(rt_.comboItemText(ref, i)));
        connect(w, &QComboBox::activated, w, [this, w, ref](int index) {
            if (!current(w, ref)) return;
            rt_.userSelectItem(ref, index);
            // The model may refuse; the box shows what the model holds.
            if (const Item* i = item(ref)) apply(ref, *i, Role::Selection);
        });
        // The box's list open: what is chosen in it may show a page not
        // decoded ahead (the reading window's unit box jumps to a unit), so
        // the memory that decode needs is made ready meanwhile, once the
        // list is on the screen. Let go a while after the list has closed
        // (the page chosen is painted by then), or once that page wants its
        // neighbours.
        w->onPopup = [this](bool open) {
            popupsOpen_ += open ? 1 : -1;
            if (open) {
                QTimer::singleShot(0, this, [this] {
                    if (popupsOpen_ > 0) pictures_.prepareDecodeBuffer();
                });
            } else {
                QTimer::singleShot(kDecodeBufferKeptMs, this, [this] {
                    if (popupsOpen_ <= 0) pictures_.releaseDecodeBuffer();
                });
            }
        };
        return w;
    }
    case Kind::GroupBox: {
        auto* w = new QFrame(parent);
        w->setFrameStyle(QFrame::Box | QFrame::Sunken);
        // A group box on the window itself is a panel over what lies behind
        // it (the reading window's tool bar over the lower band of the drill
        // page's picture): opaque. One inside a picture keeps it showing.
        w->setAutoFillBackground(rt_.parentOf(ref).component == 0);
        return w;
    }
    case Kind::TabControl:
        return new QStackedWidget(parent);
    case Kind::TabPage: {
        auto* w = new QWidget(parent);
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            stack->addWidget(w);
            // Pages are added after the control's own properties were shown.
            stack->setCurrentIndex(rt_.readInt(rt_.parentOf(ref), Role::CurrentPage));
        }
        return w;
    }
    case Kind::Window:
        break;
    }
    return new QWidget(parent);
}

void QtView::componentAdded(ComponentRef ref) {
    auto wit = windows_.find(ref.window);
    if (wit == windows_.end()) return;
    // On a page not built yet it is built along with the page.
    if (!wit->second.unbuiltPages.isEmpty() && !unbuiltAround(wit->second, ref).isEmpty()) return;
    const ComponentRef parent = rt_.parentOf(ref);
    QWidget* parentWidget = widgetFor(parent.isSet() ? parent : ComponentRef{ref.window, 0});
    if (!parentWidget) return;
    QWidget* w = build(wit->second, ref, parentWidget);
    // Stack it as the model orders its siblings (a copy goes in front of the older ones).
    const auto siblings = rt_.childrenOf(parent.isSet() ? parent : ComponentRef{ref.window, 0});
    auto it = std::find(siblings.begin(), siblings.end(), ref);
    QWidget* inFront = nullptr;
    if (it != siblings.end())
        for (++it; it != siblings.end() && !inFront; ++it) inFront = widgetFor(*it);
    if (inFront) w->stackUnder(inFront);
    else w->raise();
}

// --- Properties ------------------------------------------------------------

// A new widget shows its kind's defaults already (visible, enabled, no
// text, black text, not checkable, the arrow pointer), so only what the model
// holds otherwise is applied, and each kind reads only the roles it shows.
void QtView::applyAll(ComponentRef ref, const Item& made) {
    QWidget* w = made.widget;
    const Kind kind = made.kind;
    applyGeometry(ref, made);
    if (kind != Kind::TabPage) {
        // A child of a widget not shown yet appears along with it; one added
        // to a shown widget starts hidden and is shown here.
        const bool visible = rt_.readInt(ref, Role::Visible) != 0;
        if (!visible || w->isHidden()) w->setVisible(visible);
    }
    if (rt_.readInt(ref, Role::Disabled)) apply(ref, made, Role::Disabled);
    if (!rt_.readText(ref, Role::ToolTip).empty()) apply(ref, made, Role::ToolTip);
    if (rt_.readInt(ref, Role::HandCursor)) apply(ref, made, Role::HandCursor);
    if (drawsNoText(kind)) {
        // Neither font nor colours show on these.
        if (kind == Kind::PictureBox) apply(ref, made, Role::Picture);
        else if (kind == Kind::TabControl) apply(ref, made, Role::CurrentPage);
        return;
    }

    if (const Text caption = rt_.readText(ref, Role::Caption); !caption.empty()) applyCaption(made, caption);
    apply(ref, made, Role::Font);
    switch (kind) {
    case Kind::Label:
    case Kind::TransparentLabel:
    case Kind::SuperButton:
        // They draw in black until told otherwise; a label keeps its kind's
        // background until the program sets one.
        if (!(rt_.readProperty(ref, Role::TextColor).toColor() == Color{0, 0, 0})) applyTextColor(ref, made);
        if (kind == Kind::Label && !(rt_.readProperty(ref, Role::BackColor).toColor() == Props().backColor))
            apply(ref, made, Role::BackColor);  // a label designed with a colour of its own
        if (kind != Kind::SuperButton && rt_.readInt(ref, Role::Outline)) apply(ref, made, Role::Outline);
        if (kind == Kind::SuperButton) {
            if (rt_.readInt(ref, Role::CheckMode)) apply(ref, made, Role::CheckMode);  // with the checked state
            apply(ref, made, Role::Picture);
        } else if (rt_.readInt(ref, Role::Alignment) != static_cast<int>(Alignment::Left)) {
            apply(ref, made, Role::Alignment);
        }
        break;
    case Kind::EditBox: {
        // Text and background colours in one palette change.
        QPalette pal = shownPalette(w, kind);
        pal.setColor(QPalette::Text, toQColor(rt_.readProperty(ref, Role::TextColor).toColor()));
        pal.setColor(QPalette::Base, toQColor(rt_.readProperty(ref, Role::BackColor).toColor()));
        showPalette(w, kind, pal);
        apply(ref, made, Role::Alignment);
        break;
    }
    case Kind::CheckBox:
        if (rt_.readInt(ref, Role::Checked)) apply(ref, made, Role::Checked);
        applyTextColor(ref, made);
        break;
    case Kind::ComboBox:
        apply(ref, made, Role::Selection);
        applyTextColor(ref, made);
        break;
    default:
        applyTextColor(ref, made);
        break;
    }
}

void QtView::propertyChanged(ComponentRef ref, Role role) {
    const Item* found = item(ref);
    if (!found) return;
    const Item copy = *found;  // the table may grow while Qt reacts
    apply(ref, copy, role);
}

void QtView::apply(ComponentRef ref, const Item& it, Role role) {
    QWidget* w = it.widget;
    if (!w) return;
    if (it.kind == Kind::Window) {
        applyWindow(ref, w, role);
        return;
    }
    switch (role) {
    case Role::Left:
    case Role::Top:
    case Role::Width:
    case Role::Height:
        applyGeometry(ref, it);
        break;
    case Role::Visible:
        // A tab control shows its current page alone.
        if (it.kind != Kind::TabPage) w->setVisible(rt_.readInt(ref, Role::Visible) != 0);
        break;
    case Role::Disabled: {
        const bool disabled = rt_.readInt(ref, Role::Disabled) != 0;
        if (w->window()->isVisible()) {
            w->setEnabled(!disabled);
        } else {
            // Nothing is drawn yet, so the change event is not sent: its
            // accessibility notice would start the accessibility bridge (a
            // D-Bus connection, milliseconds) while the first window is still
            // being built. The bridge starts once the window is up.
            silencedEnabledChange_ = w;
            w->installEventFilter(this);
            w->setEnabled(!disabled);
            w->removeEventFilter(this);
            silencedEnabledChange_ = nullptr;
        }
        // A disabled component lets presses through to what lies behind it.
        w->setAttribute(Qt::WA_TransparentForMouseEvents, disabled);
        break;
    }
    case Role::Caption:
        applyCaption(it, rt_.readText(ref, Role::Caption));
        break;
    case Role::ToolTip:
        w->setToolTip(displayText(rt_.readText(ref, Role::ToolTip)));
        break;
    case Role::CheckMode:
        if (auto* b = dynamic_cast<SuperButton*>(w)) {
            b->setCheckable(rt_.readInt(ref, Role::CheckMode) != 0);
            apply(ref, it, Role::Checked);
        }
        break;
    case Role::Checked:
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            QSignalBlocker block(b);
            b->setChecked(rt_.readInt(ref, Role::Checked) != 0);
        }
        break;
    case Role::Font:
    case Role::FontSize: {
        const Font design = rt_.readProperty(ref, Role::Font).toFont();
        if (PendingLook* look = pendingLook(w, it.kind)) {
            look->setFont(w, fonts_, design);
        } else if (const QFont& font = fonts_.font(design); !inheritsFont(w, font)) {
            w->setFont(font);
        }
        break;
    }
    case Role::Alignment: {
        const bool centred = rt_.readInt(ref, Role::Alignment) == static_cast<int>(Alignment::Centre);
        if (auto* l = dynamic_cast<TextLabel*>(w)) l->setCentred(centred);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
        break;
    }
    case Role::TextColor:
        applyTextColor(ref, it);
        break;
    case Role::BackColor: {
        const QColor color = toQColor(rt_.readProperty(ref, Role::BackColor).toColor());
        if (it.kind == Kind::EditBox) {
            setPaletteColor(w, it.kind, {QPalette::Base}, color);
        } else if (it.kind == Kind::Label) {
            setPaletteColor(w, it.kind, {QPalette::Window}, color);
        }
        break;
    }
    case Role::Picture: {
        const ByteView picture = rt_.readProperty(ref, Role::Picture).toBytes();
        if (auto* p = dynamic_cast<PictureWidget*>(w)) {
            p->setPicture(picture);
            // A picture its window will show when it first appears is decoded
            // while the rest of the window is built and shown.
            if (!w->window()->isVisible() && rt_.isShown(ref)) p->prefetch();
        }
        else if (auto* b = dynamic_cast<SuperButton*>(w)) b->setPicture(picture);
        break;
    }
    case Role::Selection:
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QSignalBlocker block(c);
            c->setCurrentIndex(rt_.readInt(ref, Role::Selection));
        }
        break;
    case Role::CurrentPage:
        if (auto* s = qobject_cast<QStackedWidget*>(w)) {
            const int index = rt_.readInt(ref, Role::CurrentPage);
            if (QWidget* page = s->widget(index)) {
                auto wit = windows_.find(ref.window);
                for (ComponentRef child : rt_.childrenOf(ref))
                    if (wit != windows_.end() && widgetFor(child) == page) buildPage(ref.window, wit->second, child.component);
            }
            s->setCurrentIndex(index);
            wantAround(ref);
        }
        break;
    case Role::HandCursor: {
        const bool hand = rt_.readInt(ref, Role::HandCursor) != 0;
        if (PendingLook* look = pendingLook(w, it.kind)) look->setHandCursor(w, hand);
        else if (hand) w->setCursor(Qt::PointingHandCursor);
        else w->unsetCursor();
        break;
    }
    case Role::Tag:
    case Role::WindowState:
    case Role::Centred:    // windows only
    case Role::MultiLine:  // chosen when the widget is made
    case Role::Covering:   // the model refuses what the covered components would take
        break;
    case Role::Outline:
        if (auto* l = dynamic_cast<TextLabel*>(w)) l->setOutline(rt_.readInt(ref, Role::Outline));
        break;
    }
}

void QtView::applyWindow(ComponentRef ref, QWidget* top, Role role) {
    switch (role) {
    case Role::Caption:
        top->setWindowTitle(displayText(rt_.readText(ref, Role::Caption)));
        break;
    case Role::Width:
    case Role::Height:
        applyWindowSize(ref, top);
        break;
    case Role::Left:
    case Role::Top:
    case Role::Centred:
        if (top->isVisible() && !wholeScreen(ref)) placeWindow(ref, top);
        break;
    case Role::WindowState:
        applyWindowSize(ref, top);
        if (!top->isVisible()) break;  // windowShown shows it in its state
        if (wholeScreen(ref)) {
            showWholeScreen(top);
        } else {
            top->showNormal();
            placeWindow(ref, top);
        }
        break;
    default:
        break;
    }
}

bool QtView::wholeScreen(ComponentRef window) const {
    return rt_.readInt(window, Role::WindowState) == static_cast<int>(WindowState::Maximised);
}

// A window keeps its design size: the window manager may neither resize nor
// maximise it (its frame offers neither). A full-screen build covers the screen.
void QtView::applyWindowSize(ComponentRef ref, QWidget* top) {
    if (wholeScreen(ref)) {
        top->setMinimumSize(0, 0);
        top->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    top->setFixedSize(std::max(1, rt_.readInt(ref, Role::Width)), std::max(1, rt_.readInt(ref, Role::Height)));
}

// At the design's left, top from the screen's corner (the frame's corner, as
// the window manager draws one), or in the middle of the screen's free area.
// A window that would reach past the screen's free area is moved back into
// it; one larger than the area keeps its left and bottom edges on it, where
// the designs have their buttons (the reading window's tool bar, the
// exercise windows' 返回).
void QtView::placeWindow(ComponentRef ref, QWidget* top) {
    QScreen* screen = screenOf(top);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QPoint at;
    if (rt_.readInt(ref, Role::Centred)) {
        at = QPoint(area.x() + (area.width() - top->width()) / 2, area.y() + (area.height() - top->height()) / 2);
    } else {
        at = screen->geometry().topLeft() + QPoint(rt_.readInt(ref, Role::Left), rt_.readInt(ref, Role::Top));
    }
    // The frame's size, once the window manager has told it (nothing before).
    const QSize frame = top->frameGeometry().size() - top->size();
    const int outerWidth = top->width() + frame.width(), outerHeight = top->height() + frame.height();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outerWidth)));
    at.setY(std::min(std::max(at.y(), area.top()), area.bottom() + 1 - outerHeight));
    top->move(at);
}

void QtView::applyGeometry(ComponentRef ref, const Item& it) {
    if (it.kind == Kind::TabPage) return;  // pages fill their control
    const int width = std::max(0, rt_.readInt(ref, Role::Width));
    const int height = std::max(0, rt_.readInt(ref, Role::Height));
    it.widget->setGeometry(rt_.readInt(ref, Role::Left), rt_.readInt(ref, Role::Top), width, height);
    if (auto* frame = qobject_cast<QFrame*>(it.widget.data()); frame && it.kind == Kind::GroupBox) {
        // Group boxes 2 pixels high or wide serve as separating lines.
        if (height <= 2) frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        else if (width <= 2) frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        else frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    }
}

void QtView::applyCaption(const Item& it, const Text& caption) {
    QWidget* w = it.widget;
    switch (it.kind) {
    case Kind::Label:
    case Kind::TransparentLabel:
        static_cast<TextLabel*>(w)->setText(displayText(caption));
        break;
    case Kind::SuperButton:
        static_cast<QAbstractButton*>(w)->setText(displayText(caption));
        break;
    case Kind::Button:
    case Kind::CheckBox:
        static_cast<QAbstractButton*>(w)->setText(buttonText(caption));
        break;
    case Kind::EditBox: {
        // Only a real difference is written back, so typing keeps its cursor;
        // a cursor at the end stays at the end (typing queued behind a wait
        // lands there one keystroke after another).
        const QString wanted = fromGbk(caption);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->text() == wanted) break;
            QSignalBlocker block(e);
            const int cursor = e->cursorPosition();
            const bool atEnd = cursor == e->text().size();
            e->setText(wanted);
            e->setCursorPosition(atEnd ? static_cast<int>(wanted.size())
                                       : std::min<int>(cursor, static_cast<int>(wanted.size())));
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            const QString shown = displayText(caption);
            const QString before = t->toPlainText();
            if (before == shown) break;
            QSignalBlocker block(t);
            const int cursor = t->textCursor().position();
            const bool atEnd = cursor == before.size();
            t->setPlainText(shown);
            QTextCursor c = t->textCursor();
            c.setPosition(atEnd ? static_cast<int>(shown.size()) : std::min<int>(cursor, static_cast<int>(shown.size())));
            t->setTextCursor(c);
        }
        break;
    }
    default:
        break;
    }
}

void QtView::applyTextColor(ComponentRef ref, const Item& it) {
    const QColor color = toQColor(rt_.readProperty(ref, Role::TextColor).toColor());
    QWidget* w = it.widget;
    switch (it.kind) {
    case Kind::Label:
    case Kind::TransparentLabel:
        static_cast<TextLabel*>(w)->setTextColor(color);
        break;
    case Kind::SuperButton:
        static_cast<SuperButton*>(w)->setTextColor(color);
        break;
    case Kind::Button:
    case Kind::CheckBox:
        setPaletteColor(w, it.kind, {QPalette::ButtonText, QPalette::WindowText}, color);
        break;
    case Kind::EditBox:
        setPaletteColor(w, it.kind, {QPalette::Text}, color);
        break;
    case Kind::ComboBox:
        setPaletteColor(w, it.kind, {QPalette::ButtonText, QPalette::Text}, color);
        break;
    default:
        break;
    }
}

// --- Showing and removing windows -------------------------------------------

void QtView::windowShown(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end() || !it->second.top) return;
    WindowWidget* top = it->second.top;
    // A dialog takes all input until it is destroyed. The program's first
    // window has none to take it from (and the model refuses input to a
    // window a dialog blocks in any case): it is shown as a plain window,
    // without the window system's modal state and its round trips.
    if (rt_.activeWindow() == id && rt_.openWindowCount() > 1) top->setWindowModality(Qt::ApplicationModal);
    applyWindowSize({id, 0}, top);
    if (wholeScreen({id, 0})) {
        showWholeScreen(top);
    } else {
        placeWindow({id, 0}, top);
        top->show();
    }
    if (!firstPaintSeen_ && !firstPaintWatched_) {
        firstPaintWatched_ = top;
        top->installEventFilter(this);
    }
    top->raise();
    top->activateWindow();
    for (auto i = it->second.items.constBegin(); i != it->second.items.constEnd(); ++i)
        if (i.value().kind == Kind::TabControl) wantAround({id, i.key()});
    // The pages not shown are built once the window has had time to appear.
    if (!it->second.unbuiltPages.isEmpty()) QTimer::singleShot(kIdleBuildDelayMs, this, [this, id] { buildIdlePages(id); });
}

void QtView::windowDestroyed(WindowId id) { retire(id); }

void QtView::retire(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    if (drag_.ref.window == id) endDrag(false);
    unwantWindow(id);
    QPointer<WindowWidget> top = it->second.top;
    windows_.erase(it);
    if (!top) return;
    // This may run inside a handler of one of the window's widgets, so the
    // widgets go once control is back in the event loop.
    top->hide();
    top->deleteLater();
}

void QtView::allWindowsClosed() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (rt_.openWindowCount() != 0) return;
            emit lastWindowClosed();
            if (quitWhenAllClosed_) QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

// --- Focus, moving, loading indicator --------------------------------------

void QtView::focusRequested(ComponentRef ref) {
    if (QWidget* w = widgetFor(ref)) w->setFocus(Qt::OtherFocusReason);
}

void QtView::moveRequested(ComponentRef ref) {
    QWidget* w = ref.component != 0 ? widgetFor(ref) : nullptr;
    if (!w) return;
    // The drag lasts while the press that asked for it is held.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    endDrag(false);
    drag_ = Drag{ref, w, lastPressGlobal_, w->pos()};
    w->installEventFilter(this);
    w->grabMouse();
}

bool QtView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Enter:
    case QEvent::Wheel:
        if (!lastActivity_.isValid() || lastActivity_.elapsed() >= 250) {
            lastActivity_.start();
            emit userActive();
        }
        break;
    default:
        break;
    }
    if (watched == silencedEnabledChange_ && event->type() == QEvent::EnabledChange) return true;
    if (watched == firstPaintWatched_ && event->type() == QEvent::Paint) {
        firstPaintWatched_->removeEventFilter(this);
        firstPaintWatched_ = nullptr;
        firstPaintSeen_ = true;
        // Queued: it runs once the whole window is painted and on the screen.
        QMetaObject::invokeMethod(this, &QtView::firstWindowPainted, Qt::QueuedConnection);
        return false;
    }
    if (drag_.widget && watched == drag_.widget) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            drag_.widget->move(keptInside(drag_.widget, drag_.startPos + (e->globalPosition().toPoint() - drag_.startGlobal)));
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) endDrag(true);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// A dragged component stays whole inside its parent: let go past the
// window's edge, it would be out of sight and out of reach.
QPoint QtView::keptInside(const QWidget* w, QPoint at) {
    const QWidget* parent = w->parentWidget();
    if (!parent) return at;
    const int right = std::max(0, parent->width() - w->width());
    const int bottom = std::max(0, parent->height() - w->height());
    return {std::clamp(at.x(), 0, right), std::clamp(at.y(), 0, bottom)};
}

void QtView::endDrag(bool report) {
    Drag drag = drag_;
    drag_ = Drag{};
    if (!drag.widget) return;
    drag.widget->removeEventFilter(this);
    drag.widget->releaseMouse();
    if (!report || !current(drag.widget, drag.ref)) return;
    const QPoint at = drag.widget->pos();
    rt_.userMoved(drag.ref, at.x(), at.y());
    // The model may refuse the move; the widget stays where the model has it.
    if (const Item* i = item(drag.ref)) applyGeometry(drag.ref, Item(*i));
}

void QtView::loadingShown(ByteView gif) {
    if (gif.empty()) return;
    loadingWanted_ = gif;
    if (loading_ && loading_->isVisible()) {
        showLoadingNow();
        return;
    }
    // Shown from the event loop: a window that is built and shown within the
    // handler that asked for the indicator (as at start-up, in a few
    // milliseconds) has it hidden again before it could be seen, and making
    // and mapping a window for it would cost more than that building.
    if (!loadingScheduled_) {
        loadingScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            loadingScheduled_ = false;
            if (!loadingWanted_.empty()) showLoadingNow();
        });
    }
}

void QtView::showLoadingNow() {
    const ByteView gif = loadingWanted_;
    if (!loading_) loading_ = new LoadingIndicator;
    if (!loadingMovie_ || gif.data() != loadingGif_.data() || gif.size() != loadingGif_.size()) {
        delete loadingMovie_.data();
        auto* movie = new QMovie(loading_);
        auto* buffer = new QBuffer(movie);
        buffer->setData(QByteArray::fromRawData(reinterpret_cast<const char*>(gif.data()),
                                                static_cast<qsizetype>(gif.size())));
        buffer->open(QIODevice::ReadOnly);
        movie->setDevice(buffer);
        loading_->setMovie(movie);
        loadingMovie_ = movie;
        loadingGif_ = gif;
    }
    loadingMovie_->start();
    if (QScreen* screen = screenOf(nullptr)) {
        const QRect area = screen->geometry();
        loading_->move(area.x() + (area.width() - 40) / 2, area.y() + (area.height() - 40) / 2);
    }
    loading_->show();
    loading_->raise();
}

void QtView::loadingHidden() {
    loadingWanted_ = ByteView();
    if (!loading_) return;
    if (loadingMovie_) loadingMovie_->stop();
    loading_->hide();
}

// --- User input --------------------------------------------------------------

void QtView::pressed(QWidget* sender, ComponentRef ref, QMouseEvent* e) {
    if (!current(sender, ref)) return;
    lastPressGlobal_ = e->globalPosition().toPoint();
    const QPoint at = e->position().toPoint();
    rt_.userPress(ref, at.x(), at.y());
}

void QtView::keyPressed(QWidget* sender, ComponentRef ref, QKeyEvent* e) {
    if (!current(sender, ref)) return;
    if (const int code = windowsKeyCode(e->key(), e->modifiers())) rt_.userKey(ref, code);
}

void QtView::focusMoved(QWidget* sender, ComponentRef ref, bool gained) {
    if (!current(sender, ref)) return;
    // Keys typed in an edit box with the focus stay there: the model must
    // know where the focus is to keep them from the window.
    if (gained) rt_.userFocus(ref);
    else if (rt_.focused() == ref) rt_.userFocus({});
}

void QtView::contentEdited(QWidget* sender, ComponentRef ref, const QString& text) {
    if (!current(sender, ref)) return;
    const Text typed = toGbk(text);
    if (typed == rt_.readText(ref, Role::Caption) && !rt_.busy()) return;
    // The model tells the box what it holds once it takes the content (a
    // character GBK cannot hold comes back as "?"); while a handler runs the
    // box keeps what is typed, and the model takes it afterwards.
    rt_.userSetContent(ref, typed);
}

}  // namespace ui::qt
