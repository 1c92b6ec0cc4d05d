/*
 * Manages the pixel storage of surfaces, its content stamps and the sharing between a source and
 * its mirror. Reads go through Shown, which prefers shown_ to the surface's own pixels_; SetPixel
 * writes through Bytes, which first makes a mirror own its pixels. CopyWhole sets up the sharing,
 * and the moves, StopShowing and the destructor keep the back pointer in Pixels in step.
 */
#include "win16/gdi/surface.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace win16::gdi {

std::uint64_t Surface::NextStamp() {
    // Atomic, so that a surface made or drawn on any thread gets a stamp of
    // its own. 64 bits never wrap.
    static std::atomic<std::uint64_t> counter{0};
    // Relaxed order is enough, since only uniqueness matters. The first stamp is 1.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Surface::SizeAllowed(PixelFormat format, int width, int height) {
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return false;
    // The product is taken in size_t: 32767 x 32767 colour pixels need 4294705156 bytes, beyond a
    // 32-bit int.
    return std::size_t(WidthBytesFor(format, width)) * std::size_t(height) <= kMaxBytes;
}

// A monochrome row of 17 pixels takes (17 + 15) / 16 * 2 = 4 bytes.
int Surface::WidthBytesFor(PixelFormat format, int width) {
    return format == PixelFormat::Mono1 ? (width + 15) / 16 * 2 : width * 4;
}

Surface::Surface(PixelFormat format, int width, int height, RasterBuffer::Contents contents)
    : format_(format),
      width_(width),
      height_(height),
      width_bytes_(WidthBytesFor(format, width)),
      pixels_(std::make_shared<Pixels>(
          Pixels{.bytes = RasterBuffer(std::size_t(width_bytes_) * std::size_t(height), contents),
                 .stamp = NextStamp()})) {}

Surface::Surface(const Surface& other)
    : format_(other.format_),
      width_(other.width_),
      height_(other.height_),
      width_bytes_(other.width_bytes_),
      pixels_(std::make_shared<Pixels>(
          Pixels{.bytes = other.Shown().bytes, .stamp = other.Shown().stamp})) {}

Surface& Surface::operator=(const Surface& other) {
    // The copy is built first, so a failed allocation leaves this surface as it was. The temporary
    // is no mirror, so this one stops being a mirror too.
    if (this != &other)
        *this = Surface(other);
    return *this;
}

Surface::Surface(Surface&& other) noexcept
    : format_(other.format_),
      width_(other.width_),
      height_(other.height_),
      width_bytes_(other.width_bytes_),
      mirrors_(other.mirrors_) {
    MoveFrom(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        StopShowing();
        format_ = other.format_;
        width_ = other.width_;
        height_ = other.height_;
        width_bytes_ = other.width_bytes_;
        mirrors_ = other.mirrors_;
        MoveFrom(other);
    }
    return *this;
}

void Surface::MoveFrom(Surface& other) noexcept {
    pixels_ = std::move(other.pixels_);
    shown_ = std::move(other.shown_);
    // The back pointer follows the move only if it named other; a later mirror of the same pixels
    // keeps its claim.
    if (shown_ && shown_->mirror == &other)
        shown_->mirror = this;
}

Surface::~Surface() {
    StopShowing();
    // A mirror still showing these pixels keeps them: its own go instead, so
    // that they are free for whatever is made next.
    if (pixels_ && pixels_->mirror != nullptr) {
        Surface& mirror = *pixels_->mirror;
        pixels_->mirror = nullptr;
        pixels_.reset();
        // The move leaves the mirror's shown_ null, so Shown there falls back to pixels_, now the
        // inherited ones.
        mirror.pixels_ = std::move(mirror.shown_);
    }
}

void Surface::StopShowing() {
    if (shown_ && shown_->mirror == this)
        shown_->mirror = nullptr;
    shown_.reset();
}

void Surface::TakeShown() {
    if (shown_.use_count() == 1) {
        // Nothing else holds them: they are ours to write.
        pixels_ = std::move(shown_);
        pixels_->mirror = nullptr;
        return;
    }
    // Others still hold the shown pixels, so they are copied into this surface's own buffer, which
    // CopyWhole left allocated. StopShowing comes last because it lets go of the source of the
    // copy.
    std::memcpy(pixels_->bytes.Data(), shown_->bytes.Data(), pixels_->bytes.Size());
    pixels_->stamp = shown_->stamp;
    StopShowing();
}

std::uint32_t Surface::Pixel(int x, int y) const {
    const std::size_t row = std::size_t(y) * std::size_t(width_bytes_);
    const std::uint8_t* bytes = Shown().bytes.Data();
    // Pixel 10 is in byte 1, shifted right by 7 - 2 = 5.
    if (format_ == PixelFormat::Mono1)
        return (bytes[row + std::size_t(x) / 8] >> (7 - x % 8)) & 1u;
    std::uint32_t value;
    std::memcpy(&value, &bytes[row + std::size_t(x) * 4], sizeof value);
    return value & PixelMask(format_);
}

void Surface::SetPixel(int x, int y, std::uint32_t value) {
    std::uint8_t* bytes = Bytes().data();
    const std::size_t row = std::size_t(y) * std::size_t(width_bytes_);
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
    if (Stamp() == from.Stamp())
        return;
    // Copying from a mirror shares the pixels it shows, so mirrors never form a chain.
    const std::shared_ptr<Pixels>& source = from.shown_ ? from.shown_ : from.pixels_;
    if (mirrors_) {
        StopShowing();
        shown_ = source;
        shown_->mirror = this;
        return;
    }
    std::memcpy(pixels_->bytes.Data(), source->bytes.Data(), pixels_->bytes.Size());
    pixels_->stamp = source->stamp;
}

}  // namespace win16::gdi
