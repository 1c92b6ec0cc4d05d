#pragma once

// Sample arithmetic of the search: dot products of blocks, the isometries'
// sample order and the shape vector a block is matched by.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fif/kd_tree.h"

namespace fif {

// The dot product of an n-square block, rows n apart, with one whose rows
// are stride apart; the small sizes unrolled, since they are the most.
template <int N>
float Dot(const float* block, const float* other, std::size_t stride) {
    float sum = 0;
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            sum += block[j * N + i] * other[j * stride + i];
        }
    }
    return sum;
}

// Four floats as one vector; each lane does exactly what scalar code would,
// so a result never depends on whether the vector or the plain form ran.
using Lanes4 = float __attribute__((vector_size(16)));

inline Lanes4 Load4(const float* p) {
    Lanes4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Four sums side by side, one per lane, each taking its products in order;
// the common sizes fixed (N) so that the loops unroll, N = 0 for any other.
// The side is a multiple of 4.
template <std::uint32_t N>
float WideDot(const float* block, const float* other, std::size_t stride, std::uint32_t side) {
    const std::uint32_t n = N ? N : side;
    Lanes4 s = {0, 0, 0, 0};
    for (std::uint32_t j = 0; j < n; ++j) {
        const float* a = block + std::size_t{j} * n;
        const float* b = other + j * stride;
        for (std::uint32_t i = 0; i < n; i += 4) {
            s += Load4(a + i) * Load4(b + i);
        }
    }
    return (s[0] + s[1]) + (s[2] + s[3]);
}

inline float Dot(const float* block, const float* other, std::size_t stride, std::uint32_t n) {
    switch (n) {
        case 4:
            return WideDot<4>(block, other, stride, n);
        case 8:
            return WideDot<8>(block, other, stride, n);
        case 16:
            return WideDot<16>(block, other, stride, n);
        case 32:
            return WideDot<32>(block, other, stride, n);
        default:
            return WideDot<0>(block, other, stride, n);
    }
}

// Sample (a, b) of the domain that range sample (i, j) of an n-square reads.
inline void IsoMap(int iso, std::uint32_t i, std::uint32_t j, std::uint32_t n, std::uint32_t& a,
                   std::uint32_t& b) {
    std::uint32_t u = i;
    std::uint32_t v = j;
    if (iso & 4) {
        std::swap(u, v);
    }
    a = (iso & 1) ? n - 1 - u : u;
    b = (iso & 2) ? n - 1 - v : v;
}

// The 4 x 4 mean-free shape of an n-square block, made unit length; false
// for a block too flat to have a shape.
// Blocks smaller than 4 x 4 have their samples repeated.
inline bool Shape(const float* block, std::size_t stride, std::uint32_t n, float mean,
                  float* shape) {
    const std::uint32_t cell = n / 4;
    float norm = 0;
    for (std::uint32_t cy = 0; cy < 4; ++cy) {
        for (std::uint32_t cx = 0; cx < 4; ++cx) {
            if (cell == 0) {
                const float v = block[(cy * n / 4) * stride + cx * n / 4] - mean;
                shape[cy * 4 + cx] = v;
                norm += v * v;
                continue;
            }
            float sum = 0;
            for (std::uint32_t y = 0; y < cell; ++y) {
                const float* row = block + (cy * cell + y) * stride + cx * cell;
                for (std::uint32_t x = 0; x < cell; ++x) {
                    sum += row[x];
                }
            }
            const float v = sum / static_cast<float>(cell * cell) - mean;
            shape[cy * 4 + cx] = v;
            norm += v * v;
        }
    }
    if (norm < 1e-2f) {
        return false;
    }
    const float inv = 1.0f / std::sqrt(norm);
    for (int i = 0; i < kShapeDims; ++i) {
        shape[i] *= inv;
    }
    return true;
}

}  // namespace fif
