// Checks every embedded picture file: BMP layout, exact sizes, 256 colours, backgrounds, the
// finer PNG pictures for high-density screens, icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#ifdef ORVANE_RES_DECODE_PNG
#include <QImage>
#include <QString>
#endif

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "RGB(" << c.r << "," << c.g << "," << c.b << ")";
}

struct BmpCase {
    const char* file;  // relative to res/
    int width, height;
    Rgb background;
};

void PrintTo(const BmpCase& c, std::ostream* os) {
    *os << c.file;
}

constexpr Rgb kBlack{0, 0, 0};

// The pictures' sizes are exact because the painter copies fixed rectangles out of them, and the
// backgrounds are exact because they show on the board around every sprite.
// clang-format off
const BmpCase kBitmaps[] = {
    {"bitmaps/129.bmp", 60, 21, kBlack},
    {"bitmaps/130.bmp", 36, 17, {16, 24, 33}},
    {"bitmaps/131.bmp", 36, 20, {16, 41, 49}},
    {"bitmaps/132.bmp", 36, 17, {8, 24, 33}},
    {"bitmaps/133.bmp", 36, 27, {8, 8, 8}},
    {"bitmaps/140.bmp", 32, 18, kBlack},
    {"bitmaps/141.bmp", 60, 26, kBlack},
    {"bitmaps/142.bmp", 32, 21, kBlack},
    {"bitmaps/143.bmp", 32, 12, kBlack},
    {"bitmaps/144.bmp", 32, 13, kBlack},
    {"bitmaps/145.bmp", 200, 100, kBlack},
    {"bitmaps/147.bmp", 24, 20, {5, 5, 5}},
    {"bitmaps/148.bmp", 24, 20, {3, 3, 3}},
    {"bitmaps/149.bmp", 20, 20, {5, 5, 5}},
    {"bitmaps/150.bmp", 20, 20, kBlack},
    {"icons/128_32.bmp", 32, 32, kBlack},
    {"icons/128_16.bmp", 16, 16, kBlack},
};
// clang-format on

// The board draws the selected ship's square in this yellow and the zone frames in this orange;
// a sprite pixel of either colour would blur those marks (and fool pixel probes of them).
constexpr std::array<Rgb, 2> kSignalColours{{{255, 255, 0}, {255, 120, 0}}};

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d.at(at + i);
    return v;
}

std::uint32_t Be32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t{d.at(at)} << 24) | (std::uint32_t{d.at(at + 1)} << 16) |
           (std::uint32_t{d.at(at + 2)} << 8) | d.at(at + 3);
}

fs::path ResPath(const std::string& file) {
    return fs::path(ORVANE_RES_DIR) / file;
}

constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kColourTable = 256 * 4;

class BmpFile : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpFile, IsAnUncompressed256ColourBitmapOfTheExactSize) {
    const BmpCase& c = GetParam();
    const auto d = ReadFile(ResPath(c.file));
    ASSERT_GE(d.size(), kFileHeader + kInfoHeader + kColourTable) << "missing or truncated";

    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(Le(d, 2, 4), d.size()) << "bfSize";
    EXPECT_EQ(Le(d, 10, 4), kFileHeader + kInfoHeader + kColourTable) << "bfOffBits";

    EXPECT_EQ(Le(d, 14, 4), kInfoHeader) << "biSize: a BITMAPINFOHEADER";
    // A positive height: rows stored bottom-up, as every reader expects by default.
    EXPECT_EQ(static_cast<std::int32_t>(Le(d, 18, 4)), c.width);
    EXPECT_EQ(static_cast<std::int32_t>(Le(d, 22, 4)), c.height);
    EXPECT_EQ(Le(d, 26, 2), 1u) << "biPlanes";
    EXPECT_EQ(Le(d, 28, 2), 8u) << "biBitCount";
    EXPECT_EQ(Le(d, 30, 4), 0u) << "biCompression";
    EXPECT_EQ(Le(d, 46, 4), 256u) << "biClrUsed";

    const std::size_t stride = (static_cast<std::size_t>(c.width) + 3) & ~std::size_t{3};
    const std::size_t image = stride * static_cast<std::size_t>(c.height);
    EXPECT_EQ(d.size(), Le(d, 10, 4) + image) << "rows padded to 4 bytes, nothing after them";
    const std::uint32_t sizeImage = Le(d, 34, 4);
    EXPECT_TRUE(sizeImage == 0 || sizeImage == image) << "biSizeImage " << sizeImage;
}

