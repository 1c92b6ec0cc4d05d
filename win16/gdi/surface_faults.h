#pragma once

// A test hook for the paths where a memory device context or a bitmap cannot
// be made. Once armed, the given number of them are made and every one after
// them fails, as if memory had run out, until the hook is disarmed. Window
// device contexts are not counted and never fail.

#include <cstddef>

namespace win16::gdi {

void FailSurfacesAfter(std::size_t successes);
void StopFailingSurfaces();
// For the places that make them: true when this one must fail.
bool SurfaceFaultDue();

// Arms the hook for the life of the object.
class SurfaceFaults {
public:
    explicit SurfaceFaults(std::size_t successes) { FailSurfacesAfter(successes); }
    ~SurfaceFaults() { StopFailingSurfaces(); }
    SurfaceFaults(const SurfaceFaults&) = delete;
    SurfaceFaults& operator=(const SurfaceFaults&) = delete;
};

}  // namespace win16::gdi
