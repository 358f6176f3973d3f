// The program: reads its command line, wires the real services (Qt view, Qt
// waits and message boxes, SDL2 sound) to the component layer, takes the
// textbook pack (a folder given or found in the data folders, else the
// built-in one), starts the ReadingWindow and runs the event loop until the
// last window has closed. With --check-pack it only checks a pack folder.
#include <QApplication>
#include <QMetaObject>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/main/checkpackcommand.h"
#include "app/main/qtpicturedecoder.h"
#include "app/options.h"
#include "app/packchoice.h"
#include "app/startup.h"
#include "ui/qt/fonts.h"
#include "ui/qt/gbk.h"
#include "ui/qt/qtservices.h"
#include "ui/qt/qtview.h"
#include "ui/runtime.h"
#include "ui/sound/sdlsound.h"

int main(int argc, char** argv) {
    const app::Options options = app::readOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "pointreader: %s\n%sTry 'pointreader --help' for more.\n", options.error.c_str(),
                     app::usageLine().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pointreader %s\n", POINTREADER_VERSION);
        return 0;
    }
    if (options.checkFolder) {
        // The image readers need a core application, not a window system.
        int coreArgc = argc > 0 ? 1 : 0;
        QCoreApplication core(coreArgc, argv);
        return app::checkPackCommand(*options.checkFolder, stdout);
    }
    // Without --pack, only whether a data folder exists is looked at here.
    const std::optional<std::string> packFolder = app::packFolderToOpen(options, app::systemEnvironment());

#ifdef __GLIBC__
    // Decoded pictures (a megabyte and more each) get pages of their own that
    // go back to the system when the picture cache drops them; by default
    // glibc raises this bound as large blocks are freed and then keeps them
    // in its heaps, and the process holds every size it ever decoded.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    // Fonts are read while Qt starts (before the first window needs them).
    ui::qt::readFontConfigurationAhead();
    // Qt sees the program name alone: none of its own options are taken.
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
    // Sequences and recordings that ended are reported on this thread,
    // between handlers: while one runs (or waits) the report waits for it.
    std::function<void()> deliver = [&] {
        if (rt.busy()) {
            QTimer::singleShot(5, &view, [&deliver] { deliver(); });
            return;
        }
        sound.deliverCompletions();
    };
    sound.setCompletionNotice(
        [&view, &deliver] { QMetaObject::invokeMethod(&view, [&deliver] { deliver(); }, Qt::QueuedConnection); });

    if (packFolder) {
        app::QtPictureDecoder decoder;
        const auto shown = [](const std::string& name) { return ui::qt::toGbk(QString::fromLocal8Bit(name)); };
        const auto log = [](const ui::Text& message) {
            std::fprintf(stderr, "pointreader: %s\n", qPrintable(ui::qt::fromGbk(message)));
        };
        app::openPackFolder(rt, *packFolder, &decoder, shown, log);
    }

    app::Program program(rt, &sound);
    program.start();
    int rc = program.finished() ? 0 : application.exec();
    rt.stopSound();
    program.cleanUp();
    sound.setCompletionNotice({});  // the view goes first
    return rc;
}
