/*
 * Turns the frame around a coded payload into bytes and back, with each 32-bit number stored low
 * byte first. The writer appends fields in the order of the fixed offsets the parser reads: 28
 * fixed bytes, four per plane, the payload size and a checksum. A change to one side's layout
 * therefore needs the same change in the other and in HeaderBytes. The parser looks at the header
 * alone; comparing the payload's size and checksum with the bytes present is left to its caller.
 */
#include "fif/container.h"

#include <algorithm>

#include "fif/crc32.h"

namespace fif {
namespace {

std::uint32_t Read32(const std::uint8_t* p) {
    // The top byte is widened first because shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

}  // namespace

Error ParseHeader(std::span<const std::uint8_t> bytes, Header& header, std::size_t& header_bytes) {
    if (bytes.size() < kMagic.size()) {
        // A short input that matches the magic so far, even an empty one, counts as cut off, not
        // as foreign.
        return std::equal(bytes.begin(), bytes.end(), kMagic.begin()) ? Error::kTruncated
                                                                      : Error::kBadMagic;
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        return Error::kBadMagic;
    }
    if (bytes.size() < 28) {
        return Error::kTruncated;
    }
    const std::uint8_t* p = bytes.data();
    if (p[8] != kVersion) {
        return Error::kUnsupportedVersion;
    }
    // The plane count is needed before the checksum can be found: one plane gives 28 + 4 + 8 = 40
    // bytes, three give 48.
    const int planes = p[20];
    if (planes != 1 && planes != 3) {
        return Error::kBadHeader;
    }
    const std::size_t size = HeaderBytes(planes);
    if (bytes.size() < size) {
        return Error::kTruncated;
    }
    // The checksum comes before the field checks so that damage reads as
    // damage, not as a strange picture.
    if (Crc32(bytes.first(size - 4)) != Read32(p + size - 4)) {
        return Error::kHeaderChecksum;
    }
    // From here header is filled as checks go on, so after an error it may hold some of the
    // values; header_bytes is set only on success.
    header.model = p[9];
    header.width = Read32(p + 12);
    header.height = Read32(p + 16);
    header.planes = planes;
    if (p[10] != 0 || p[11] != 0 || p[21] != 0 || p[22] != 0 || p[23] != 0) {
        return Error::kBadHeader;
    }
    if ((header.model == kModelGrey && planes != 1) ||
        (header.model == kModelYCbCr420 && planes != 3) ||
        (header.model != kModelGrey && header.model != kModelYCbCr420)) {
        return Error::kBadHeader;
    }
    if (header.width == 0 || header.height == 0) {
        return Error::kBadHeader;
    }
    // The product is taken in 64 bits so that it cannot wrap before the comparison.
    if (header.width > kMaxDimension || header.height > kMaxDimension ||
        std::uint64_t{header.width} * header.height > kMaxPixels) {
        return Error::kTooLarge;
    }
    const std::uint32_t reserved = Read32(p + 24);
    if (reserved != 0) {
        return Error::kBadHeader;
    }
    for (int i = 0; i < planes; ++i) {
        const std::uint8_t* q = p + 28 + 4 * i;
        PlaneParams& pp = header.plane[i];
        pp.max_log = q[0];
        pp.min_log = q[1];
        pp.deblock = q[2];
        if (pp.min_log < kMinLog || pp.max_log > kMaxLog || pp.min_log > pp.max_log ||
            pp.deblock > kMaxDeblock || q[3] != 0) {
            return Error::kBadHeader;
        }
    }
    // Both chroma planes share one partition grid, so they draw to one size.
    if (planes == 3 && (header.plane[1].max_log != header.plane[2].max_log ||
                        header.plane[1].min_log != header.plane[2].min_log)) {
        return Error::kBadHeader;
    }
    header.payload_bytes = Read32(p + size - 8);
    header_bytes = size;
    return Error::kNone;
}

std::vector<std::uint8_t> WriteFile(const Header& header, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    out.push_back(header.model);
    out.push_back(0);
    out.push_back(0);
    Put32(out, header.width);
    Put32(out, header.height);
    out.push_back(static_cast<std::uint8_t>(header.planes));
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
    Put32(out, 0);
    for (int i = 0; i < header.planes; ++i) {
        out.push_back(header.plane[i].max_log);
        out.push_back(header.plane[i].min_log);
        out.push_back(header.plane[i].deblock);
        out.push_back(0);
    }
    Put32(out, static_cast<std::uint32_t>(payload.size()));
    // The checksum is computed before Put32 appends it, so it covers every byte so far, payload
    // size included.
    Put32(out, Crc32(out));
    out.insert(out.end(), payload.begin(), payload.end());
    Put32(out, Crc32(payload));
    return out;
}

}  // namespace fif
