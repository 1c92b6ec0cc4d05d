#pragma once

// A rectangle of pixels owned by a bitmap. Colour surfaces hold 0x00RRGGBB in
// one 32-bit word per pixel; monochrome surfaces hold one bit per pixel, the
// leftmost pixel in the highest bit, rows padded to 16 bits as the bits given
// to CreateBitmap are. A monochrome 1 is white, 0 black. The top byte of a
// colour word is always 0, which the fast raster paths rely on.
//
// Every surface carries a content stamp, a number no other content has had:
// a new surface takes a fresh one, and so does every mutable access to its
// pixels, whether or not it goes on to change them. Two surfaces with equal
// stamps hold equal pixels, which lets a copy of a whole unchanged surface be
// skipped and a window that shows an unchanged backing not be repainted.
//
// A window's backing is a mirror: a whole copy onto it shares the source's
// pixels instead of copying them, so a frame composed elsewhere reaches the
// window for nothing. The mirror then shows the source as the source goes on
// to change, until the mirror is written itself, which first gives it a copy
// of its own. That holds a window to its last frame as long as the program
// copies every frame it composes, which the show does; a source that ends
// while mirrored leaves its pixels to the mirror.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "win16/gdi/raster_buffer.h"

namespace win16::gdi {

enum class PixelFormat : std::uint8_t { Mono1, Xrgb32 };

class Surface {
public:
    // The largest surface, so a bad size is refused rather than exhausting memory.
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    // True when a surface of that size may be made: both sides 1..32767 and
    // the whole within kMaxBytes.
    static bool SizeAllowed(PixelFormat format, int width, int height);
    static int WidthBytesFor(PixelFormat format, int width);

    // All pixels 0 (black), or left as their memory was for a caller that
    // sets every pixel before any is read. The size must be allowed.
    Surface(PixelFormat format, int width, int height,
            RasterBuffer::Contents contents = RasterBuffer::Contents::Zero);
    // A copy holds the pixels the other shows, as its own, and is no mirror.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    // Makes this surface a mirror; see above.
    void MirrorWholeCopies() { mirrors_ = true; }

    PixelFormat Format() const { return format_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int WidthBytes() const { return width_bytes_; }
    bool Contains(long long x, long long y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // Callers must keep (x, y) inside. Monochrome pixels read as 0 or 1;
    // written values keep only the bits the format holds.
    std::uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t value);

    // The writable bytes take a fresh stamp; read through a const surface
    // where nothing is written, so that unchanged pixels keep theirs.
    std::span<std::uint8_t> Bytes() {
        Own();
        pixels_->stamp = NextStamp();
        return {pixels_->bytes.Data(), pixels_->bytes.Size()};
    }
    std::span<const std::uint8_t> Bytes() const {
        const Pixels& shown = Shown();
        return {shown.bytes.Data(), shown.bytes.Size()};
    }

    std::uint64_t Stamp() const { return Shown().stamp; }
    // True when from has this surface's format and size, so CopyWhole may take it.
    bool SameShape(const Surface& from) const {
        return format_ == from.format_ && width_ == from.width_ && height_ == from.height_;
    }
    // Makes this surface hold from's pixels and stamp; nothing is copied when
    // the stamps already agree, or when this surface is a mirror. The
    // surfaces must have the same shape.
    void CopyWhole(const Surface& from);

private:
    struct Pixels {
        RasterBuffer bytes;
        std::uint64_t stamp;
        // The mirror that takes these pixels over should their owner end.
        Surface* mirror = nullptr;
    };

    static std::uint64_t NextStamp();
    const Pixels& Shown() const { return shown_ ? *shown_ : *pixels_; }
    // Before a write: a mirror showing another surface's pixels takes them as
    // its own.
    void Own() {
        if (shown_)
            TakeShown();
    }
    void TakeShown();
    void StopShowing();
    // What a move leaves behind: no pixels, and no mirror pointing here.
    void MoveFrom(Surface& other) noexcept;

    PixelFormat format_;
    int width_;
    int height_;
    int width_bytes_;
    bool mirrors_ = false;
    std::shared_ptr<Pixels> pixels_;
    // The pixels a mirror shows in place of its own, else null.
    std::shared_ptr<Pixels> shown_;
};

// The bits a pixel value of the format holds.
constexpr std::uint32_t PixelMask(PixelFormat format) {
    return format == PixelFormat::Mono1 ? 0x1u : 0x00FFFFFFu;
}

}  // namespace win16::gdi
