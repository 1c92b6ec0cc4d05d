// Feeds arbitrary bytes to the FIF decoder twice: as they come, which mostly
// tests the checks in front of the payload, and with both checksums made to
// match, so that damage inside the payload reaches the plane decoder and the
// drawing. Every outcome must be a picture of the asked size or an error,
// and drawing into rows of words must give the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fif/container.h"
#include "fif/crc32.h"
#include "fif/fif.h"

namespace {

// Large declared pictures are legal but slow to draw; a fuzzer run should
// stay quick, so those are drawn at a small size only.
constexpr std::uint64_t kMaxNativePixels = 1 << 14;

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

void Check(const std::vector<std::uint8_t>& bytes, std::uint32_t w, std::uint32_t h) {
    const fif::DecodeResult r = fif::Decode(bytes, w, h);
    if (r.error == fif::Error::kNone) {
        if (r.rgb.size() != std::size_t{r.width} * r.height * 3 || r.width == 0 ||
            (w != 0 && (r.width != w || r.height != h))) {
            std::abort();
        }
    } else if (!r.rgb.empty() || fif::ErrorText(r.error)[0] == '\0') {
        std::abort();
    }
    if (w == 0) {
        return;
    }
    // Into rows of words with a gap after each, in a buffer no larger than
    // that: the same outcome, the same channels.
    const std::size_t stride = w + 1;
    std::vector<std::uint32_t> words(stride * h);
    if (fif::DecodeInto(bytes, w, h, words.data(), stride) != r.error) {
        std::abort();
    }
    for (std::size_t i = 0; r.error == fif::Error::kNone && i < std::size_t{w} * h; ++i) {
        const std::uint8_t* p = &r.rgb[3 * i];
        const std::uint32_t word = words[i / w * stride + i % w];
        if (word != (0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2])) {
            std::abort();
        }
    }
}

void Decode(const std::vector<std::uint8_t>& bytes, std::uint8_t size_byte) {
    fif::Info info;
    if (fif::ReadInfo(bytes, info) != fif::Error::kNone) {
        Check(bytes, 0, 0);
        return;
    }
    if (std::uint64_t{info.width} * info.height <= kMaxNativePixels) {
        Check(bytes, 0, 0);
    }
    Check(bytes, 1 + size_byte % 97, 1 + size_byte / 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint8_t size_byte = size ? data[size - 1] : 0;
    Decode(bytes, size_byte);

    if (size < fif::HeaderBytes(1) || !fif::HasMagic(bytes)) {
        return 0;
    }
    const int planes = bytes[20] == 3 ? 3 : 1;
    const std::size_t header = fif::HeaderBytes(planes);
    if (size < header) {
        return 0;
    }
    bytes[20] = static_cast<std::uint8_t>(planes);
    const std::size_t payload = size - header >= 4 ? size - header - 4 : 0;
    Put32(&bytes[header - 8], static_cast<std::uint32_t>(payload));
    Put32(&bytes[header - 4], fif::Crc32(std::span(bytes).first(header - 4)));
    bytes.resize(header + payload + 4);
    Put32(&bytes[header + payload], fif::Crc32(std::span(bytes).subspan(header, payload)));
    Decode(bytes, size_byte);
    return 0;
}
