#pragma once

// The zeroed bytes of a surface. The show makes and frees screen-sized
// bitmaps on every tick, so large buffers freed lately are kept and handed to
// the next surface of the same size: clearing a warm buffer costs less than
// the page faults of fresh memory.

#include <cstddef>
#include <cstdint>

namespace win16::gdi {

class RasterBuffer {
public:
    // What a new buffer holds: zeros, or whatever its memory held before, for
    // a caller that writes every byte before any is read.
    enum class Contents : std::uint8_t { Zero, Unset };

    // size bytes, all 0 unless Unset. Throws std::bad_alloc when memory is short.
    explicit RasterBuffer(std::size_t size, Contents contents = Contents::Zero);
    RasterBuffer(const RasterBuffer& other);
    RasterBuffer(RasterBuffer&& other) noexcept;
    RasterBuffer& operator=(const RasterBuffer& other);
    RasterBuffer& operator=(RasterBuffer&& other) noexcept;
    ~RasterBuffer();

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace win16::gdi
