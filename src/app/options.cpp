/*
 * Turns the argument list into an Options value and picks the pack folder to open. Parsing runs to
 * the end even after a fault, but only the first reason is kept in error, so a caller must look at
 * that before using the other fields. The folder search reads the machine only through the
 * Environment it is handed, which lets it run on made-up variables and folders.
 */
#include "app/options.h"

#include <cstdlib>
#include <filesystem>

namespace app {

namespace {

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Trailing slashes go first, so "/usr/share/" and "pointreader/pack" give
// "/usr/share/pointreader/pack" with single slashes.
std::string join(std::string folder, const std::string& rest) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/" + rest;
}

}  // namespace

Options readOptions(const std::vector<std::string>& args) {
    Options o;
    auto refuse = [&](std::string why) {
        if (o.error.empty()) o.error = std::move(why);
    };
    // Each takes a folder, as the next argument or after "=".
    const std::pair<std::string, std::optional<std::string>*> folderOptions[] = {
        {"--pack", &o.packFolder}, {"--check-pack", &o.checkFolder}};
    // The folder is stored even when it is refused, so a repeated option ends up holding its last
    // folder, with error set.
    auto takeFolder = [&](const std::string& option, std::optional<std::string>& into, const std::string& folder) {
        if (into) refuse(option + " is given more than once");
        if (folder.empty()) refuse(option + " needs a folder");
        into = folder;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool folderOption = false;
        for (const auto& [option, into] : folderOptions) {
            if (a == option) {
                // The option is the last argument, so there is no folder to read after it.
                if (i + 1 >= args.size()) {
                    refuse(option + " needs a folder");
                } else {
                    // Stepping i consumes the folder, so the outer loop does not read it as an
                    // argument of its own. The reference a still names the option, which keeps the
                    // remaining comparisons right.
                    takeFolder(option, *into, args[++i]);
                }
            } else if (a.rfind(option + "=", 0) == 0) {
                // The 1 skips the "=": for "--pack=/a" the text from position 7 is "/a". A bare
                // "--pack=" gives an empty folder, which takeFolder refuses.
                takeFolder(option, *into, a.substr(option.size() + 1));
            } else {
                continue;
            }
            folderOption = true;
        }
        // A continue inside the inner loop reaches only that loop, so the flag carries the match
        // out here.
        if (folderOption) continue;
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (!a.empty() && a[0] == '-') {
            refuse("unknown option " + a);
        } else {
            // An empty argument ends up here too, as it has no first character to test for "-".
            refuse("unexpected argument " + a + " (a pack folder is given with --pack or --check-pack)");
        }
    }
    // A check opens no window, so a pack to show makes no sense beside it.
    if (o.checkFolder && o.packFolder) refuse("--check-pack and --pack do not go together");
    return o;
}

std::string usageLine() {
    return "Usage: pointreader [--pack FOLDER] [--help] [--version]\n"
           "       pointreader --check-pack FOLDER\n";
}

std::string helpText() {
    return usageLine() +
           "English point reader for the grade-4 textbook.\n"
           "\n"
           "  --pack FOLDER        use the textbook pack in FOLDER (laid out as the\n"
           "                       built-in pack: pages/, clips/, pictures/, layout.txt ...)\n"
           "  --check-pack FOLDER  check the pack in FOLDER as it would be checked when\n"
           "                       opened, without opening a window; prints \"ok\", or the\n"
           "                       fault with its file; exit status 0 when it passes, 1 when\n"
           "                       it does not\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Without --pack the first of these folders that exists is used:\n"
           "  $XDG_DATA_HOME/pointreader/pack (by default ~/.local/share/pointreader/pack)\n"
           "  pointreader/pack in each folder of $XDG_DATA_DIRS\n"
           "    (by default /usr/local/share/pointreader/pack, /usr/share/pointreader/pack)\n"
           "and when none exists, the built-in textbook. A pack is checked whole before\n"
           "it is used; one that fails is refused with a message naming the file and\n"
           "the fault, and the built-in textbook is used instead.\n";
}

Environment systemEnvironment() {
    return Environment{
        [](const char* name) -> std::optional<std::string> {
            const char* v = std::getenv(name);
            // Unset becomes nullopt, while a variable set to nothing becomes an empty string;
            // building a std::string from the null pointer would be undefined.
            if (v == nullptr) return std::nullopt;
            return std::string(v);
        },
        [](const std::string& path) {
            // With an error code the test does not throw on a file system error: it returns false,
            // and the folder counts as absent.
            std::error_code ec;
            return std::filesystem::is_directory(path, ec);
        },
    };
}

std::vector<std::string> dataPackFolders(const Environment& env) {
    const std::string pack = std::string(kDataFolderName) + "/pack";
    std::vector<std::string> out;
    // Relative folders in these variables are ignored, as the XDG base
    // directories ask.
    const auto home = env.variable("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME; if that is no absolute path either,
    // the list has no user folder.
    if (home && absolute(*home)) {
        out.push_back(join(*home, pack));
    } else if (const auto user = env.variable("HOME"); user && absolute(*user)) {
        out.push_back(join(*user, ".local/share/" + pack));
    }
    std::string dirs = env.variable("XDG_DATA_DIRS").value_or("");
    if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
    std::size_t from = 0;
    // For "/a:/b" (size 5) from goes 0, 3, 6 and the loop ends. The last part has no colon, so to
    // becomes 5 and from passes the size. Empty parts, as between two colons, are dropped by
    // absolute.
    while (from <= dirs.size()) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        const std::string dir = dirs.substr(from, to - from);
        if (absolute(dir)) out.push_back(join(dir, pack));
        from = to + 1;
    }
    return out;
}

std::optional<std::string> packFolderToOpen(const Options& options, const Environment& env) {
    // A folder given by option is returned without asking whether it exists, so a mistyped one is
    // not silently replaced by a data folder.
    if (options.packFolder) return options.packFolder;
    for (const std::string& folder : dataPackFolders(env)) {
        if (env.isFolder(folder)) return folder;
    }
    return std::nullopt;
}

}  // namespace app
