// The program: wires the real services (Qt view, Qt waits and message boxes,
// SDL2 sound) to the component layer, starts the ReadingWindow and runs the
// event loop until the last window has closed.
#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/startup.h"
#include "ui/qt/fonts.h"
#include "ui/qt/qtservices.h"
#include "ui/qt/qtview.h"
#include "ui/runtime.h"
#include "ui/sound/sdlsound.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Decoded pictures (a megabyte and more each) get pages of their own that
    // go back to the system when the picture cache drops them; by default
    // glibc raises this bound as large blocks are freed and then keeps them
    // in its heaps, and the process holds every size it ever decoded.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    // Fonts are read while Qt starts (before the first window needs them).
    ui::qt::readFontConfigurationAhead();
    // No command-line options are read: Qt sees the program name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    application.setQuitOnLastWindowClosed(false);  // the model decides when the program ends

    // SDL and its libraries load once the first window is on the screen:
    // loading them meanwhile holds up the window's building. A sound asked
    // for before that waits for the device to open.
    ui::SdlSound sound(ui::SdlSound::kDefaultCacheLimitBytes, ui::SdlSound::Opening::OnRequest);
    ui::qt::QtServices services;
    ui::Runtime rt(services.services(&sound));
    ui::qt::QtView view(rt);
    QObject::connect(&view, &ui::qt::QtView::firstWindowPainted, &view, [&sound] { sound.open(); });
    // A device closed while idle opens again as the user moves toward a press.
    QObject::connect(&view, &ui::qt::QtView::userActive, &view, [&sound] { sound.wake(); });

    app::Program program(rt);
    program.start();
    int rc = program.finished() ? 0 : application.exec();
    rt.stopSound();
    program.cleanUp();
    return rc;
}
