// The Debian package: what lintian says of it, its control fields and the menu entry it installs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command.h"
#include "install_paths.h"

namespace fs = std::filesystem;
using namespace install_paths;

namespace {

// The one .deb the set-up built.
fs::path Package() {
    std::vector<fs::path> found;
    for (const auto& file : fs::directory_iterator(kPackageDir))
        if (file.path().extension() == ".deb") found.push_back(file.path());
    EXPECT_EQ(found.size(), 1u) << "packages in " << kPackageDir;
    return found.empty() ? fs::path() : found.front();
}

std::string ControlField(const std::string& field) {
    const CommandResult read =
        RunCommand(Quoted(kDpkgDeb) + " -f " + Quoted(Package().string()) + " " + field);
    EXPECT_EQ(read.status, 0) << read.output;
    std::string value = read.output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// Errors fail the package; warnings and notes are left to judgement and are only shown.
TEST(Package, LintianReportsNoError) {
    ASSERT_STRNE(kLintian, "") << "not installed: Debian package lintian";
    const CommandResult lint =
        RunCommand(Quoted(kLintian) + " --allow-root --no-cfg " + Quoted(Package().string()));
    std::istringstream lines(lint.output);
    std::string errors;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("E: ", 0) == 0) errors += line + "\n";
    EXPECT_EQ(errors, "") << lint.output;
    EXPECT_TRUE(lint.status == 0 || lint.status == 2) << "lintian did not run:\n" << lint.output;
    if (!lint.output.empty()) std::cout << lint.output;
}

TEST(Package, ControlFields) {
    ASSERT_STRNE(kDpkgDeb, "") << "not installed: Debian package dpkg";
    const struct {
        const char* field;
        std::string value;
    } exact[] = {{"Package", "orvane"}, {"Version", kVersion}, {"Section", "games"}};
    for (const auto& row : exact) EXPECT_EQ(ControlField(row.field), row.value) << row.field;

    // The library scan finds Qt (whose GUI library holds the X plug-in) and the C++ run time; the
    // dialog font is named by hand, and the Wayland plug-in, which the game runs without, is
    // recommended.
    const std::string depends = ControlField("Depends");
    for (const char* needed :
         {"libqt6widgets6", "libqt6gui6", "libstdc++6", "fonts-crosextra-carlito"})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " not in: " << depends;
    EXPECT_EQ(depends.find("qt6-qpa-plugins"), std::string::npos)
        << "holds no display plug-in the game uses: " << depends;
    EXPECT_EQ(ControlField("Recommends"), "qt6-wayland");
}

// The menu entry in the package must point at /usr, not at the staging folder cpack installed to.
TEST(Package, MenuEntryStartsTheGameItInstalls) {
    ASSERT_STRNE(kDpkgDeb, "") << "not installed: Debian package dpkg";
    const fs::path unpacked = fs::path(kPackageDir) / "unpacked";
    fs::remove_all(unpacked);
    const CommandResult extract = RunCommand(
        Quoted(kDpkgDeb) + " -x " + Quoted(Package().string()) + " " + Quoted(unpacked.string()));
    ASSERT_EQ(extract.status, 0) << extract.output;

    std::ifstream in(unpacked / "usr/share/applications" / (std::string(kAppId) + ".desktop"));
    std::ostringstream entry;
    entry << in.rdbuf();
    const std::string game = "/usr/" + std::string(kGamesDir) + "/orvane";
    EXPECT_EQ(DesktopEntryValue(entry.str(), "Exec"), game);
    EXPECT_TRUE(fs::is_regular_file(unpacked / fs::path(game).relative_path())) << game;
}

}  // namespace
