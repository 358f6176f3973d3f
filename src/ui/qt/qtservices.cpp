/*
 * Answers each request straight from Qt or the standard clock and keeps no state; waits and
 * message boxes run a nested event loop, so other handlers can run before they return.
 */
#include "ui/qt/qtservices.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <chrono>

#include "ui/qt/gbk.h"

namespace ui::qt {

namespace {

// Prefers the modal window, so a box opened over a dialog belongs to that dialog; null if no
// window is active.
QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

}  // namespace

void QtWait::wait(int ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    // A coarse timer may be 5 percent off, 150 ms in a wait of 3000.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtMessages::messageBox(const Text& text, const Text& title) {
    QMessageBox box(QMessageBox::NoIcon, fromGbk(title), fromGbk(text), QMessageBox::Ok, dialogParent());
    box.exec();
}

bool QtMessages::askYesNo(const Text& text, const Text& title) {
    QMessageBox box(QMessageBox::Question, fromGbk(title), fromGbk(text), QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::int64_t SteadyClock::nowMs() {
    using namespace std::chrono;
    // The epoch is arbitrary, so only differences between two readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int QtScreen::width() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 800;
}

int QtScreen::height() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 600;
}

}  // namespace ui::qt