TEST_P(BmpFile, CornersShowTheBackgroundAndNoPixelTakesASignalColour) {
    const BmpCase& c = GetParam();
    const auto d = ReadFile(ResPath(c.file));
    const std::size_t offset = kFileHeader + kInfoHeader + kColourTable;
    const std::size_t stride = (static_cast<std::size_t>(c.width) + 3) & ~std::size_t{3};
    ASSERT_EQ(d.size(), offset + stride * static_cast<std::size_t>(c.height));

    auto colour = [&](int x, int y) {  // y counts from the top; the file stores rows bottom-up
        const std::size_t row = static_cast<std::size_t>(c.height - 1 - y);
        const std::size_t entry = kFileHeader + kInfoHeader +
                                  4u * d.at(offset + row * stride + static_cast<std::size_t>(x));
        return Rgb{d[entry + 2], d[entry + 1], d[entry]};  // the table holds blue, green, red
    };

    const int right = c.width - 1, bottom = c.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) {
        EXPECT_EQ(colour(x, y), c.background) << "corner (" << x << ", " << y << ")";
    }
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const Rgb p = colour(x, y);
            ASSERT_EQ(std::count(kSignalColours.begin(), kSignalColours.end(), p), 0)
                << p << " at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Res, BmpFile, testing::ValuesIn(kBitmaps),
                         [](const testing::TestParamInfo<BmpCase>& info) {
                             return "bmp_" + fs::path(info.param.file).stem().string();
                         });

// The PNG pictures: each bitmap drawn again at 2x and 3x for high-density screens (opaque true
// colour, since the board copies them as rectangles like the BMPs), and the icon at every size it
// is drawn at (with alpha, for the window icon's transparent corners).
struct PngCase {
    std::string file;
    int width, height;
    int colourType;  // 2: RGB, 6: RGBA
    Rgb background;  // in the corners, for opaque pictures
};

void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.file;
}

constexpr int kScales[] = {2, 3};

std::string ScaledName(const BmpCase& c, int scale) {
    return "bitmaps/" + fs::path(c.file).stem().string() + "@" + std::to_string(scale) + "x.png";
}

std::vector<PngCase> PngCases() {
    std::vector<PngCase> cases;
    for (const BmpCase& c : kBitmaps) {
        if (fs::path(c.file).parent_path() != "bitmaps") continue;
        for (int k : kScales) {
            cases.push_back({ScaledName(c, k), k * c.width, k * c.height, 2, c.background});
        }
    }
    for (int size : {16, 32, 48, 64, 96, 128, 256}) {
        cases.push_back({"icons/128_" + std::to_string(size) + ".png", size, size, 6, kBlack});
    }
    return cases;
}

class PngFile : public testing::TestWithParam<PngCase> {};

TEST_P(PngFile, HasTheExactSizeAndFormat) {
    const PngCase& c = GetParam();
    const auto d = ReadFile(ResPath(c.file));
    const std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(d.size(), 33u) << "missing or truncated";
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), d.begin()));
    EXPECT_EQ(std::string(d.begin() + 12, d.begin() + 16), "IHDR");
    EXPECT_EQ(Be32(d, 16), static_cast<std::uint32_t>(c.width)) << "width";
    EXPECT_EQ(Be32(d, 20), static_cast<std::uint32_t>(c.height)) << "height";
    EXPECT_EQ(d[24], 8) << "bit depth";
    EXPECT_EQ(d[25], c.colourType) << "colour type";
}

#ifdef ORVANE_RES_DECODE_PNG
// Decoding needs Qt's image reader, so the build without Qt checks the headers alone.
TEST_P(PngFile, CornersShowTheBackgroundAndNoPixelTakesASignalColour) {
    const PngCase& c = GetParam();
    const QImage image = QImage(QString::fromStdString(ResPath(c.file).string()))
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(c.width, c.height)) << "missing or unreadable";

    const int right = c.width - 1, bottom = c.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) {
        const QRgb p = image.pixel(x, y);
        if (c.colourType == 6) {
            EXPECT_EQ(qAlpha(p), 0) << "corner (" << x << ", " << y << ") is not transparent";
        } else {
            EXPECT_EQ((Rgb{qRed(p), qGreen(p), qBlue(p)}), c.background)
                << "corner (" << x << ", " << y << ")";
        }
    }
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const QRgb p = image.pixel(x, y);
            const Rgb rgb{qRed(p), qGreen(p), qBlue(p)};
            ASSERT_TRUE(qAlpha(p) == 0 ||
                        std::count(kSignalColours.begin(), kSignalColours.end(), rgb) == 0)
                << rgb << " at (" << x << ", " << y << ")";
        }
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(Res, PngFile, testing::ValuesIn(PngCases()),
                         [](const testing::TestParamInfo<PngCase>& info) {
                             std::string name = "png_" + fs::path(info.param.file).stem().string();
                             std::replace(name.begin(), name.end(), '@', '_');
                             return name;
                         });

// The resource build embeds every file of the folder, so a stray or misnamed picture would slip
// in unchecked, and a missing one would only show as a blank sprite.
TEST(BitmapFolder, HoldsExactlyTheListedPictures) {
    std::set<std::string> expected, found;
    for (const BmpCase& c : kBitmaps) {
        if (fs::path(c.file).parent_path() != "bitmaps") continue;
        expected.insert(c.file);
        for (int k : kScales) expected.insert(ScaledName(c, k));
    }
    for (const auto& entry : fs::directory_iterator(ResPath("bitmaps"))) {
        found.insert("bitmaps/" + entry.path().filename().string());
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
