#pragma once

// Picture files made byte by byte, for what Qt does not write (4-bit BMP,
// GIF, EXIF orientation) and for headers that lie about their size.

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

using Bytes = std::string;

inline void Le16(Bytes& b, std::uint32_t v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
inline void Le32(Bytes& b, std::uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
inline void Be16(Bytes& b, std::uint32_t v) {
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}
inline void Be32(Bytes& b, std::uint32_t v) {
    Be16(b, v >> 16);
    Be16(b, v & 0xFFFF);
}

// A BMP of image at bpp bits (1, 4, 8, 24 or 32), bottom-up. Up to 8 bits the
// pixels are indices into colours, each the nearest entry. declared_width and
// declared_height, when given, replace the sides the header states.
inline Bytes Bmp(const QImage& image, int bpp, const std::vector<QRgb>& colours = {},
                 int declared_width = 0, int declared_height = 0) {
    const int w = image.width();
    const int h = image.height();
    const int row_bytes = (w * bpp + 31) / 32 * 4;
    const std::uint32_t table = bpp <= 8 ? std::uint32_t(colours.size()) : 0;
    const std::uint32_t offset = 14 + 40 + table * 4;
    Bytes b = "BM";
    Le32(b, offset + std::uint32_t(row_bytes * h));
    Le32(b, 0);
    Le32(b, offset);
    Le32(b, 40);
    Le32(b, std::uint32_t(declared_width ? declared_width : w));
    Le32(b, std::uint32_t(declared_height ? declared_height : h));
    Le16(b, 1);
    Le16(b, std::uint32_t(bpp));
    Le32(b, 0);
    Le32(b, std::uint32_t(row_bytes * h));
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, table);
    Le32(b, 0);
    for (std::uint32_t i = 0; i < table; ++i) {
        b += char(qBlue(colours[i]));
        b += char(qGreen(colours[i]));
        b += char(qRed(colours[i]));
        b += '\0';
    }
    auto nearest = [&](QRgb c) {
        int best = 0;
        long best_d = 1L << 30;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const long dr = qRed(c) - qRed(colours[i]);
            const long dg = qGreen(c) - qGreen(colours[i]);
            const long db = qBlue(c) - qBlue(colours[i]);
            if (dr * dr + dg * dg + db * db < best_d) {
                best_d = dr * dr + dg * dg + db * db;
                best = int(i);
            }
        }
        return best;
    };
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(std::size_t(row_bytes), '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            if (bpp <= 8) {
                const int index = nearest(c);
                const int bit = x * bpp;
                row[std::size_t(bit / 8)] |= char(index << (8 - bpp - bit % 8));
            } else {
                const std::size_t at = std::size_t(x * bpp / 8);
                row[at] = char(qBlue(c));
                row[at + 1] = char(qGreen(c));
                row[at + 2] = char(qRed(c));
            }
        }
        b += row;
    }
    return b;
}

// An 8-bit run-length BMP of image in colours: one run per pixel of a row's
// stretch of one colour.
inline Bytes BmpRle8(const QImage& image, const std::vector<QRgb>& colours) {
    const int w = image.width();
    const int h = image.height();
    Bytes data;
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w;) {
            const QRgb c = image.pixel(x, y);
            int run = 1;
            while (x + run < w && run < 255 && image.pixel(x + run, y) == c)
                ++run;
            const auto index = std::find(colours.begin(), colours.end(), c) - colours.begin();
            data += char(run);
            data += char(index);
            x += run;
        }
        data += Bytes("\0\0", 2);
    }
    data += Bytes("\0\1", 2);
    const std::uint32_t offset = 14 + 40 + std::uint32_t(colours.size()) * 4;
    Bytes b = "BM";
    Le32(b, offset + std::uint32_t(data.size()));
    Le32(b, 0);
    Le32(b, offset);
    Le32(b, 40);
    Le32(b, std::uint32_t(w));
    Le32(b, std::uint32_t(h));
    Le16(b, 1);
    Le16(b, 8);
    Le32(b, 1);
    Le32(b, std::uint32_t(data.size()));
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, std::uint32_t(colours.size()));
    Le32(b, 0);
    for (const QRgb c : colours) {
        b += char(qBlue(c));
        b += char(qGreen(c));
        b += char(qRed(c));
        b += '\0';
    }
    return b + data;
}

