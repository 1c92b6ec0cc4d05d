#pragma once

// Reading picture files with Qt's image readers, at no more than the size the
// show needs.

#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <atomic>
#include <functional>
#include <string>

namespace platform {

// The largest picture, in pixels, whose header a file may declare; larger
// ones are refused before any pixel is decoded, so a forged header costs
// neither memory nor time. 256 Mi pixels is beyond any camera.
inline constexpr long long kMaxDeclaredPixels = 1LL << 28;
// The largest file read at all; some readers take the whole file into memory.
inline constexpr long long kMaxFileBytes = 1LL << 29;
// The most memory one decode may take beyond the file: what a reader
// allocates for its pixels, and the coefficients a progressive JPEG holds.
// With the show's own surfaces it keeps a run well under 300 MB.
inline constexpr long long kMaxDecodeBytes = 128LL << 20;

struct Picture {
    QImage image;
    // The colour table of an 8-bit picture, kept even when the picture had
    // to be scaled to fit; empty for any other picture.
    QList<QRgb> colours;
    // Every pixel's top byte is 0 already, so a bitmap the rows were decoded
    // into needs no pass to clear it.
    bool top_bytes_clear = false;
};

// The picture at a code page 932 path, told by its content, with its EXIF
// orientation applied. A picture larger than the screen comes at a reduced
// size that still covers what the show fits it to, and never beyond what a
// surface may hold. A null image when the file cannot be read or is no
// picture Qt decodes; why is then said on stderr, once per file and run.
//
// A file Qt decodes only in part (a JPEG cut short comes back with its lower
// rows grey) still counts as a picture: the reader reports no error for it,
// and showing most of a photo beats skipping it.
//
// A reader that can write its rows straight into memory of the caller's is
// offered target: called with the size a 32-bit picture will come at, it
// returns a Format_RGB32 image over that memory, or a null image. Whether the
// rows went there shows in the result's bits; often they do not (a grey or
// turned JPEG, any other format), and the caller copies them as usual.
//
// While the program has handed the library its abort check (PxSetAbortProc),
// the decode runs on a thread of its own and the caller's thread keeps the
// saver's input answered; target is not used then, as it makes objects of
// the caller's thread. When the check says the show has ended, the decode
// is dropped and the result is a null image, with nothing said.
using PixelTarget = std::function<QImage(QSize size)>;
Picture ReadPictureFile(const char* cp932_path, const PixelTarget& target = {});

// What one decode made of a file: a picture, or a null image and why, when
// there is something to say.
struct DecodedPicture {
    Picture picture;
    std::string why;
};

// The decode itself, for any thread: the file at a file-system path, fitted
// to a screen of the given size, touching no state of the program's. Once
// cancel is set it gives up where it can, reading no more of the file.
DecodedPicture DecodePictureFile(const std::string& fs_path, QSize screen,
                                 const PixelTarget& target = {},
                                 const std::atomic<bool>* cancel = nullptr);

// The size the show fits a width x height picture to on the screen: no larger
// than the picture, the aspect kept, both sides at least 1.
QSize FittedSize(long long width, long long height, QSize screen);
// The same on the current screen.
QSize FittedSize(long long width, long long height);

// The smallest of 1/8, 2/8 ... 7/8 of full size (rounded up, as the JPEG
// decoder scales in its transform) that still covers fitted, else full.
QSize ReducedSize(QSize full, QSize fitted);

}  // namespace platform
