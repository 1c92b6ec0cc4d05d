/*
 * Turns rows of a device-independent bitmap into 32-bit colour pixels, picked through a column map
 * for scaled drawing. PrepareColumns must run before GatherRow: it chooses one way of gathering
 * from the pixel layout and works out the offsets once, so they are not redone for each row. The
 * map is kept by pointer, so it must stay alive and unchanged while rows are gathered.
 */
#include "win16/gdi/dib_sampler.h"

#include <algorithm>
#include <cstring>

#include "win16/gdi/gather_words.h"

namespace win16::gdi {
namespace {

void Copy24(const std::uint8_t* at, std::uint8_t* out) {
    const std::uint32_t value =
        std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16);
    std::memcpy(out, &value, 4);
}

}  // namespace

void DibSampler::PrepareColumns(const std::vector<int>& columns) {
    columns_ = &columns;
    const std::size_t count = columns.size();
    // Layouts with no direct way, such as 1, 4 or 16 bits, or 32 bits with other masks, fall
    // through to Decoded.
    gather_ = from_.PlainWords()       ? Gather::Plain
              : from_.BitCount() == 24 ? Gather::Packed24
              : from_.BitCount() == 8  ? Gather::Indexed8
                                       : Gather::Decoded;
    if (gather_ == Gather::Plain) {
        offsets_ = WordOffsets(columns);
    } else if (gather_ == Gather::Packed24) {
        offsets_.resize(count);
        for (std::size_t c = 0; c < count; ++c)
            offsets_[c] = std::uint32_t(columns[c]) * 3;
        safe_first_ = 0;
        safe_last_ = count;
        // With 12-byte rows, column 3 starts at byte 9 and a 4-byte read would end at 13, so it is
        // left out. Both ends are trimmed because a mirrored map puts the last pixels first.
        while (safe_first_ < count && offsets_[safe_first_] + 4 > from_.RowBytes())
            ++safe_first_;
        while (safe_last_ > safe_first_ && offsets_[safe_last_ - 1] + 4 > from_.RowBytes())
            --safe_last_;
    } else if (gather_ == Gather::Decoded) {
        // The map moves one way, so its ends bound it.
        first_ = std::min(columns.front(), columns.back());
        const int last = std::max(columns.front(), columns.back()) + 1;
        // Columns 9, 7, 5 give first_ 5 and a span of 5 pixels, with local places 4, 2, 0.
        decoded_.resize(std::size_t(last - first_));
        local_.resize(count);
        for (std::size_t c = 0; c < count; ++c)
            local_[c] = columns[c] - first_;
    }
}

void DibSampler::GatherRow(int y, std::uint8_t* out) {
    const std::uint8_t* in = from_.Row(y);
    const std::size_t count = columns_->size();
    switch (gather_) {
        case Gather::Plain:
            GatherWords(in, offsets_.data(), count, 0x00FFFFFF, out);
            return;
        case Gather::Packed24:
            for (std::size_t c = 0; c < safe_first_; ++c)
                Copy24(in + offsets_[c], out + c * 4);
            GatherWords(in, offsets_.data() + safe_first_, safe_last_ - safe_first_, 0x00FFFFFF,
                        out + safe_first_ * 4);
            for (std::size_t c = safe_last_; c < count; ++c)
                Copy24(in + offsets_[c], out + c * 4);
            return;
        case Gather::Indexed8: {
            // The table has 256 entries, so no byte can index past it.
            const std::uint32_t* table = from_.Table().data();
            const int* map = columns_->data();
            for (std::size_t c = 0; c < count; ++c)
                std::memcpy(out + c * 4, &table[in[map[c]]], 4);
            return;
        }
        case Gather::Decoded:
            from_.DecodeRow(in, first_, int(decoded_.size()), decoded_.data());
            for (std::size_t c = 0; c < count; ++c)
                std::memcpy(out + c * 4, &decoded_[std::size_t(local_[c])], 4);
            return;
    }
}

}  // namespace win16::gdi
