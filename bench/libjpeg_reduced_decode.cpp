/*
 * Decodes a JPEG held in memory at the smallest libjpeg scale that still covers the fitted size,
 * writing rows straight into a QImage; a fatal libjpeg error jumps back to the setjmp, which frees
 * the decoder and returns false.
 */
#include "bench/libjpeg_reduced_decode.h"

#include <jpeglib.h>

#include <csetjmp>

#include "platform/picture_reader.h"

namespace {

struct JpegFailure {
    // Must stay first: JumpOut casts this member's address back to the whole JpegFailure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

}  // namespace

// Nothing here has a destructor for a jump out of libjpeg to skip.
bool LibjpegReducedDecode(const QByteArray& file, QSize screen, QImage* out) {
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JumpOut;
    // A failure after the header may leave *out partly filled.
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    const QSize fitted = platform::FittedSize(info.image_width, info.image_height, screen);
    // For 6000 x 4000 fitted to 1620 x 1080, widths 750 and 1500 fall short and 3000 covers, so 2
    // is chosen.
    unsigned denominator = 8;
    while (denominator > 1 &&
           ((info.image_width + denominator - 1) / denominator < unsigned(fitted.width()) ||
            (info.image_height + denominator - 1) / denominator < unsigned(fitted.height())))
        denominator /= 2;
    info.scale_num = 1;
    info.scale_denom = denominator;
    // Matches Format_RGB32's byte order on little-endian machines, so rows need no conversion.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    *out = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
