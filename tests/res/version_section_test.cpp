// Reads the version block out of the built program's ELF section, as outside tools see it.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<char> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
std::optional<T> At(const std::vector<char>& file, std::uint64_t offset) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

// The bytes of a named section of a 64-bit ELF file, or nullopt when it has none.
std::optional<std::string> SectionBytes(const std::vector<char>& file, std::string_view name) {
    const auto header = At<Elf64_Ehdr>(file, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    auto section = [&](std::uint64_t i) {
        return At<Elf64_Shdr>(file, header->e_shoff + i * header->e_shentsize);
    };
    const auto names = section(header->e_shstrndx);
    if (!names) return std::nullopt;
    for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
        const auto s = section(i);
        if (!s || s->sh_name >= names->sh_size) continue;
        const std::uint64_t at = names->sh_offset + s->sh_name;
        if (at >= file.size()) continue;
        const char* begin = file.data() + at;
        if (std::string_view(begin, strnlen(begin, file.size() - at)) != name) continue;
        if (s->sh_offset > file.size() || file.size() - s->sh_offset < s->sh_size)
            return std::nullopt;
        return std::string(file.data() + s->sh_offset, s->sh_size);
    }
    return std::nullopt;
}

TEST(VersionSection, TheBuiltProgramCarriesTheBlockWithTheProjectVersion) {
    const auto program = ReadFile(ORVANE_PROGRAM);
    ASSERT_FALSE(program.empty()) << ORVANE_PROGRAM;
    const auto bytes = SectionBytes(program, ".orvane.version");
    ASSERT_TRUE(bytes.has_value()) << "no section .orvane.version in " << ORVANE_PROGRAM;

    // "key=value" strings, each ending in a NUL, nothing after the last.
    ASSERT_FALSE(bytes->empty());
    EXPECT_EQ(bytes->back(), '\0');
    std::vector<std::string> entries;
    for (std::size_t at = 0; at < bytes->size(); at = bytes->find('\0', at) + 1)
        entries.emplace_back(bytes->c_str() + at);

    // The project's version has all four numbers, so the block shows it as it is: dotted, and in
    // the text entries with a comma and a space between the numbers.
    const std::string numeric = ORVANE_PROJECT_VERSION;
    ASSERT_EQ(std::count(numeric.begin(), numeric.end(), '.'), 3) << numeric;
    std::string text = numeric;
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at))
        text.replace(at, 1, ", ");
    const std::vector<std::string> expected = {
        "FILEVERSION=" + numeric,
        "PRODUCTVERSION=" + numeric,
        "FILEFLAGSMASK=0x3F",
        "FILEFLAGS=0x0",
        "FILEOS=VOS__WINDOWS32",
        "FILETYPE=VFT_APP",
        "Translation=0x0409 1200",
        "CompanyName=",
        "FileDescription=Orvane MFC Application",
        "FileVersion=" + text,
        "InternalName=Orvane",
        "LegalCopyright=Copyright (C) 2026 the Orvane developers",
        "LegalTrademarks=",
        "OriginalFilename=Orvane.EXE",
        "ProductName=Orvane Application",
        "ProductVersion=" + text,
    };
    EXPECT_EQ(entries, expected);
}

}  // namespace
