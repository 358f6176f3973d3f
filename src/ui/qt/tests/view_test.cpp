// The Qt view over a real Runtime, driven through real widgets on the
// offscreen platform: presses, clicks, typing and choices reach the model,
// and the model's writes show in the widgets without echoing back.
// Mouse input goes through the window, so Qt finds the widget under the
// pointer as it does for a real press.
#define QTEST_QPA_MOUSE_HANDLING
#include <QBuffer>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <memory>

#include "ui/headless.h"
#include "ui/qt/componentwidgets.h"
#include "ui/qt/fonts.h"
#include "ui/qt/gbk.h"
#include "ui/qt/qtservices.h"
#include "ui/qt/qtview.h"
#include "core/text.h"

using namespace ui;
using namespace ui::qt;

// Drives a QtView over a headless Runtime with simulated mouse, key and input-method events and
// checks both directions: input must end as model events and property values, model writes as
// widget state and pixels. A test builds a DesignNode tree, opens it with openAndExpose(), which
// stores the window id in win, and then finds components by name through ref() and widget().
// Handlers attached by handled() append to log, and seen() filters that log by event kind. The
// last test builds its own Runtime, services and view, as it needs a wait during which Qt still
// delivers events.
Q_DECLARE_METATYPE(ui::Text)
Q_DECLARE_METATYPE(ui::Kind)

namespace {

// A 32 x 32 GIF of two frames, 200 ms each.
const std::uint8_t kLoadingGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x20, 0x00, 0x20, 0x00, 0x81, 0x00, 0x00, 0xff, 0xff, 0xff,
    0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53,
    0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00,
    0x14, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x20, 0x00, 0x00, 0x08, 0x6c,
    0x00, 0x03, 0x08, 0x1c, 0x48, 0xb0, 0x60, 0x00, 0x00, 0x08, 0x13, 0x2a, 0x5c, 0x08, 0xc0, 0xa0,
    0xc3, 0x81, 0x0c, 0x23, 0x26, 0x7c, 0xf8, 0x50, 0xa2, 0x44, 0x8a, 0x0e, 0x2d, 0x46, 0xc4, 0x68,
    0x50, 0x23, 0x43, 0x8e, 0x05, 0x3d, 0x2e, 0x04, 0x49, 0x50, 0xa4, 0x42, 0x92, 0x10, 0x4d, 0x22,
    0x44, 0x29, 0x50, 0xe5, 0x4a, 0x96, 0x2e, 0x1b, 0xc2, 0x74, 0xc9, 0xf2, 0x20, 0xcd, 0x99, 0x2a,
    0x6b, 0xc6, 0xd4, 0x79, 0x13, 0xe5, 0x4e, 0x9c, 0x26, 0x79, 0xe6, 0x04, 0x2a, 0x52, 0x68, 0x50,
    0xa2, 0x1e, 0x8d, 0x16, 0x45, 0xaa, 0x51, 0x69, 0x52, 0xa6, 0x16, 0x9d, 0x36, 0x85, 0x7a, 0x91,
    0xea, 0x46, 0xab, 0x1f, 0xb1, 0x8e, 0xd4, 0x7a, 0x92, 0x6b, 0xc2, 0x80, 0x00, 0x21, 0xf9, 0x04,
    0x00, 0x14, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x20, 0x00, 0x81, 0xff,
    0xff, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x6c, 0x00, 0x01, 0x08,
    0x1c, 0x48, 0xb0, 0x20, 0x80, 0x00, 0x08, 0x13, 0x2a, 0x5c, 0x18, 0xc0, 0xa0, 0xc3, 0x81, 0x0c,
    0x23, 0x26, 0x7c, 0xf8, 0x50, 0xa2, 0x44, 0x8a, 0x0e, 0x2d, 0x46, 0xc4, 0x68, 0x50, 0x23, 0x43,
    0x8e, 0x05, 0x3d, 0x2e, 0x04, 0x49, 0x50, 0xa4, 0x42, 0x92, 0x10, 0x4d, 0x22, 0x44, 0x29, 0x50,
    0xe5, 0x4a, 0x96, 0x2e, 0x1b, 0xc2, 0x74, 0xc9, 0xf2, 0x20, 0xcd, 0x99, 0x2a, 0x6b, 0xc6, 0xd4,
    0x79, 0x13, 0xe5, 0x4e, 0x9c, 0x26, 0x79, 0xe6, 0x04, 0x2a, 0x52, 0x68, 0x50, 0xa2, 0x1e, 0x8d,
    0x16, 0x45, 0xaa, 0x51, 0x69, 0x52, 0xa6, 0x16, 0x9d, 0x36, 0x85, 0x7a, 0x91, 0xea, 0x46, 0xab,
    0x1f, 0xb1, 0x8e, 0xd4, 0x7a, 0x92, 0x6b, 0xc2, 0x80, 0x00, 0x3b,
};

// One handler call as handled() recorded it. The values are taken while the handler runs, so later
// changes to the model or the end of the window do not alter them.
struct Seen {
    EventKind kind;
    ComponentRef source;  // eventComponent() inside the handler
    // The position is relative to the source component: a press at window point 15, 12 on a spot
    // placed at 10, 10 is recorded as 5, 2. The key is the model's own code, such as 34 for Page
    // Down, not Qt's value.
    int x, y, key;
    int checked;          // the source's Checked while its handler ran
};

// Encodes one flat colour. JPEG is lossy even at quality 95, so tests that look at the decoded
// pixels compare against thresholds instead of the exact colour.
QByteArray jpegOf(QColor color, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// Built from the array's own data pointer and length, without copying here. The tests therefore
// keep the QByteArray in a local variable for as long as a design, the model or a picture cache
// may read the view.
ByteView viewOf(const QByteArray& bytes) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

}  // namespace

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data
// supplies rows for the slot of the same name, which then runs once per row.
class ViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this and cleanup() around each test function and around each data row, so no
    // row sees the windows, log or picture cache of the row before it.
    void init();
    void cleanup();

    void pressReachesHandlerWithItsComponent_data();
    void pressReachesHandlerWithItsComponent();
    void disabledOverlayLetsPressesThroughUntilEnabled();
    void modelWritesShowAtOnce();
    void designedPropertiesShowOnEveryKind_data();
    void designedPropertiesShowOnEveryKind();
    void hiddenPageWidgetsTakeTheirLookWhenShown();
    void copyOfAShownComponentIsShownAtOnce();
    void typedTextReachesModelAsGbk();
    void contentWrittenByProgramDoesNotEcho();
    void multiLineEditUsesCrLf();
    void keysReachModelAndBox();
    void pageKeysReachTheWindow();
    void buttonsAndCheckBoxesTakeNoKeys();
    void focusGivenAtCreationTakesTheFirstKeys();
    void pageKeysInAFocusedEditBox_data();
    void pageKeysInAFocusedEditBox();
    void focusAskedForAHiddenBoxArrivesWhenShown();
    void clickIntoAnEditBoxIsItsPressAndFocusesIt_data();
    void clickIntoAnEditBoxIsItsPressAndFocusesIt();
    void checkButtonsToggleOncePerClick_data();
    void checkButtonsToggleOncePerClick();
    void comboChoiceReachesModel();
    void smallComboBoxLeavesItsTextTheRoom();
    void tabControlShowsCurrentPageOnly();
    void pagesNotShownAreBuiltWhenNeeded();
    void pagesNotShownAreBuiltInIdleTime();
    void copyGoesInFrontAndTakesPresses();
    void destroyFromOwnClickHandler();
    void reopenFromOwnClickHandler();
    void closeBoxAsksTheModel();
    void beginMoveDragsUntilRelease();
    void dragStopsAtTheWindowEdge_data();
    void dragStopsAtTheWindowEdge();
    void windowStateFollowsModel();
    void windowOpensAtItsDesignPlaceAndSize_data();
    void windowOpensAtItsDesignPlaceAndSize();
    void windowManagerMaximiseIsUndone();
    void windowPastTheScreenIsMovedOntoIt_data();
    void windowPastTheScreenIsMovedOntoIt();
    void picturesDecodeAtShownSize();
    void outlineFramesTheLabelAndLetsThePictureShowThrough();
    void prefetchedPictureIsDecodedOnce();
    void pagesBesideTheShownOneAreDecodedAhead();
    void turnedToPageIsPaintedBeforeItsNeighboursAreAskedFor();
    void loadingIndicatorShowsAndHides();
    void firstPaintIsAnnouncedOnceAfterIt();
    void userInputIsAnnouncedAtMostFourTimesASecond();
    void dialogOverAnotherWindowTakesAllInput();
    void groupBoxOnTheWindowHidesWhatLiesBehind();
    void inputDuringAWaitGoesToTheModel();

private:
    DesignNode handled(DesignNode node, std::initializer_list<EventKind> kinds);
    // Returns nullptr when the view has no widget for the window or the window is not exposed in
    // time, so callers check the result with QVERIFY before they send input.
    QWidget* openAndExpose(const DesignNode& design);
    // A 400 x 300 window with an 80 x 24 label at 50, 60 that a press starts dragging.
    QWidget* openDraggable();
    // Looks in the window that win names at the moment of the call. After a second openAndExpose()
    // it searches the newer window; a test that needs the earlier one gets its id from windowId().
    ComponentRef ref(const char* name) const { return h->rt.component(win, name); }
    // Gives nullptr when the widget is of another class than W. The lookup has a side effect:
    // widgetFor() builds the widgets of a page not yet built, so tests of late building look at
    // the page through the stacked widget instead.
    template <typename W>
    W* widget(const char* name) const { return dynamic_cast<W*>(view->widgetFor(ref(name))); }
    std::vector<Seen> seen(EventKind kind) const;

    // Declared before the view, and so destroyed after it by default as well: the view refers to
    // the runtime inside and must go first.
    std::unique_ptr<Headless> h;
    std::unique_ptr<QtView> view;
    std::vector<Seen> log;
    // Set when openWindow() has returned. A Created handler runs before that, so a test whose
    // handler needs the id assigns it beforehand from windowId().
    WindowId win = 0;
};

void ViewTest::init() {
    h = std::make_unique<Headless>();
    view = std::make_unique<QtView>(h->rt);
    // Several tests close their last window. With the default setting that would end the
    // application's event loop, which later waits in the same process still rely on.
    view->setQuitWhenAllClosed(false);
    log.clear();
    win = 0;
}

// The order matters: the view holds a reference to the runtime and is its registered observer, so
// it is taken down while the runtime still exists.
void ViewTest::cleanup() {
    view.reset();
    h.reset();
}

// Takes the node by value and returns it, so a call can be wrapped round a node right inside
// window.add(). Each kind asked for gets its own recording handler.
DesignNode ViewTest::handled(DesignNode node, std::initializer_list<EventKind> kinds) {
    for (EventKind kind : kinds) {
        node.on(kind, [this](const Event& e) {
            // Asking the runtime for the source, instead of capturing the node, makes the record
            // right for copies too: a copied component runs the same handler but is reported as
            // itself.
            ComponentRef source = h->rt.eventComponent();
            // Checked is read here and not after the click, because the order is what matters: a
            // check button must already have its new state when its handler runs.
            log.push_back({e.kind, source, e.x, e.y, e.key, h->rt.readInt(source, Role::Checked)});
        });
    }
    return node;
}

QWidget* ViewTest::openAndExpose(const DesignNode& design) {
    win = h->rt.openWindow(design);
    QWidget* top = view->windowWidget(win);
    // A press goes through the window to whatever lies under the pointer, so the window has to be
    // on the screen first. A missing widget skips the wait and is returned as nullptr.
    if (top && !QTest::qWaitForWindowExposed(top)) return nullptr;
    return top;
}

