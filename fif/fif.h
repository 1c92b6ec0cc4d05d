#pragma once

// The .FIF picture codec: a partitioned iterated function system. Each range
// block of a plane is coded as a contractive affine map of a larger domain
// block of the same plane, so the decoder can draw the picture at any size by
// iterating the maps there. docs/fif-format.md gives the bytes.
//
// Nothing here trusts its input: every failure is an Error, never a crash.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "fif/samples.h"

namespace fif {

enum class Error {
    kNone = 0,
    kTruncated,           // Fewer bytes than the header or the payload needs.
    kBadMagic,            // Not a FIF file.
    kUnsupportedVersion,  // A FIF file of a version this decoder does not know.
    kBadHeader,           // A header field out of its range.
    kHeaderChecksum,      // The header's CRC-32 does not match.
    kTooLarge,            // The declared picture is larger than kMaxPixels.
    kPayloadChecksum,     // The payload's CRC-32 does not match.
    kCorruptPayload,      // The payload decodes to something impossible.
    kBadOutputSize,       // The requested output size is zero or above the caps.
    kBadInput,            // Encode: pixels, size or channel count unusable.
    kOutOfMemory,
    kCancelled,  // Decode: told to stop before it was done.
};

// A short English sentence for each error, for logs and the tool.
const char* ErrorText(Error error);

// Caps that bound the memory and time of every decode.
inline constexpr std::uint32_t kMaxDimension = 65535;
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

struct Info {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;  // 1 for grey, 3 for colour.
    int version = 0;
    std::size_t file_bytes = 0;  // Header, payload and checksum: what the file needs.
};

// True when bytes begin with the FIF magic; says nothing about the rest.
bool HasMagic(std::span<const std::uint8_t> bytes);

// Reads and checks the header (magic, version, fields, header checksum)
// without decoding the payload.
[[nodiscard]] Error ReadInfo(std::span<const std::uint8_t> bytes, Info& info);

struct EncodeOptions {
    // 1 (smallest) to 100 (best); ignored when target_bpp is above 0.
    int quality = 75;
    // Bits per pixel to aim for; the encoder searches for the quality that
    // comes closest without going above it where it can.
    double target_bpp = 0;
    // 0 uses every core.
    int threads = 0;
    // Blocks from 8 x 8 up always try the eight rotations and mirrors of
    // their domains; this makes the smaller ones try them too: slower, a
    // little smaller.
    bool isometries = false;
    // Called now and then with the share of the work done, from 0 to 1.
    std::function<void(double)> progress;
};

struct EncodeResult {
    Error error = Error::kNone;
    std::vector<std::uint8_t> bytes;
};

// pixels: height rows of width * channels bytes, channels 1 (grey) or 3
// (RGB), width and height from 1 to kMaxDimension and at most kMaxPixels.
[[nodiscard]] EncodeResult Encode(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                  std::uint32_t height, int channels,
                                  const EncodeOptions& options = {});

struct DecodeResult {
    Error error = Error::kNone;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // height rows of width * 3 bytes, in storage that is not zeroed first.
    std::vector<std::uint8_t, Uninitialised<std::uint8_t, false>> rgb;
};

struct DecodeOptions {
    // 0 uses every core. The pixels are the same for every thread count.
    int threads = 0;
    // When it becomes true the decode stops at its next step and gives
    // kCancelled; it may be set from another thread.
    const std::atomic<bool>* cancel = nullptr;
};

// Draws the picture at out_width x out_height (0 x 0 gives its own size); the
// attractor is drawn at that size, not scaled after. The output size obeys
// the same caps as the picture.
[[nodiscard]] DecodeResult Decode(std::span<const std::uint8_t> bytes, std::uint32_t out_width = 0,
                                  std::uint32_t out_height = 0, const DecodeOptions& options = {});

// Draws as Decode does, into out_height rows of out_width 32-bit words
// 0xFFRRGGBB, row y at rows + y * stride_words, with the channels Decode
// gives; nothing else of the buffer is written. The size must be given (no
// 0 x 0). The errors are Decode's; kBadOutputSize also for no rows or a
// stride below the width. After an error the rows hold no picture.
[[nodiscard]] Error DecodeInto(std::span<const std::uint8_t> bytes, std::uint32_t out_width,
                               std::uint32_t out_height, std::uint32_t* rows,
                               std::size_t stride_words, const DecodeOptions& options = {});

}  // namespace fif
