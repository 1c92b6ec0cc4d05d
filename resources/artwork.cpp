#include "resources/artwork.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace resources {
namespace {

struct Point {
    float x, y;
};

// std::hypot's care for overflow costs much and buys nothing at these sizes.
float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Paints colour over dst with coverage alpha.
void Over(Colour& dst, const Colour& colour, float alpha) {
    alpha = std::clamp(alpha * colour.a, 0.0f, 1.0f);
    dst.r += (colour.r - dst.r) * alpha;
    dst.g += (colour.g - dst.g) * alpha;
    dst.b += (colour.b - dst.b) * alpha;
}

Colour Gradient(std::span<const std::pair<float, Colour>> stops, float t) {
    if (t <= stops.front().first)
        return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const float f = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            return Mix(stops[i - 1].second, stops[i].second, f);
        }
    }
    return stops.back().second;
}

// Signed distance to a box of half size (hx, hy) centred at c, turned by angle.
float BoxDistance(Point p, Point c, float hx, float hy, float angle, float corner = 0) {
    const float s = std::sin(-angle), k = std::cos(-angle);
    const float dx = p.x - c.x, dy = p.y - c.y;
    const float lx = std::abs(dx * k - dy * s) - hx + corner;
    const float ly = std::abs(dx * s + dy * k) - hy + corner;
    const float outside = Length(std::max(lx, 0.0f), std::max(ly, 0.0f));
    return outside + std::min(std::max(lx, ly), 0.0f) - corner;
}

// p in the box's own frame, 0..1 across each side.
Point BoxLocal(Point p, Point c, float hx, float hy, float angle) {
    const float s = std::sin(-angle), k = std::cos(-angle);
    const float dx = p.x - c.x, dy = p.y - c.y;
    return {(dx * k - dy * s) / (2 * hx) + 0.5f, (dx * s + dy * k) / (2 * hy) + 0.5f};
}

float SegmentDistance(Point p, Point a, Point b) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float length2 = vx * vx + vy * vy;
    float t = length2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return Length(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

// --- The framed pictures -------------------------------------------------

struct Scenery {
    Colour sky_top, sky_bottom, sun, hill_far, hill_near;
    float sun_x, sun_y;
};

constexpr Scenery kSceneries[] = {
    // Lake at dawn, sunrise over a green valley, evening over the tea fields.
    {{0.42f, 0.62f, 0.80f},
     {0.93f, 0.86f, 0.74f},
     {1.0f, 0.95f, 0.80f},
     {0.38f, 0.48f, 0.62f},
     {0.20f, 0.36f, 0.42f},
     0.70f,
     0.36f},
    {{0.96f, 0.66f, 0.56f},
     {0.99f, 0.88f, 0.66f},
     {1.0f, 0.98f, 0.88f},
     {0.56f, 0.62f, 0.42f},
     {0.30f, 0.47f, 0.30f},
     0.30f,
     0.44f},
    {{0.34f, 0.30f, 0.56f},
     {0.90f, 0.58f, 0.52f},
     {1.0f, 0.84f, 0.58f},
     {0.50f, 0.34f, 0.48f},
     {0.27f, 0.40f, 0.30f},
     0.56f,
     0.52f},
};

Colour Landscape(const Scenery& scene, Point q) {
    Colour c = Mix(scene.sky_top, scene.sky_bottom, q.y);
    const float sun = Length(q.x - scene.sun_x, (q.y - scene.sun_y) * 0.7f);
    Over(c, scene.sun, std::clamp((0.12f - sun) * 40.0f, 0.0f, 1.0f));
    Over(c, scene.sun, 0.35f * std::clamp(1.0f - sun / 0.35f, 0.0f, 1.0f));
    const float far = 0.60f + 0.08f * std::sin(q.x * 7.0f + scene.sun_x * 9.0f);
    if (q.y > far)
        Over(c, scene.hill_far, 1);
    const float near = 0.74f + 0.07f * std::sin(q.x * 4.0f + 2.0f - scene.sun_y * 5.0f);
    if (q.y > near)
        Over(c, Mix(scene.hill_near, scene.hill_far, (1 - q.y) * 0.8f), 1);
    return c;
}

struct Frame {
    Point centre;
    float hx, hy;  // outer half size
    float border;
    float angle;
    const Scenery* scene;
};

// Paints a framed picture, its soft shadow first.
void PaintFrame(Colour& dst, Point p, const Frame& f) {
    const Point shadow_at{f.centre.x + f.hx * 0.06f, f.centre.y + f.hy * 0.10f};
    const float soft = f.hx * 0.12f;
    const float sd = BoxDistance(p, shadow_at, f.hx, f.hy, f.angle);
    Over(dst, {0.10f, 0.06f, 0.16f},
         0.38f * std::clamp(1.0f - (sd + soft) / (2 * soft), 0.0f, 1.0f));
    if (BoxDistance(p, f.centre, f.hx, f.hy, f.angle) > 0)
        return;
    const float ihx = f.hx - f.border, ihy = f.hy - f.border;
    if (BoxDistance(p, f.centre, ihx, ihy, f.angle) > 0) {
        // The mount, lit from above.
        const Point q = BoxLocal(p, f.centre, f.hx, f.hy, f.angle);
        Over(dst, Mix({1.0f, 0.99f, 0.96f}, {0.90f, 0.88f, 0.84f}, q.y), 1);
        return;
    }
    Over(dst, Landscape(*f.scene, BoxLocal(p, f.centre, ihx, ihy, f.angle)), 1);
}

// --- Lettering -------------------------------------------------------------

// Points along a quadratic curve from a through control c to b.
std::vector<Point> Curve(Point a, Point c, Point b, int steps = 10) {
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps), u = 1 - t;
        points.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                          u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    return points;
}

