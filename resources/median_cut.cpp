/*
 * Reduces a picture to a small colour table and one index per pixel. The distinct colours are
 * counted into a single box, the box with the widest channel range is split again and again, and
 * the mean of each box becomes a table entry. The pixels are then matched against the finished
 * table, not against the box their colour fell in.
 */
#include "resources/median_cut.h"

#include <algorithm>
#include <array>
#include <map>

namespace resources {
namespace {

// c is 0 for red, 1 for green, 2 for blue, giving shifts of 16, 8 and 0.
int Channel(std::uint32_t rgb, int c) {
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

struct Weighted {
    std::uint32_t rgb;
    std::uint32_t count;
};

struct Box {
    std::vector<Weighted> colours;

    // The widest channel and its range.
    std::pair<int, int> Widest() const {
        // Reversed starting limits let the first colour set both ends. A tie between channels goes
        // to the earlier one.
        std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
        for (const Weighted& w : colours) {
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], Channel(w.rgb, c));
                high[c] = std::max(high[c], Channel(w.rgb, c));
            }
        }
        int best = 0;
        for (int c = 1; c < 3; ++c) {
            if (high[c] - low[c] > high[best] - low[best])
                best = c;
        }
        return {best, high[best] - low[best]};
    }

    // Weights each colour by its pixels; adding total / 2 rounds to nearest. The box must not be
    // empty, or this divides by zero.
    std::uint32_t Mean() const {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t total = 0;
        for (const Weighted& w : colours) {
            for (int c = 0; c < 3; ++c)
                sum[c] += std::uint64_t(Channel(w.rgb, c)) * w.count;
            total += w.count;
        }
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c)
            rgb = (rgb << 8) | std::uint32_t((sum[c] + total / 2) / total);
        return rgb;
    }
};

int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        const int e = Channel(a, c) - Channel(b, c);
        d += e * e;
    }
    return d;
}

}  // namespace

IndexedPicture MedianCut(std::span<const std::uint32_t> pixels, int colours) {
    IndexedPicture out;
    if (pixels.empty() || colours <= 0)
        return out;
    std::map<std::uint32_t, std::uint32_t> counts;
    for (std::uint32_t p : pixels)
        ++counts[p & 0xFFFFFF];
    std::vector<Box> boxes(1);
    for (const auto& [rgb, count] : counts)
        boxes[0].colours.push_back({rgb, count});

    while (int(boxes.size()) < colours) {
        // Split the box with the widest range; a box of one colour stays.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.Widest().second < b.Widest().second;
        });
        // A widest range of 0 means that every box is down to one colour, so the table may end up
        // shorter than asked for.
        if (widest->colours.size() < 2 || widest->Widest().second == 0)
            break;
        const int c = widest->Widest().first;
        auto& list = widest->colours;
        std::sort(list.begin(), list.end(), [c](const Weighted& a, const Weighted& b) {
            return Channel(a.rgb, c) < Channel(b.rgb, c);
        });
        std::uint64_t total = 0;
        for (const Weighted& w : list)
            total += w.count;
        // Counts pixels, not colours: counts 5, 1, 1 cut after the first. The bound on cut leaves
        // at least one colour for the upper box.
        std::size_t cut = 0;
        for (std::uint64_t seen = 0; cut + 1 < list.size() && seen * 2 < total; ++cut)
            seen += list[cut].count;
        cut = std::max<std::size_t>(cut, 1);
        Box upper{{list.begin() + std::ptrdiff_t(cut), list.end()}};
        list.resize(cut);
        // Must come last, since growing boxes may invalidate widest and list.
        boxes.push_back(std::move(upper));
    }

    for (const Box& box : boxes)
        out.table.push_back(box.Mean());
    // Remembers the answer per colour, so the table is searched once for each distinct one.
    std::map<std::uint32_t, std::uint8_t> nearest;
    out.indices.reserve(pixels.size());
    for (std::uint32_t p : pixels) {
        const std::uint32_t rgb = p & 0xFFFFFF;
        auto found = nearest.find(rgb);
        if (found == nearest.end()) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < out.table.size(); ++i) {
                if (Distance(rgb, out.table[i]) < Distance(rgb, out.table[best]))
                    best = i;
            }
            // The index is a byte, so colours must not exceed 256.
            found = nearest.emplace(rgb, std::uint8_t(best)).first;
        }
        out.indices.push_back(found->second);
    }
    return out;
}

}  // namespace resources
