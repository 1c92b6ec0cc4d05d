#include "host/export_png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace host {
namespace {

// Measured on show frames of photographs at 1920x1080: runs over the Up
// filter's rows deflate in two thirds of the time level 1 took over the Sub
// filter and still come out smaller; Paeth is smaller again but its filter
// costs more than it saves, and choosing a filter per row costs more still.
constexpr int kCompressionLevel = 1;
constexpr int kStrategy = Z_RLE;
constexpr std::uint8_t kFilterUp = 2;

void PutBigEndian(std::uint8_t* out, std::uint32_t value) {
    out[0] = std::uint8_t(value >> 24);
    out[1] = std::uint8_t(value >> 16);
    out[2] = std::uint8_t(value >> 8);
    out[3] = std::uint8_t(value);
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[5], const std::uint8_t* data,
              std::size_t size) {
    const std::size_t start = out.size();
    out.resize(start + 8);
    PutBigEndian(out.data() + start, std::uint32_t(size));
    std::memcpy(out.data() + start + 4, type, 4);
    if (size != 0)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start + 4, uInt(size + 4));
    out.resize(out.size() + 4);
    PutBigEndian(out.data() + out.size() - 4, std::uint32_t(crc));
}

// Each byte of a less the same byte of b, without borrows between them.
std::uint32_t SubtractBytes(std::uint32_t a, std::uint32_t b) {
    return ((a | 0x80808080u) - (b & 0x7F7F7F7Fu)) ^ ((a ^ ~b) & 0x80808080u);
}

// One filtered row: the filter byte, then R G B per pixel, each less the
// same sample of the pixel above (nothing above the first row).
void FilterRow(const std::uint8_t* pixels, const std::uint8_t* above, int width,
               std::uint8_t* row) {
    row[0] = kFilterUp;
    for (int x = 0; x < width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, pixels + 4 * std::size_t(x), 4);
        if (above != nullptr) {
            std::uint32_t up;
            std::memcpy(&up, above + 4 * std::size_t(x), 4);
            word = SubtractBytes(word, up);
        }
        std::uint8_t* sample = row + 1 + 3 * std::size_t(x);
        sample[0] = std::uint8_t(word >> 16);
        sample[1] = std::uint8_t(word >> 8);
        sample[2] = std::uint8_t(word);
    }
}

// Appends the zlib stream of the filtered rows to out.
bool Compress(std::span<const std::uint8_t> pixels, int width, int height, std::size_t stride,
              std::vector<std::uint8_t>& out) {
    const std::size_t row_bytes = 1 + 3 * std::size_t(width);
    // Each thread keeps its own rows: a frame's worth, faulted in once.
    thread_local std::vector<std::uint8_t> filtered;
    filtered.resize(row_bytes * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t(y) * stride;
        FilterRow(row, y == 0 ? nullptr : row - stride, width,
                  filtered.data() + std::size_t(y) * row_bytes);
    }

    z_stream stream{};
    if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, 15, 8, kStrategy) != Z_OK)
        return false;
    const std::size_t start = out.size();
    out.resize(start + deflateBound(&stream, uLong(filtered.size())));
    stream.next_in = filtered.data();
    stream.avail_in = uInt(filtered.size());
    stream.next_out = out.data() + start;
    stream.avail_out = uInt(out.size() - start);
    // The bound holds the whole stream, so one call finishes it.
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(start + stream.total_out);
    deflateEnd(&stream);
    return finished;
}

}  // namespace

bool EncodePng(std::span<const std::uint8_t> pixels, int width, int height, std::size_t stride,
               std::vector<std::uint8_t>& file) {
    if (width < 1 || height < 1 || stride < 4 * std::size_t(width) ||
        pixels.size() < stride * std::size_t(height - 1) + 4 * std::size_t(width))
        return false;
    std::vector<std::uint8_t> compressed;
    if (!Compress(pixels, width, height, stride, compressed))
        return false;
    file.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    std::uint8_t header[13];
    PutBigEndian(header, std::uint32_t(width));
    PutBigEndian(header + 4, std::uint32_t(height));
    // 8 bits per sample, colour type 2 (RGB), deflate, adaptive filtering,
    // no interlace.
    const std::uint8_t rest[5] = {8, 2, 0, 0, 0};
    std::memcpy(header + 8, rest, sizeof rest);
    file.reserve(file.size() + compressed.size() + 64);
    PutChunk(file, "IHDR", header, sizeof header);
    PutChunk(file, "IDAT", compressed.data(), compressed.size());
    PutChunk(file, "IEND", nullptr, 0);
    return true;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (written && closed)
        return true;
    std::remove(path.c_str());
    return false;
}

bool WritePng(const std::string& path, const win16::gdi::Surface& surface) {
    if (surface.Format() != win16::gdi::PixelFormat::Xrgb32)
        return false;
    std::vector<std::uint8_t> file;
    if (!EncodePng(surface.Bytes(), surface.Width(), surface.Height(),
                   std::size_t(surface.WidthBytes()), file))
        return false;
    const std::string scratch = path + ".part";
    if (!WriteWholeFile(scratch, file))
        return false;
    if (std::rename(scratch.c_str(), path.c_str()) != 0) {
        std::remove(scratch.c_str());
        return false;
    }
    return true;
}

}  // namespace host
