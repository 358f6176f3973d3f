/*
 * Switches packs as the last step: a fault returns before usePack is reached, so the pack in use
 * stays as it was.
 */
#include "app/packchoice.h"

#include "core/text.h"

namespace app {

ui::Text packFaultMessage(const std::string& folder, const content::PackFault& fault, const ShownName& shown) {
    // A fault without a file concerns the folder itself; otherwise "/p" and "layout.txt" give
    // "/p/layout.txt".
    const std::string where = fault.file.empty() ? folder : folder + "/" + fault.file;
    return ui::concat({"教材包不能用，这次用内置的教材。\n", fault.file.empty() ? "文件夹：" : "文件：",
                       shown(where), "\n问题：", fault.problem});
}

std::optional<content::PackFault> openPackFolder(ui::Runtime& rt, const std::string& folder,
                                                 content::IPictureDecoder* decoder, const ShownName& shown,
                                                 const std::function<void(const ui::Text&)>& log) {
    content::PackLoad load = content::loadPackFolder(folder, decoder);
    if (load.fault) {
        const ui::Text message = packFaultMessage(folder, *load.fault, shown);
        // Calling an empty std::function would throw, and the log is optional.
        if (log) log(message);
        rt.messageBox(message);
        return load.fault;
    }
    content::usePack(std::move(load.pack));
    return std::nullopt;
}

}  // namespace app
