#pragma once

// How the destination pixels of a transfer map to source pixels, scaled or
// not.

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

}  // namespace win16::gdi
