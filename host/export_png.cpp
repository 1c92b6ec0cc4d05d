#include "host/export_png.h"

#include <zlib.h>

#include <algorithm>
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

// Appends the zlib stream of the filtered rows to out. The rows go through
// a strip at a time, so a thread holds a few rows, not a frame of them.
bool Compress(std::span<const std::uint8_t> pixels, int width, int height, std::size_t stride,
              std::vector<std::uint8_t>& out) {
    constexpr int kStripRows = 16;
    const std::size_t row_bytes = 1 + 3 * std::size_t(width);
    thread_local std::vector<std::uint8_t> strip;
    strip.resize(row_bytes * kStripRows);
    z_stream stream{};
    if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, 15, 8, kStrategy) != Z_OK)
        return false;
    const std::size_t start = out.size();
    // A quarter of the rows is room for most frames; more is made as needed.
    out.resize(start + row_bytes * std::size_t(height) / 4 + 1024);
    int status = Z_OK;
    for (int y = 0; y < height && status == Z_OK; y += kStripRows) {
        const int rows = std::min(kStripRows, height - y);
        for (int i = 0; i < rows; ++i) {
            const std::uint8_t* row = pixels.data() + std::size_t(y + i) * stride;
            FilterRow(row, y + i == 0 ? nullptr : row - stride, width,
                      strip.data() + std::size_t(i) * row_bytes);
        }
        stream.next_in = strip.data();
        stream.avail_in = uInt(row_bytes * std::size_t(rows));
        const int flush = y + rows == height ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            const std::size_t used = start + stream.total_out;
            if (out.size() - used < 1024)
                out.resize(out.size() * 2);
            stream.next_out = out.data() + used;
            stream.avail_out = uInt(std::min<std::size_t>(out.size() - used, 1u << 30));
            status = deflate(&stream, flush);
            if (status == Z_STREAM_END || status == Z_STREAM_ERROR ||
                (stream.avail_in == 0 && flush == Z_NO_FLUSH))
                break;
        }
    }
    out.resize(start + stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

}  // namespace

bool EncodePng(std::span<const std::uint8_t> pixels, int width, int height, std::size_t stride,
               std::vector<std::uint8_t>& file) {
    if (width < 1 || height < 1 || stride < 4 * std::size_t(width) ||
        pixels.size() < stride * std::size_t(height - 1) + 4 * std::size_t(width))
        return false;
    file.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    std::uint8_t header[13];
    PutBigEndian(header, std::uint32_t(width));
    PutBigEndian(header + 4, std::uint32_t(height));
    // 8 bits per sample, colour type 2 (RGB), deflate, adaptive filtering,
    // no interlace.
    const std::uint8_t rest[5] = {8, 2, 0, 0, 0};
    std::memcpy(header + 8, rest, sizeof rest);
    PutChunk(file, "IHDR", header, sizeof header);
    // The IDAT chunk is compressed in place, then given its length and CRC.
    const std::size_t idat = file.size();
    file.insert(file.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    if (!Compress(pixels, width, height, stride, file))
        return false;
    const std::size_t data_bytes = file.size() - idat - 8;
    PutBigEndian(file.data() + idat, std::uint32_t(data_bytes));
    const uLong crc = crc32(0, file.data() + idat + 4, uInt(data_bytes + 4));
    file.resize(file.size() + 4);
    PutBigEndian(file.data() + file.size() - 4, std::uint32_t(crc));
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
