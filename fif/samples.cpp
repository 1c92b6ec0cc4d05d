#include "fif/samples.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace fif {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = 2 * kLargePage;

}  // namespace

void* AllocateSamples(std::size_t bytes) {
    if (bytes < kLargeBlock) {
        return ::operator new(bytes);
    }
    void* p = ::operator new (bytes, std::align_val_t{kLargePage});
#ifdef MADV_HUGEPAGE
    // Only a hint: where it is refused the pages are small, nothing worse.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeSamples(void* p, std::size_t bytes) {
    if (bytes < kLargeBlock) {
        ::operator delete(p);
    } else {
        ::operator delete (p, std::align_val_t{kLargePage});
    }
}

}  // namespace fif
