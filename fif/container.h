#pragma once

// The file's frame: magic, header fields, the two checksums. Plane contents
// live in the payload (plane_syntax.h).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fif/fif.h"

namespace fif {

inline constexpr std::array<std::uint8_t, 8> kMagic = {0x89, 'F', 'I', 'F', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::uint8_t kModelGrey = 1;
inline constexpr std::uint8_t kModelYCbCr420 = 2;
inline constexpr int kMinLog = 1;
inline constexpr int kMaxLog = 6;
inline constexpr int kMaxDeblock = 15;

struct PlaneParams {
    std::uint8_t max_log = 5;  // Largest range block: 2^max_log samples square.
    std::uint8_t min_log = 2;  // Smallest range block.
    std::uint8_t deblock = 0;
};

struct Header {
    std::uint8_t model = kModelGrey;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int planes = 1;
    std::array<PlaneParams, 3> plane{};
    std::uint32_t payload_bytes = 0;
};

inline constexpr std::size_t HeaderBytes(int planes) {
    return 28 + 4 * planes + 8;
}

// Checks every field and the header checksum. On success header_bytes is
// where the payload starts.
[[nodiscard]] Error ParseHeader(std::span<const std::uint8_t> bytes, Header& header,
                                std::size_t& header_bytes);

// The whole file around an already coded payload.
std::vector<std::uint8_t> WriteFile(const Header& header, std::span<const std::uint8_t> payload);

}  // namespace fif
