// libFuzzer target: the input bytes choose clicks, ship choices, answers and new games on the
// rules; every step must keep the game's invariants.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/self_play.h"

namespace {

class CByteChoices : public CChoiceSource {
public:
    CByteChoices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint32_t Next(std::uint32_t bound) override {
        std::uint32_t v = 0;
        // Just enough bytes for the bound, so short inputs still play many steps.
        for (std::uint32_t range = 1; range < bound && range != 0; range <<= 8)
            v = (v << 8) | Byte();
        return v % bound;
    }
    std::uint32_t Raw() override {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return v;
    }
    bool Exhausted() const override { return m_pos >= m_size; }

private:
    std::uint32_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0u; }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CByteChoices choices(data, size);
    CSelfPlay play(choices, 100);
    while (!choices.Exhausted()) {
        const std::string broken = play.Step();
        if (!broken.empty()) {
            std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
            std::abort();
        }
    }
    return 0;
}
