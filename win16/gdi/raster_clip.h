#pragma once

// Clipping of an unscaled block transfer's fast path: the same pixels that
// the blit transfer's axis rule draws when both lengths are equal.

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
