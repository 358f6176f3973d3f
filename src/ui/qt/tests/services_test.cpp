// The Qt services: message boxes as the program asks for them, and waits
// that keep the event loop turning.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/qt/qtservices.h"

using namespace ui::qt;

// Checks blocking calls from inside their own event loops. Each test queues a zero timer before it
// makes the call. For a message box, the timer fires while the box is up, records it and closes
// it, so that the call returns and the record can be compared. For a wait, whether the timer fired
// tells whether a loop ran.
class ServicesTest : public QObject {
    Q_OBJECT

private slots:
    void askYesNoShowsQuestion_data();
    void askYesNoShowsQuestion();
    void messageBoxHasOkOnly();
    void waitRunsTimersMeanwhile();
    void waitOfNothingReturnsAtOnce_data();
    void waitOfNothingReturnsAtOnce();
};

namespace {

// Holds copies, so the checks don't depend on the box outliving the call. If no box was seen, the
// defaults remain and the comparisons fail.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
};

// Once the box is up, notes what it shows and presses the given button.
void answerNextBox(BoxSeen& seen, QMessageBox::StandardButton press) {
    // The caller's BoxSeen is captured by reference and must live until the timer fires; press is
    // copied because this function has returned by then.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen.buttons.append(box->standardButton(b));
        // NoButton has no button to click, so it stands for dismissing the box.
        if (press == QMessageBox::NoButton) box->reject();
        else box->button(press)->click();
    });
}

}  // namespace

void ServicesTest::askYesNoShowsQuestion_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("answer");
    QTest::addRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::addRow("No") << int(QMessageBox::No) << false;
    QTest::addRow("closed without a choice") << int(QMessageBox::NoButton) << false;
}

void ServicesTest::askYesNoShowsQuestion() {
    QFETCH(int, press);
    QFETCH(bool, answer);
    QtMessages messages;
    BoxSeen seen;
    answerNextBox(seen, QMessageBox::StandardButton(press));
    QCOMPARE(messages.askYesNo("答案填写不正确！是否提示正确答案？", "答案不正确！"), answer);
    QCOMPARE(seen.title, QStringLiteral(u"答案不正确！"));
    QCOMPARE(seen.text, QStringLiteral(u"答案填写不正确！是否提示正确答案？"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    // Count and membership together fix the set of buttons without relying on their order.
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains(QMessageBox::Yes) && seen.buttons.contains(QMessageBox::No));
}

void ServicesTest::messageBoxHasOkOnly() {
    QtMessages messages;
    BoxSeen seen;
    answerNextBox(seen, QMessageBox::Ok);
    messages.messageBox("12", "信息：");
    QCOMPARE(seen.title, QStringLiteral(u"信息："));
    QCOMPARE(seen.text, QStringLiteral("12"));
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

void ServicesTest::waitRunsTimersMeanwhile() {
    // The window keeps painting during a wait: the loop runs everything but input.
    QtWait waiter;
    bool ranDuringWait = false;
    QTimer::singleShot(0, [&] { ranDuringWait = true; });
    waiter.wait(1);
    QVERIFY(ranDuringWait);
}

void ServicesTest::waitOfNothingReturnsAtOnce_data() {
    QTest::addColumn<int>("ms");
    QTest::addRow("zero") << 0;
    QTest::addRow("negative") << -3000;
}

void ServicesTest::waitOfNothingReturnsAtOnce() {
    QFETCH(int, ms);
    QtWait waiter;
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    waiter.wait(ms);
    QVERIFY(!ran);  // no event loop was run
    // The timer is still queued and refers to the local ran; firing it here keeps it from writing
    // to a dead variable in a later event loop.
    QCoreApplication::processEvents();
}

QTEST_MAIN(ServicesTest)
#include "services_test.moc"
