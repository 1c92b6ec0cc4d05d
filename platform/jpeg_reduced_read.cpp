#include "platform/jpeg_reduced_read.h"

// jpeglib.h wants the size types of stdio.h before it.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "platform/picture_reader.h"

namespace platform {
namespace {

// Enough data ahead of the decoder for its fast entropy path, and small
// enough to stay in the cache while it is decoded.
constexpr std::size_t kChunkBytes = std::size_t{256} << 10;

struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}

// Warnings of damaged data go unsaid, as the reader's are.
void SayNothing(j_common_ptr) {}

struct Source {
    jpeg_source_mgr manager;
    QIODevice* device;
    JOCTET* chunk;
};

void NoStart(j_decompress_ptr) {}

void NoEnd(j_decompress_ptr) {}

// At the end of the data the decoder is handed an end-of-picture marker, so
// a file cut short (or a decode told to stop, whose reads then fail) leaves
// the rows it never reached grey.
boolean FillChunk(j_decompress_ptr info) {
    auto* source = reinterpret_cast<Source*>(info->src);
    const qint64 got =
        source->device->read(reinterpret_cast<char*>(source->chunk), qint64(kChunkBytes));
    source->manager.next_input_byte = source->chunk;
    if (got <= 0) {
        source->chunk[0] = 0xFF;
        source->chunk[1] = JPEG_EOI;
        source->manager.bytes_in_buffer = 2;
    } else {
        source->manager.bytes_in_buffer = std::size_t(got);
    }
    return TRUE;
}

void SkipBytes(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<Source*>(info->src);
    while (count > long(source->manager.bytes_in_buffer)) {
        count -= long(source->manager.bytes_in_buffer);
        FillChunk(info);
    }
    if (count > 0) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= std::size_t(count);
    }
}

// Four pixels at a time: the compiler does not widen this loop at -O2.
void ClearTopBytes(std::uint32_t* pixels, int count) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + x);
        _mm_storeu_si128(at, _mm_and_si128(_mm_loadu_si128(at), colour));
    }
    for (; x < count; ++x)
        pixels[x] &= 0x00FFFFFFu;
}

// The M of the M/8 reduction the reader takes for a scaled size: the
// smaller ratio of the sides, in floating point, and its ceiling.
unsigned ReaderNumerator(unsigned width, unsigned height, QSize reduced) {
    const double f = std::min(double(width) / reduced.width(), double(height) / reduced.height());
    return unsigned(std::clamp(int(std::ceil(8 / f)), 1, 8));
}

// The part between setjmp and any jump out of libjpeg: nothing here has a
// destructor for the jump to skip.
ReducedJpegRead Decode(jpeg_decompress_struct& info, Failure& failure, QSize reduced,
                       QImage& into) {
    if (setjmp(failure.jump) != 0)
        return ReducedJpegRead::NotTaken;
    jpeg_read_header(&info, TRUE);
    // Grey and CMYK pictures take the reader's own conversions.
    if (info.out_color_space != JCS_RGB || info.num_components != 3 || info.image_width == 0 ||
        info.image_height == 0)
        return ReducedJpegRead::NotTaken;
    info.scale_num = ReaderNumerator(info.image_width, info.image_height, reduced);
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&info);
    // The reader would decode at another size and scale the result.
    if (int(info.output_width) != reduced.width() || int(info.output_height) != reduced.height())
        return ReducedJpegRead::NotTaken;
    if (into.size() != reduced || into.format() != QImage::Format_RGB32) {
        // Beyond the budget the reader refuses to allocate, and says so.
        if (std::int64_t(reduced.width()) * reduced.height() * 4 > kMaxDecodeBytes)
            return ReducedJpegRead::NotTaken;
        into = QImage(reduced, QImage::Format_RGB32);
        if (into.isNull())
            return ReducedJpegRead::NotTaken;
    }
    jpeg_start_decompress(&info);
    uchar* const bits = into.bits();
    const qsizetype stride = into.bytesPerLine();
    std::array<JSAMPROW, 16> rows{};
    while (info.output_scanline < info.output_height) {
        const unsigned at = info.output_scanline;
        const unsigned count = std::min<unsigned>(unsigned(rows.size()), info.output_height - at);
        for (unsigned r = 0; r < count; ++r)
            rows[r] = bits + stride * qsizetype(at + r);
        const unsigned got = jpeg_read_scanlines(&info, rows.data(), count);
        // The decoder fills the top bytes; clearing them while the rows are
        // in the cache spares a bitmap's rows a later pass of their own.
        for (unsigned r = 0; r < got; ++r)
            ClearTopBytes(reinterpret_cast<std::uint32_t*>(rows[r]), reduced.width());
    }
    jpeg_finish_decompress(&info);
    return ReducedJpegRead::Done;
}

}  // namespace

ReducedJpegRead ReadReducedJpeg(QIODevice& device, QSize reduced, QImage& into) {
    if (reduced.isEmpty() || !device.seek(0))
        return ReducedJpegRead::NotTaken;
    std::vector<JOCTET> chunk(kChunkBytes);
    jpeg_decompress_struct info{};
    Failure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JumpOut;
    failure.manager.output_message = SayNothing;
    jpeg_create_decompress(&info);
    Source source{};
    source.manager.init_source = NoStart;
    source.manager.fill_input_buffer = FillChunk;
    source.manager.skip_input_data = SkipBytes;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = NoEnd;
    source.device = &device;
    source.chunk = chunk.data();
    info.src = &source.manager;
    const ReducedJpegRead read = Decode(info, failure, reduced, into);
    jpeg_destroy_decompress(&info);
    return read;
}

}  // namespace platform
