#include "host/export_png.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {
namespace {

// Frames are many and mostly alike; the fastest level keeps the export
// quick, and the Sub filter still finds most of what photographs repeat.
constexpr int kCompressionLevel = 1;
constexpr std::uint8_t kFilterSub = 1;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value >> 24));
    out.push_back(std::uint8_t(value >> 16));
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[5], const std::uint8_t* data,
              std::size_t size) {
    PutBigEndian(out, std::uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size != 0)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    PutBigEndian(out, std::uint32_t(crc));
}

// One filtered row: the filter byte, then R G B per pixel, each less the
// same sample of the pixel to its left.
void FilterRow(const std::uint8_t* pixels, int width, std::uint8_t* row) {
    row[0] = kFilterSub;
    std::uint8_t left[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, pixels + 4 * x, 4);
        const std::uint8_t rgb[3] = {std::uint8_t(word >> 16), std::uint8_t(word >> 8),
                                     std::uint8_t(word)};
        for (int c = 0; c < 3; ++c) {
            row[1 + 3 * x + c] = std::uint8_t(rgb[c] - left[c]);
            left[c] = rgb[c];
        }
    }
}

bool Compress(const win16::gdi::Surface& surface, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    if (deflateInit(&stream, kCompressionLevel) != Z_OK)
        return false;
    const int width = surface.Width();
    std::vector<std::uint8_t> row(1 + 3 * std::size_t(width));
    std::array<std::uint8_t, 1 << 16> chunk;
    bool good = true;
    for (int y = 0; good && y < surface.Height(); ++y) {
        FilterRow(surface.Bytes().data() + std::size_t(y) * std::size_t(surface.WidthBytes()),
                  width, row.data());
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == surface.Height() ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                good = false;
                break;
            }
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return good;
}

}  // namespace

bool WritePng(const std::string& path, const win16::gdi::Surface& surface) {
    if (surface.Format() != win16::gdi::PixelFormat::Xrgb32)
        return false;
    std::vector<std::uint8_t> compressed;
    if (!Compress(surface, compressed))
        return false;

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, std::uint32_t(surface.Width()));
    PutBigEndian(header, std::uint32_t(surface.Height()));
    // 8 bits per sample, colour type 2 (RGB), deflate, adaptive filtering,
    // no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", compressed.data(), compressed.size());
    PutChunk(file, "IEND", nullptr, 0);

    const std::string scratch = path + ".part";
    std::FILE* out = std::fopen(scratch.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(scratch.c_str(), path.c_str()) != 0) {
        std::remove(scratch.c_str());
        return false;
    }
    return true;
}

}  // namespace host