// Returns copies in the order the events came. The result is a snapshot: events raised afterwards
// go into log, and a test has to call this again to see them.
std::vector<Seen> ViewTest::seen(EventKind kind) const {
    std::vector<Seen> out;
    for (const Seen& s : log)
        if (s.kind == kind) out.push_back(s);
    return out;
}

// A page picture with two hot spots and the quiz overlay in front of them
// (disabled, as designed), and a plain label beside it.
static DesignNode pageDesign(const std::function<DesignNode(DesignNode)>& handle) {
    // The handle function is applied to each child but not to the window, so a test chooses
    // whether components record events, and wraps the whole result in handled() when the window
    // should record too.
    DesignNode window(Kind::Window, "测试窗口", 0, 0, 400, 300);
    DesignNode page(Kind::PictureBox, "图片框底图1", 0, 0, 400, 250);
    page.add(handle(DesignNode(Kind::TransparentLabel, "透明标签页2_1", 10, 10, 100, 20)));
    page.add(handle(DesignNode(Kind::TransparentLabel, "透明标签页2_2", 10, 40, 100, 20)));
    // Added last, so it lies in front of both hot spots and covers the page's whole 400 x 250.
    // Being disabled it must let presses through; otherwise neither spot could be reached.
    page.add(handle(DesignNode(Kind::TransparentLabel, "透明标签练一练是否错误2_0", 0, 0, 400, 250).disabled()));
    window.add(handle(page));
    window.add(handle(DesignNode(Kind::Label, "标签_显示翻译", 200, 260, 80, 24).caption("popup")));
    return window;
}

void ViewTest::pressReachesHandlerWithItsComponent_data() {
    QTest::addColumn<QPoint>("at");  // in the window
    QTest::addColumn<ui::Text>("name");
    QTest::addColumn<QPoint>("local");
    QTest::addRow("first hot spot, under the disabled overlay") << QPoint(15, 12) << Text("透明标签页2_1") << QPoint(5, 2);
    // The spot covers x 10 to 109 and y 40 to 59, so this point is in its bottom row. Less the
    // spot's corner it is 105 - 10 = 95 and 59 - 40 = 19.
    QTest::addRow("second hot spot") << QPoint(105, 59) << Text("透明标签页2_2") << QPoint(95, 19);
    QTest::addRow("page picture outside the hot spots") << QPoint(300, 200) << Text("图片框底图1") << QPoint(300, 200);
    QTest::addRow("plain label") << QPoint(210, 270) << Text("标签_显示翻译") << QPoint(10, 10);
}

void ViewTest::pressReachesHandlerWithItsComponent() {
    QFETCH(QPoint, at);
    QFETCH(ui::Text, name);
    QFETCH(QPoint, local);
    // Every child records its presses, the picture behind the spots included. The single press
    // expected below thus also shows that the press did not travel on to the parent.
    QWidget* top = openAndExpose(pageDesign([this](DesignNode n) { return handled(n, {EventKind::Pressed}); }));
    QVERIFY(top);
    QTest::mouseClick(top, Qt::LeftButton, {}, at);
    auto presses = seen(EventKind::Pressed);
    QCOMPARE(presses.size(), size_t(1));
    QCOMPARE(h->rt.nameOf(presses[0].source), name);
    QCOMPARE(QPoint(presses[0].x, presses[0].y), local);
}

void ViewTest::disabledOverlayLetsPressesThroughUntilEnabled() {
    QWidget* top = openAndExpose(pageDesign([this](DesignNode n) { return handled(n, {EventKind::Pressed}); }));
    QVERIFY(top);
    const ComponentRef overlay = ref("透明标签练一练是否错误2_0");

    // The role is Disabled, so writing 0 enables the overlay and writing 1 disables it again.
    h->rt.writeProperty(overlay, Role::Disabled, 0);
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(15, 12));
    // Enabled, it takes the press although it draws nothing there.
    h->rt.writeProperty(overlay, Role::Disabled, 1);
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(15, 12));

    // Both clicks were at the same point. The overlay starts at 0, 0, so its local position equals
    // the window position; once it is disabled the same click falls to the hot spot beneath.
    auto presses = seen(EventKind::Pressed);
    QCOMPARE(presses.size(), size_t(2));
    QCOMPARE(presses[0].source, overlay);
    QCOMPARE(QPoint(presses[0].x, presses[0].y), QPoint(15, 12));
    QCOMPARE(presses[1].source, ref("透明标签页2_1"));
}

void ViewTest::modelWritesShowAtOnce() {
    QWidget* top = openAndExpose(pageDesign([](DesignNode n) { return n; }));
    QVERIFY(top);
    const ComponentRef popup = ref("标签_显示翻译");
    auto* label = widget<TextLabel>("标签_显示翻译");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("popup"));
    QCOMPARE(label->font().pixelSize(), 12);  // 宋体 9 pt at 96 dpi

    // The model keeps lines apart with CR LF while the widget's text has a bare line feed, so the
    // check below expects the carriage return to be gone.
    h->rt.writeProperty(popup, Role::Caption, Text("苹果\r\napple"));
    h->rt.writeProperty(popup, Role::Left, 30);
    h->rt.writeProperty(popup, Role::Top, 175);
    h->rt.writeProperty(popup, Role::Width, 220);
    h->rt.writeProperty(popup, Role::Height, 25);
    h->rt.writeProperty(popup, Role::FontSize, 22);
    h->rt.writeProperty(popup, Role::Alignment, Alignment::Centre);
    h->rt.writeProperty(popup, Role::TextColor, Color{255, 0, 0});
    h->rt.writeProperty(popup, Role::ToolTip, Text("提示"));
    QCOMPARE(label->text(), QStringLiteral(u"苹果\napple"));
    QCOMPARE(label->geometry(), QRect(30, 175, 220, 25));
    // 22 points at 96 dpi are 22 * 96 / 72 = 29.33, which makes 29 whole pixels.
    QCOMPARE(label->font().pixelSize(), 29);
    QVERIFY(label->centred());
    QCOMPARE(label->textColor(), QColor(255, 0, 0));
    QCOMPARE(label->toolTip(), QStringLiteral(u"提示"));
    // Until a hand cursor is written the label has no cursor of its own, and Qt uses the parent's.
    // Setting an arrow instead would hide a cursor given to the parent.
    QVERIFY(!label->testAttribute(Qt::WA_SetCursor));
    h->rt.writeProperty(popup, Role::HandCursor, 1);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

    QVERIFY(label->isVisible());
    h->rt.writeProperty(popup, Role::Visible, 0);
    QVERIFY(!label->isVisible());
    h->rt.writeProperty(popup, Role::Visible, 1);
    QVERIFY(label->isVisible());

    // Drawn, the centred caption lands in the middle of the label in its colour.
    h->rt.writeProperty(popup, Role::Caption, Text("ab"));
    const QImage shot = label->grab().toImage();
    // Walks the columns from the left and stops at the first with a clearly red pixel; the outer
    // condition ends the search once one is found. If none is, leftmost stays at the label's width
    // of 220 and the range check fails.
    int leftmost = shot.width();
    for (int x = 0; x < shot.width() && leftmost == shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 80) {
                leftmost = x;
                break;
            }
    // Two letters at 29 pixels take roughly 30 of the label's 220, so centred they begin near (220
    // - 30) / 2 = 95. Aligned left they would begin near 0, well outside the range.
    QVERIFY2(leftmost > 80 && leftmost < 110, qPrintable(QString::number(leftmost)));
}

void ViewTest::designedPropertiesShowOnEveryKind_data() {
    QTest::addColumn<ui::Kind>("kind");
    // False for the kinds that show no text of their own here; the font checks are skipped for
    // them.
    QTest::addColumn<bool>("drawsText");
    QTest::addRow("label") << Kind::Label << true;
    QTest::addRow("transparent label") << Kind::TransparentLabel << true;
    QTest::addRow("super button") << Kind::SuperButton << true;
    QTest::addRow("button") << Kind::Button << true;
    QTest::addRow("edit box") << Kind::EditBox << true;
    QTest::addRow("check box") << Kind::CheckBox << true;
    QTest::addRow("combo box") << Kind::ComboBox << true;
    QTest::addRow("picture box") << Kind::PictureBox << false;
    QTest::addRow("group box") << Kind::GroupBox << false;
}

// A new widget is given only what differs from its kind's defaults: what
// the design holds shows all the same, and a plain twin keeps the defaults.
void ViewTest::designedPropertiesShowOnEveryKind() {
    QFETCH(ui::Kind, kind);
    QFETCH(bool, drawsText);
    // Four components of the same kind stand in one window: one with designed properties, one
    // disabled, one plain and one hidden. The plain one shows that nothing set on the others is
    // taken for a default of the kind.
    DesignNode window(Kind::Window, "属性窗口", 0, 0, 300, 200);
    DesignNode designed(kind, "部件", 10, 20, 120, 30);
    designed.caption("ab").tip("提示").font("黑体", 14);
    designed.props.handCursor = true;
    // A combo box shows its selected item and not a caption, so the item has the same text as the
    // caption and one expected string serves all the kinds that show text.
    designed.props.items = {{"ab", 1}};
    window.add(designed);
    DesignNode off(kind, "停用部件", 10, 60, 120, 30);
    window.add(off.disabled());
    window.add(DesignNode(kind, "默认部件", 10, 100, 120, 30));
    window.add(DesignNode(kind, "隐藏部件", 10, 140, 120, 30).hidden());
    QVERIFY(openAndExpose(window));

    QWidget* w = widget<QWidget>("部件");
    QVERIFY(w);
    QCOMPARE(w->geometry(), QRect(10, 20, 120, 30));
    QVERIFY(w->isVisible() && w->isEnabled());
    QCOMPARE(w->toolTip(), QStringLiteral(u"提示"));
    QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
    if (drawsText) {
        QCOMPARE(w->font().pixelSize(), pixelSizeFor(14));
        QCOMPARE(w->font().family(), familyFor("黑体"));
    }
    // Each cast succeeds just for the widget class it names, so one test body serves all rows: the
    // line that fits the kind checks its text and the others do nothing.
    if (auto* label = dynamic_cast<TextLabel*>(w)) QCOMPARE(label->text(), QStringLiteral("ab"));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) QCOMPARE(button->text(), QStringLiteral("ab"));
    if (auto* edit = qobject_cast<QLineEdit*>(w)) QCOMPARE(edit->text(), QStringLiteral("ab"));
    if (auto* combo = qobject_cast<QComboBox*>(w)) QCOMPARE(combo->currentText(), QStringLiteral("ab"));

    QWidget* disabled = widget<QWidget>("停用部件");
    QVERIFY(disabled->isVisible());
    QVERIFY(!disabled->isEnabled());
    // Disabling alone is not enough: Qt would still give the mouse events to the disabled widget's
    // place instead of what lies behind it. This attribute takes the widget out of the search for
    // the one under the pointer.
    QVERIFY(disabled->testAttribute(Qt::WA_TransparentForMouseEvents));

    QWidget* plain = widget<QWidget>("默认部件");
    QVERIFY(plain->isVisible() && plain->isEnabled());
    QVERIFY(!plain->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(plain->cursor().shape() != Qt::PointingHandCursor);
    QVERIFY(plain->toolTip().isEmpty());
    if (drawsText) QCOMPARE(plain->font().pixelSize(), pixelSizeFor(9));
    QVERIFY(!widget<QWidget>("隐藏部件")->isVisible());
}

