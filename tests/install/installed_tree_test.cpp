// The installed tree as a desktop sees it: menu entry, store data, manual page and icons.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "command.h"
#include "install_paths.h"

namespace fs = std::filesystem;
using namespace install_paths;

namespace {

// A path below the installed prefix.
fs::path Installed(const std::string& relative) {
    return fs::path(kStage) / fs::path(kPrefix).relative_path() / relative;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path DesktopEntry() {
    return Installed(std::string(kDataDir) + "/applications/" + kAppId + ".desktop");
}

fs::path Metainfo() {
    return Installed(std::string(kDataDir) + "/metainfo/" + kAppId + ".metainfo.xml");
}

#define REQUIRE_TOOL(tool, package) \
    ASSERT_STRNE(tool, "") << "not installed: Debian package " package

TEST(InstalledTree, DesktopEntryValidatesSilently) {
    REQUIRE_TOOL(kDesktopFileValidate, "desktop-file-utils");
    ASSERT_TRUE(fs::is_regular_file(DesktopEntry())) << DesktopEntry();
    const CommandResult check =
        RunCommand(Quoted(kDesktopFileValidate) + " " + Quoted(DesktopEntry().string()));
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.output, "");
}

// The entry is written at install time from the prefix installed to; it must name the executable
// that install put there, the icon that the themes hold, and the window class the game's windows
// carry on X (a dock matches a window to its entry by it).
TEST(InstalledTree, DesktopEntryStartsTheInstalledGame) {
    const std::string entry = ReadText(DesktopEntry());
    const std::string game = std::string(kPrefix) + "/" + kGamesDir + "/orvane";
    EXPECT_EQ(DesktopEntryValue(entry, "Exec"), game);
    EXPECT_EQ(DesktopEntryValue(entry, "TryExec"), game);
    const fs::path installed = fs::path(kStage) / fs::path(game).relative_path();
    ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
    EXPECT_NE(fs::status(installed).permissions() & fs::perms::others_exec, fs::perms::none);
    EXPECT_EQ(DesktopEntryValue(entry, "Icon"), kAppId);
    EXPECT_EQ(DesktopEntryValue(entry, "StartupWMClass"), kAppId);
}

TEST(InstalledTree, MetainfoValidatesOffline) {
    REQUIRE_TOOL(kAppstreamcli, "appstream");
    ASSERT_TRUE(fs::is_regular_file(Metainfo())) << Metainfo();
    const CommandResult check =
        RunCommand(Quoted(kAppstreamcli) + " validate --no-net " + Quoted(Metainfo().string()));
    EXPECT_EQ(check.status, 0) << check.output;
}

// man runs the page through groff the way lintian does; groff's complaints show on stderr.
TEST(InstalledTree, ManualPageRendersWithoutWarnings) {
    REQUIRE_TOOL(kMan, "man-db");
    const fs::path page = Installed(std::string(kManDir) + "/man6/orvane.6.gz");
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    const CommandResult render = RunCommand("(" + Quoted(kMan) + " --warnings -E UTF-8 -l -Tutf8 " +
                                            Quoted(page.string()) + " 2>&1 >/dev/null)");
    EXPECT_EQ(render.status, 0);
    EXPECT_EQ(render.output, "");
}

// Every colour the icon art uses: an icon sampled from it uses no other, whereas a smoothed one
// mixes neighbours into new shades.
const std::set<QRgb>& ArtColours() {
    static const std::set<QRgb> colours = [] {
        std::set<QRgb> all;
        for (const char* art : kIconArt) {
            const QImage picture =
                QImage(QString::fromUtf8(art)).convertToFormat(QImage::Format_ARGB32);
            EXPECT_FALSE(picture.isNull()) << "cannot read the icon art " << art;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) all.insert(picture.pixel(x, y));
        }
        return all;
    }();
    return colours;
}

class HicolorIcon : public ::testing::TestWithParam<int> {};

TEST_P(HicolorIcon, HasItsSizeAndOnlyTheArtsColours) {
    const int size = GetParam();
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon =
        Installed(std::string(kDataDir) + "/icons/hicolor/" + dir + "/apps/" + kAppId + ".png");
    ASSERT_TRUE(fs::is_regular_file(icon)) << icon;

    // Read the size from the PNG header itself (signature, then IHDR: width, height), as the icon
    // caches do, rather than trusting an image library to report it.
    const std::string png = ReadText(icon);
    ASSERT_GE(png.size(), 24u);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    auto be32 = [&png](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    EXPECT_EQ(be32(16), static_cast<uint32_t>(size));
    EXPECT_EQ(be32(20), static_cast<uint32_t>(size));

    const QImage picture =
        QImage(QString::fromStdString(icon.string())).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    int foreign = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            foreign += !ArtColours().count(picture.pixel(x, y));
    EXPECT_EQ(foreign, 0) << "pixels in colours the art does not have: the icon was smoothed";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HicolorIcon, ::testing::ValuesIn(kIconSizes),
                         [](const auto& info) { return "px" + std::to_string(info.param); });

}  // namespace
