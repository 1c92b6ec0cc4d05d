#pragma once

// CRC-32 (the reflected 0xEDB88320 polynomial) over the header and the payload.

#include <cstdint>
#include <span>

namespace fif {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace fif