// Widgets on a page not shown take their font, colours and pointer when the
// page is shown, including those the program wrote while it was hidden.
void ViewTest::hiddenPageWidgetsTakeTheirLookWhenShown() {
    DesignNode window(Kind::Window, "页窗口", 0, 0, 300, 200);
    DesignNode tabs(Kind::TabControl, "高级选择夹1", 0, 0, 300, 200);
    // The first page is empty and is the one shown, so everything on the second starts out hidden.
    tabs.add(DesignNode(Kind::TabPage, "子夹1", 0, 0, 0, 0));
    DesignNode page(Kind::TabPage, "子夹2", 0, 0, 0, 0);
    DesignNode spot(Kind::TransparentLabel, "透明标签页2_1", 5, 5, 60, 20);
    spot.caption("spot").font("宋体", 15);
    spot.props.handCursor = true;
    page.add(spot);
    page.add(DesignNode(Kind::EditBox, "编辑框16_1", 5, 30, 100, 22).font("宋体", 15));
    page.add(DesignNode(Kind::CheckBox, "选择框打钩30_1", 5, 60, 15, 16).font("宋体", 15));
    page.add(DesignNode(Kind::SuperButton, "超级按钮_下一页", 5, 80, 40, 30).caption("下一页").font("宋体", 15));
    tabs.add(page);
    window.add(tabs);
    QVERIFY(openAndExpose(window));
    // This lookup builds the second page's widgets, which stay hidden. The writes that follow
    // therefore meet widgets that exist but are not shown, and not a page still waiting to be
    // built.
    QVERIFY(!widget<QWidget>("编辑框16_1")->isVisible());

    const ComponentRef edit = ref("编辑框16_1");
    h->rt.writeProperty(edit, Role::BackColor, Color{128, 224, 0});
    h->rt.writeProperty(edit, Role::TextColor, Color{0, 0, 200});
    // Written over the designed 15 points while the box is hidden. When the page is shown the
    // latest value must win, so 20 is expected below.
    h->rt.writeProperty(edit, Role::Font, Font{"宋体", 20, false});
    h->rt.writeProperty(ref("透明标签页2_1"), Role::FontSize, 22);
    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 1);

    auto* box = widget<QLineEdit>("编辑框16_1");
    QVERIFY(box->isVisible());
    QCOMPARE(box->font().pixelSize(), pixelSizeFor(20));
    // Qt picks colours by group: Active in the focused window, Inactive in others, Disabled for a
    // disabled box. If one group kept the default, the box would change colour when the window
    // lost the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(box->palette().color(group, QPalette::Base), QColor(128, 224, 0));
        QCOMPARE(box->palette().color(group, QPalette::Text), QColor(0, 0, 200));
    }
    QWidget* label = widget<QWidget>("透明标签页2_1");
    QCOMPARE(label->font().pixelSize(), pixelSizeFor(22));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(widget<QWidget>("选择框打钩30_1")->font().pixelSize(), pixelSizeFor(15));
    QCOMPARE(widget<QWidget>("超级按钮_下一页")->font().pixelSize(), pixelSizeFor(15));

    // Shown, a write takes effect at once.
    h->rt.writeProperty(edit, Role::FontSize, 9);
    h->rt.writeProperty(ref("透明标签页2_1"), Role::HandCursor, 0);
    QCOMPARE(box->font().pixelSize(), pixelSizeFor(9));
    // Taking the hand cursor back must remove the label's own cursor altogether, so that it
    // follows its parent again.
    QVERIFY(!label->testAttribute(Qt::WA_SetCursor));
}

void ViewTest::copyOfAShownComponentIsShownAtOnce() {
    DesignNode window(Kind::Window, "标记窗口", 0, 0, 300, 200);
    DesignNode picture(Kind::PictureBox, "图片框底图1", 0, 0, 300, 200);
    DesignNode label(Kind::Label, "标签_提示", 10, 10, 80, 24);
    label.caption("tip").font("宋体", 15);
    picture.add(label);
    window.add(picture);
    QVERIFY(openAndExpose(window));

    // The original is visible, so the copy must appear without a write to Visible. The copy of a
    // hidden component stays hidden instead, as copyGoesInFrontAndTakesPresses() checks.
    auto copy = h->rt.copyComponent(ref("标签_提示"));
    QVERIFY(copy);
    auto* shown = dynamic_cast<TextLabel*>(view->widgetFor(*copy));
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), QStringLiteral("tip"));
    QCOMPARE(shown->font().pixelSize(), pixelSizeFor(15));
    QCOMPARE(shown->parentWidget(), widget<QWidget>("图片框底图1"));
}

static DesignNode editDesign(const std::function<DesignNode(DesignNode)>& handle) {
    DesignNode window(Kind::Window, "编辑窗口", 0, 0, 300, 200);
    window.add(handle(DesignNode(Kind::EditBox, "编辑框16_3", 10, 10, 100, 22)));
    DesignNode multi(Kind::EditBox, "编辑框多行", 10, 40, 200, 80);
    // This flag decides the widget class: the box becomes a QPlainTextEdit, while the one above is
    // a QLineEdit. The two differ in line ends, page keys and scroll bars.
    multi.props.multiLine = true;
    window.add(handle(multi));
    return window;
}

void ViewTest::typedTextReachesModelAsGbk() {
    QVERIFY(openAndExpose(editDesign([this](DesignNode n) { return handled(n, {EventKind::ContentChanged}); })));
    const ComponentRef box = ref("编辑框16_3");
    auto* edit = widget<QLineEdit>("编辑框16_3");
    QVERIFY(edit);

    QTest::keyClicks(edit, QStringLiteral("nur"));
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("nur"));
    // One event per letter, since the box reports its content after each change and not when the
    // typing ends.
    QCOMPARE(seen(EventKind::ContentChanged).size(), size_t(3));

    // Chinese arrives from the input method as one commit.
    QInputMethodEvent chinese;
    chinese.setCommitString(QStringLiteral(u"中文"));
    QApplication::sendEvent(edit, &chinese);
    // The model holds GBK, two bytes for each of these characters: D6 D0 is 中 and CE C4 is 文.
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("nur\xd6\xd0\xce\xc4"));

    // A character GBK cannot hold becomes "?" in the model and in the box.
    QInputMethodEvent emoji;
    emoji.setCommitString(QStringLiteral(u"\U0001F600"));
    QApplication::sendEvent(edit, &emoji);
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("nur中文?"));
    QCOMPARE(edit->text(), QStringLiteral(u"nur中文?"));
    // Three letters, one commit of Chinese and one of the emoji. Putting the "?" into the box in
    // place of the emoji must not count as another edit, which would make six.
    QCOMPARE(seen(EventKind::ContentChanged).size(), size_t(5));
}

void ViewTest::contentWrittenByProgramDoesNotEcho() {
    QVERIFY(openAndExpose(editDesign([this](DesignNode n) { return handled(n, {EventKind::ContentChanged}); })));
    const ComponentRef box = ref("编辑框16_3");
    auto* edit = widget<QLineEdit>("编辑框16_3");
    QVERIFY(edit);

    h->rt.writeProperty(box, Role::Caption, Text("nurse"));
    QCOMPARE(edit->text(), QStringLiteral("nurse"));
    // A broken text stays the program's: showing it does not write it back.
    h->rt.writeProperty(box, Role::Caption, Text("a\xd6"));
    // D6 is the first byte of a two-byte GBK character whose second byte is missing, so the box
    // shows the replacement character. If the box reported that text as an edit, the model would
    // lose the byte the program wrote.
    QCOMPARE(edit->text(), QStringLiteral(u"a\uFFFD"));
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("a\xd6"));
    QCOMPARE(seen(EventKind::ContentChanged).size(), size_t(2));  // the two writes, no echo
}

void ViewTest::multiLineEditUsesCrLf() {
    QVERIFY(openAndExpose(editDesign([this](DesignNode n) { return handled(n, {EventKind::ContentChanged}); })));
    const ComponentRef box = ref("编辑框多行");
    auto* edit = widget<QPlainTextEdit>("编辑框多行");
    QVERIFY(edit);
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    h->rt.writeProperty(box, Role::Caption, Text("第一行\r\nline 2"));
    QCOMPARE(edit->toPlainText(), QStringLiteral(u"第一行\nline 2"));
    QCOMPARE(seen(EventKind::ContentChanged).size(), size_t(1));

    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_X);
    // Return adds a bare line feed to the widget's text, and the model must receive it as CR LF.
    // The three events are the program's write, the Return and the letter.
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("第一行\r\nline 2\r\nx"));
    QCOMPARE(seen(EventKind::ContentChanged).size(), size_t(3));
}

void ViewTest::keysReachModelAndBox() {
    QVERIFY(openAndExpose(editDesign([this](DesignNode n) { return handled(n, {EventKind::KeyPressed}); })));
    auto* edit = widget<QLineEdit>("编辑框16_3");
    QVERIFY(edit);
    QSignalSpy returned(edit, &QLineEdit::returnPressed);

    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_5);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Backspace);

    auto keys = seen(EventKind::KeyPressed);
    QCOMPARE(keys.size(), size_t(4));
    // The model's codes differ from Qt's for the special keys: Qt::Key_Return is a large value
    // outside the character range, while the handler sees 13.
    QCOMPARE(keys[0].key, 65);
    QCOMPARE(keys[1].key, 53);
    QCOMPARE(keys[2].key, 13);
    QCOMPARE(keys[3].key, 8);
    QCOMPARE(keys[0].source, ref("编辑框16_3"));
    // The keys still reached the box.
    QCOMPARE(returned.count(), 1);
    // The keys were a, 5, Return and Backspace. The box took them as well: Backspace removed the 5
    // and left "a".
    QCOMPARE(edit->text(), QStringLiteral("a"));
}

void ViewTest::pageKeysReachTheWindow() {
    QWidget* top = openAndExpose(handled(pageDesign([](DesignNode n) { return n; }), {EventKind::KeyPressed}));
    QVERIFY(top);

    QTest::keyClick(top, Qt::Key_PageDown);
    QTest::keyClick(top, Qt::Key_PageUp);
    // A held key repeats: one turn per press, not a race through the book.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
    // keyClick() sends presses that are not repeats, so the event above is made by hand with its
    // auto-repeat flag set. None of these five may reach the handler: two records remain, one for
    // each real press.
    for (int i = 0; i < 5; ++i) QApplication::sendEvent(top, &held);

    auto keys = seen(EventKind::KeyPressed);
    QCOMPARE(keys.size(), size_t(2));
    QCOMPARE(keys[0].key, 34);
    QCOMPARE(keys[1].key, 33);
    // Component 0 stands for the window itself.
    QCOMPARE(keys[0].source, (ComponentRef{win, 0}));
}

