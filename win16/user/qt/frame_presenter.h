#pragma once

// The frame a window shows, and putting it on screen 1:1 in device pixels.

#include <QBackingStore>
#include <QImage>
#include <QRect>
#include <QWindow>
#include <cstdint>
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
    // nothing new is to be shown. A window without children is shown straight
    // from its backing: its frame is new when the backing's stamp differs from
    // the one last taken, and nothing is compared or copied. Children are
    // composed into a frame held here, which is new when its pixels differ
    // from the one held before.
    bool TakeFrame(std::span<const FrameLayer> layers);
    bool HasFrame() const { return shown_stamp_ != 0 || !frame_.isNull(); }

    // The frame as Paint would draw it, given the window's backing as it is
    // now: the composed frame, or the backing's pixels without a copy, which
    // are only to be read, and only while the backing lives. Null when there
    // is no frame.
    QImage Frame(const gdi::Surface* backing) const;

    // Paints the frame through the store in one go, at the device pixel ratio
    // so that nothing is scaled; what it does not cover of the logical size
    // is black.
    void Paint(QBackingStore& store, QSize logical_size, qreal device_pixel_ratio,
               const gdi::Surface* backing);

private:
    void Compose(std::span<const FrameLayer> layers);

    // The stamp of the backing last taken alone; 0 (no stamp has it) while a
    // composed frame is held or none.
    std::uint64_t shown_stamp_ = 0;
    QImage frame_;
    // Children are composed here first, so the compare sees the whole frame.
    QImage scratch_;
};

}  // namespace win16::user::qt
