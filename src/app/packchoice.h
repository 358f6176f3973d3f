// Taking a pack folder for the run, before the first window: the pack is
// read and checked whole; when it passes, every content call reads from it;
// when it fails, one message box names the file and the fault and the
// built-in pack stays in use, untouched.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "content/packloader.h"
#include "ui/runtime.h"

namespace app {

// Turns a file name as the system gives it into a text to show (GBK).
using ShownName = std::function<ui::Text(const std::string& name)>;

// The message that tells why the pack in folder is not used (GBK).
ui::Text packFaultMessage(const std::string& folder, const content::PackFault& fault, const ShownName& shown);

// Uses the pack in folder; on a fault hands packFaultMessage to log (if
// given), shows it in a message box and returns the fault. Pictures are
// decoded whole by decoder (if any).
std::optional<content::PackFault> openPackFolder(ui::Runtime& rt, const std::string& folder,
                                                 content::IPictureDecoder* decoder, const ShownName& shown,
                                                 const std::function<void(const ui::Text&)>& log = nullptr);

}  // namespace app