// A tool bar of super buttons, a check box and the unit combo: a clicked
// button keeps no focus, the check box and the combo take none, so Space, the
// arrows and Return press no button, tick nothing and choose no unit, and the
// page keys reach the window. The check box comes first: a window gives its
// first focusable component the focus when it opens.
void ViewTest::buttonsAndCheckBoxesTakeNoKeys() {
    DesignNode window(Kind::Window, "按钮窗口", 0, 0, 300, 100);
    DesignNode tick(Kind::CheckBox, "选择框_排序读音开关", 200, 50, 88, 24);
    // Ticked from the start, so that a Space or Return reaching the box would show as a change to
    // 0 in the check further down.
    tick.caption("读音").props.checked = 1;
    window.add(handled(tick, {EventKind::Clicked}));
    // The check box is already a child, so size() - 1 counts the buttons added so far: they stand
    // at x = 10, 55 and 100, each 40 wide with a gap of 5.
    for (const char* name : {"超级按钮_下一页", "超级按钮_退出", "超级按钮b_开始"})
        window.add(handled(DesignNode(Kind::SuperButton, name, 10 + 45 * int(window.children.size() - 1), 10, 40, 30),
                           {EventKind::Clicked}));
    DesignNode combo(Kind::ComboBox, "组合框课程选择", 10, 50, 60, 20);
    combo.props.items = {{"Unit 1", 1}, {"Unit 2", 2}, {"Unit 3", 3}};
    window.add(handled(combo, {EventKind::ItemSelected}));
    QWidget* top = openAndExpose(handled(window, {EventKind::KeyPressed}));
    QVERIFY(top);
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));

    auto* first = widget<QAbstractButton>("超级按钮_下一页");
    QVERIFY(first);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(seen(EventKind::Clicked).size(), size_t(1));
    for (const char* name : {"选择框_排序读音开关", "超级按钮_下一页", "超级按钮_退出", "超级按钮b_开始", "组合框课程选择"})
        QCOMPARE(widget<QWidget>(name)->focusPolicy(), Qt::NoFocus);

    // Looked up anew for each key, because a Tab may have moved the focus. With no focus widget
    // the key goes to the window, as a key from the keyboard would.
    const auto focused = [top] { return QApplication::focusWidget() ? QApplication::focusWidget() : top; };
    for (int round = 0; round < 3; ++round)
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Left, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Down})
            QTest::keyClick(focused(), key);
    // The one click is the mouse click above. Any of the 18 key presses that pressed a button or
    // toggled the check box would raise the count.
    QCOMPARE(seen(EventKind::Clicked).size(), size_t(1));
    QVERIFY(seen(EventKind::ItemSelected).empty());
    QVERIFY(!qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    QVERIFY(!qobject_cast<QComboBox*>(QApplication::focusWidget()));
    QCOMPARE(h->rt.readInt(ref("选择框_排序读音开关"), Role::Checked), 1);

    // The window records keys too, so the arrows and other keys just sent are in the log. It is
    // emptied to leave Page Down alone for the checks below.
    log.clear();
    QTest::keyClick(focused(), Qt::Key_PageDown);
    const auto keys = seen(EventKind::KeyPressed);
    QCOMPARE(keys.size(), size_t(1));
    QCOMPARE(keys[0].key, 34);
    QCOMPARE(keys[0].source, (ComponentRef{win, 0}));
    QCOMPARE(h->rt.readInt(ref("组合框课程选择"), Role::Selection), 0);
}

// A one-line box has no use for the page keys: they go on to the window
// after the box's own KeyPressed; a multi-line box keeps them.
void ViewTest::pageKeysInAFocusedEditBox_data() {
    QTest::addColumn<ui::Text>("name");
    QTest::addColumn<bool>("windowToo");
    QTest::addRow("answer box") << Text("编辑框16_3") << true;
    QTest::addRow("multi-line box") << Text("编辑框多行") << false;
}

void ViewTest::pageKeysInAFocusedEditBox() {
    QFETCH(ui::Text, name);
    QFETCH(bool, windowToo);
    auto handle = [this](DesignNode n) { return handled(n, {EventKind::KeyPressed}); };
    // Both the boxes and the window record their keys in the one log, so the log shows the order
    // in which they heard a key as well as who heard it.
    QWidget* top = openAndExpose(handled(editDesign(handle), {EventKind::KeyPressed}));
    QVERIFY(top);
    QVERIFY(QTest::qWaitForWindowActive(top));
    const ComponentRef box = h->rt.component(win, name);
    QWidget* edit = view->widgetFor(box);
    QVERIFY(edit);

    // The child clicks into the box: the model learns where the focus is.
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(h->rt.focused(), box);
    QTest::keyClicks(edit, QStringLiteral("nur"));
    // Drops the records of the letters just typed, so that the comparison below starts at the
    // first page key.
    log.clear();
    QTest::keyClick(edit, Qt::Key_PageUp);
    QTest::keyClick(edit, Qt::Key_PageDown);
    auto keys = seen(EventKind::KeyPressed);
    // For the one-line box the list becomes box 33, window 33, box 34, window 34; for the
    // multi-line box it is box 33, box 34.
    std::vector<std::pair<ComponentRef, int>> want{{box, 33}};
    if (windowToo) want.push_back({ComponentRef{win, 0}, 33});
    want.push_back({box, 34});
    if (windowToo) want.push_back({ComponentRef{win, 0}, 34});
    QCOMPARE(keys.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        QCOMPARE(keys[i].source, want[i].first);
        QCOMPARE(keys[i].key, want[i].second);
    }
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("nur"));
    QCOMPARE(h->rt.focused(), box);

    // Focus gone from the box: the window has the page keys again.
    edit->clearFocus();
    // The model must learn that no component has the focus. If it still named the box, it would go
    // on treating the page keys as the box's.
    QTRY_VERIFY(!h->rt.focused().isSet());
    log.clear();
    QTest::keyClick(top, Qt::Key_PageDown);
    keys = seen(EventKind::KeyPressed);
    QCOMPARE(keys.size(), size_t(1));
    QCOMPARE(keys[0].source, (ComponentRef{win, 0}));
    QCOMPARE(keys[0].key, 34);
}

void ViewTest::clickIntoAnEditBoxIsItsPressAndFocusesIt_data() {
    QTest::addColumn<ui::Text>("name");
    QTest::addColumn<QPoint>("at");  // in the window
    QTest::addRow("answer box") << Text("编辑框16_3") << QPoint(20, 20);
    QTest::addRow("multi-line box") << Text("编辑框多行") << QPoint(50, 60);
}

// A click into a box reaches the model as the box's press, after the focus,
// and nothing behind it hears the press; the box goes on taking the typing.
void ViewTest::clickIntoAnEditBoxIsItsPressAndFocusesIt() {
    QFETCH(ui::Text, name);
    QFETCH(QPoint, at);
    ComponentRef focusAtPress;
    auto handle = [&](DesignNode n) {
        // Looks at the focus from within the press. Checking after the click would not show
        // whether the focus came before the press or after it. The recording handler for the same
        // event is added as well, and both run.
        n.on(EventKind::Pressed, [&](const Event&) { focusAtPress = h->rt.focused(); });
        return handled(n, {EventKind::Pressed, EventKind::ContentChanged});
    };
    DesignNode design = editDesign(handle);
    // The window's own press handler writes to the same log. Were the box to pass its press on to
    // the parent, a second Pressed entry would appear and the count below would be 2.
    design.on(EventKind::Pressed, [this](const Event&) { log.push_back({EventKind::Pressed, {win, 0}, 0, 0, 0, 0}); });
    QWidget* top = openAndExpose(design);
    QVERIFY(top);
    QVERIFY(QTest::qWaitForWindowActive(top));
    const ComponentRef box = h->rt.component(win, name);
    QWidget* edit = view->widgetFor(box);
    QVERIFY(edit);
    h->rt.writeProperty(box, Role::Caption, Text("a"));  // raises its own ContentChanged
    log.clear();

    QTest::mouseClick(top, Qt::LeftButton, {}, at);
    const auto presses = seen(EventKind::Pressed);
    QCOMPARE(presses.size(), size_t(1));
    QCOMPARE(presses[0].source, box);
    // The whole log is counted here, not just the presses: clicking into the box must not report a
    // change of content.
    QCOMPARE(log.size(), size_t(1));
    QCOMPARE(focusAtPress, box);
    QCOMPARE(h->rt.focused(), box);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("a"));

    QTest::keyClicks(edit, QStringLiteral("go"));
    // The click decides where the cursor stands, so the text may be "ago" or "goa"; the test asks
    // just for the typed letters in a row.
    QVERIFY(h->rt.readText(box, Role::Caption).find("go") != Text::npos);
    QCOMPARE(seen(EventKind::ContentChanged).size(), size_t(2));
}

// The program gives the focus while the window is being created, before it
// is shown: the box has it once the window appears, so a child who types at
// once types into it, and Enter reaches its handler.
void ViewTest::focusGivenAtCreationTakesTheFirstKeys() {
    auto handle = [this](DesignNode n) { return handled(n, {EventKind::KeyPressed}); };
    DesignNode window = editDesign(handle);
    DesignNode tick(Kind::CheckBox, "选择框汉语提示", 10, 150, 120, 24);
    // Put before the edit boxes so that the window's first child is not the box that should get
    // the focus. If the view left the choice to the order of the children, the typing below would
    // go astray.
    window.children.insert(window.children.begin(), tick.caption("提示"));
    window.on(EventKind::Created, [this](const Event&) { h->rt.setFocus(h->rt.component(win, "编辑框多行")); });
    // The Created handler runs inside openWindow(), before openAndExpose() has stored the id, so
    // win is filled in from the window's name beforehand.
    win = h->rt.windowId("编辑窗口");
    QWidget* top = openAndExpose(window);
    QVERIFY(top);
    QVERIFY(QTest::qWaitForWindowActive(top));
    const ComponentRef box = ref("编辑框多行");
    QTRY_COMPARE(QApplication::focusWidget(), view->widgetFor(box));
    QCOMPARE(h->rt.focused(), box);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("go"));
    QCOMPARE(h->rt.readText(box, Role::Caption), Text("go"));
    QCOMPARE(h->rt.readText(ref("编辑框16_3"), Role::Caption), Text());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const auto keys = seen(EventKind::KeyPressed);
    // The two letters were recorded as keys as well, so the Return is looked for at the end of the
    // list.
    QVERIFY(!keys.empty());
    QCOMPARE(keys.back().source, box);
    QCOMPARE(keys.back().key, 13);
}

