#pragma once

// Pictures for the codec tests, made rather than stored: smooth shading, hard
// edges and fine texture, the three things a photograph mixes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "fif/container.h"
#include "fif/crc32.h"

namespace fif_test {

inline std::vector<std::uint8_t> MakePicture(std::uint32_t w, std::uint32_t h, int channels) {
    std::vector<std::uint8_t> pixels(std::size_t{w} * h * channels);
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            const double fx = static_cast<double>(x) / w;
            const double fy = static_cast<double>(y) / h;
            const bool disc = (fx - 0.6) * (fx - 0.6) + (fy - 0.4) * (fy - 0.4) < 0.05;
            const double base = 60 + 120 * fx + 40 * std::sin(6 * fy) + (disc ? 50 : 0) +
                                6 * std::sin(x * 0.9) * std::sin(y * 0.7) + ((noise >> 16) % 7) -
                                3.0;
            for (int c = 0; c < channels; ++c) {
                const double v = base + (c == 1 ? 30 * fy : 0) - (c == 2 ? 40 * fx : 0);
                pixels[(std::size_t{y} * w + x) * channels + c] =
                    static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    return pixels;
}

// PSNR of the luma of an RGB decode against a grey or RGB original.
inline double LumaPsnr(std::span<const std::uint8_t> original, int channels,
                       std::span<const std::uint8_t> rgb) {
    double error = 0;
    const std::size_t count = rgb.size() / 3;
    auto luma = [](const std::uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
    for (std::size_t i = 0; i < count; ++i) {
        const double a = channels == 1 ? original[i] : luma(&original[3 * i]);
        const double d = a - luma(&rgb[3 * i]);
        error += d * d;
    }
    const double mse = error / static_cast<double>(count);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

inline void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Makes both checksums match again after a test changed a field, so that the
// change itself is what the decoder meets.
inline void FixChecksums(std::vector<std::uint8_t>& bytes) {
    const int planes = bytes[20];
    const std::size_t header = fif::HeaderBytes(planes);
    Put32(bytes, header - 4, fif::Crc32(std::span(bytes).first(header - 4)));
    const std::size_t payload = bytes.size() - header - 4;
    Put32(bytes, bytes.size() - 4, fif::Crc32(std::span(bytes).subspan(header, payload)));
}

}  // namespace fif_test
