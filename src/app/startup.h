// Start-up and exit of the program over any run time: the state is created
// empty before the first window, the exercises are registered with the
// reading window, the ReadingWindow is opened behind the loading indicator,
// and when the last window has closed every list is released. The event loop
// itself belongs to the caller (Qt's, or a test's scripted input).
#pragma once

#include <memory>
#include <vector>

#include "app/programstate.h"
#include "reading/readingwindow.h"
#include "ui/runtime.h"
#include "ui/services.h"

namespace app {

class Program {
public:
    // With a sound service the learning aids are offered too (they play
    // sequences and record, which the run time's calls do not).
    explicit Program(ui::Runtime& rt, ui::ISound* sound = nullptr);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the loading indicator and opens the ReadingWindow as a dialog,
    // in the full-screen build on a screen smaller than 800 x 600.
    void start();
    // True once the ReadingWindow is gone and nothing else is open.
    bool finished() const;
    // The clean-up at exit: tells the exercises, then releases every list.
    // Runs once; later calls do nothing.
    void cleanUp();

    ProgramState& state() { return *state_; }
    reading::Context& context() { return *context_; }

private:
    ui::Runtime& rt_;
    std::unique_ptr<ProgramState> state_;
    std::unique_ptr<reading::Context> context_;
    std::vector<std::unique_ptr<reading::Exercise>> exercises_;
    bool cleanedUp_ = false;
};

}  // namespace app