void ViewTest::focusAskedForAHiddenBoxArrivesWhenShown() {
    auto handle = [this](DesignNode n) { return handled(n, {EventKind::KeyPressed}); };
    QWidget* top = openAndExpose(handled(editDesign(handle), {EventKind::KeyPressed}));
    QVERIFY(top);
    QVERIFY(QTest::qWaitForWindowActive(top));
    const ComponentRef box = ref("编辑框16_3");
    QWidget* multi = view->widgetFor(ref("编辑框多行"));
    // Starts with the focus in the other box, so that the wait further down can end only when the
    // focus has really moved.
    multi->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(h->rt.focused(), ref("编辑框多行"));

    // The program gives the focus to a box before showing it (as a panel
    // that shows its word box might): Qt hands it over once the box is shown.
    h->rt.writeProperty(box, Role::Visible, 0);
    h->rt.setFocus(box);
    h->rt.writeProperty(box, Role::Visible, 1);
    QTRY_COMPARE(QApplication::focusWidget(), view->widgetFor(box));
    QCOMPARE(h->rt.focused(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    auto keys = seen(EventKind::KeyPressed);
    QCOMPARE(keys.size(), size_t(2));  // the box's, then the window's: a one-line box lets it through
    QCOMPARE(keys[0].source, box);
    QCOMPARE(keys[1].source, (ComponentRef{win, 0}));
}

void ViewTest::checkButtonsToggleOncePerClick_data() {
    QTest::addColumn<ui::Text>("name");
    QTest::addRow("check-mode super button") << Text("超级按钮_中文提示");
    QTest::addRow("check box") << Text("选择框打钩30_1");
}

void ViewTest::checkButtonsToggleOncePerClick() {
    QFETCH(ui::Text, name);
    DesignNode window(Kind::Window, "按钮窗口", 0, 0, 300, 100);
    DesignNode toggle(Kind::SuperButton, "超级按钮_中文提示", 10, 10, 40, 30);
    toggle.caption("中文翻译关").tip("中文提示关");
    // Turns the super button from a plain push button into one that stays down, which is what
    // makes the widget checkable.
    toggle.props.checkMode = true;
    window.add(handled(toggle, {EventKind::Clicked}));
    window.add(handled(DesignNode(Kind::CheckBox, "选择框打钩30_1", 60, 10, 15, 16), {EventKind::Clicked}));
    QVERIFY(openAndExpose(window));
    const ComponentRef r = h->rt.component(win, name);
    auto* button = dynamic_cast<QAbstractButton*>(view->widgetFor(r));
    QVERIFY(button);
    QVERIFY(button->isCheckable());

    QTest::mouseClick(button, Qt::LeftButton);
    // Two parties could toggle here, the Qt button on its own and the model on the click. If both
    // did, the value would be back at 0 after one click.
    QCOMPARE(h->rt.readInt(r, Role::Checked), 1);
    QVERIFY(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(h->rt.readInt(r, Role::Checked), 0);
    QVERIFY(!button->isChecked());

    auto clicks = seen(EventKind::Clicked);
    QCOMPARE(clicks.size(), size_t(2));
    QCOMPARE(clicks[0].checked, 1);  // toggled before the handler ran
    QCOMPARE(clicks[1].checked, 0);
    QCOMPARE(clicks[0].source, r);

    // The program's own write shows, and is no click.
    h->rt.writeProperty(r, Role::Checked, 1);
    QVERIFY(button->isChecked());
    QCOMPARE(seen(EventKind::Clicked).size(), size_t(2));

    // Disabled, a click changes nothing.
    h->rt.writeProperty(r, Role::Disabled, 1);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QCOMPARE(h->rt.readInt(r, Role::Checked), 1);
}

void ViewTest::comboChoiceReachesModel() {
    DesignNode window(Kind::Window, "组合框窗口", 0, 0, 300, 100);
    DesignNode combo(Kind::ComboBox, "组合框课程选择", 10, 10, 60, 20);
    combo.props.items = {{"Unit 1", 1}, {"Unit 2", 2}, {"Unit 3", 3}};
    window.add(handled(combo, {EventKind::ItemSelected}));
    QVERIFY(openAndExpose(window));
    const ComponentRef r = ref("组合框课程选择");
    auto* box = widget<QComboBox>("组合框课程选择");
    QVERIFY(box);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentText(), QStringLiteral("Unit 1"));
    QVERIFY(!box->isEditable());

    // Sent straight to the widget, which takes no focus of its own. Down moves the choice from
    // item 0 to item 1 without opening the list.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(h->rt.readInt(r, Role::Selection), 1);
    QCOMPARE(seen(EventKind::ItemSelected).size(), size_t(1));

    h->rt.writeProperty(r, Role::Selection, 2);
    QCOMPARE(box->currentIndex(), 2);
    // Still one: a selection written by the program is shown but raises no ItemSelected, unlike a
    // caption written to an edit box, which does raise ContentChanged.
    QCOMPARE(seen(EventKind::ItemSelected).size(), size_t(1));
}

// The unit choice is 60 x 20 with the 9 pt font: its texts fit beside the
// arrow, and a longer one is shortened with an ellipsis.
void ViewTest::smallComboBoxLeavesItsTextTheRoom() {
    DesignNode window(Kind::Window, "组合框窗口", 0, 0, 300, 100);
    DesignNode combo(Kind::ComboBox, "组合框课程选择", 10, 10, 60, 20);
    combo.props.items = {{"Unit 1", 1}, {"单词表", 9}, {"Recycle 2", 8}};
    window.add(combo);
    QVERIFY(openAndExpose(window));
    auto* box = widget<QComboBox>("组合框课程选择");
    QVERIFY(box);
    // The option is filled in by hand to ask the style where it puts the text field and the arrow.
    // Their places depend on the size and on the box not being editable.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = false;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    QVERIFY(box->rect().contains(arrow));
    QVERIFY(field.right() < arrow.left());
    const QFontMetrics metrics(box->font());
    for (const char16_t* text : {u"Unit 1", u"单词表"})
        QVERIFY2(metrics.horizontalAdvance(QString::fromUtf16(text)) <= field.width() - 2,
                 qPrintable(QString::fromUtf16(text)));
    // 2 pixels of the field are kept free as a margin. "Recycle 2" is too wide for what is left,
    // so it stands for the shortened case, and the next line checks that a useful part of it still
    // fits with the ellipsis.
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("Recycle 2")) > field.width() - 2);
    QVERIFY(metrics.horizontalAdvance(QStringLiteral(u"Recyc…")) <= field.width() - 2);

    // Drawn, the text starts at the field and stops before the arrow.
    box->setCurrentIndex(0);
    const QImage shot = box->grab().toImage();
    // Starting values that fail when nothing is drawn: rightmost stays -1, which cannot lie 25
    // pixels past the start of the field.
    int leftmost = shot.width(), rightmost = -1;
    // Begins at 0 and not at the field, so that text drawn too far left is noticed, and ends
    // before the arrow, whose dark pixels would pass for text.
    for (int x = 0; x < arrow.left(); ++x)
        for (int y = field.top(); y <= field.bottom(); ++y)
            if (qGray(shot.pixel(x, y)) < 90) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    QVERIFY2(leftmost >= field.left() && rightmost > field.left() + 25 && rightmost < arrow.left(),
             qPrintable(QStringLiteral("%1..%2").arg(leftmost).arg(rightmost)));
}

void ViewTest::tabControlShowsCurrentPageOnly() {
    DesignNode window(Kind::Window, "页窗口", 0, 0, 300, 200);
    DesignNode tabs(Kind::TabControl, "高级选择夹1", 0, 0, 300, 200);
    for (int i = 0; i < 3; ++i) {
        DesignNode page(Kind::TabPage, "", 0, 0, 0, 0);
        // The captions are 2, 4 and 6, different from the page indices 0, 1 and 2, so that one
        // cannot be mistaken for the other.
        page.caption(intToText(2 * (i + 1)));
        page.add(DesignNode(Kind::Label, "标签页" + intToText(i), 5, 5, 50, 20));
        tabs.add(page);
    }
    window.add(handled(tabs, {EventKind::PageChanged}));
    QVERIFY(openAndExpose(window));
    auto* stack = widget<QStackedWidget>("高级选择夹1");
    QVERIFY(stack);
    QCOMPARE(stack->count(), 3);
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(widget<QWidget>("标签页0")->isVisible());
    QVERIFY(!widget<QWidget>("标签页2")->isVisible());

    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 2);
    QCOMPARE(stack->currentIndex(), 2);
    QVERIFY(!widget<QWidget>("标签页0")->isVisible());
    QVERIFY(widget<QWidget>("标签页2")->isVisible());
    // For a tab control the program's write does raise the event, and exactly once: the change the
    // stacked widget makes in response must not be reported a second time.
    QCOMPARE(seen(EventKind::PageChanged).size(), size_t(1));
}

// Three pages; the third holds a label inside a picture box.
static DesignNode threePages() {
    DesignNode window(Kind::Window, "页窗口", 0, 0, 300, 200);
    DesignNode tabs(Kind::TabControl, "高级选择夹1", 0, 0, 300, 200);
    tabs.add(DesignNode(Kind::TabPage, "子夹1", 0, 0, 0, 0).add(DesignNode(Kind::Label, "标签页0", 5, 5, 50, 20)));
    tabs.add(DesignNode(Kind::TabPage, "子夹2", 0, 0, 0, 0).add(DesignNode(Kind::Label, "标签页1", 5, 5, 50, 20)));
    // The label sits one level below the page. Building the page has to go down through its
    // children, and a copy of the label belongs in the picture box and not on the page.
    DesignNode picture(Kind::PictureBox, "图片框底图6", 0, 0, 300, 180);
    picture.add(DesignNode(Kind::Label, "标签页2", 5, 5, 50, 20).caption("old"));
    tabs.add(DesignNode(Kind::TabPage, "子夹3", 0, 0, 0, 0).add(picture));
    window.add(tabs);
    return window;
}

// Pages not shown get their widgets only when they are shown or asked for,
// with everything the program wrote or copied onto them meanwhile.
void ViewTest::pagesNotShownAreBuiltWhenNeeded() {
    QVERIFY(openAndExpose(threePages()));
    auto* stack = widget<QStackedWidget>("高级选择夹1");
    // Asks the stacked widget for its pages. Calling widget() for a label on them would build the
    // page and spoil the check.
    QVERIFY(stack->widget(1)->findChildren<QWidget*>().isEmpty());
    QVERIFY(stack->widget(2)->findChildren<QWidget*>().isEmpty());

    // The component has no widget yet. The write and the copy below change the model alone, and
    // the widgets take their state from there when the page is built.
    h->rt.writeProperty(ref("标签页2"), Role::Caption, Text("new"));
    auto copy = h->rt.copyComponent(ref("标签页2"));
    QVERIFY(copy);
    h->rt.writeProperty(*copy, Role::Left, 100);
    h->rt.writeProperty(*copy, Role::Visible, 1);
    QVERIFY(stack->widget(2)->findChildren<QWidget*>().isEmpty());

    // Asked for, a page's widget is there, hidden with its page.
    auto* one = widget<QWidget>("标签页1");
    QVERIFY(one);
    QVERIFY(!one->isVisible());
    // Building one page on request leaves the other unbuilt: a request costs no more than the page
    // it needs.
    QVERIFY(stack->widget(2)->findChildren<QWidget*>().isEmpty());

    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 2);
    QCOMPARE(stack->currentIndex(), 2);
    auto* original = widget<TextLabel>("标签页2");
    auto* copied = dynamic_cast<TextLabel*>(view->widgetFor(*copy));
    QVERIFY(original && copied);
    QVERIFY(original->isVisible() && copied->isVisible());
    QCOMPARE(original->text(), QStringLiteral("new"));
    QCOMPARE(copied->text(), QStringLiteral("new"));
    QCOMPARE(copied->x(), 100);
    QCOMPARE(copied->parentWidget(), widget<QWidget>("图片框底图6"));
    // Qt keeps a widget's children in stacking order from back to front, so a larger index means
    // nearer to the viewer.
    const QObjectList stacking = copied->parentWidget()->children();
    QVERIFY(stacking.indexOf(original) < stacking.indexOf(copied));
}

void ViewTest::pagesNotShownAreBuiltInIdleTime() {
    QVERIFY(openAndExpose(threePages()));
    auto* stack = widget<QStackedWidget>("高级选择夹1");
    // Polls through the stacked widget, which builds nothing, so the widgets can come only from
    // the view's work in idle time.
    QTRY_VERIFY_WITH_TIMEOUT(!stack->widget(2)->findChildren<QWidget*>().isEmpty(), 3000);
    QVERIFY(!stack->widget(1)->findChildren<QWidget*>().isEmpty());
    QCOMPARE(widget<QWidget>("标签页2")->window(), stack->window());
    QVERIFY(!widget<QWidget>("标签页2")->isVisible());
}

void ViewTest::copyGoesInFrontAndTakesPresses() {
    DesignNode window(Kind::Window, "标记窗口", 0, 0, 300, 200);
    window.add(handled(DesignNode(Kind::PictureBox, "图片框_正确", 32, 8, 20, 20).hidden(), {EventKind::Pressed}));
    window.add(DesignNode(Kind::Label, "标签_显示翻译", 0, 100, 40, 24));
    QWidget* top = openAndExpose(window);
    QVERIFY(top);
    const ComponentRef templ = ref("图片框_正确");

    auto first = h->rt.copyComponent(templ);
    auto second = h->rt.copyComponent(templ);
    QVERIFY(first && second);
    QWidget* a = view->widgetFor(*first);
    QWidget* b = view->widgetFor(*second);
    QVERIFY(a && b);
    QCOMPARE(a->parentWidget(), top);
    QVERIFY(!a->isVisible());
    const QObjectList stacking = top->children();  // back to front
    QVERIFY(stacking.indexOf(view->widgetFor(templ)) < stacking.indexOf(a));
    QVERIFY(stacking.indexOf(a) < stacking.indexOf(b));
    // The newest copy is the last child, in front of the label too, although the label was added
    // to the design after the component copied.
    QCOMPARE(stacking.indexOf(b), static_cast<qsizetype>(stacking.size() - 1));

    h->rt.writeProperty(*first, Role::Visible, 1);
    h->rt.writeProperty(*second, Role::Visible, 1);
    h->rt.writeProperty(*second, Role::Left, 100);
    QVERIFY(a->isVisible() && b->isVisible());
    QCOMPARE(b->geometry(), QRect(100, 8, 20, 20));
    // The second copy now covers x 100 to 119 and y 8 to 27, so this point is inside it, while the
    // first is still at 32, 8. Its press handler came along with the copy.
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(105, 10));
    auto presses = seen(EventKind::Pressed);
    QCOMPARE(presses.size(), size_t(1));
    QCOMPARE(presses[0].source, *second);
}

