#pragma once

// Memory contexts on new black bitmaps of either kind, and what the seeded
// drawing tests share.

#include <cstddef>
#include <cstdlib>
#include <random>
#include <vector>

#include "win16/gdi/gdi.h"
#include "win16/gdi/raster_paths.h"

namespace gdi_test {

enum class Kind { Mono, Colour };

struct MemoryDc : win16::gdi::MemoryDc {
    MemoryDc(Kind kind, int width, int height)
        : win16::gdi::MemoryDc(0, kind == Kind::Colour
                                      ? CreateCompatibleBitmap(0, width, height)
                                      : CreateBitmap(width, height, 1, 1, nullptr)) {}
};

// Sets the fast paths for a scope and turns them back on after it.
struct FastPaths {
    explicit FastPaths(bool enabled) { win16::gdi::SetFastPathsEnabled(enabled); }
    ~FastPaths() { win16::gdi::SetFastPathsEnabled(true); }
    FastPaths(const FastPaths&) = delete;
    FastPaths& operator=(const FastPaths&) = delete;
};

// The bitmap's rows as GetBitmapBits gives them.
inline std::vector<BYTE> BytesOf(const MemoryDc& dc) {
    BITMAP info{};
    GetObject(dc.Bitmap(), sizeof info, &info);
    std::vector<BYTE> bytes(std::size_t(info.bmWidthBytes) * std::size_t(info.bmHeight));
    GetBitmapBits(dc.Bitmap(), LONG(bytes.size()), bytes.data());
    return bytes;
}

// A side of a random rectangle that mostly overlaps [0, size) and now and
// then hangs over an edge, given either way round.
inline void RandomSide(std::mt19937& random, int size, int& at, int& length) {
    const int first = int(random() % unsigned(size + 2)) - 2;
    const int count = int(random() % unsigned(size + 4)) + 1;
    if (random() % 3 == 0) {
        at = first + count;
        length = -count;
    } else {
        at = first;
        length = count;
    }
}

// Runs same(iteration) for count seeded iterations from 0, or, with the
// environment variable replay set to n, for iteration n alone; stops after
// five that differ. same says whether the fast pass drew what the reference
// drew, and reports what differed itself.
template <class Same>
void ForSeededCases(const char* replay, unsigned count, Same same) {
    unsigned first = 0;
    if (const char* given = std::getenv(replay)) {
        first = unsigned(std::strtoul(given, nullptr, 10));
        count = 1;
    }
    int failures = 0;
    for (unsigned iteration = first; iteration < first + count && failures < 5; ++iteration)
        failures += !same(iteration);
}

}  // namespace gdi_test
