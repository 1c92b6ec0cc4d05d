/*
 * Measures each lattice position for one block size, then gathers the usable ones. BuildDomainPool
 * sizes the arrays first, so MeasureDomain can run in parallel, writing only to slots of its own
 * index k. A serial pass then packs the kept positions.
 */
#include "fif/domain_pool.h"

#include "fif/block_math.h"
#include "fif/kd_tree.h"
#include "fif/parallel.h"

namespace fif {
namespace {

void MeasureDomain(const std::vector<float>& half, std::uint32_t hw, std::uint32_t n, std::size_t k,
                   DomainPool& pool) {
    const std::uint32_t x = static_cast<std::uint32_t>(k % pool.across) * pool.step;
    const std::uint32_t y = static_cast<std::uint32_t>(k / pool.across) * pool.step;
    const float* block = &half[std::size_t{y / 2} * hw + x / 2];
    double sum = 0;
    double squares = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const double v = block[j * hw + i];
            sum += v;
            squares += v * v;
        }
    }
    const double mean = sum / (n * n);
    // Equals the sum of (v - mean)^2: samples 1 and 3 give 10 - 4 * 2 = 2.
    const float norm = static_cast<float>(squares - sum * mean);
    pool.all[k] = {x, y, norm};
    // Nearly flat domains would need scales beyond the contractive ones.
    float shape[kShapeDims] = {};
    // The variance must exceed 0.5, so for n = 8 the norm must pass 32. Otherwise Shape is not
    // called and the shape stays zero.
    pool.keep[k] = norm > 0.5f * n * n && Shape(block, hw, n, static_cast<float>(mean), shape);
    const std::size_t total = pool.all.size();
    for (int t = 0; t < kShapeDims; ++t) {
        pool.shape_planes[t * total + k] = shape[t];
    }
}

}  // namespace

DomainPool BuildDomainPool(const std::vector<float>& half, const PlaneLayout& layout, int log,
                           int threads) {
    const std::uint32_t n = 1u << log;
    const std::uint32_t pw = layout.padded_width;
    const std::uint32_t ph = layout.padded_height;
    DomainPool pool;
    pool.step = DomainStep(log);
    // Must precede the unsigned subtractions below, which would wrap.
    if (2 * n > pw || 2 * n > ph) {
        return pool;
    }
    // With pw = 64, n = 8 and a step of 4 this gives 13, the last domain spanning 48 to 63.
    pool.across = (pw - 2 * n) / pool.step + 1;
    pool.down = (ph - 2 * n) / pool.step + 1;
    const std::size_t total = std::size_t{pool.across} * pool.down;
    pool.all.resize(total);
    pool.shape_planes.assign(total * kShapeDims, 0.0f);
    pool.keep.resize(total);
    ParallelFor(total, threads, 1024, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            MeasureDomain(half, pw / 2, n, k, pool);
        }
    });
    // Running serially keeps the order independent of the thread count; kept_shapes holds
    // kShapeDims consecutive floats per entry of kept.
    for (std::size_t k = 0; k < total; ++k) {
        if (pool.keep[k]) {
            pool.kept.push_back(pool.all[k]);
            for (int t = 0; t < kShapeDims; ++t) {
                pool.kept_shapes.push_back(pool.shape_planes[t * total + k]);
            }
        }
    }
    return pool;
}

}  // namespace fif