void ViewTest::destroyFromOwnClickHandler() {
    QSignalSpy closed(view.get(), &QtView::lastWindowClosed);
    DesignNode window(Kind::Window, "退出窗口", 0, 0, 200, 100);
    // The window is destroyed while its button is still handling the click. Deleting the widgets
    // at once would leave Qt returning into a deleted button, so they are hidden first and deleted
    // later.
    window.add(DesignNode(Kind::SuperButton, "超级按钮_退出", 10, 10, 40, 30).caption("退出").on(
        EventKind::Clicked, [this](const Event&) { h->rt.destroyWindow(win); }));
    QVERIFY(openAndExpose(window));
    QPointer<QWidget> top = view->windowWidget(win);
    QPointer<QWidget> button = view->widgetFor(ref("超级按钮_退出"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!h->rt.isOpen(win));
    QCOMPARE(view->windowWidget(win), nullptr);
    QVERIFY(!top || !top->isVisible());  // deleted once control is back in an event loop
    // processEvents() does not carry out deferred deletions when no event loop is running, so they
    // are sent here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!top && !button);
    // The signal comes from the event loop and not from within destroyWindow(), so the events have
    // to be processed before it is counted.
    QCoreApplication::processEvents();
    QCOMPARE(closed.count(), 1);
}

void ViewTest::reopenFromOwnClickHandler() {
    QSignalSpy closed(view.get(), &QtView::lastWindowClosed);
    int creations = 0;
    // A std::function, so that the lambda can call itself by name: the window opened from the
    // click has the same button and can be opened anew in the same way.
    std::function<DesignNode()> design = [&]() {
        DesignNode window(Kind::Window, "阅读窗口", 0, 0, 200, 100);
        window.on(EventKind::Created, [&](const Event&) { ++creations; });
        window.add(DesignNode(Kind::SuperButton, "超级按钮_全屏", 10, 10, 40, 30).on(
            EventKind::Clicked, [&](const Event&) {
                h->rt.destroyWindow(win);
                h->rt.openWindow(design());
            }));
        return window;
    };
    QVERIFY(openAndExpose(design()));
    QPointer<QWidget> oldTop = view->windowWidget(win);
    QTest::mouseClick(view->widgetFor(ref("超级按钮_全屏")), Qt::LeftButton);
    QCOMPARE(creations, 2);
    // The id belongs to the window's name, so the reopened window has the same one and win stays
    // valid. The widget is new, which the next checks show.
    QVERIFY(h->rt.isOpen(win));
    QWidget* newTop = view->windowWidget(win);
    QVERIFY(newTop && newTop != oldTop);
    QVERIFY(newTop->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(!oldTop);
    // For a moment no window was open, but a new one is there by the time the event loop runs, so
    // the end of the last window must not be announced.
    QCOMPARE(closed.count(), 0);
    // The new window's widgets take input.
    QVERIFY(QTest::qWaitForWindowExposed(view->windowWidget(win)));
    QTest::mouseClick(view->widgetFor(ref("超级按钮_全屏")), Qt::LeftButton);
    QCOMPARE(creations, 3);
}

void ViewTest::closeBoxAsksTheModel() {
    DesignNode window(Kind::Window, "关闭窗口", 0, 0, 200, 100);
    QWidget* top = openAndExpose(handled(window, {EventKind::Closed}));
    QVERIFY(top);
    QPointer<QWidget> guard = top;
    // Sends the same close event as the title bar's close box. The model does the closing and
    // raises Closed once; the widget goes because the model's window went.
    top->close();
    QVERIFY(!h->rt.isOpen(win));
    QCOMPARE(seen(EventKind::Closed).size(), size_t(1));
    QCOMPARE(view->windowWidget(win), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

QWidget* ViewTest::openDraggable() {
    DesignNode window(Kind::Window, "拖动窗口", 0, 0, 400, 300);
    window.add(DesignNode(Kind::Label, "标签_显示翻译", 50, 60, 80, 24).caption("drag me").on(
        EventKind::Pressed, [this](const Event&) { h->rt.beginMove(h->rt.eventComponent()); }));
    return openAndExpose(window);
}

void ViewTest::beginMoveDragsUntilRelease() {
    QWidget* top = openDraggable();
    QVERIFY(top);
    const ComponentRef popup = ref("标签_显示翻译");
    QWidget* label = view->widgetFor(popup);

    QTest::mousePress(top, Qt::LeftButton, {}, QPoint(55, 65));
    QTest::mouseMove(top, QPoint(75, 70));
    // The label was taken at its point 5, 5, and that point stays under the mouse: 75 - 5 = 70 and
    // 70 - 5 = 65.
    QCOMPARE(label->pos(), QPoint(70, 65));  // follows the mouse
    QCOMPARE(h->rt.readInt(popup, Role::Left), 50);  // the model hears of it on release
    QTest::mouseMove(top, QPoint(155, 105));
    QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(155, 105));
    QCOMPARE(h->rt.readInt(popup, Role::Left), 150);
    QCOMPARE(h->rt.readInt(popup, Role::Top), 100);
    QCOMPARE(label->pos(), QPoint(150, 100));

    // Once released, moving the mouse leaves it where it is.
    QTest::mouseMove(top, QPoint(10, 10));
    QCOMPARE(label->pos(), QPoint(150, 100));
    // A drag has to hear the mouse even beyond the label. If a grab were left behind, all later
    // mouse input would keep going to one widget.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

// Let go past an edge of its window, a dragged label stays whole inside it
// (the label 80 x 24 in a 400 x 300 window, taken at its point 5, 5).
void ViewTest::dragStopsAtTheWindowEdge_data() {
    QTest::addColumn<QPoint>("releasedAt");
    QTest::addColumn<QPoint>("place");
    QTest::addRow("inside") << QPoint(205, 105) << QPoint(200, 100);
    // The pointer asks for 395 - 5 = 390, but the 80 wide label fits only up to 400 - 80 = 320.
    QTest::addRow("past the right edge") << QPoint(395, 105) << QPoint(320, 100);
    // 299 - 5 = 294 is held at 300 - 24 = 276.
    QTest::addRow("past the bottom edge") << QPoint(205, 299) << QPoint(200, 276);
    QTest::addRow("past the left and top edges") << QPoint(1, 2) << QPoint(0, 0);
    QTest::addRow("outside the window, down right") << QPoint(900, 700) << QPoint(320, 276);
    QTest::addRow("outside the window, up left") << QPoint(-300, -200) << QPoint(0, 0);
}

void ViewTest::dragStopsAtTheWindowEdge() {
    QFETCH(QPoint, releasedAt);
    QFETCH(QPoint, place);
    QWidget* top = openDraggable();
    QVERIFY(top);
    const ComponentRef popup = ref("标签_显示翻译");
    QWidget* label = view->widgetFor(popup);

    QTest::mousePress(top, Qt::LeftButton, {}, QPoint(55, 65));
    QTest::mouseMove(top, releasedAt);
    QCOMPARE(label->pos(), place);  // kept inside while it moves
    QTest::mouseRelease(top, Qt::LeftButton, {}, releasedAt);
    QCOMPARE(label->pos(), place);
    // The model is told the place where the label was held and not the one the pointer asked for,
    // so the model and the widget agree after the release.
    QCOMPARE(h->rt.readInt(popup, Role::Left), place.x());
    QCOMPARE(h->rt.readInt(popup, Role::Top), place.y());
}

void ViewTest::windowStateFollowsModel() {
    DesignNode window(Kind::Window, "全屏窗口", 0, 0, 800, 600);
    window.on(EventKind::Created, [this](const Event&) {
        h->rt.writeProperty({win, 0}, Role::WindowState, WindowState::Maximised);
    });
    // The id is needed by the Created handler above, which runs during openWindow().
    win = h->rt.windowId("全屏窗口");
    h->rt.openWindow(window);
    QWidget* top = view->windowWidget(win);
    QVERIFY(top);
    QVERIFY(top->isVisible());
    QVERIFY(top->windowState() & Qt::WindowFullScreen);
    // Full screen also without a window manager to resize it.
    QCOMPARE(top->geometry(), top->screen()->geometry());

    h->rt.writeProperty({win, 0}, Role::WindowState, WindowState::Normal);
    QVERIFY(!(top->windowState() & Qt::WindowFullScreen));
    // Leaving full screen has to restore the limits too. Limits of exactly 800 x 600 are what keep
    // the user from resizing the window, and they must have been lifted for it to fill the screen.
    QCOMPARE(top->minimumSize(), QSize(800, 600));  // back at its fixed design size
    QCOMPARE(top->maximumSize(), QSize(800, 600));
    h->rt.writeProperty({win, 0}, Role::WindowState, WindowState::Maximised);
    QVERIFY(top->windowState() & Qt::WindowFullScreen);
    QCOMPARE(top->geometry(), top->screen()->geometry());
}

void ViewTest::windowOpensAtItsDesignPlaceAndSize_data() {
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("centred");
    QTest::addRow("placed at 50, 50") << QPoint(50, 50) << false;
    QTest::addRow("placed at the screen's corner") << QPoint(0, 0) << false;
    QTest::addRow("centred, its place unused") << QPoint(50, 50) << true;
}

void ViewTest::windowOpensAtItsDesignPlaceAndSize() {
    QFETCH(QPoint, place);
    QFETCH(bool, centred);
    DesignNode window(Kind::Window, "练习窗口", place.x(), place.y(), 300, 200);
    if (centred) window.centred();
    QWidget* top = openAndExpose(window);
    QVERIFY(top);
    const QScreen* screen = top->screen();
    QVERIFY(screen);
    // A designed place counts from the corner of the whole screen, whereas centring uses the area
    // left free by task bars and the like.
    QPoint expected = screen->geometry().topLeft() + place;
    if (centred) {
        const QRect area = screen->availableGeometry();
        // On a free area of 800 x 800 a 300 x 200 window comes to (800 - 300) / 2 = 250 and (800 -
        // 200) / 2 = 300.
        expected = area.topLeft() + QPoint((area.width() - 300) / 2, (area.height() - 200) / 2);
    }
    QCOMPARE(top->pos(), expected);
    // Fixed at the design size, with no maximise box.
    QCOMPARE(top->size(), QSize(300, 200));
    QCOMPARE(top->minimumSize(), QSize(300, 200));
    QCOMPARE(top->maximumSize(), QSize(300, 200));
    QVERIFY(!(top->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(top->windowFlags() & Qt::WindowCloseButtonHint);
}

void ViewTest::windowPastTheScreenIsMovedOntoIt_data() {
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QPoint>("expected");  // from the free area's corner; R, B: its right and bottom edges
    // The offscreen screen is 800 x 800.
    QTest::addRow("reaching past the right and bottom: moved back") << QPoint(600, 700) << QSize(300, 200) << false
                                                                 << QPoint(500, 600);
    QTest::addRow("above and left of the screen: moved onto it") << QPoint(-40, -30) << QSize(300, 200) << false
                                                              << QPoint(0, 0);
    // The left edge goes to 0 and the bottom edge to 800, so the top is at 800 - 900 = -100. What
    // does not fit is lost at the top and at the right.
    QTest::addRow("larger than the screen: left and bottom edges on it") << QPoint(50, 50) << QSize(900, 900)
                                                                      << false << QPoint(0, -100);
    QTest::addRow("larger and centred: the same") << QPoint(0, 0) << QSize(900, 900) << true << QPoint(0, -100);
}

void ViewTest::windowPastTheScreenIsMovedOntoIt() {
    QFETCH(QPoint, place);
    QFETCH(QSize, size);
    QFETCH(bool, centred);
    QFETCH(QPoint, expected);
    DesignNode window(Kind::Window, "练习窗口", place.x(), place.y(), size.width(), size.height());
    // Stands 40 above the lower edge. In the 900 high window it covers y 860 to 889, which is 760
    // to 789 on the screen once the window is moved up by 100.
    window.add(DesignNode(Kind::SuperButton, "超级按钮_返回", 10, size.height() - 40, 40, 30).caption("返回"));
    if (centred) window.centred();
    QWidget* top = openAndExpose(window);
    QVERIFY(top);
    const QRect area = top->screen()->availableGeometry();
    // The expected places in the rows are worked out for this screen size, so another size is
    // reported here instead of as a wrong position.
    QCOMPARE(area.size(), QSize(800, 800));
    QCOMPARE(top->pos(), area.topLeft() + expected);
    // The button at its bottom left is on the screen.
    QWidget* back = widget<QWidget>("超级按钮_返回");
    QVERIFY(area.contains(QRect(back->mapToGlobal(QPoint(0, 0)), back->size())));
}

void ViewTest::windowManagerMaximiseIsUndone() {
    QWidget* top = openAndExpose(DesignNode(Kind::Window, "练习窗口", 50, 50, 300, 200));
    QVERIFY(top);
    // What a double click on the title bar asks of Qt.
    top->setWindowState(Qt::WindowMaximized);
    // The view undoes the change after it has happened, once events are processed, hence the wait.
    // The model still says Normal, and the widget has to follow it.
    QTRY_VERIFY(!(top->windowState() & Qt::WindowMaximized));
    QCOMPARE(top->size(), QSize(300, 200));
    top->setWindowState(Qt::WindowFullScreen);
    QTRY_VERIFY(!(top->windowState() & Qt::WindowFullScreen));
    QCOMPARE(top->size(), QSize(300, 200));
    QCOMPARE(top->pos(), top->screen()->geometry().topLeft() + QPoint(50, 50));
    QCOMPARE(h->rt.readInt({win, 0}, Role::WindowState), int(WindowState::Normal));
}

void ViewTest::picturesDecodeAtShownSize() {
    const QByteArray red = jpegOf(QColor(230, 20, 20), QSize(160, 120));
    // Begins with the two bytes that open a JPEG and goes on as plain text, so it can pass a look
    // at its start and fail only in the decoding.
    const QByteArray garbage("\xff\xd8 not really a jpeg");
    DesignNode window(Kind::Window, "图片窗口", 0, 0, 300, 200);
    window.add(DesignNode(Kind::PictureBox, "图片框底图1", 0, 0, 40, 30).picture(viewOf(red)));
    window.add(DesignNode(Kind::PictureBox, "图片框底图2", 50, 0, 40, 30).picture(viewOf(red)));
    window.add(DesignNode(Kind::PictureBox, "图片框坏图", 100, 0, 40, 30).picture(viewOf(garbage)));
    QVERIFY(openAndExpose(window));

    const QImage first = widget<QWidget>("图片框底图1")->grab().toImage();
    QCOMPARE(first.size(), QSize(40, 30));
    const QColor middle = first.pixelColor(20, 15);
    QVERIFY2(middle.red() > 200 && middle.green() < 60, qPrintable(middle.name()));
    // The first box has been painted by now, so its picture is in the cache. The second box asks
    // for the same bytes at the same size and must add no decode.
    const int decodes = view->pictures().decodeCount();
    widget<QWidget>("图片框底图2")->grab();  // same bytes, same size: decoded once
    QCOMPARE(view->pictures().decodeCount(), decodes);

    // Bytes that hold no picture draw nothing and harm nothing.
    widget<QWidget>("图片框坏图")->grab();
    QVERIFY(view->pictures().image(viewOf(garbage), QSize(40, 30)).isNull());
    QCOMPARE(view->pictures().image(viewOf(red), QSize(400, 300)).size(), QSize(400, 300));

    // A new picture written by the program is shown.
    const QByteArray blue = jpegOf(QColor(20, 20, 230), QSize(20, 20));
    h->rt.writeProperty(ref("图片框底图1"), Role::Picture, viewOf(blue));
    QVERIFY(widget<QWidget>("图片框底图1")->grab().toImage().pixelColor(20, 15).blue() > 200);
}

void ViewTest::outlineFramesTheLabelAndLetsThePictureShowThrough() {
    const QByteArray white = jpegOf(QColor(255, 255, 255), QSize(160, 120));
    DesignNode window(Kind::Window, "框窗口", 0, 0, 300, 200);
    DesignNode page(Kind::PictureBox, "图片框底图1", 0, 0, 300, 200);
    page.picture(viewOf(white));
    page.add(DesignNode(Kind::TransparentLabel, "标签_框", 40, 40, 100, 30).disabled());
    window.add(std::move(page));
    QWidget* top = openAndExpose(window);
    QVERIFY(top);
    const ComponentRef frame = ref("标签_框");
    h->rt.writeProperty(frame, Role::TextColor, Color{0, 0, 255});

    const auto shot = [&] { return widget<QWidget>("图片框底图1")->grab().toImage(); };
    // The label covers 40 to 139 by 40 to 69, so 41, 41 lies where the frame will be. Taken before
    // the outline is set, this image is the reference for the checks that follow.
    QImage plain = shot();
    QVERIFY(plain.pixelColor(41, 41).red() > 240);  // no outline: nothing drawn
    h->rt.writeProperty(frame, Role::Outline, 3);
    QCOMPARE(widget<TextLabel>("标签_框")->outline(), 3);
    QImage framed = shot();
    // On the frame: half blue over the white page; inside it and beyond it: the page.
    for (const QPoint at : {QPoint(41, 41), QPoint(90, 42), QPoint(138, 55), QPoint(60, 68)}) {
        const QColor c = framed.pixelColor(at);
        // Half of blue over white keeps blue at 255 and brings red to about 127. The range shuts
        // out both an opaque frame, with red 0, and no frame at all, with red 255.
        QVERIFY2(c.blue() > 240 && c.red() > 100 && c.red() < 160, qPrintable(c.name()));
    }
    // The frame is 3 wide and ends at 42, so 44, 44 is just inside it; 38, 38 and 142, 72 are just
    // outside its two corners.
    for (const QPoint at : {QPoint(90, 55), QPoint(44, 44), QPoint(38, 38), QPoint(142, 72)})
        QCOMPARE(framed.pixelColor(at), plain.pixelColor(at));
    h->rt.writeProperty(frame, Role::Outline, 0);
    QCOMPARE(shot().pixelColor(41, 41), plain.pixelColor(41, 41));
}

void ViewTest::prefetchedPictureIsDecodedOnce() {
    const QByteArray red = jpegOf(QColor(230, 20, 20), QSize(160, 120));
    // Declared after the JPEG bytes, so it is destroyed before them. A decode still running when
    // the test ends can then go on reading the bytes while the cache waits for it.
    PictureCache cache;
    cache.prefetch(viewOf(red), QSize(40, 30));
    cache.prefetch(viewOf(red), QSize(40, 30));
    const QImage image = cache.image(viewOf(red), QSize(40, 30));
    QCOMPARE(cache.decodeCount(), 1);
    QCOMPARE(image, decodePicture(viewOf(red), QSize(40, 30)));
    QCOMPARE(cache.image(viewOf(red), QSize(40, 30)), image);
    QCOMPARE(cache.decodeCount(), 1);
    // One not asked for again is waited for when the cache goes.
    cache.prefetch(viewOf(red), QSize(80, 60));
}

// A page book of five pictures: the shown page's and its neighbours' are
// decoded ahead and kept past the budget; a turn to a neighbour paints
// without a decode, and a page left behind is dropped.
void ViewTest::pagesBesideTheShownOneAreDecodedAhead() {
    // Holds the bytes that the designs merely point to. The list may move its elements as it
    // grows, but a QByteArray's data stays where it is on the heap, so views taken earlier in the
    // loop stay valid.
    QList<QByteArray> jpegs;
    DesignNode window(Kind::Window, "页窗口", 0, 0, 300, 200);
    DesignNode tabs(Kind::TabControl, "高级选择夹1", 0, 0, 300, 200);
    for (int i = 0; i < 5; ++i) {
        jpegs.append(jpegOf(QColor(40 * i, 200 - 40 * i, 100), QSize(160, 120)));
        DesignNode page(Kind::TabPage, "", 0, 0, 0, 0);
        page.add(DesignNode(Kind::PictureBox, "图片框底图" + intToText(i), 0, 0, 300, 180).picture(viewOf(jpegs[i])));
        tabs.add(page);
    }
    window.add(tabs);
    // One byte is less than any picture, so nothing stays on account of the budget. What the cache
    // holds later is there because it is wanted or was the last shown.
    view->pictures().setBudget(1);
    QVERIFY(openAndExpose(window));
    PictureCache& cache = view->pictures();
    const QSize shown(300, 180);
    // Writes the state of the five pictures as text, a digit for one held and a dot for one not:
    // "012.." means that 0, 1 and 2 are in the cache.
    auto held = [&] {
        QString out;
        for (int i = 0; i < 5; ++i) out += cache.holds(viewOf(jpegs[i]), shown) ? QChar('0' + i) : QChar('.');
        return out;
    };
    // The wanted pictures are passed on only once control is back in the event loop, so events are
    // processed first. Waiting for the cache first would find it with nothing to do.
    auto settled = [&] {
        QCoreApplication::processEvents();
        cache.waitIdle();
        return held();
    };
    QTRY_COMPARE(settled(), QString("01..."));

    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 1);
    QTRY_COMPARE(settled(), QString("012.."));
    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 2);
    QTRY_COMPARE(settled(), QString(".123."));

    const int decodes = cache.decodeCount();
    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 3);
    widget<QWidget>("图片框底图3")->repaint();
    // No events are processed between the turn and this check, so the count covers the direct
    // repaint alone and not the decoding of the next neighbour.
    QCOMPARE(cache.decodeCount(), decodes);
    QTRY_COMPARE(settled(), QString("..234"));

    // A jump far off decodes the page it lands on, and its neighbour ahead.
    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 0);
    QTRY_COMPARE(settled(), QString("01..."));
}

namespace {

// Runs a function at each paint event its widget receives.
class AtPaint : public QObject {
public:
    // Runs before the widget handles its paint event, so it sees the state in which the paint
    // began.
    std::function<void()> run;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && run) run();
        return false;
    }
};

}  // namespace

