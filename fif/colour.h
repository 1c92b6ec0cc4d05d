#pragma once

// The colour model: full-range YCbCr with the luma weights 0.299, 0.587 and
// 0.114; chroma is kept at half the width and height.

#include <cstdint>

namespace fif {

struct Ycc {
    float y, cb, cr;
};

inline Ycc ToYcc(float r, float g, float b) {
    return {0.299f * r + 0.587f * g + 0.114f * b, 128.0f - 0.168736f * r - 0.331264f * g + 0.5f * b,
            128.0f + 0.5f * r - 0.418688f * g - 0.081312f * b};
}

inline std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(v <= 0.0f     ? 0
                                     : v >= 255.0f ? 255
                                                   : static_cast<int>(v + 0.5f));
}

// The way back, from luma and chroma less 128; every decode path uses these.
inline constexpr float kRedFromCr = 1.402f;
inline constexpr float kGreenFromCb = 0.344136f;
inline constexpr float kGreenFromCr = 0.714136f;
inline constexpr float kBlueFromCb = 1.772f;

inline void ToRgb(float y, float cb, float cr, std::uint8_t* rgb) {
    const float u = cb - 128.0f;
    const float v = cr - 128.0f;
    rgb[0] = ToByte(y + kRedFromCr * v);
    rgb[1] = ToByte(y - kGreenFromCb * u - kGreenFromCr * v);
    rgb[2] = ToByte(y + kBlueFromCb * u);
}

}  // namespace fif