using Stroke = std::vector<Point>;

// ミ, ル, テ and ア as strokes in a unit square, y downwards.
const std::vector<std::vector<Stroke>>& TitleGlyphs() {
    static const std::vector<std::vector<Stroke>> glyphs = [] {
        auto join = [](Stroke a, const Stroke& b) {
            a.insert(a.end(), b.begin() + 1, b.end());
            return a;
        };
        std::vector<std::vector<Stroke>> g(4);
        g[0] = {Curve({0.24f, 0.10f}, {0.52f, 0.14f}, {0.76f, 0.28f}),
                Curve({0.28f, 0.42f}, {0.52f, 0.46f}, {0.72f, 0.58f}),
                Curve({0.18f, 0.72f}, {0.54f, 0.76f}, {0.84f, 0.94f})};
        g[1] = {join({{0.34f, 0.12f}, {0.34f, 0.50f}},
                     Curve({0.34f, 0.50f}, {0.32f, 0.78f}, {0.12f, 0.94f})),
                join({{0.60f, 0.08f}, {0.60f, 0.86f}},
                     Curve({0.60f, 0.86f}, {0.76f, 0.84f}, {0.90f, 0.64f}))};
        g[2] = {{{0.24f, 0.12f}, {0.76f, 0.12f}},
                {{0.10f, 0.38f}, {0.90f, 0.38f}},
                join({{0.52f, 0.38f}, {0.52f, 0.56f}},
                     Curve({0.52f, 0.56f}, {0.50f, 0.80f}, {0.28f, 0.94f}))};
        g[3] = {join({{0.10f, 0.14f}, {0.88f, 0.14f}},
                     Curve({0.88f, 0.14f}, {0.80f, 0.34f}, {0.60f, 0.46f})),
                join({{0.46f, 0.30f}, {0.46f, 0.58f}},
                     Curve({0.46f, 0.58f}, {0.42f, 0.82f}, {0.18f, 0.94f}))};
        return g;
    }();
    return glyphs;
}

