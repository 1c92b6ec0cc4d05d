#pragma once

// The inner loop of the scaled copies onto colour: 32-bit words picked from
// a source row through a column map.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace win16::gdi {

// The byte offsets of map's entries in rows of 32-bit pixels.
inline std::vector<std::uint32_t> WordOffsets(const std::vector<int>& map) {
    std::vector<std::uint32_t> offsets(map.size());
    for (std::size_t i = 0; i < map.size(); ++i)
        offsets[i] = std::uint32_t(map[i]) * 4;
    return offsets;
}

// Copies the 32-bit words at in + offsets[i], masked, to out, for i below
// count, four words at a time.
inline void GatherWords(const std::uint8_t* in, const std::uint32_t* offsets, std::size_t count,
                        std::uint32_t mask, std::uint8_t* out) {
    std::size_t c = 0;
    for (; c + 4 <= count; c += 4) {
        std::uint32_t words[4];
        for (int k = 0; k < 4; ++k) {
            std::memcpy(&words[k], in + offsets[c + std::size_t(k)], 4);
            words[k] &= mask;
        }
        std::memcpy(out + c * 4, words, sizeof words);
    }
    for (; c < count; ++c) {
        std::uint32_t word;
        std::memcpy(&word, in + offsets[c], 4);
        word &= mask;
        std::memcpy(out + c * 4, &word, 4);
    }
}

}  // namespace win16::gdi
