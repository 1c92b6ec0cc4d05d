/*
 * Holds one countdown shared by all callers: an unset count lets surfaces succeed, and a count of
 * zero stays zero, so the failures repeat.
 */
#include "win16/gdi/surface_faults.h"

#include <optional>

namespace win16::gdi {
namespace {

std::optional<std::size_t> successes_left;

}  // namespace

void FailSurfacesAfter(std::size_t successes) {
    successes_left = successes;
}

void StopFailingSurfaces() {
    successes_left.reset();
}

bool SurfaceFaultDue() {
    if (!successes_left)
        return false;
    if (*successes_left == 0)
        return true;
    --*successes_left;
    return false;
}

}  // namespace win16::gdi
