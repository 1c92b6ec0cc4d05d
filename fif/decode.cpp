#include <algorithm>
#include <new>

#include "fif/colour.h"
#include "fif/container.h"
#include "fif/crc32.h"
#include "fif/fif.h"
#include "fif/plane_syntax.h"
#include "fif/render.h"

namespace fif {
namespace {

// Bilinear read of a chroma raster drawn at half the output's density.
float ChromaAt(const Raster& r, std::uint32_t x, std::uint32_t y) {
    const float fx = std::max(0.0f, 0.5f * x - 0.25f);
    const float fy = std::max(0.0f, 0.5f * y - 0.25f);
    const std::uint32_t x0 = std::min(static_cast<std::uint32_t>(fx), r.width - 1);
    const std::uint32_t y0 = std::min(static_cast<std::uint32_t>(fy), r.height - 1);
    const std::uint32_t x1 = std::min(x0 + 1, r.width - 1);
    const std::uint32_t y1 = std::min(y0 + 1, r.height - 1);
    const float wx = fx - x0;
    const float wy = fy - y0;
    const float* a = &r.pixels[std::size_t{y0} * r.width];
    const float* b = &r.pixels[std::size_t{y1} * r.width];
    const float top = a[x0] + wx * (a[x1] - a[x0]);
    const float bottom = b[x0] + wx * (b[x1] - b[x0]);
    return top + wy * (bottom - top);
}

}  // namespace

const char* ErrorText(Error error) {
    switch (error) {
        case Error::kNone:
            return "no error";
        case Error::kTruncated:
            return "the file ends too early";
        case Error::kBadMagic:
            return "not a FIF picture";
        case Error::kUnsupportedVersion:
            return "a FIF version this program cannot read";
        case Error::kBadHeader:
            return "the picture header holds an impossible value";
        case Error::kHeaderChecksum:
            return "the picture header is damaged (checksum mismatch)";
        case Error::kTooLarge:
            return "the picture is larger than this program draws";
        case Error::kPayloadChecksum:
            return "the picture data is damaged (checksum mismatch)";
        case Error::kCorruptPayload:
            return "the picture data is inconsistent";
        case Error::kBadOutputSize:
            return "the requested output size is zero or too large";
        case Error::kBadInput:
            return "the pixels, size or channel count cannot be encoded";
        case Error::kOutOfMemory:
            return "not enough memory";
    }
    return "unknown error";
}

bool HasMagic(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

Error ReadInfo(std::span<const std::uint8_t> bytes, Info& info) {
    Header header;
    std::size_t headerBytes = 0;
    if (const Error e = ParseHeader(bytes, header, headerBytes); e != Error::kNone) {
        return e;
    }
    info.width = header.width;
    info.height = header.height;
    info.channels = header.planes == 1 ? 1 : 3;
    info.version = kVersion;
    info.fileBytes = headerBytes + header.payloadBytes + 4;
    return Error::kNone;
}

DecodeResult Decode(std::span<const std::uint8_t> bytes, std::uint32_t outWidth,
                    std::uint32_t outHeight) {
    DecodeResult result;
    Header header;
    std::size_t headerBytes = 0;
    if (const Error e = ParseHeader(bytes, header, headerBytes); e != Error::kNone) {
        result.error = e;
        return result;
    }
    if (bytes.size() - headerBytes < std::size_t{header.payloadBytes} + 4) {
        result.error = Error::kTruncated;
        return result;
    }
    const auto payload = bytes.subspan(headerBytes, header.payloadBytes);
    const auto stored = bytes.subspan(headerBytes + header.payloadBytes, 4);
    const std::uint32_t crc =
        stored[0] | (stored[1] << 8) | (stored[2] << 16) | (std::uint32_t{stored[3]} << 24);
    if (Crc32(payload) != crc) {
        result.error = Error::kPayloadChecksum;
        return result;
    }
    if (outWidth == 0 && outHeight == 0) {
        outWidth = header.width;
        outHeight = header.height;
    }
    if (outWidth == 0 || outHeight == 0 || outWidth > kMaxDimension || outHeight > kMaxDimension ||
        std::uint64_t{outWidth} * outHeight > kMaxPixels) {
        result.error = Error::kBadOutputSize;
        return result;
    }
    try {
        std::array<PlaneLayout, 3> layouts;
        std::array<std::vector<RangeCode>, 3> codes;
        RangeDecoder coder(payload);
        for (int p = 0; p < header.planes; ++p) {
            const std::uint32_t w = p == 0 ? header.width : (header.width + 1) / 2;
            const std::uint32_t h = p == 0 ? header.height : (header.height + 1) / 2;
            layouts[p] = MakeLayout(w, h, header.plane[p]);
            if (!ReadPlane(coder, layouts[p], codes[p])) {
                result.error = Error::kCorruptPayload;
                return result;
            }
        }
        // Every plane is drawn at the luma's scale; chroma covers twice the
        // area per sample. The padding drawn must stay within the caps too.
        const Scale scale{outWidth, header.width, outHeight, header.height};
        for (int p = 0; p < header.planes; ++p) {
            if (std::uint64_t{scale.MapX(layouts[p].paddedWidth)} *
                    scale.MapY(layouts[p].paddedHeight) >
                kMaxPixels) {
                result.error = Error::kBadOutputSize;
                return result;
            }
        }
        std::array<Raster, 3> rasters;
        for (int p = 0; p < header.planes; ++p) {
            rasters[p] = RenderPlane(layouts[p], codes[p], scale);
            DeblockPlane(rasters[p], codes[p], scale, header.plane[p].deblock);
            if (rasters[p].width == 0 || rasters[p].height == 0) {
                result.error = Error::kBadOutputSize;
                return result;
            }
            codes[p] = {};
        }
        result.rgb.resize(std::size_t{outWidth} * outHeight * 3);
        const Raster& luma = rasters[0];
        for (std::uint32_t y = 0; y < outHeight; ++y) {
            const float* row = &luma.pixels[std::size_t{std::min(y, luma.height - 1)} * luma.width];
            std::uint8_t* out = &result.rgb[std::size_t{y} * outWidth * 3];
            for (std::uint32_t x = 0; x < outWidth; ++x, out += 3) {
                const float v = row[std::min(x, luma.width - 1)];
                if (header.planes == 1) {
                    out[0] = out[1] = out[2] = ToByte(v);
                } else {
                    ToRgb(v, ChromaAt(rasters[1], x, y), ChromaAt(rasters[2], x, y), out);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        result.rgb.clear();
        result.error = Error::kOutOfMemory;
        return result;
    }
    result.width = outWidth;
    result.height = outHeight;
    return result;
}

}  // namespace fif
