#include "platform/fallback_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/fallback_hint.h"
#include "win16/gdi/gdi.h"

namespace platform {
namespace {

// The brightness steps a light is drawn in; a step that does not reach the
// next one redraws nothing.
constexpr int kLevels = 32;
// Steps until the lights are fully up after Begin: five seconds at 20 Hz.
constexpr float kFadeInTicks = 100;
// How far towards the tint the brightest ring goes: the lights stay dim.
constexpr float kStrength = 0.35f;

struct Ring {
    float radius;  // of the light's radius
    float weight;  // of its brightness
};
// Outermost first: each inner disc is drawn over the one before.
constexpr Ring kRings[] = {{1.0f, 0.16f}, {0.74f, 0.34f}, {0.48f, 0.6f}, {0.24f, 1.0f}};

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

BYTE Towards(BYTE from, BYTE to, float amount) {
    return BYTE(std::lround(from + (to - from) * amount));
}

}  // namespace

FallbackScene::FallbackScene(int width, int height, bool black_background, int result)
    : width_(width),
      height_(height),
      black_background_(black_background),
      result_(result),
      radius_(std::clamp(std::min(width, height) / 60, 3, 24)),
      seed_(0x9E3779B9u ^ std::uint32_t(width) * 73856093u ^ std::uint32_t(height) * 19349663u ^
            std::uint32_t(result)) {}

std::uint32_t FallbackScene::Random() {
    // A counter through a mixing function: even neighbouring seeds give
    // unrelated places from the first draw on.
    seed_ += 0x9E3779B9u;
    std::uint32_t z = seed_;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

RECT FallbackScene::Square(int x, int y) const {
    return RECT{x - radius_, y - radius_, x + radius_ + 1, y + radius_ + 1};
}

bool FallbackScene::Blocked(float x, float y) const {
    const int cx = int(std::lround(x));
    const int cy = int(std::lround(y));
    if (cx - radius_ < 0 || cy - radius_ < 0 || cx + radius_ >= width_ || cy + radius_ >= height_)
        return true;
    return Overlap(Square(cx, cy), keep_out_);
}

void FallbackScene::Place(Light& light) {
    const auto unit = [this] { return float(Random() % 10000) / 10000.0f; };
    for (int attempt = 0; attempt < 64; ++attempt) {
        light.x = float(radius_) + unit() * float(width_ - 2 * radius_ - 1);
        light.y = float(radius_) + unit() * float(height_ - 2 * radius_ - 1);
        light.placed = !Blocked(light.x, light.y);
        if (light.placed)
            break;
    }
    // A slow drift: 4 to 10 pixels a second at 20 ticks a second.
    const float speed = 0.2f + 0.3f * unit();
    const float angle = unit() * 2 * std::numbers::pi_v<float>;
    light.dx = speed * std::cos(angle);
    light.dy = speed * std::sin(angle);
    light.phase = unit() * 2 * std::numbers::pi_v<float>;
    // One breath every 8 to 14 seconds.
    light.rate = 2 * std::numbers::pi_v<float> / (160.0f + 120.0f * unit());
}

void FallbackScene::Move(Light& light) {
    light.phase = std::fmod(light.phase + light.rate, 2 * std::numbers::pi_v<float>);
    // Bounce off whatever is in the way, along whichever axis frees it.
    const float tries[][2] = {
        {light.dx, light.dy}, {light.dx, -light.dy}, {-light.dx, light.dy}, {-light.dx, -light.dy}};
    for (const auto& [dx, dy] : tries) {
        if (!Blocked(light.x + dx, light.y + dy)) {
            light.x += dx;
            light.y += dy;
            light.dx = dx;
            light.dy = dy;
            return;
        }
    }
}

int FallbackScene::LevelOf(const Light& light) const {
    const float fade = std::min(1.0f, float(ticks_) / kFadeInTicks);
    const float breath = 0.55f + 0.45f * std::sin(light.phase);
    return int(std::lround(fade * breath * kLevels));
}

void FallbackScene::Draw(HDC dc, const Light& light) const {
    if (light.drawn_level == 0)
        return;
    const BYTE back = black_background_ ? 0 : 255;
    // A pale blue light on black; on white, a soft blue-grey shade.
    const COLORREF tint = black_background_ ? RGB(200, 215, 255) : RGB(70, 90, 140);
    for (const Ring& ring : kRings) {
        const float amount = kStrength * ring.weight * float(light.drawn_level) / kLevels;
        const int r = std::max(1, int(std::lround(ring.radius * float(radius_))));
        HBRUSH brush = CreateSolidBrush(RGB(Towards(back, GetRValue(tint), amount),
                                            Towards(back, GetGValue(tint), amount),
                                            Towards(back, GetBValue(tint), amount)));
        if (brush == 0)
            return;
        // The disc row by row.
        for (int dy = -r; dy <= r; ++dy) {
            const int half = int(std::sqrt(float(r * r - dy * dy)));
            const RECT row{light.drawn_x - half, light.drawn_y + dy, light.drawn_x + half + 1,
                           light.drawn_y + dy + 1};
            FillRect(dc, &row, brush);
        }
        DeleteObject(brush);
    }
}

void FallbackScene::Begin(HDC dc) {
    const RECT all{0, 0, width_, height_};
    FillRect(dc, &all, HBRUSH(GetStockObject(black_background_ ? BLACK_BRUSH : WHITE_BRUSH)));
    keep_out_ = RECT{};
    if (result_ == kResultNothingToStage) {
        const RECT hint = DrawFallbackHint(dc, width_, height_, black_background_);
        if (hint.right > hint.left) {
            // Glyphs may overhang their box a little; the lights keep clear.
            const int margin = radius_ + (hint.bottom - hint.top) / 2;
            keep_out_ = RECT{hint.left - margin, hint.top - margin, hint.right + margin,
                             hint.bottom + margin};
        }
    }
    ticks_ = 0;
    room_ = width_ > 4 * radius_ && height_ > 4 * radius_;
    if (room_) {
        for (Light& light : lights_)
            Place(light);
    }
}

void FallbackScene::Step(HDC dc) {
    ++ticks_;
    if (!room_)
        return;
    std::array<bool, kLights> redraw{};
    std::array<RECT, kLights> cleared{};  // empty where nothing was cleared
    for (std::size_t i = 0; i < kLights; ++i) {
        Light& light = lights_[i];
        if (!light.placed)
            continue;
        Move(light);
        const int x = int(std::lround(light.x));
        const int y = int(std::lround(light.y));
        const int level = LevelOf(light);
        if (x == light.drawn_x && y == light.drawn_y && level == light.drawn_level)
            continue;
        if (light.drawn_level != 0)
            cleared[i] = Square(light.drawn_x, light.drawn_y);
        light.drawn_x = x;
        light.drawn_y = y;
        light.drawn_level = level;
        redraw[i] = level != 0;
    }
    HBRUSH back = HBRUSH(GetStockObject(black_background_ ? BLACK_BRUSH : WHITE_BRUSH));
    for (const RECT& square : cleared) {
        if (square.right > square.left)
            FillRect(dc, &square, back);
    }
    // A light is drawn again when it changed or when a cleared square or a
    // light drawn before it cut into it, so later lights stay over earlier
    // ones as they always are.
    for (std::size_t i = 0; i < kLights; ++i) {
        if (!lights_[i].placed)
            continue;
        const RECT square = Square(lights_[i].drawn_x, lights_[i].drawn_y);
        for (const RECT& other : cleared)
            redraw[i] = redraw[i] || (other.right > other.left && Overlap(square, other));
        if (!redraw[i])
            continue;
        Draw(dc, lights_[i]);
        for (std::size_t j = i + 1; j < kLights; ++j)
            redraw[j] =
                redraw[j] || Overlap(square, Square(lights_[j].drawn_x, lights_[j].drawn_y));
    }
}

}  // namespace platform
