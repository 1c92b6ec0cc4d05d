/*
 * Turns interleaved picture bytes into separate float planes, and stretches a plane to its padded
 * size. Colour pixels go through ToYcc; the first plane keeps every sample while the other two are
 * averaged down over 2 x 2 squares. Neither function checks its arguments, so sizes must be
 * nonzero and match the buffers.
 */
#include "fif/encode_planes.h"

#include <algorithm>

#include "fif/colour.h"

namespace fif {

std::vector<float> PadPlane(const std::vector<float>& plane, const PlaneLayout& layout) {
    std::vector<float> out(std::size_t{layout.padded_width} * layout.padded_height);
    for (std::uint32_t y = 0; y < layout.padded_height; ++y) {
        // The clamp relies on height and width being at least 1, since 0 - 1 would wrap to a huge
        // unsigned index.
        const float* row = &plane[std::size_t{std::min(y, layout.height - 1)} * layout.width];
        float* o = &out[std::size_t{y} * layout.padded_width];
        for (std::uint32_t x = 0; x < layout.padded_width; ++x) {
            o[x] = row[std::min(x, layout.width - 1)];
        }
    }
    return out;
}

Planes SplitPlanes(std::span<const std::uint8_t> pixels, std::uint32_t w, std::uint32_t h,
                   int channels) {
    Planes planes;
    planes.count = channels == 1 ? 1 : 3;
    planes.width[0] = w;
    planes.height[0] = h;
    planes.samples[0].resize(std::size_t{w} * h);
    if (channels == 1) {
        for (std::size_t i = 0; i < planes.samples[0].size(); ++i) {
            planes.samples[0][i] = pixels[i];
        }
        return planes;
    }
    // Chroma is held at full size first, because each average below needs samples from two rows.
    std::vector<float> cb(std::size_t{w} * h);
    std::vector<float> cr(std::size_t{w} * h);
    for (std::size_t i = 0; i < cb.size(); ++i) {
        const Ycc c = ToYcc(pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]);
        planes.samples[0][i] = c.y;
        cb[i] = c.cb;
        cr[i] = c.cr;
    }
    // Rounds up so an odd last column or row keeps a sample: w = 5 gives cw = 3, and at x = 2 both
    // x0 and x1 are 4, so column 4 is counted twice and the divisor stays four.
    const std::uint32_t cw = (w + 1) / 2;
    const std::uint32_t ch = (h + 1) / 2;
    for (int p = 1; p < 3; ++p) {
        const std::vector<float>& full = p == 1 ? cb : cr;
        planes.width[p] = cw;
        planes.height[p] = ch;
        planes.samples[p].resize(std::size_t{cw} * ch);
        for (std::uint32_t y = 0; y < ch; ++y) {
            const std::uint32_t y0 = 2 * y;
            const std::uint32_t y1 = std::min(2 * y + 1, h - 1);
            for (std::uint32_t x = 0; x < cw; ++x) {
                const std::uint32_t x0 = 2 * x;
                const std::uint32_t x1 = std::min(2 * x + 1, w - 1);
                planes.samples[p][std::size_t{y} * cw + x] =
                    0.25f * (full[std::size_t{y0} * w + x0] + full[std::size_t{y0} * w + x1] +
                             full[std::size_t{y1} * w + x0] + full[std::size_t{y1} * w + x1]);
            }
        }
    }
    return planes;
}

}  // namespace fif
