/*
 * Owns the byte storage of a surface and recycles large blocks through one mutex-guarded pool
 * shared by the process. Construction looks in the pool before asking the allocator, and
 * destruction or move assignment gives the block back. A block belongs either to one buffer or to
 * the pool, and its recorded size must stay the allocated one, since reuse matches on it.
 */
#include "win16/gdi/raster_buffer.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace win16::gdi {
namespace {

// Buffers smaller than this come and go through the allocator as they are.
constexpr std::size_t kPooledMinimum = std::size_t{256} << 10;
// A few screens' worth: enough for the bitmaps one tick makes and frees.
constexpr std::size_t kPoolEntries = 4;
constexpr std::size_t kPoolBytes = std::size_t{160} << 20;

struct Entry {
    std::uint8_t* data;
    std::size_t size;
};

// Free buffers, oldest first.
struct Pool {
    std::mutex lock;
    std::array<Entry, kPoolEntries> entries{};
    std::size_t count = 0;
    std::size_t bytes = 0;

    // Closes the gap by shifting later entries down, which keeps the oldest at index 0. The caller
    // must hold the lock and pass an index below count.
    Entry Remove(std::size_t at) {
        const Entry entry = entries[at];
        for (std::size_t i = at; i + 1 < count; ++i)
            entries[i] = entries[i + 1];
        --count;
        bytes -= entry.size;
        return entry;
    }
};

Pool& ThePool() {
    // Never destroyed, so surfaces freed during exit still find it.
    static Pool* pool = new Pool;
    return *pool;
}

std::uint8_t* TakeFromPool(std::size_t size) {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    // Searches newest first, as the block freed last is the likeliest to be still in the cache.
    // Only an exact size matches.
    for (std::size_t i = pool.count; i-- > 0;) {
        if (pool.entries[i].size == size)
            return pool.Remove(i).data;
    }
    return nullptr;
}

std::uint8_t* Allocate(std::size_t size, RasterBuffer::Contents contents) {
    const bool zero = contents == RasterBuffer::Contents::Zero;
    if (size >= kPooledMinimum) {
        if (std::uint8_t* reused = TakeFromPool(size)) {
            if (zero)
                std::memset(reused, 0, size);
            return reused;
        }
    }
    // Fresh memory from the system is already zero, and calloc knows it.
    auto* data = static_cast<std::uint8_t*>(zero ? std::calloc(size == 0 ? 1 : size, 1)
                                                 : std::malloc(size == 0 ? 1 : size));
    // Zero sizes ask for one byte, because malloc(0) may return null and would look like a failure
    // here.
    if (data == nullptr)
        throw std::bad_alloc();
    return data;
}

void Release(std::uint8_t* data, std::size_t size) {
    if (data == nullptr)
        return;
    // A block above the pool's byte limit must not reach the loop below, which could then never
    // make room.
    if (size < kPooledMinimum || size > kPoolBytes) {
        std::free(data);
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    // Evicts the oldest until the new block fits: with 100 and 50 MiB held, releasing 20 MiB would
    // make 170, so the 100 goes.
    while (pool.count == kPoolEntries || pool.bytes + size > kPoolBytes)
        std::free(pool.Remove(0).data);
    pool.entries[pool.count++] = {data, size};
    pool.bytes += size;
}

}  // namespace

RasterBuffer::RasterBuffer(std::size_t size, Contents contents)
    : data_(Allocate(size, contents)), size_(size) {}

RasterBuffer::RasterBuffer(const RasterBuffer& other) : RasterBuffer(other.size_, Contents::Unset) {
    std::memcpy(data_, other.data_, size_);
}

RasterBuffer::RasterBuffer(RasterBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

RasterBuffer& RasterBuffer::operator=(const RasterBuffer& other) {
    if (this != &other) {
        // Copying first means a failed allocation throws with this buffer still intact.
        RasterBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RasterBuffer& RasterBuffer::operator=(RasterBuffer&& other) noexcept {
    if (this != &other) {
        Release(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

RasterBuffer::~RasterBuffer() {
    Release(data_, size_);
}

}  // namespace win16::gdi
