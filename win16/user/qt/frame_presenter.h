#pragma once

// The last frame a window showed, and putting it on screen 1:1 in device
// pixels.

#include <QBackingStore>
#include <QImage>
#include <QRect>
#include <QWindow>
#include <span>

#include "win16/gdi/surface.h"

namespace win16::user::qt {

// One surface of a frame: the top-level window's backing first, then those of
// its visible children, each at its place in the top-level window and cut to
// what its parents show of it.
struct FrameLayer {
    const gdi::Surface* surface = nullptr;
    QPoint origin;
    QRect clip;
};

class FramePresenter {
public:
    // Takes the layers as the next frame, the size of the first; false when
    // the pixels are those of the frame already held, which costs a compare
    // row by row and no repaint.
    bool TakeFrame(std::span<const FrameLayer> layers);
    bool HasFrame() const { return !frame_.isNull(); }
    // Device pixels of the held frame.
    QSize FrameSize() const { return frame_.size(); }
    const QImage& Frame() const { return frame_; }

    // Paints the held frame through the store in one go, at the device pixel
    // ratio so that nothing is scaled; what it does not cover of the logical
    // size is black.
    void Paint(QBackingStore& store, QSize logical_size, qreal device_pixel_ratio);

private:
    // A single surface is compared with the held frame and copied in one pass.
    bool TakeSurface(const gdi::Surface& surface);
    void Compose(std::span<const FrameLayer> layers);

    QImage frame_;
    // Children are composed here first, so the compare sees the whole frame.
    QImage scratch_;
};

}  // namespace win16::user::qt
