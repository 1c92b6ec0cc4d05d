#pragma once

// What the scaled transfers share inside this layer: how destination pixels
// map to source pixels, and the switch that turns the fast paths off so the
// reference path can be checked against them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace win16::gdi {

// One axis of a scaled transfer. Each rectangle is taken with its sides in
// order, so a negative size moves the start back by its length, and the axis
// is mirrored when the two sizes differ in sign. Destination offset i, counted
// from the start, shows the source pixel under the centre of destination pixel
// k: floor((2k + 1) * source_length / (2 * length)), where k is i, or
// length - 1 - i when mirrored. Equal lengths unmirrored give offset i, so an
// unscaled transfer is a plain block transfer.
struct StretchAxis {
    long long start = 0;
    long long length = 0;
    long long source_start = 0;
    long long source_length = 0;
    bool mirror = false;

    static StretchAxis Make(int at, int size, int source_at, int source_size);
    // The source offset, from source_start, that destination offset i shows.
    long long SourceOffset(long long i) const;
    // The source offsets [first, last) that a shrinking transfer combines
    // into destination offset i: its share of the source and the sampled one.
    long long BlockFirst(long long i) const;
    long long BlockLast(long long i) const;

private:
    long long Index(long long i) const { return mirror ? length - 1 - i : i; }
    long long Share(long long k) const;
};

// The destination pixels [first, last), in surface coordinates, that are
// drawn along one axis: inside [0, size) and, when a source is read, showing
// a source pixel inside [0, source_size). source holds that pixel, and
// block_first and block_last the combined block clipped to the source, for
// each of them.
struct AxisMap {
    long long first = 0;
    long long last = 0;
    std::vector<int> source;
    std::vector<int> block_first;
    std::vector<int> block_last;

    long long Count() const { return last - first; }
};

// Throws std::bad_alloc when memory runs out.
AxisMap MapAxis(const StretchAxis& axis, int size, bool with_source, int source_size);

// The byte offsets of map's entries in rows of 32-bit pixels.
std::vector<std::uint32_t> WordOffsets(const std::vector<int>& map);

// Copies the 32-bit words at in + offsets[i], masked, to out, for i below
// count: the inner loop of the scaled copies, four words at a time.
inline void GatherWords(const std::uint8_t* in, const std::uint32_t* offsets, std::size_t count,
                        std::uint32_t mask, std::uint8_t* out) {
    std::size_t c = 0;
    for (; c + 4 <= count; c += 4) {
        std::uint32_t words[4];
        for (int k = 0; k < 4; ++k) {
            std::memcpy(&words[k], in + offsets[c + std::size_t(k)], 4);
            words[k] &= mask;
        }
        std::memcpy(out + c * 4, words, sizeof words);
    }
    for (; c < count; ++c) {
        std::uint32_t word;
        std::memcpy(&word, in + offsets[c], 4);
        word &= mask;
        std::memcpy(out + c * 4, &word, 4);
    }
}

// On by default. Off, every transfer takes the per-pixel reference path.
void SetStretchFastPaths(bool enabled);
bool StretchFastPaths();

}  // namespace win16::gdi
