// The program's --check-pack FOLDER: the pack folder goes through the very
// checks it would get when opened (read safely, every count, name, format
// and place, every picture decoded whole), and the outcome is printed instead
// of shown. Needs Qt's image readers only, so no window system and no display.
#pragma once

#include <cstdio>
#include <string>

namespace app {

// Checks the pack in folder and writes "ok", or the fault with its file (the
// path inside the pack, or the folder itself), one line, to out. Returns the
// exit status: 0 when the pack passes, 1 when it does not. A Qt core
// application must exist (it finds the image readers).
int checkPackCommand(const std::string& folder, std::FILE* out);

}  // namespace app
