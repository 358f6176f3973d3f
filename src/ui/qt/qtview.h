// The Qt Widgets view of the component layer. It observes a ui::Runtime and
// keeps one top-level widget per open window and one widget per component,
// showing the model's properties as they are written; user input on those
// widgets goes back into the Runtime's user* calls, and only the model
// changes state (checked states, selections, contents). No program logic
// lives here.
//
// The widgets of a tab page not shown are built when the page is first
// shown, when one of them is asked for, or in idle time once the window is
// on the screen, whichever comes first: a window with many pages then
// appears after building only what it shows.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QPoint>
#include <QPointer>
#include <map>
#include <memory>

#include "ui/qt/fonts.h"
#include "ui/qt/picturecache.h"
#include "ui/runtime.h"

class QMovie;
class QMouseEvent;
class QKeyEvent;
class QWidget;

namespace ui::qt {

class LoadingIndicator;
class WindowWidget;

class QtView : public QObject, public IViewObserver {
    Q_OBJECT

public:
    // Registers itself as the runtime's observer; the runtime must outlive it.
    explicit QtView(Runtime& runtime, QObject* parent = nullptr);
    ~QtView() override;
    QtView(const QtView&) = delete;
    QtView& operator=(const QtView&) = delete;

    // The top-level widget of an open window, nullptr when none.
    QWidget* windowWidget(WindowId window) const;
    // The widget showing a component (the top-level for component 0);
    // builds the widgets of its page first if they are not built yet.
    QWidget* widgetFor(ComponentRef ref) const;
    // The loading indicator while it is shown, nullptr otherwise. It is
    // shown once control is back in the event loop, if it is still wanted.
    QWidget* loadingIndicator() const;
    PictureCache& pictures() { return pictures_; }

    // When set (the default), the application's event loop ends once the
    // model has no window left.
    void setQuitWhenAllClosed(bool quit) { quitWhenAllClosed_ = quit; }

    // IViewObserver
    void windowOpened(WindowId window) override;
    void windowShown(WindowId window) override;
    void windowDestroyed(WindowId window) override;
    void componentAdded(ComponentRef ref) override;
    void propertyChanged(ComponentRef ref, Role role) override;
    void focusRequested(ComponentRef ref) override;
    void moveRequested(ComponentRef ref) override;
    void loadingShown(ByteView gif) override;
    void loadingHidden() override;
    void allWindowsClosed() override;

signals:
    // The model's last window is gone (emitted from the event loop).
    void lastWindowClosed();
    // The first window shown has been painted (emitted once, from the event
    // loop after that paint): work that can wait may begin.
    void firstWindowPainted();
    // The user moved the mouse, pressed or typed (at most four times a
    // second): something may soon want to be heard.
    void userActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        Kind kind = Kind::Window;
    };
    struct Window {
        QPointer<WindowWidget> top;
        QHash<int, Item> items;  // by component id; 0 is the window
        QSet<int> unbuiltPages;  // tab pages whose components have no widgets yet
    };
    struct Drag {
        ComponentRef ref;
        QPointer<QWidget> widget;
        QPoint startGlobal;
        QPoint startPos;
    };

    const Item* item(ComponentRef ref) const;
    // Input from a widget counts only while it still shows its component.
    bool current(const QWidget* sender, ComponentRef ref) const;

    void prefetchShownPictures(ComponentRef ref, qreal pixelRatio);
    // The picture boxes shown under ref (itself hidden or not), at their
    // size in device pixels.
    void collectPictures(ComponentRef ref, qreal pixelRatio, QList<PictureCache::Request>& into) const;
    // A tab control's shown page and the pages beside it: their pictures
    // are kept and decoded ahead, once control is back in the event loop.
    void wantAround(ComponentRef tabControl);
    void applyWanted();
    void unwantWindow(WindowId window);
    QWidget* build(Window& window, ComponentRef ref, QWidget* parent);
    // Whether a tab page just made waits to be built: it is not the page its
    // control shows.
    bool deferred(ComponentRef page, QWidget* pageWidget) const;
    void buildPage(WindowId id, Window& window, int page);
    // The unbuilt pages that hold ref, outermost first.
    QList<int> unbuiltAround(const Window& window, ComponentRef ref) const;
    void buildIdlePages(WindowId window);
    QWidget* makeWidget(Kind kind, ComponentRef ref, QWidget* parent);
    void applyAll(ComponentRef ref, const Item& item);
    void apply(ComponentRef ref, const Item& item, Role role);
    void applyWindow(ComponentRef ref, QWidget* top, Role role);
    void applyGeometry(ComponentRef ref, const Item& item);
    bool wholeScreen(ComponentRef window) const;
    void applyWindowSize(ComponentRef window, QWidget* top);
    void placeWindow(ComponentRef window, QWidget* top);
    void applyCaption(const Item& item, const Text& caption);
    void applyTextColor(ComponentRef ref, const Item& item);
    void retire(WindowId window);
    void endDrag(bool report);
    static QPoint keptInside(const QWidget* w, QPoint at);
    void showLoadingNow();

    void pressed(QWidget* sender, ComponentRef ref, QMouseEvent* e);
    void keyPressed(QWidget* sender, ComponentRef ref, QKeyEvent* e);
    void focusMoved(QWidget* sender, ComponentRef ref, bool gained);
    void contentEdited(QWidget* sender, ComponentRef ref, const QString& text);

    Runtime& rt_;
    PictureCache pictures_;
    FontCache fonts_;
    std::map<WindowId, Window> windows_;
    Drag drag_;
    QPoint lastPressGlobal_;
    QPointer<LoadingIndicator> loading_;
    QPointer<QMovie> loadingMovie_;
    ByteView loadingGif_;
    ByteView loadingWanted_;  // empty when not wanted
    bool loadingScheduled_ = false;
    QList<ComponentRef> wantPending_;
    int popupsOpen_ = 0;  // combo boxes whose list is open
    QObject* silencedEnabledChange_ = nullptr;
    QPointer<QWidget> firstPaintWatched_;
    bool firstPaintSeen_ = false;
    QElapsedTimer lastActivity_;
    bool quitWhenAllClosed_ = true;
};

}  // namespace ui::qt
