// Ports of the component layer to the platform: sound, waits, message boxes,
// clock and screen. The real implementations (SDL2, Qt) and the headless ones
// are chosen in one wiring place; the logic only sees the Runtime's calls.
#pragma once

#include <cstdint>

#include "core/value.h"

namespace ui {

class ISound {
public:
    virtual ~ISound() = default;
    // Starts playing a Clip once in the background; a malformed Clip is not heard.
    virtual void play(const ByteSet& clip) = 0;
    virtual void stopAll() = 0;
};

class IWait {
public:
    virtual ~IWait() = default;
    // Blocks the handlers for ms milliseconds; user input made meanwhile is
    // handled afterwards, in order.
    virtual void wait(int ms) = 0;
};

class IMessages {
public:
    virtual ~IMessages() = default;
    virtual void messageBox(const Text& text, const Text& title) = 0;
    // Yes and No buttons with the question icon; true for Yes.
    virtual bool askYesNo(const Text& text, const Text& title) = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::int64_t nowMs() = 0;
};

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual int width() = 0;
    virtual int height() = 0;
};

// The set handed to a Runtime; each one must outlive it. The clock and the
// screen are always given; without sound, waits or message boxes (nullptr)
// those calls do nothing.
struct Services {
    IClock& clock;
    IScreen& screen;
    ISound* sound = nullptr;
    IWait* wait = nullptr;
    IMessages* messages = nullptr;
};

}  // namespace ui
