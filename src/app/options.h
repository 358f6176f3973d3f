// The program's command line and where it looks for a textbook pack: a
// folder given with --pack, else the first pack in the user's or the
// system's data folders (XDG base directories), else the built-in pack.
// Looking for the data folders only asks whether they exist. --check-pack
// FOLDER checks a pack folder and opens no window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    std::optional<std::string> packFolder;  // --pack FOLDER
    std::optional<std::string> checkFolder; // --check-pack FOLDER
    std::string error;                      // why the command line was refused; empty when it was not
};

// args: the command line without the program's name.
Options readOptions(const std::vector<std::string>& args);

// The text --help prints, and the short one a refused command line gets.
std::string helpText();
std::string usageLine();

// The folder name under each data folder.
constexpr const char* kDataFolderName = "pointreader";

// What the search reads of the machine: environment variables and whether a
// folder exists.
struct Environment {
    std::function<std::optional<std::string>(const char* name)> variable;
    std::function<bool(const std::string& path)> isFolder;
};
Environment systemEnvironment();

// The pack folders looked for, in order: $XDG_DATA_HOME (or ~/.local/share),
// then each of $XDG_DATA_DIRS (or /usr/local/share and /usr/share), each
// with pointreader/pack added.
std::vector<std::string> dataPackFolders(const Environment& env);

// The pack folder to open: the one the options give, else the first of
// dataPackFolders that exists; nothing means the built-in pack.
std::optional<std::string> packFolderToOpen(const Options& options, const Environment& env);

}  // namespace app
