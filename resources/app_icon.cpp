/*
 * Offers one icon, drawn at six sizes on first request and then kept for the rest of the run.
 */
#include <vector>

#include "resources/artwork.h"
#include "resources/image_resources.h"

namespace resources {
namespace {

// 32 and 16 for the program's windows; the larger ones for the desktop's
// launchers and task switchers.
constexpr int kSides[] = {16, 32, 48, 64, 128, 256};

struct IconSet {
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<IconImage> images;
};

std::span<const IconImage> ProgramIcon() {
    static const IconSet set = [] {
        IconSet s;
        for (int side : kSides) {
            std::vector<std::uint32_t> argb;
            for (const Colour& c : DrawIcon(side))
                argb.push_back(PackArgb(c));
            s.pixels.push_back(std::move(argb));
        }
        // Runs once pixels has stopped growing, so no reallocation moves a vector after an image
        // is made from it.
        for (std::size_t i = 0; i < s.pixels.size(); ++i)
            s.images.push_back({kSides[i], s.pixels[i]});
        return s;
    }();
    return set.images;
}

}  // namespace

std::span<const IconResource> IconResources() {
    // The entry holds the function, not its result, so listing the icons draws nothing.
    static const IconResource icons[] = {{kIconName, ProgramIcon}};
    return icons;
}

}  // namespace resources
