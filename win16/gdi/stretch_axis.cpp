#include "win16/gdi/stretch_axis.h"

#include <algorithm>

namespace win16::gdi {

StretchAxis StretchAxis::Make(int at, int size, int source_at, int source_size) {
    StretchAxis axis;
    axis.start = size < 0 ? static_cast<long long>(at) + size : at;
    axis.length = size < 0 ? -static_cast<long long>(size) : size;
    axis.source_start =
        source_size < 0 ? static_cast<long long>(source_at) + source_size : source_at;
    axis.source_length = source_size < 0 ? -static_cast<long long>(source_size) : source_size;
    axis.mirror = (size < 0) != (source_size < 0);
    return axis;
}

// Both lengths are at most 2^31, so (2k + 1) * source_length stays below
// 2^63 and k * source_length below 2^62.
long long StretchAxis::SourceOffset(long long i) const {
    return (2 * Index(i) + 1) * source_length / (2 * length);
}

long long StretchAxis::Share(long long k) const {
    return k * source_length / length;
}

long long StretchAxis::BlockFirst(long long i) const {
    if (source_length <= length)
        return SourceOffset(i);
    return Share(Index(i));
}

long long StretchAxis::BlockLast(long long i) const {
    if (source_length <= length)
        return SourceOffset(i) + 1;
    // The sampled pixel can lie just past the share when the two do not round alike.
    return std::max(Share(Index(i) + 1), SourceOffset(i) + 1);
}

AxisMap MapAxis(const StretchAxis& axis, int size, bool with_source, int source_size) {
    AxisMap map;
    const long long first = std::max(axis.start, 0LL);
    const long long last = std::min(axis.start + axis.length, static_cast<long long>(size));
    if (first >= last)
        return map;
    if (!with_source) {
        map.first = first;
        map.last = last;
        return map;
    }
    // The source offset moves one way along the axis, so the pixels whose
    // source lies inside form one run.
    map.first = map.last = first;
    bool found = false;
    for (long long at = first; at < last; ++at) {
        const long long i = at - axis.start;
        const long long source = axis.source_start + axis.SourceOffset(i);
        if (source < 0 || source >= source_size) {
            if (found)
                break;
            continue;
        }
        if (!found) {
            found = true;
            map.first = at;
        }
        map.last = at + 1;
        map.source.push_back(static_cast<int>(source));
        map.block_first.push_back(
            static_cast<int>(std::max(axis.source_start + axis.BlockFirst(i), 0LL)));
        map.block_last.push_back(static_cast<int>(
            std::min(axis.source_start + axis.BlockLast(i), static_cast<long long>(source_size))));
    }
    return map;
}

}  // namespace win16::gdi
