#pragma once

// The fallback display: a few soft points of light drifting slowly over the
// background and breathing in and out, with the hint beneath them when the
// picture list is empty. A step redraws only the lights that changed, so it
// costs a few small fills whatever the size of the screen.

#include <array>
#include <cstdint>

#include "win16/gdi/gdi_types.h"

namespace platform {

class FallbackScene {
public:
    FallbackScene(int width, int height, bool black_background, int result);

    // Paints the whole screen: the background and, for an empty list, the
    // hint. The lights are dark at first and come up over the first steps.
    void Begin(HDC dc);
    // Moves the lights on by one tick and redraws those whose place or
    // brightness changed.
    void Step(HDC dc);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool BlackBackground() const { return black_background_; }
    int Result() const { return result_; }

private:
    static constexpr int kLights = 5;

    struct Light {
        float x = 0;  // centre, in pixels
        float y = 0;
        float dx = 0;  // pixels per tick
        float dy = 0;
        float phase = 0;  // of the breathing, in radians
        float rate = 0;   // radians per tick
        // False for a light that found no free place; it is never drawn.
        bool placed = false;
        // What is on screen: the centre and brightness drawn, and the square
        // the light covers; level 0 means nothing drawn.
        int drawn_x = 0;
        int drawn_y = 0;
        int drawn_level = 0;
    };

    std::uint32_t Random();
    bool Blocked(float x, float y) const;
    void Place(Light& light);
    void Move(Light& light);
    int LevelOf(const Light& light) const;
    RECT Square(int x, int y) const;
    void Draw(HDC dc, const Light& light) const;

    int width_;
    int height_;
    bool black_background_;
    int result_;
    int radius_;
    bool room_ = false;  // whether the screen has space for a light at all
    RECT keep_out_{};    // the hint and a margin round it, which lights avoid
    long long ticks_ = 0;
    std::uint32_t seed_;
    std::array<Light, kLights> lights_{};
};

}  // namespace platform
