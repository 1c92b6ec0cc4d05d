/*
 * Keeps the process-wide fast path switch in an atomic whose relaxed accesses order no other
 * memory between threads.
 */
#include "win16/gdi/raster_paths.h"

#include <atomic>

namespace win16::gdi {
namespace {

std::atomic<bool> fast_paths_enabled{true};

}  // namespace

void SetFastPathsEnabled(bool enabled) {
    fast_paths_enabled.store(enabled, std::memory_order_relaxed);
}

bool FastPathsEnabled() {
    return fast_paths_enabled.load(std::memory_order_relaxed);
}

}  // namespace win16::gdi
