#pragma once

// Draws a plane's attractor at any scale: every range and domain block is
// placed at its own corners scaled and rounded, so the maps stay the same
// maps at every size and iterating them there draws the picture there.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "fif/plane_syntax.h"
#include "fif/samples.h"

namespace fif {

struct Raster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Samples pixels;
};

// Plane coordinate v lands on round(v * num / den).
struct Scale {
    std::uint64_t num_x = 1;
    std::uint64_t den_x = 1;
    std::uint64_t num_y = 1;
    std::uint64_t den_y = 1;

    std::uint32_t MapX(std::uint64_t v) const {
        return static_cast<std::uint32_t>((2 * v * num_x + den_x) / (2 * den_x));
    }
    std::uint32_t MapY(std::uint64_t v) const {
        return static_cast<std::uint32_t>((2 * v * num_y + den_y) / (2 * den_y));
    }
};

// Linear interpolation from `from` samples to `to` samples, centres aligned:
// output k blends first[k] and second[k] with weight on the second.
struct LinearTaps {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    std::vector<float> weight;
};
LinearTaps MakeTaps(std::uint32_t from, std::uint32_t to);

// The picture is iterated from its means at an eighth of the asked scale,
// where an iteration costs a 64th of one at that scale, and drawn once at
// each scale up from there.
inline constexpr int kCoarsestLevel = 3;
inline constexpr int kCoarseIterations = 8;

// Buffers a drawing needs besides its result, kept from one plane to the
// next so that each is allocated and first touched once.
struct RenderScratch {
    Samples box;
    Samples spare;
};

// How a drawing may run. Every step splits its work the same way whatever
// the thread count, so the samples never depend on it.
struct RenderControl {
    int threads = 1;
    // Looked at between iterations; once set, the drawing gives up.
    const std::atomic<bool>* cancel = nullptr;

    bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
};

// The whole padded plane at scale; an empty raster when cancelled.
Raster RenderPlane(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                   const Scale& scale, RenderScratch& scratch, const RenderControl& control);
Raster RenderPlane(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                   const Scale& scale);

// Rows count rows of a raster from row y on, each width samples, handed on
// in order; they are valid only during the call.
using RowSink = std::function<void(std::uint32_t y, std::uint32_t count, const float* rows,
                                   std::uint32_t width)>;

// The plane as RenderPlane draws it and then DeblockPlane softens it, handed
// to sink band by band instead of kept whole: the rows of the asked scale
// are drawn into a buffer a few rows high, and each leaves it done, while it
// is still in the cache. False when cancelled.
bool RenderPlaneRows(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                     const Scale& scale, int deblock, RenderScratch& scratch,
                     const RenderControl& control, const RowSink& sink);

// Softens the steps at range block edges of a raster drawn at scale; 0 does
// nothing, kMaxDeblock the most.
void DeblockPlane(Raster& raster, const std::vector<RangeCode>& codes, const Scale& scale,
                  int strength);

}  // namespace fif
