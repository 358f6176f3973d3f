// The Qt side of the platform services: waits that keep the windows painted
// and pass user input on to the model (which queues it), message boxes, a
// monotonic clock and the screen size. Sound is provided elsewhere and handed
// to services().
#pragma once

#include <cstdint>

#include "ui/services.h"

namespace ui::qt {

// Runs a local event loop for the time given that handles everything, user
// input included: the widgets pass it to the model, which queues it while the
// handler that waits runs and decides, once it returns, what of it is handled
// (a click on 退出 at once, only the first of ten taps on the page). Left in
// the window system's queue instead, each tap would be handled after the
// wait on its own, each starting a wait of its own.
class QtWait : public IWait {
public:
    void wait(int ms) override;
};

class QtMessages : public IMessages {
public:
    // OK alone, no icon.
    void messageBox(const Text& text, const Text& title) override;
    // Yes and No with the question icon; closing the box counts as No.
    bool askYesNo(const Text& text, const Text& title) override;
};

class SteadyClock : public IClock {
public:
    std::int64_t nowMs() override;
};

// The primary screen's full size (800 x 600 when there is no screen).
class QtScreen : public IScreen {
public:
    int width() override;
    int height() override;
};

// All of the above, bundled for the one place that wires the program.
struct QtServices {
    QtWait wait;
    QtMessages messages;
    SteadyClock clock;
    QtScreen screen;
    Services services(ISound* sound) { return Services{clock, screen, sound, &wait, &messages}; }
};

}  // namespace ui::qt
