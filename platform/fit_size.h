#pragma once

// How a picture is fitted to the screen: shrunk to its width, then to its
// height, keeping its proportions, and never enlarged. Products in 64 bits,
// divisions truncating, so no side of any picture is misread. The decoders
// use it to choose their reduced size and the engine to place the picture.

namespace platform {

constexpr void FitWithin(long long& w, long long& h, long long screen_w, long long screen_h) {
    const long long w0 = w;
    const long long h0 = h;
    if (w > screen_w) {
        h = screen_w * h0 / w0;
        w = screen_w;
    }
    if (h > screen_h) {
        w = screen_h * w0 / h0;
        h = screen_h;
    }
}

}  // namespace platform
