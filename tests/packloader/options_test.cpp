// The command line and the search of the data folders for a pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/options.h"

namespace {

// Two table-driven suites and three single tests run the app's option reader and pack folder
// search without touching the real environment or disk. Each option row holds arguments and the
// result expected of them, and one test body compares the two. For the folder search, FakeMachine
// supplies variables and existing folders through the callbacks of app::Environment and logs the
// paths it is asked about, so the tests can check both the folder chosen and how far the search
// went.
struct OptionRow {
    const char* name;
    std::vector<std::string> args;
    bool help = false, version = false;
    std::optional<std::string> pack;
    // Empty means the arguments are accepted. The text is compared whole, so a reworded message in
    // the option reader must be changed here too.
    std::string error;
    std::optional<std::string> check = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OptionRow; without it a failing row would be printed as raw bytes.
void PrintTo(const OptionRow& r, std::ostream* os) { *os << r.name; }

class OptionsTest : public testing::TestWithParam<OptionRow> {};

TEST_P(OptionsTest, ReadsTheCommandLine) {
    const OptionRow& r = GetParam();
    const app::Options o = app::readOptions(r.args);
    EXPECT_EQ(o.help, r.help);
    EXPECT_EQ(o.version, r.version);
    EXPECT_EQ(o.error, r.error);
    // After a refusal the folders are left unchecked: "pack_twice" expects no pack in its row, yet
    // the reader may already have stored "a" when it meets the second --pack.
    if (r.error.empty()) {
        EXPECT_EQ(o.packFolder, r.pack);
        EXPECT_EQ(o.checkFolder, r.check);
    }
}

OptionRow taken(const char* name, std::vector<std::string> args, std::optional<std::string> pack = std::nullopt) {
    return OptionRow{name, std::move(args), false, false, std::move(pack), ""};
}
OptionRow refused(const char* name, std::vector<std::string> args, std::string error) {
    return OptionRow{name, std::move(args), false, false, std::nullopt, std::move(error)};
}
OptionRow checking(const char* name, std::vector<std::string> args, std::string folder) {
    return OptionRow{name, std::move(args), false, false, std::nullopt, "", std::move(folder)};
}
OptionRow asking(const char* name, std::vector<std::string> args, bool help, bool version) {
    return OptionRow{name, std::move(args), help, version, std::nullopt, ""};
}

// Row names become test names, so they must be unique and use only letters, digits and
// underscores. Two rows pin less obvious rules: --check-pack takes the next argument as its folder
// even if that is "--pack", and with "--bogus" before "extra" only the first is reported.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionsTest,
    testing::Values(taken("nothing", {}), taken("pack", {"--pack", "/srv/book"}, "/srv/book"),
                    taken("pack_with_equals", {"--pack=book"}, "book"),
                    refused("pack_without_folder", {"--pack"}, "--pack needs a folder"),
                    refused("pack_with_empty_folder", {"--pack="}, "--pack needs a folder"),
                    refused("pack_twice", {"--pack", "a", "--pack", "b"}, "--pack is given more than once"),
                    asking("help", {"--help"}, true, false), asking("short_help", {"-h"}, true, false),
                    asking("version", {"--version"}, false, true),
                    refused("unknown_option", {"--fullscreen"}, "unknown option --fullscreen"),
                    refused("qt_options_are_not_taken", {"-platform", "xcb"}, "unknown option -platform"),
                    refused("folder_without_option", {"book"},
                            "unexpected argument book (a pack folder is given with --pack or --check-pack)"),
                    checking("check_pack", {"--check-pack", "/srv/book"}, "/srv/book"),
                    checking("check_pack_with_equals", {"--check-pack=book"}, "book"),
                    checking("check_pack_of_a_folder_named_like_an_option", {"--check-pack", "--pack"}, "--pack"),
                    refused("check_pack_without_folder", {"--check-pack"}, "--check-pack needs a folder"),
                    refused("check_pack_with_empty_folder", {"--check-pack="}, "--check-pack needs a folder"),
                    refused("check_pack_twice", {"--check-pack", "a", "--check-pack=b"},
                            "--check-pack is given more than once"),
                    refused("check_pack_beside_pack", {"--pack", "a", "--check-pack", "b"},
                            "--check-pack and --pack do not go together"),
                    refused("check_pack_with_an_argument_too", {"--check-pack", "a", "b"},
                            "unexpected argument b (a pack folder is given with --pack or --check-pack)"),
                    refused("first_fault_is_told", {"--pack", "a", "--bogus", "extra"}, "unknown option --bogus")),
    [](const testing::TestParamInfo<OptionRow>& info) { return std::string(info.param.name); });

// An environment of the given variables and existing folders, which records
// every folder it is asked about.
struct FakeMachine {
    explicit FakeMachine(std::map<std::string, std::string> v, std::vector<std::string> f = {})
        : variables(std::move(v)), folders(std::move(f)) {}

    std::map<std::string, std::string> variables;
    std::vector<std::string> folders;
    // Kept in the order of the questions, so a test can tell where the search stopped.
    std::vector<std::string> asked;

