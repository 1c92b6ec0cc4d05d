/*
 * Turns a picture file into a movable global block holding a packed DIB: header, colour table if
 * any, then the rows. The reader is offered a 32-bit block through a callback, so it can write
 * pixels straight into their final place. If the returned image still lives there, only the header
 * is added; otherwise the image is copied into a fresh block. Both routes take sizes and offsets
 * from the same layout calculation.
 */
#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/companion.h"
#include "platform/picture_palette.h"
#include "platform/picture_reader.h"
#include "win16/gdi/dib.h"
#include "win16/kernel/global_memory.h"

namespace {

struct DibLayout {
    int bits_per_pixel;
    std::size_t colours;
    std::size_t row_bytes;
    std::size_t bits_bytes;
    std::size_t bytes;
};

// Widths and heights must be positive, since they are cast to unsigned sizes. Only 8-bit pictures
// get a colour table, always of 256 entries.
DibLayout LayoutFor(int width, int height, int bits_per_pixel) {
    DibLayout layout{};
    layout.bits_per_pixel = bits_per_pixel;
    layout.colours = bits_per_pixel == 8 ? 256 : 0;
    // Rows are padded to whole 32-bit words: 5 pixels at 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
    layout.row_bytes = (std::size_t(width) * std::size_t(bits_per_pixel) + 31) / 32 * 4;
    // Multiplied as size_t because int would overflow: 30000 by 30000 pixels at 32 bits take
    // 3,600,000,000 bytes.
    layout.bits_bytes = layout.row_bytes * std::size_t(height);
    layout.bytes = sizeof(BITMAPINFOHEADER) + layout.colours * sizeof(RGBQUAD) + layout.bits_bytes;
    return layout;
}

std::uint8_t* BitsOf(std::uint8_t* base, const DibLayout& layout) {
    return base + sizeof(BITMAPINFOHEADER) + layout.colours * sizeof(RGBQUAD);
}

// The negative height marks the rows as top-down, the order QImage keeps them in, so neither route
// has to reverse them.
void WriteHeader(std::uint8_t* base, int width, int height, const DibLayout& layout) {
    const BITMAPINFOHEADER header{.biSize = sizeof(BITMAPINFOHEADER),
                                  .biWidth = width,
                                  .biHeight = -height,
                                  .biPlanes = 1,
                                  .biBitCount = WORD(layout.bits_per_pixel),
                                  .biCompression = BI_RGB,
                                  .biSizeImage = DWORD(layout.bits_bytes),
                                  .biXPelsPerMeter = 0,
                                  .biYPelsPerMeter = 0,
                                  .biClrUsed = DWORD(layout.colours),
                                  .biClrImportant = 0};
    std::memcpy(base, &header, sizeof header);
}

// A locked movable block of layout's size, or 0.
HGLOBAL LockedBlock(const DibLayout& layout, std::uint8_t*& base) {
    base = nullptr;
    // GlobalAlloc takes a 32-bit size; a larger total would be cut by the cast and the rows would
    // run past the block.
    if (layout.bytes > 0xFFFFFFFFu)
        return 0;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(layout.bytes));
    base = static_cast<std::uint8_t*>(GlobalLock(block));
    if (base == nullptr && block != 0) {
        GlobalFree(block);
        return 0;
    }
    return base == nullptr ? 0 : block;
}

// A 32-bit block made ready before decoding, so the JPEG reader can write
// its rows into it. Empty until the reader asks.
class PreparedBlock {
public:
    PreparedBlock() = default;
    PreparedBlock(const PreparedBlock&) = delete;
    PreparedBlock& operator=(const PreparedBlock&) = delete;
    // Frees a block that Take did not hand over, which covers a failed decode and an image that
    // ended up in other memory.
    ~PreparedBlock() {
        if (block_ != 0)
            GlobalFree(block_);
    }

    QImage Target(QSize size) {
        // Only one block is ever made: a second request gets a null image, as replacing the block
        // would strand the first image's pointer.
        if (block_ != 0 || size.isEmpty())
            return {};
        layout_ = LayoutFor(size.width(), size.height(), 32);
        block_ = LockedBlock(layout_, base_);
        if (block_ == 0)
            return {};
        size_ = size;
        // This QImage borrows the memory and does not free it, so the block must outlive every
        // image sharing it.
        return QImage(BitsOf(base_, layout_), size.width(), size.height(),
                      qsizetype(layout_.row_bytes), QImage::Format_RGB32);
    }

