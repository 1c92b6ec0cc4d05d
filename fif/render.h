#pragma once

// Draws a plane's attractor at any scale: every range and domain block is
// placed at its own corners scaled and rounded, so the maps stay the same
// maps at every size and iterating them there draws the picture there.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// The plane as RenderPlane draws it and then DeblockPlane softens it, drawn
// band by band into a buffer a few rows high instead of kept whole: each row
// of top blocks is drawn when a reader needs its rows, which are read while
// they are still in the cache.
class PlaneBands {
public:
    // The references must outlive the object.
    PlaneBands(const PlaneLayout& layout, const std::vector<RangeCode>& codes, const Scale& scale,
               int deblock, const RenderControl& control);
    ~PlaneBands();
    PlaneBands(const PlaneBands&) = delete;
    PlaneBands& operator=(const PlaneBands&) = delete;

    // Draws the levels below the asked scale; false when cancelled or when
    // there is nothing to draw.
    bool Start();
    // The raster at the asked scale.
    std::uint32_t width() const;
    std::uint32_t height() const;
    // Rows below this are final.
    std::uint32_t ready() const;
    // Draws the next row of top blocks, if any; rows below keep may leave
    // the buffer. False when cancelled.
    bool DrawBand(std::uint32_t keep);
    // Draws until rows below to are final (to at most height()); rows below
    // from may leave the buffer. False when cancelled.
    bool Need(std::uint32_t from, std::uint32_t to);
    // A final row still kept: from the last from or keep up to ready(); valid
    // until the next DrawBand or Need, and rows of one call lie one after the
    // other.
    const float* Row(std::uint32_t y) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Rows count rows of a raster from row y on, each width samples, handed on
// in order; they are valid only during the call.
using RowSink = std::function<void(std::uint32_t y, std::uint32_t count, const float* rows,
                                   std::uint32_t width)>;

// A PlaneBands' rows handed to sink as they become final. False when
// cancelled or when there is nothing to draw.
bool RenderPlaneRows(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                     const Scale& scale, int deblock, const RenderControl& control,
                     const RowSink& sink);

// Softens the steps at range block edges of a raster drawn at scale; 0 does
// nothing, kMaxDeblock the most.
void DeblockPlane(Raster& raster, const std::vector<RangeCode>& codes, const Scale& scale,
                  int strength);

}  // namespace fif
