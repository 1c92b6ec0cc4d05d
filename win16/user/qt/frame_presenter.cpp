/*
 * Decides whether a window has a new frame and draws it into a backing store. TakeFrame picks one
 * of two modes, recorded in shown_stamp_: nonzero for a lone backing shown directly, zero for a
 * frame composed of several layers, or for none yet. Frame follows that mode to give the backing's
 * pixels or the composed image, and Paint draws what Frame gives, so both are handed the backing
 * as it is now.
 */
#include "win16/user/qt/frame_presenter.h"

#include <QPainter>
#include <QRegion>
#include <cstring>
#include <utility>

namespace win16::user::qt {
namespace {

constexpr std::size_t kPixelBytes = 4;

// CopyRect moves four bytes a pixel without converting, so a surface of any other format is left
// out.
bool Usable(const FrameLayer& layer) {
    return layer.surface != nullptr && layer.surface->Format() == gdi::PixelFormat::Xrgb32;
}

// Colour surfaces hold 0x00RRGGBB words, which Qt's RGB32 draws as opaque.
bool EnsureSize(QImage& image, int width, int height) {
    if (image.width() == width && image.height() == height)
        return false;
    image = QImage(width, height, QImage::Format_RGB32);
    return true;
}

// The rectangle is in frame coordinates and must lie inside both the target and the surface placed
// at origin, as nothing is checked here. With origin (10, 5) and a rectangle starting at (12, 8),
// reading starts in the surface's row 3 at byte 8.
void CopyRect(QImage& target, const gdi::Surface& surface, QPoint origin, QRect rect) {
    const std::size_t row_bytes = static_cast<std::size_t>(rect.width()) * kPixelBytes;
    const std::uint8_t* bytes = surface.Bytes().data();
    const auto stride = static_cast<std::size_t>(surface.WidthBytes());
    // QRect's bottom is the last row inside it, hence <=.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const std::uint8_t* source =
            bytes + static_cast<std::size_t>(y - origin.y()) * stride +
            static_cast<std::size_t>(rect.left() - origin.x()) * kPixelBytes;
        std::memcpy(target.scanLine(y) + static_cast<std::size_t>(rect.left()) * kPixelBytes,
                    source, row_bytes);
    }
}

}  // namespace

bool FramePresenter::TakeFrame(std::span<const FrameLayer> layers) {
    if (layers.empty() || !Usable(layers.front()))
        return false;
    if (layers.size() == 1) {
        const std::uint64_t stamp = layers.front().surface->Stamp();
        if (stamp == shown_stamp_)
            return false;
        shown_stamp_ = stamp;
        // With both images null, the first composed frame after this differs in size and counts as
        // new without a compare.
        frame_ = QImage();
        scratch_ = QImage();
        return true;
    }
    // Once the children are gone, the lone backing then counts as new even if its stamp never
    // changed.
    shown_stamp_ = 0;
    const gdi::Surface& base = *layers.front().surface;
    EnsureSize(scratch_, base.Width(), base.Height());
    if (scratch_.isNull())
        return false;
    Compose(layers);
    if (frame_.size() == scratch_.size()) {
        const auto row_bytes = static_cast<std::size_t>(frame_.width()) * kPixelBytes;
        bool same = true;
        for (int y = 0; y < frame_.height() && same; ++y)
            same = std::memcmp(frame_.constScanLine(y), scratch_.constScanLine(y), row_bytes) == 0;
        if (same)
            return false;
    }
    // The old frame's buffer is the next scratch.
    std::swap(frame_, scratch_);
    return true;
}

QImage FramePresenter::Frame(const gdi::Surface* backing) const {
    if (shown_stamp_ == 0)
        return frame_;
    if (backing == nullptr || backing->Format() != gdi::PixelFormat::Xrgb32)
        return {};
    // Qt only reads these pixels. A read-only image would be copied whole as
    // soon as Paint sets its device pixel ratio, hence the cast.
    return QImage(const_cast<uchar*>(backing->Bytes().data()), backing->Width(), backing->Height(),
                  backing->WidthBytes(), QImage::Format_RGB32);
}

void FramePresenter::Compose(std::span<const FrameLayer> layers) {
    const QRect bounds = scratch_.rect();
    // Later layers overwrite earlier ones, so the order of the span is the stacking order, bottom
    // first. The cut to bounds keeps CopyRect inside the scratch image.
    for (const FrameLayer& layer : layers) {
        if (!Usable(layer))
            continue;
        const QRect placed(layer.origin, QSize(layer.surface->Width(), layer.surface->Height()));
        const QRect rect = placed.intersected(layer.clip).intersected(bounds);
        if (!rect.isEmpty())
            CopyRect(scratch_, *layer.surface, layer.origin, rect);
    }
}

void FramePresenter::Paint(QBackingStore& store, QSize logical_size, qreal device_pixel_ratio,
                           const gdi::Surface* backing) {
    const QRect area(QPoint(0, 0), logical_size);
    if (area.isEmpty())
        return;
    if (store.size() != logical_size)
        store.resize(logical_size);
    store.beginPaint(area);
    if (QPaintDevice* device = store.paintDevice()) {
        QPainter painter(device);
        // Source replaces what the store held before instead of blending with it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QRegion uncovered(area);
        QImage frame = Frame(backing);
        if (!frame.isNull()) {
            frame.setDevicePixelRatio(device_pixel_ratio);
            painter.drawImage(QPoint(0, 0), frame);
            // The covered part is counted in logical pixels: a frame 300 device pixels wide at
            // ratio 1.5 covers 200.
            uncovered -= QRect(QPoint(0, 0), frame.deviceIndependentSize().toSize());
        }
        // What the frame does not cover is black, as a new window is.
        for (const QRect& rect : uncovered)
            painter.fillRect(rect, Qt::black);
    }
    store.endPaint();
    store.flush(area);
}

}  // namespace win16::user::qt
