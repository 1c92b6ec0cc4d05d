#pragma once

// Clipping of a block transfer, shared by its reference and fast paths so
// both write exactly the same pixels.

#include <algorithm>

namespace win16::gdi {

// The half-open range of offsets [first, last) along one axis at which both
// the destination and, when read, the source lie inside their surfaces.
struct ClipSpan {
    long long first;
    long long last;
};

inline ClipSpan ClipAxis(long long length, long long at, long long size, bool with_source,
                         long long source_at, long long source_size) {
    ClipSpan span{std::max(0LL, -at), std::min(length, size - at)};
    if (with_source) {
        span.first = std::max(span.first, -source_at);
        span.last = std::min(span.last, source_size - source_at);
    }
    return span;
}

}  // namespace win16::gdi
