/*
 * Turns 32-bit pixel frames into planar 4:2:0 video and writes them to a descriptor as one stream.
 * Write encodes in its first pool function and touches the stream only in the second, which relies
 * on those running in submission order. The second also keeps the encoded bytes in last_, which
 * Repeat sends again without encoding. Once failed_ is set, no later frame is written.
 */
#include "host/export_y4m.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace host {
namespace {

constexpr char kFrameMark[] = "FRAME\n";
constexpr std::size_t kFrameMarkBytes = sizeof kFrameMark - 1;

// Rounds up so an odd last column still gets a chroma sample: width 5 gives 3.
std::size_t ChromaWidth(int width) {
    return std::size_t(width + 1) / 2;
}

std::size_t ChromaHeight(int height) {
    return std::size_t(height + 1) / 2;
}

// The studio-swing BT.601 matrix in 65536ths: the sums of four pixels'
// products shift by 18 where a single pixel's shifts by 16.
std::uint8_t Luma(std::uint32_t pixel) {
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    // The three factors sum to 56284, so white gives 219 + 16 = 235 and black gives 16; no clamp
    // is needed.
    return std::uint8_t(((16829 * r + 33039 * g + 6416 * b + (1 << 15)) >> 16) + 16);
}

void Chroma(const std::uint32_t (&pixels)[4], std::uint8_t& cb, std::uint8_t& cr) {
    int r = 0, g = 0, b = 0;
    for (const std::uint32_t pixel : pixels) {
        r += int(pixel >> 16 & 0xFF);
        g += int(pixel >> 8 & 0xFF);
        b += int(pixel & 0xFF);
    }
    // Each row of factors sums to zero, so any grey gives exactly 128. Full blue sums to 1020 and
    // gives 112 + 128 = 240; the lowest result is 16.
    cb = std::uint8_t(((-9714 * r - 19070 * g + 28784 * b + (1 << 17)) >> 18) + 128);
    cr = std::uint8_t(((28784 * r - 24103 * g - 4681 * b + (1 << 17)) >> 18) + 128);
}

std::uint32_t PixelAt(const std::uint8_t* row, int x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * std::size_t(x), 4);
    return pixel;
}

}  // namespace

std::string Y4mHeader(int width, int height) {
    return "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) +
           " F20:1 Ip A1:1 C420jpeg\n";
}

std::size_t Y4mFrameBytes(int width, int height) {
    return kFrameMarkBytes + std::size_t(width) * std::size_t(height) +
           2 * ChromaWidth(width) * ChromaHeight(height);
}

void EncodeY4mFrame(std::span<const std::uint8_t> pixels, int width, int height, std::size_t stride,
                    std::vector<std::uint8_t>& out) {
    out.resize(Y4mFrameBytes(width, height));
    std::memcpy(out.data(), kFrameMark, kFrameMarkBytes);
    std::uint8_t* luma = out.data() + kFrameMarkBytes;
    std::uint8_t* cb = luma + std::size_t(width) * std::size_t(height);
    std::uint8_t* cr = cb + ChromaWidth(width) * ChromaHeight(height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t(y) * stride;
        std::uint8_t* luma_row = luma + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            luma_row[x] = Luma(PixelAt(row, x));
    }
    for (int y = 0; y < height; y += 2) {
        const std::uint8_t* top = pixels.data() + std::size_t(y) * stride;
        // An odd last row or column stands in for its absent neighbour, so a block always has four
        // pixels, as the shift by 18 in Chroma requires.
        const std::uint8_t* bottom = y + 1 < height ? top + stride : top;
        for (int x = 0; x < width; x += 2) {
            const int right = x + 1 < width ? x + 1 : x;
            const std::uint32_t block[4] = {PixelAt(top, x), PixelAt(top, right),
                                            PixelAt(bottom, x), PixelAt(bottom, right)};
            const std::size_t at = std::size_t(y / 2) * ChromaWidth(width) + std::size_t(x / 2);
            Chroma(block, cb[at], cr[at]);
        }
    }
}

// The descriptor is borrowed: in RunExport its owner outlives the stream object.
Y4mStream::Y4mStream(int fd, int threads) : FrameOutput(threads), fd_(fd) {}

// A pipe may take only part of the bytes, so the rest is offered again; an interrupted write is
// retried.
bool Y4mStream::Put(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

// Reads errno, so nothing that could change it may run between the failed call and this.
void Y4mStream::Fail() {
    if (!failed_)
        std::fprintf(stderr, "mirtea: cannot write the stream: %s\n", std::strerror(errno));
    failed_ = true;
}

void Y4mStream::Write(std::shared_ptr<const Frame> frame, int) {
    auto encoded = std::make_shared<std::vector<std::uint8_t>>();
    const int width = frame->width, height = frame->height;
    pool_.Submit(
        [frame = std::move(frame), encoded] {
            EncodeY4mFrame(frame->bytes, frame->width, frame->height, frame->stride, *encoded);
            return true;
        },
        [this, encoded, width, height](bool worked) {
            if (failed_)
                return;
            if (!worked) {
                errno = ENOMEM;
                return Fail();
            }
            // The header waits for the first frame, which is where the size becomes known.
            if (!header_written_) {
                const std::string header = Y4mHeader(width, height);
                if (!Put({reinterpret_cast<const std::uint8_t*>(header.data()), header.size()}))
                    return Fail();
                header_written_ = true;
                width_ = width;
                height_ = height;
            } else if (width != width_ || height != height_) {
                // A stream has one size; a reader would take the rest apart wrongly.
                std::fputs("mirtea: the screen changed its size during the stream\n", stderr);
                failed_ = true;
                return;
            }
            // Stored before writing, frame mark included, so that Repeat can send it as it stands.
            last_ = std::move(*encoded);
            if (!Put(last_))
                Fail();
        });
}

// Submits an empty job so that its turn comes after the frames before it; last_ is read only then,
// since at submission it may still hold an older frame.
void Y4mStream::Repeat(std::shared_ptr<const Frame>, int) {
    pool_.Submit([] { return true; },
                 [this](bool) {
                     if (!failed_ && !Put(last_))
                         Fail();
                 });
}

}  // namespace host