// A turn's paint comes before the decodes ahead it leads to: they would
// hold it up (two decodes beside it, the release of a spread left behind).
void ViewTest::turnedToPageIsPaintedBeforeItsNeighboursAreAskedFor() {
    QList<QByteArray> jpegs;
    DesignNode window(Kind::Window, "页窗口", 0, 0, 300, 200);
    DesignNode tabs(Kind::TabControl, "高级选择夹1", 0, 0, 300, 200);
    for (int i = 0; i < 5; ++i) {
        jpegs.append(jpegOf(QColor(40 * i, 200 - 40 * i, 100), QSize(160, 120)));
        DesignNode page(Kind::TabPage, "", 0, 0, 0, 0);
        page.add(DesignNode(Kind::PictureBox, "图片框底图" + intToText(i), 0, 0, 300, 180).picture(viewOf(jpegs[i])));
        tabs.add(page);
    }
    window.add(tabs);
    QVERIFY(openAndExpose(window));
    PictureCache& cache = view->pictures();
    const QSize shown(300, 180);
    // Waits until the first page's neighbour is decoded and nothing is under way. The turns that
    // follow then start from a quiet cache.
    QTRY_VERIFY(cache.holds(viewOf(jpegs[1]), shown) && cache.pendingCount() == 0);

    // Page 2 was decoded ahead; page 3 is asked for only after the paint.
    AtPaint watch;
    int paints = 0;
    // Starts as true, so that the check below can pass only if a paint really ran the function and
    // set it to false.
    bool thirdAskedForAtPaint = true;
    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 1);
    QTRY_VERIFY(cache.holds(viewOf(jpegs[2]), shown) && cache.pendingCount() == 0);
    // Read after the cache has come to rest. A decode asked for later shows either as pending or,
    // if already finished, as a higher count, so the function below tests both.
    const int decodes = cache.decodeCount();
    watch.run = [&] {
        ++paints;
        thirdAskedForAtPaint = cache.pendingCount() > 0 || cache.decodeCount() != decodes;
    };
    widget<QWidget>("图片框底图2")->installEventFilter(&watch);
    h->rt.writeProperty(ref("高级选择夹1"), Role::CurrentPage, 2);
    QTRY_VERIFY(paints > 0);
    QVERIFY(!thirdAskedForAtPaint);
    // And it is asked for then.
    QTRY_VERIFY(cache.holds(viewOf(jpegs[3]), shown));
}