    // The block, with its header, when image is the one Target made and the
    // reader filled; 0 otherwise, and the block is let go.
    HGLOBAL Take(const QImage& image) {
        // A converted or detached copy has its pixels at another address and fails here. constBits
        // is used because bits could itself detach the image and change the address.
        if (block_ == 0 || image.constBits() != BitsOf(base_, layout_) || image.size() != size_ ||
            image.format() != QImage::Format_RGB32)
            return 0;
        WriteHeader(base_, size_.width(), size_.height(), layout_);
        GlobalUnlock(block_);
        // Zeroing block_ passes ownership to the caller and keeps the destructor from freeing it.
        return std::exchange(block_, HGLOBAL(0));
    }

private:
    HGLOBAL block_ = 0;
    std::uint8_t* base_ = nullptr;
    DibLayout layout_{};
    QSize size_;
};

// A movable block with a top-down packed DIB of image, or 0. An 8-bit
// picture stays 8-bit behind a full 256-colour table, so every index byte a
// damaged file may leave names a colour; anything else becomes 32-bit.
HGLOBAL PackedDib(QImage& image) {
    const bool indexed = image.format() == QImage::Format_Indexed8;
    if (!indexed && image.format() != QImage::Format_RGB32) {
        image.convertTo(QImage::Format_RGB32);
        if (image.isNull())
            return 0;
    }
    const DibLayout layout = LayoutFor(image.width(), image.height(), indexed ? 8 : 32);
    std::uint8_t* base = nullptr;
    const HGLOBAL block = LockedBlock(layout, base);
    if (block == 0)
        return 0;
    WriteHeader(base, image.width(), image.height(), layout);
    if (indexed) {
        const QList<QRgb> table = image.colorTable();
        auto* quads = reinterpret_cast<RGBQUAD*>(base + sizeof(BITMAPINFOHEADER));
        for (std::size_t i = 0; i < layout.colours; ++i) {
            // Entries past the image's own table become black: with 2 colours, entries 2 to 255
            // are filled with 0.
            const QRgb c = i < std::size_t(table.size()) ? table[qsizetype(i)] : 0;
            quads[i] = RGBQUAD{BYTE(qBlue(c)), BYTE(qGreen(c)), BYTE(qRed(c)), 0};
        }
    }
    std::uint8_t* bits = BitsOf(base, layout);
    const std::size_t used = std::size_t(image.width()) * std::size_t(layout.bits_per_pixel / 8);
    // With equal strides one copy moves everything. Otherwise only the pixel bytes of each row are
    // copied and the padding is zeroed: 3 pixels at 8 bits use 3 bytes of a 4-byte row.
    if (std::size_t(image.bytesPerLine()) == layout.row_bytes) {
        std::memcpy(bits, image.constBits(), layout.bits_bytes);
    } else {
        for (int y = 0; y < image.height(); ++y) {
            std::uint8_t* row = bits + layout.row_bytes * std::size_t(y);
            std::memcpy(row, image.constScanLine(y), used);
            std::memset(row + used, 0, layout.row_bytes - used);
        }
    }
    GlobalUnlock(block);
    return block;
}

}  // namespace

HGLOBAL PxDecodeFractal(LPCSTR path, HPALETTE* palette, DWORD /*reserved*/) {
    // Declared before picture so that it is destroyed after it, and the image never points into a
    // freed block.
    PreparedBlock prepared;
    platform::Picture picture =
        platform::ReadPictureFile(path, [&prepared](QSize size) { return prepared.Target(size); });
    if (picture.image.isNull())
        return 0;
    HGLOBAL block = prepared.Take(picture.image);
    // The image may still point into the prepared block; it goes first.
    if (block != 0)
        picture.image = QImage();
    else
        block = PackedDib(picture.image);
    // On failure *palette is left untouched, so the 0 the caller put there stands.
    if (block != 0 && palette != nullptr)
        *palette = platform::PaletteOfColours(picture.colours);
    return block;
}
