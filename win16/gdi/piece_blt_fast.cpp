// Batches of copies and fills between colour surfaces in one pass over the
// rows. Narrow pieces drawn whole one after another would each walk the full
// height of both surfaces in slivers a row apart. Row after row is not
// enough either: pieces side by side in a destination row may come from
// source rows far apart, and the memory, which fetches ahead along each row
// it is read from, then brings in the gaps between them too. So where no two
// pieces overlap, the pass follows the source rows, each read once from left
// to right, and writes where each piece puts its part.

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_clip.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/raster_rows.h"

namespace win16::gdi {
namespace {

// Pieces drawn in one pass; a longer batch goes in turns, which draws the
// same as one pass since pieces are drawn in order either way.
constexpr int kPassPieces = 64;

// From this many bytes written, or on a surface this large, every store of
// the pass bypasses the cache: the rows would be gone from it before they
// are read again, and reading them in to be written doubles the traffic.
constexpr std::size_t kStreamingBytes = std::size_t{4} << 20;
constexpr std::size_t kStreamingSurfaceBytes = std::size_t{16} << 20;

enum class SpanKind : std::uint8_t { Copy, Solid, Pattern };

// A piece clipped to what it draws: columns [left, right) of rows
// [top, bottom), copied from the source shifted by (source_dx, source_dy),
// or filled. Row y of the span is drawn at step y + order_dy of the pass.
struct Span {
    long long left, right, top, bottom;
    long long source_dx, source_dy;
    long long order_dy;
    SpanKind kind;
    std::uint32_t value;
};

// The pattern of a patterned fill: the brush's eight pixels on each of
// eight rows.
using PatternRows = std::uint32_t[8][8];

bool Clip(const BLTPIECE& piece, const Surface& to, const Surface* from, Span& span) {
    span.source_dx = span.source_dy = span.order_dy = 0;
    if (piece.brush == 0) {
        const ClipSpan columns =
            ClipAxis(piece.w, piece.x, to.Width(), true, piece.sx, from->Width());
        const ClipSpan rows =
            ClipAxis(piece.h, piece.y, to.Height(), true, piece.sy, from->Height());
        span.left = piece.x + columns.first;
        span.right = piece.x + columns.last;
        span.top = piece.y + rows.first;
        span.bottom = piece.y + rows.last;
        span.source_dx = (long long)piece.sx - piece.x;
        span.source_dy = (long long)piece.sy - piece.y;
        span.kind = SpanKind::Copy;
    } else {
        span.left = std::max<long long>(piece.x, 0);
        span.right = std::min<long long>((long long)piece.x + piece.w, to.Width());
        span.top = std::max<long long>(piece.y, 0);
        span.bottom = std::min<long long>((long long)piece.y + piece.h, to.Height());
    }
    return span.left < span.right && span.top < span.bottom;
}

bool Overlap(const Span& a, const Span& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool AnyOverlap(std::span<const Span> spans) {
    for (std::size_t i = 0; i < spans.size(); ++i)
        for (std::size_t j = i + 1; j < spans.size(); ++j)
            if (Overlap(spans[i], spans[j]))
                return true;
    return false;
}

class Pass {
public:
    Pass(Surface& to, const DeviceContext& destination, const Surface* from)
        : to_(to), destination_(destination), from_(from) {}

    // False, having drawn nothing, when the source shares the destination's
    // pixels.
    bool Draw(std::span<const BLTPIECE> pieces) {
        int count = 0;
        for (const BLTPIECE& piece : pieces) {
            Span& span = spans_[count];
            if (!Clip(piece, to_, from_, span))
                continue;
            if (piece.brush != 0)
                SetFill(span, *LookupBrush(piece.brush), patterns_[count]);
            ++count;
        }
        if (count == 0)
            return true;
        if (!Open())
            return false;
        const std::span<Span> spans(spans_, std::size_t(count));
        // Each pixel written once: the order among pieces no longer matters.
        if (!AnyOverlap(spans))
            for (Span& span : spans)
                if (span.kind == SpanKind::Copy)
                    span.order_dy = span.source_dy;
        DrawRows(spans, Streams(spans));
        return true;
    }

private:
    void SetFill(Span& span, const BrushObject& brush, PatternRows& rows) const {
        if (!brush.pattern) {
            span.kind = SpanKind::Solid;
            span.value = BrushPixel(brush, destination_, PixelFormat::Xrgb32, 0, 0);
            return;
        }
        span.kind = SpanKind::Pattern;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                rows[y][x] = BrushPixel(brush, destination_, PixelFormat::Xrgb32, x, y);
    }

    // Takes the rows to write, once, and refuses a source that shares them:
    // a copy that may read what an earlier piece wrote goes piece by piece.
    bool Open() {
        if (rows_ != nullptr)
            return true;
        const std::span<std::uint8_t> bytes = to_.Bytes();
        if (from_ != nullptr) {
            const std::span<const std::uint8_t> source = std::as_const(*from_).Bytes();
            if (source.data() < bytes.data() + bytes.size() &&
                bytes.data() < source.data() + source.size())
                return false;
            source_ = source.data();
        }
        rows_ = bytes.data();
        return true;
    }

    bool Streams(std::span<const Span> spans) const {
        std::size_t bytes = 0;
        for (const Span& span : spans)
            bytes += std::size_t((span.right - span.left) * (span.bottom - span.top)) * 4;
        const std::size_t surface = std::size_t(to_.Height()) * std::size_t(to_.WidthBytes());
        return bytes >= kStreamingBytes || surface >= kStreamingSurfaceBytes;
    }

    void DrawRows(std::span<const Span> spans, bool streams) {
        long long first = spans.front().top + spans.front().order_dy;
        long long last = first;
        for (const Span& span : spans) {
            first = std::min(first, span.top + span.order_dy);
            last = std::max(last, span.bottom + span.order_dy);
        }
        for (long long step = first; step < last; ++step)
            for (std::size_t k = 0; k < spans.size(); ++k) {
                const Span& span = spans[k];
                const long long y = step - span.order_dy;
                if (y >= span.top && y < span.bottom)
                    DrawRow(span, patterns_[k], y, streams);
            }
        FinishRows();
    }

    void DrawRow(const Span& span, const PatternRows& pattern, long long y, bool streams) {
        auto* at = reinterpret_cast<std::uint32_t*>(rows_ + std::size_t(y) * pitch_) + span.left;
        const std::size_t n = std::size_t(span.right - span.left);
        switch (span.kind) {
            case SpanKind::Copy: {
                const auto* from = reinterpret_cast<const std::uint32_t*>(
                                       source_ + std::size_t(y + span.source_dy) * source_pitch_) +
                                   (span.left + span.source_dx);
                if (streams)
                    StreamColourRow(at, from, n);
                else
                    CombineColourRow(RowOp::Copy, at, from, n);
                break;
            }
            case SpanKind::Solid:
                if (streams)
                    StreamFillRow(at, n, span.value);
                else
                    FillColourRow(at, n, span.value);
                break;
            case SpanKind::Pattern:
                FillColourPatternRow(at, n, pattern[y & 7], unsigned(span.left) & 7);
                break;
        }
    }

    Surface& to_;
    const DeviceContext& destination_;
    const Surface* from_;
    std::size_t pitch_ = std::size_t(to_.WidthBytes());
    std::size_t source_pitch_ = from_ != nullptr ? std::size_t(from_->WidthBytes()) : 0;
    std::uint8_t* rows_ = nullptr;
    const std::uint8_t* source_ = nullptr;
    Span spans_[kPassPieces];
    PatternRows patterns_[kPassPieces];
};

}  // namespace

bool FastPieceBlt(HDC dst, HDC src, const BLTPIECE* pieces, int count) {
    const DeviceContext& destination = *LookupDeviceContext(dst);
    Surface& to = SurfaceOf(destination);
    const bool copies =
        std::any_of(pieces, pieces + count, [](const BLTPIECE& p) { return p.brush == 0; });
    const Surface* from = copies ? &SurfaceOf(*LookupDeviceContext(src)) : nullptr;
    if (to.Format() != PixelFormat::Xrgb32 || (from != nullptr && from->Format() != to.Format()))
        return false;
    Pass pass(to, destination, from);
    for (int first = 0; first < count; first += kPassPieces) {
        const int n = std::min(kPassPieces, count - first);
        // A turn declines only while no turn before it has drawn anything.
        if (!pass.Draw(std::span<const BLTPIECE>(pieces + first, std::size_t(n))))
            return false;
    }
    return true;
}

}  // namespace win16::gdi
