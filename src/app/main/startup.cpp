/*
 * Builds the global state before the context that refers to it, opens the reading window, and
 * releases the lists on destruction at the latest.
 */
#include "app/main/startup.h"

namespace app {

Program::Program(ui::Runtime& rt)
    : rt_(rt), state_(std::make_unique<GlobalState>()), context_(std::make_unique<reading::Context>(rt, *state_)) {}

Program::~Program() { cleanUp(); }

void Program::start() { reading::openReadingWindow(*context_); }

bool Program::finished() const { return rt_.openWindowCount() == 0; }

void Program::cleanUp() { state_->releaseAll(); }

}  // namespace app
