// Start-up and exit of the program over any run time: the global state is
// created empty before the first window, the ReadingWindow is opened behind
// the loading indicator, and when the last window has closed every global
// list is released. The event loop itself belongs to the caller (Qt's, or a
// test's scripted input).
#pragma once

#include <memory>

#include "app/globalstate.h"
#include "reading/readingwindow.h"
#include "ui/runtime.h"

namespace app {

class Program {
public:
    explicit Program(ui::Runtime& rt);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the loading indicator and opens the ReadingWindow as a dialog.
    void start();
    // True once the ReadingWindow is gone and nothing else is open.
    bool finished() const;
    // The clean-up at exit: releases every global list.
    void cleanUp();

    GlobalState& state() { return *state_; }
    reading::Context& context() { return *context_; }

private:
    ui::Runtime& rt_;
    std::unique_ptr<GlobalState> state_;
    std::unique_ptr<reading::Context> context_;
};

}  // namespace app
