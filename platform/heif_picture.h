#pragma once

// Phone photos: HEIC and AVIF pictures, decoded through libheif.

#include <QFile>
#include <QImage>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// True when bytes, the start of a file, are an ftyp box whose major or
// compatible brands name a HEIF still picture (HEIC or AVIF).
bool HasHeifBrand(std::span<const std::uint8_t> bytes);

// True when the open file begins like a HEIC or AVIF picture; reads nothing away.
bool LooksLikeHeifPicture(QFile& file);

// The primary picture of the open HEIF file, turned and mirrored as the file
// says, at full size: Format_RGB32, or Format_ARGB32 / ARGB32_Premultiplied
// when it has an alpha plane. A null image when the file is damaged, its
// codec is missing, or it declares more than the show's bounds on size and
// memory allow; the reason is then in why.
QImage ReadHeifPicture(QFile& file, std::string& why);

}  // namespace platform