// Distance from p to the title's strokes, set at origin with glyphs of size
// em, advance apart.
float TitleDistance(Point p, Point origin, float em, float advance) {
    float best = 1e9f;
    if (p.y < origin.y - em * 0.3f || p.y > origin.y + em * 1.3f)
        return best;
    const auto& glyphs = TitleGlyphs();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const float gx = origin.x + advance * float(i);
        if (p.x < gx - em * 0.3f || p.x > gx + em * 1.3f)
            continue;
        for (const Stroke& stroke : glyphs[i]) {
            for (std::size_t k = 1; k < stroke.size(); ++k) {
                best = std::min(
                    best,
                    SegmentDistance(p, {gx + stroke[k - 1].x * em, origin.y + stroke[k - 1].y * em},
                                    {gx + stroke[k].x * em, origin.y + stroke[k].y * em}));
            }
        }
    }
    return best;
}

// --- The title and the icon ------------------------------------------------

constexpr std::pair<float, Colour> kDusk[] = {
    {0.0f, {0.15f, 0.16f, 0.36f}},
    {0.55f, {0.62f, 0.38f, 0.55f}},
    {1.0f, {0.96f, 0.74f, 0.58f}},
};

// The name's extent across, in ems from the first glyph's origin, so it can
// be set centred.
std::pair<float, float> TitleSpan(float advance_em) {
    const auto& glyphs = TitleGlyphs();
    float left = 1e9f, right = -1e9f;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        for (const Stroke& stroke : glyphs[i])
            for (const Point& q : stroke) {
                left = std::min(left, advance_em * float(i) + q.x);
                right = std::max(right, advance_em * float(i) + q.x);
            }
    return {left, right};
}

// The dialog shows the picture cut to its middle at the usual sizes, so the
// name and the pictures keep to the central 230 x 86 and only sky, hills
// and stars reach the edges, where any cut looks like a view of a larger
// evening.
Colour TitleAt(Point p, float w, float h, unsigned layers) {
    const float s = h / 140.0f;
    const float cx = w / 2;
    Colour c = Gradient(kDusk, p.y / h);
    // A glow behind the pictures, low in the middle.
    const float glow = Length((p.x - cx) * 0.55f, p.y - h * 0.66f) / (h * 0.62f);
    Over(c, {1.0f, 0.86f, 0.66f}, 0.50f * std::clamp(1.0f - glow, 0.0f, 1.0f));
    // A few stars high up, where only the larger dialog shows them.
    constexpr Point kStars[] = {{0.05f, 0.08f}, {0.16f, 0.04f}, {0.31f, 0.10f}, {0.47f, 0.05f},
                                {0.62f, 0.11f}, {0.76f, 0.06f}, {0.93f, 0.09f}, {0.86f, 0.03f}};
    for (const Point& star : kStars) {
        const float d = Length(p.x - star.x * w, p.y - star.y * h);
        Over(c, {1.0f, 0.97f, 0.90f}, 0.8f * std::clamp(1.0f - d / (1.1f * s), 0.0f, 1.0f));
    }
    // Hills along the bottom, in two ranges, that the pictures stand in front
    // of.
    const float x = p.x / w;
    const float far =
        h * (0.69f + 0.022f * std::sin(x * 9.0f + 0.6f) + 0.010f * std::sin(x * 23.0f + 2.0f));
    if (p.y > far)
        Over(c, {0.44f, 0.27f, 0.42f}, 0.8f);
    const float near =
        h * (0.765f + 0.025f * std::sin(x * 6.0f + 2.4f) + 0.008f * std::sin(x * 31.0f));
    if (p.y > near)
        Over(c, {0.26f, 0.17f, 0.31f}, 0.92f);

    if (layers & kTitlePictures) {
        // Three pictures side by side, the middle one in front: one after
        // another.
        const float y = h * 0.615f;
        const Frame frames[] = {
            {{cx - 46 * s, y + 1 * s}, 23 * s, 16.5f * s, 2.7f * s, -0.13f, &kSceneries[0]},
            {{cx + 46 * s, y + 1 * s}, 23 * s, 16.5f * s, 2.7f * s, 0.11f, &kSceneries[2]},
            {{cx, y - 1 * s}, 27 * s, 19.5f * s, 3.0f * s, -0.03f, &kSceneries[1]},
        };
        for (const Frame& f : frames)
            PaintFrame(c, p, f);
    }

    if (layers & kTitleName) {
        // The name, with a soft shadow.
        constexpr float kEm = 26, kAdvance = 29.5f;
        static const std::pair<float, float> span = TitleSpan(kAdvance / kEm);
        const float em = kEm * s, advance = kAdvance * s, weight = 2.8f * s;
        const Point origin{cx - (span.first + span.second) / 2 * em, h * 0.222f};
        const float shadow = TitleDistance({p.x - 1.6f * s, p.y - 2.0f * s}, origin, em, advance);
        Over(c, {0.10f, 0.05f, 0.16f},
             0.40f * std::clamp(1.0f - (shadow - weight) / (2.5f * s), 0.0f, 1.0f));
        if (TitleDistance(p, origin, em, advance) < weight)
            Over(c, Mix({1.0f, 0.99f, 0.95f}, {1.0f, 0.90f, 0.76f}, (p.y - origin.y) / em), 1);
    }
    return c;
}