void ViewTest::userInputIsAnnouncedAtMostFourTimesASecond() {
    QWidget* top = openAndExpose(pageDesign([](DesignNode n) { return n; }));
    QVERIFY(top);
    QSignalSpy active(view.get(), &QtView::userActive);
    // Four times a second means at least 250 ms between signals. Waiting 300 ms makes sure that a
    // signal caused by opening the window does not hold back the next one.
    QTest::qWait(300);
    active.clear();
    for (int i = 0; i < 5; ++i) QTest::mouseMove(top, QPoint(20 + 10 * i, 20));
    // All five moves come within one interval, so only the first is announced. After the next wait
    // the key press brings the total to two.
    QCOMPARE(active.count(), 1);
    QTest::qWait(300);
    QTest::keyClick(top, Qt::Key_A);
    QCOMPARE(active.count(), 2);
}

void ViewTest::loadingIndicatorShowsAndHides() {
    QCOMPARE(view->loadingIndicator(), nullptr);
    // Asked for and hidden again before the event loop runs (a window built
    // in one go): never made.
    h->rt.showLoading(ByteView(kLoadingGif, sizeof kLoadingGif));
    h->rt.hideLoading();
    QCoreApplication::processEvents();
    QCOMPARE(view->loadingIndicator(), nullptr);
    // loadingIndicator() also gives nullptr for an indicator that was made and then hidden, so the
    // application's top-level widgets are searched to show that none was created.
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!dynamic_cast<LoadingIndicator*>(w));

    // Still wanted when the event loop runs: shown.
    h->rt.showLoading(ByteView(kLoadingGif, sizeof kLoadingGif));
    QTRY_VERIFY(view->loadingIndicator());
    QWidget* indicator = view->loadingIndicator();
    // The picture is 32 x 32, so the indicator leaves 8 pixels more each way.
    QCOMPARE(indicator->size(), QSize(40, 40));
    QVERIFY(indicator->windowFlags() & Qt::FramelessWindowHint);
    auto* movie = dynamic_cast<LoadingIndicator*>(indicator)->movie();
    QVERIFY(movie && movie->isValid());
    QCOMPARE(movie->frameRect().size(), QSize(32, 32));
    QCOMPARE(movie->state(), QMovie::Running);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(indicator->geometry().center(), screen.center());

    h->rt.hideLoading();
    QCOMPARE(view->loadingIndicator(), nullptr);
    QVERIFY(!indicator->isVisible());
    // Nothing to show is shown as nothing.
    h->rt.showLoading(ByteView());
    QCoreApplication::processEvents();
    QCOMPARE(view->loadingIndicator(), nullptr);
}

namespace {

// Counts the paint events its widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returns false so that the event goes on to the widget: the paint is counted and still takes
    // place.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

void ViewTest::firstPaintIsAnnouncedOnceAfterIt() {
    QSignalSpy announced(view.get(), &QtView::firstWindowPainted);
    PaintCounter counter;
    // -1 stands for "never announced", to tell it from an announcement that came before any paint,
    // which would give 0.
    int paintsWhenAnnounced = -1;
    connect(view.get(), &QtView::firstWindowPainted, this, [&] { paintsWhenAnnounced = counter.paints; });

    DesignNode first(Kind::Window, "第一个窗口", 0, 0, 200, 100);
    first.add(DesignNode(Kind::Label, "标签_一", 10, 10, 80, 24).caption("one"));
    win = h->rt.openWindow(first);
    // Installed before control returns to the event loop, so the label's first paint is already
    // counted.
    widget<QWidget>("标签_一")->installEventFilter(&counter);
    QCOMPARE(announced.count(), 0);  // painting happens in the event loop
    QVERIFY(QTest::qWaitForWindowExposed(view->windowWidget(win)));
    QTRY_COMPARE(announced.count(), 1);
    QVERIFY(paintsWhenAnnounced >= 1);

    // Neither another window nor a repaint announces it again.
    DesignNode second(Kind::Window, "第二个窗口", 50, 50, 200, 100);
    QVERIFY(openAndExpose(second));
    view->windowWidget(h->rt.windowId("第一个窗口"))->repaint();
    // The announcement would come from the event loop, so it is given time to arrive before the
    // count is checked.
    QTest::qWait(50);
    QCOMPARE(announced.count(), 1);
}

// A group box on the window covers a picture that reaches behind it (the
// tool bar over the drill page's picture); one inside a picture lets the
// picture show through, as the word-order window's word group does.
void ViewTest::groupBoxOnTheWindowHidesWhatLiesBehind() {
    const QByteArray red = jpegOf(Qt::red, {200, 200});
    DesignNode window(Kind::Window, "面板窗口", 0, 0, 200, 200);
    DesignNode picture(Kind::PictureBox, "图片框底图背单词", 0, 0, 200, 200);
    picture.picture(viewOf(red));
    picture.add(DesignNode(Kind::GroupBox, "分组框单词", 10, 10, 80, 60));
    window.add(std::move(picture));
    window.add(DesignNode(Kind::GroupBox, "分组框翻页", 0, 120, 200, 70));
    QWidget* top = openAndExpose(window);
    QVERIFY(top);
    // The points lie inside one region each: 50, 40 in the group at 10, 10 that is 80 x 60, 100,
    // 155 in the group covering y 120 to 189, and 100, 100 in the picture above that group.
    const QImage shot = top->grab().toImage();
    const auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    QVERIFY(isRed(shot.pixelColor(50, 40)));    // inside the group in the picture
    QVERIFY(!isRed(shot.pixelColor(100, 155)));  // inside the window's group box
    QVERIFY(isRed(shot.pixelColor(100, 100)));   // the picture between them
}

void ViewTest::dialogOverAnotherWindowTakesAllInput() {
    DesignNode first(Kind::Window, "主窗口", 0, 0, 300, 200);
    first.add(handled(DesignNode(Kind::Label, "标签_主", 10, 10, 100, 30), {EventKind::Pressed}));
    QWidget* main = openAndExpose(first);
    QVERIFY(main);
    // Alone, it has nothing to block: a plain window.
    QCOMPARE(main->windowModality(), Qt::NonModal);

    // Placed to the right of the first window, which ends at 300. The click on the first window is
    // then held back by the dialog's modality and not because the dialog covers it.
    DesignNode second(Kind::Window, "对话框", 350, 0, 200, 100);
    QWidget* dialog = openAndExpose(second);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(seen(EventKind::Pressed).empty());

    // Once it is gone, the first window takes input again.
    h->rt.destroyWindow(h->rt.windowId("对话框"));
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(20, 20));
    // Exactly one: the click made while the dialog was open is dropped and not kept for later.
    QCOMPARE(seen(EventKind::Pressed).size(), size_t(1));
}

// Defines main() and nothing more. The tests are found through the class's meta-object, so the one
// defined below it runs as well.
QTEST_MAIN(ViewTest)
// A real wait: the child clicks and types through the widgets while a
// handler waits. Everything reaches the model, which queues it; afterwards
// the tool-bar click and the typing are handled, then one of the three
// confirmations, and the typing lands in the box the handler emptied.
void ViewTest::inputDuringAWaitGoesToTheModel() {
    // The services, the runtime and the view are declared in this order so that they are destroyed
    // in reverse: the view before the runtime it observes, and the runtime before the services it
    // was given.
    QtServices qt;
    Runtime rt(qt.services(nullptr), TypeChecks::Strict);
    QtView realView(rt);
    realView.setQuitWhenAllClosed(false);
    int confirms = 0, nexts = 0;
    DesignNode window(Kind::Window, "等待窗口", 0, 0, 300, 200);
    window.add(DesignNode(Kind::Button, "按钮_确定", 10, 10, 80, 30).on(EventKind::Clicked, [&](const Event&) {
        // Counted before the wait. Clicks made during the wait are queued instead of running this
        // handler inside itself, so the count is still 1 when the test after the wait empties the
        // box.
        ++confirms;
        rt.wait(300);
        if (confirms == 1) rt.writeProperty(rt.component(rt.windowId("等待窗口"), "编辑框1"), Role::Caption, Text());
    }));
    window.add(DesignNode(Kind::GroupBox, "分组框工具", 0, 150, 300, 50)
                   .control()
                   .add(DesignNode(Kind::SuperButton, "超级按钮_下一页", 10, 10, 40, 30)
                            .on(EventKind::Clicked, [&](const Event&) { ++nexts; })));
    window.add(DesignNode(Kind::EditBox, "编辑框1", 10, 60, 100, 22).caption("zzz"));
    const WindowId id = rt.openWindow(window);
    QWidget* top = realView.windowWidget(id);
    QVERIFY(top && QTest::qWaitForWindowExposed(top));
    auto* confirm = qobject_cast<QPushButton*>(realView.widgetFor(rt.component(id, "按钮_确定")));
    auto* next = qobject_cast<QAbstractButton*>(realView.widgetFor(rt.component(id, "超级按钮_下一页")));
    auto* edit = qobject_cast<QLineEdit*>(realView.widgetFor(rt.component(id, "编辑框1")));
    QVERIFY(confirm && next && edit);
    edit->setFocus();
    // Moves the cursor behind "zzz" without selecting it, so that the typing is added to the text
    // and does not replace it.
    edit->end(false);

    std::size_t queuedDuring = 0;
    QString shownDuring;
    // Fires 50 ms into the 300 ms wait, while the first confirmation's handler is still on the
    // stack. The timer is set before the click because the click does not return until that
    // handler is done.
    QTimer::singleShot(50, [&] {
        for (int i = 0; i < 3; ++i) QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("dog"));
        queuedDuring = rt.pendingInput().size();
        shownDuring = edit->text();
    });
    QTest::mouseClick(confirm, Qt::LeftButton);

    QVERIFY(queuedDuring >= 7);  // three clicks, one click, three contents (and their keys)
    QCOMPARE(shownDuring, QStringLiteral("zzzdog"));  // the box shows the typing at once
    QCOMPARE(nexts, 1);
    // Three clicks on the same button were queued but just one more confirmation runs.
    QCOMPARE(confirms, 2);  // the first click, then the first of the three queued
    // The box showed "zzzdog" during the wait, but the handler emptied it before the queued typing
    // was handled. What was typed is then applied to the empty box, so "zzz" does not come back.
    QCOMPARE(rt.readText(rt.component(id, "编辑框1"), Role::Caption), Text("dog"));
    QCOMPARE(edit->text(), QStringLiteral("dog"));
    // Writing the new text into the box must leave the cursor behind "dog", or the next letter
    // typed would land in the wrong place.
    QCOMPARE(edit->cursorPosition(), 3);
    QVERIFY(rt.pendingInput().empty());
}

#include "view_test.moc"
