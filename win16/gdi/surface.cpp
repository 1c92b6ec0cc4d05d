#include "win16/gdi/surface.h"

#include <atomic>
#include <cstring>

namespace win16::gdi {

std::uint64_t Surface::NextStamp() {
    // Atomic, so that a surface made or drawn on any thread gets a stamp of
    // its own. 64 bits never wrap.
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Surface::SizeAllowed(PixelFormat format, int width, int height) {
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return false;
    return std::size_t(WidthBytesFor(format, width)) * std::size_t(height) <= kMaxBytes;
}

int Surface::WidthBytesFor(PixelFormat format, int width) {
    return format == PixelFormat::Mono1 ? (width + 15) / 16 * 2 : width * 4;
}

Surface::Surface(PixelFormat format, int width, int height)
    : format_(format),
      width_(width),
      height_(height),
      width_bytes_(WidthBytesFor(format, width)),
      bytes_(std::size_t(width_bytes_) * std::size_t(height)) {}

std::uint32_t Surface::Pixel(int x, int y) const {
    const std::size_t row = std::size_t(y) * std::size_t(width_bytes_);
    const std::uint8_t* bytes = bytes_.Data();
    if (format_ == PixelFormat::Mono1)
        return (bytes[row + std::size_t(x) / 8] >> (7 - x % 8)) & 1u;
    std::uint32_t value;
    std::memcpy(&value, &bytes[row + std::size_t(x) * 4], sizeof value);
    return value & PixelMask(format_);
}

void Surface::SetPixel(int x, int y, std::uint32_t value) {
    stamp_ = NextStamp();
    const std::size_t row = std::size_t(y) * std::size_t(width_bytes_);
    std::uint8_t* bytes = bytes_.Data();
    if (format_ == PixelFormat::Mono1) {
        std::uint8_t& byte = bytes[row + std::size_t(x) / 8];
        const std::uint8_t bit = std::uint8_t(0x80u >> (x % 8));
        byte = (value & 1u) ? std::uint8_t(byte | bit) : std::uint8_t(byte & ~bit);
        return;
    }
    value &= PixelMask(format_);
    std::memcpy(&bytes[row + std::size_t(x) * 4], &value, sizeof value);
}

void Surface::CopyWhole(const Surface& from) {
    if (stamp_ == from.stamp_)
        return;
    std::memcpy(bytes_.Data(), from.bytes_.Data(), bytes_.Size());
    stamp_ = from.stamp_;
}

}  // namespace win16::gdi