Colour IconAt(Point p, float side) {
    const Point centre{side / 2, side / 2};
    const float half = side * 0.47f;
    if (BoxDistance(p, centre, half, half, 0, side * 0.2f) > 0)
        return {0, 0, 0, 0};
    Colour c = Gradient(kDusk, (p.y - (side / 2 - half)) / (2 * half));
    const float glow = Length(p.x - side * 0.5f, p.y - side * 0.8f) / (side * 0.6f);
    Over(c, {1.0f, 0.86f, 0.66f}, 0.5f * std::clamp(1.0f - glow, 0.0f, 1.0f));
    // Fewer, larger pictures: the fan must read at 16 pixels too.
    const Frame back{{side * 0.56f, side * 0.45f},
                     side * 0.30f,
                     side * 0.22f,
                     side * 0.035f,
                     0.22f,
                     &kSceneries[2]};
    const Frame front{{side * 0.46f, side * 0.57f},
                      side * 0.32f,
                      side * 0.24f,
                      side * 0.045f,
                      -0.12f,
                      &kSceneries[1]};
    PaintFrame(c, p, back);
    PaintFrame(c, p, front);
    return c;
}

// Averages n x n samples per pixel of scene.
template <typename Scene>
std::vector<Colour> Render(int width, int height, int n, Scene scene) {
    std::vector<Colour> out(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const Colour c = scene({float(x) + (float(i) + 0.5f) / float(n),
                                            float(y) + (float(j) + 0.5f) / float(n)});
                    // Weighted by alpha, so edges do not darken.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            Colour& px = out[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (sum.a > 0)
                px = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / float(n * n)};
            else
                px = {0, 0, 0, 0};
        }
    }
    return out;
}

}  // namespace

std::vector<Colour> DrawTitle(int width, int height, unsigned layers) {
    const float w = float(width), h = float(height);
    return Render(width, height, 3, [w, h, layers](Point p) { return TitleAt(p, w, h, layers); });
}

std::vector<Colour> DrawIcon(int side) {
    const float s = float(side);
    return Render(side, side, side <= 32 ? 6 : 3, [s](Point p) { return IconAt(p, s); });
}

std::uint32_t PackArgb(const Colour& colour) {
    auto channel = [](float v) {
        return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return (channel(colour.a) << 24) | (channel(colour.r) << 16) | (channel(colour.g) << 8) |
           channel(colour.b);
}

}  // namespace resources