// A GIF with a four-colour table, one frame per entry of frames (each the
// colour index of every pixel, row by row). The LZW codes stay three bits
// wide: a clear code comes before every second pixel.
inline Bytes Gif(int w, int h, const std::vector<std::vector<int>>& frames,
                 const std::vector<QRgb>& colours, int declared_width = 0,
                 int declared_height = 0) {
    Bytes b = "GIF89a";
    Le16(b, std::uint32_t(declared_width ? declared_width : w));
    Le16(b, std::uint32_t(declared_height ? declared_height : h));
    b += char(0x81);  // a global table of four colours
    b += '\0';
    b += '\0';
    for (int i = 0; i < 4; ++i) {
        b += char(qRed(colours[std::size_t(i)]));
        b += char(qGreen(colours[std::size_t(i)]));
        b += char(qBlue(colours[std::size_t(i)]));
    }
    b += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    b += Bytes("\0\0\0", 3);
    for (const auto& frame : frames) {
        b += "\x21\xF9\x04";
        b += Bytes("\0\x0A\0\0\0", 5);
        b += ',';
        Le16(b, 0);
        Le16(b, 0);
        Le16(b, std::uint32_t(w));
        Le16(b, std::uint32_t(h));
        b += '\0';
        b += '\x02';
        std::vector<std::uint8_t> packed;
        std::uint32_t accumulator = 0;
        int bits = 0;
        auto put = [&](int code) {
            accumulator |= std::uint32_t(code) << bits;
            bits += 3;
            while (bits >= 8) {
                packed.push_back(std::uint8_t(accumulator & 0xFF));
                accumulator >>= 8;
                bits -= 8;
            }
        };
        for (std::size_t i = 0; i < frame.size(); ++i) {
            if (i % 2 == 0)
                put(4);
            put(frame[i]);
        }
        put(5);
        if (bits > 0)
            packed.push_back(std::uint8_t(accumulator & 0xFF));
        for (std::size_t at = 0; at < packed.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
            b += char(n);
            b.append(reinterpret_cast<const char*>(packed.data() + at), n);
        }
        b += '\0';
    }
    b += ';';
    return b;
}

// jpeg with an EXIF block whose orientation tag is orientation.
inline Bytes WithExifOrientation(const Bytes& jpeg, int orientation) {
    Bytes exif = Bytes("Exif\0\0", 6) + Bytes("MM\0\x2A\0\0\0\x08", 8);
    Be16(exif, 1);
    Be16(exif, 0x0112);
    Be16(exif, 3);
    Be32(exif, 1);
    Be16(exif, std::uint32_t(orientation));
    Be16(exif, 0);
    Be32(exif, 0);
    Bytes segment = "\xFF\xE1";
    Be16(segment, std::uint32_t(exif.size() + 2));
    return jpeg.substr(0, 2) + segment + exif + jpeg.substr(2);
}

// jpeg with the sides in its frame header replaced.
inline Bytes WithJpegSides(Bytes jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = std::uint8_t(jpeg[i + 1]);
        if (std::uint8_t(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            break;
        }
    }
    return jpeg;
}

inline std::uint32_t Crc32(const Bytes& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PngChunk(Bytes& b, const char* type, const Bytes& data) {
    Be32(b, std::uint32_t(data.size()));
    const Bytes body = Bytes(type, 4) + data;
    b += body;
    Be32(b, Crc32(body));
}

// A PNG that claims width x height and holds one empty compressed block.
inline Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = "\x89PNG\r\n\x1A\n";
    Bytes ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    ihdr += Bytes("\x08\x02\0\0\0", 5);
    PngChunk(b, "IHDR", ihdr);
    PngChunk(b, "IDAT", Bytes("\x78\x9C\x03\0\0\0\0\x01", 8));
    PngChunk(b, "IEND", "");
    return b;
}

// An 8-bit grey TIFF that claims width x height and holds 16 bytes.
inline Bytes TiffClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = Bytes("II*\0", 4);
    Le32(b, 8);
    const std::uint32_t entries = 9;
    const std::uint32_t data_at = 8 + 2 + entries * 12 + 4;
    Le16(b, entries);
    auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t value) {
        Le16(b, tag);
        Le16(b, type);
        Le32(b, 1);
        Le32(b, value);
    };
    entry(256, 4, width);
    entry(257, 4, height);
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, data_at);
    entry(277, 3, 1);
    entry(278, 4, height);
    entry(279, 4, 16);
    Le32(b, 0);
    b += Bytes(16, '\x80');
    return b;
}

// A WebP that claims width x height in its extended header and holds no frame.
inline Bytes WebpClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes chunk = "VP8X";
    Le32(chunk, 10);
    chunk += Bytes(4, '\0');
    auto le24 = [&](std::uint32_t v) {
        chunk += char(v & 0xFF);
        chunk += char((v >> 8) & 0xFF);
        chunk += char((v >> 16) & 0xFF);
    };
    le24(width - 1);
    le24(height - 1);
    Bytes b = "RIFF";
    Le32(b, std::uint32_t(4 + chunk.size()));
    return b + "WEBP" + chunk;
}

}  // namespace test