    // Both callbacks hold a pointer to this object, so the Environment must not be used after the
    // FakeMachine is gone or in place of a moved one.
    app::Environment environment() {
        return app::Environment{
            [this](const char* name) -> std::optional<std::string> {
                // A variable set to "" is found and returned as an empty string, distinct from an
                // unset one; the row "empty_data_home_ignored" depends on that.
                auto it = variables.find(name);
                if (it == variables.end()) return std::nullopt;
                return it->second;
            },
            [this](const std::string& path) {
                // Logged before the lookup, so folders that don't exist are recorded too.
                asked.push_back(path);
                // Paths match as exact strings; a doubled or trailing slash would make a folder
                // count as missing.
                return std::find(folders.begin(), folders.end(), path) != folders.end();
            },
        };
    }
};

struct FolderRow {
    const char* name;
    std::map<std::string, std::string> variables;
    std::vector<std::string> folders;
};

void PrintTo(const FolderRow& r, std::ostream* os) { *os << r.name; }

class DataFoldersTest : public testing::TestWithParam<FolderRow> {};

TEST_P(DataFoldersTest, LookedForInOrder) {
    // No folder exists on this machine, so the expected list is of candidates, whether or not they
    // exist.
    FakeMachine m(GetParam().variables);
    EXPECT_EQ(app::dataPackFolders(m.environment()), GetParam().folders);
}

// The fallback when XDG_DATA_DIRS is unset; "data_dirs_in_order" sets it and expects neither of
// these.
const std::string kSystem[] = {"/usr/local/share/pointreader/pack", "/usr/share/pointreader/pack"};

// In "data_dirs_in_order" the value splits at its four colons into five parts: "/opt/share" and
// "/srv/school/" are kept, while "relative" and two empty parts are dropped. The trailing slash of
// "/srv/school/" must not be doubled when the rest of the path is added.
INSTANTIATE_TEST_SUITE_P(
    Folders, DataFoldersTest,
    testing::Values(
        FolderRow{"data_home_first",
                  {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/t"}},
                  {"/data/pointreader/pack", kSystem[0], kSystem[1]}},
        FolderRow{"home_without_data_home",
                  {{"HOME", "/home/t"}},
                  {"/home/t/.local/share/pointreader/pack", kSystem[0], kSystem[1]}},
        FolderRow{"relative_data_home_ignored",
                  {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/t/"}},
                  {"/home/t/.local/share/pointreader/pack", kSystem[0], kSystem[1]}},
        FolderRow{"empty_data_home_ignored",
                  {{"XDG_DATA_HOME", ""}, {"HOME", "/home/t"}},
                  {"/home/t/.local/share/pointreader/pack", kSystem[0], kSystem[1]}},
        FolderRow{"data_dirs_in_order",
                  {{"HOME", "/home/t"}, {"XDG_DATA_DIRS", "/opt/share:/srv/school/:relative::"}},
                  {"/home/t/.local/share/pointreader/pack", "/opt/share/pointreader/pack",
                   "/srv/school/pointreader/pack"}},
        FolderRow{"no_home", {}, {kSystem[0], kSystem[1]}}),
    [](const testing::TestParamInfo<FolderRow>& info) { return std::string(info.param.name); });

// The home data folder exists here and "/srv/book" does not, yet "/srv/book" is returned: the
// option wins and its existence is not checked at this point.
TEST(PackFolderTest, TheFolderGivenIsTakenWithoutLooking) {
    FakeMachine m({{"HOME", "/home/t"}}, {"/home/t/.local/share/pointreader/pack"});
    app::Options o;
    o.packFolder = "/srv/book";
    EXPECT_EQ(app::packFolderToOpen(o, m.environment()), "/srv/book");
    EXPECT_TRUE(m.asked.empty());
}

TEST(PackFolderTest, TheFirstDataFolderThatExistsIsTaken) {
    // The existing folders are listed in the reverse of the search order, so the result can't come
    // from the order of this list.
    FakeMachine m({{"HOME", "/home/t"}}, {"/usr/share/pointreader/pack", "/usr/local/share/pointreader/pack"});
    EXPECT_EQ(app::packFolderToOpen({}, m.environment()), "/usr/local/share/pointreader/pack");
    // The search asks about the home folder, misses, finds the second candidate and never asks
    // about "/usr/share/pointreader/pack".
    EXPECT_EQ(m.asked, (std::vector<std::string>{"/home/t/.local/share/pointreader/pack",
                                                  "/usr/local/share/pointreader/pack"}));
}

TEST(PackFolderTest, WithoutAnyTheBuiltInPackIsUsed) {
    FakeMachine m(std::map<std::string, std::string>{{"HOME", "/home/t"}});
    EXPECT_EQ(app::packFolderToOpen({}, m.environment()), std::nullopt);
    // One candidate under HOME plus the two system folders, each asked about before giving up.
    EXPECT_EQ(m.asked.size(), 3u);
}

}  // namespace
