#pragma once

// A JPEG file handed to Qt's JPEG reader as memory. Given a QBuffer, the
// reader passes the bytes from the buffer's position to its end to the
// decoder at once; given any other device, it reads 4 KiB at a time, and the
// decoder's fast entropy path, which wants several kilobytes of data ahead of
// it, then runs on only a quarter of them: a large photo decodes about a
// tenth slower. The buffer here shows the file as far as it has been read,
// and each time the reader moves to that end, the next part of the file is
// read into it. A file whose reads fail (a decode told to stop) thus ends
// there, as it would when read through the device itself.

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

namespace platform {

class JpegMemorySource : public QBuffer {
public:
    // How much of the file each step reads.
    static constexpr qint64 kStepBytes = qint64{1} << 20;

    // Takes file from its start; it must stay open while this is read.
    explicit JpegMemorySource(QIODevice& file);
    JpegMemorySource(const JpegMemorySource&) = delete;
    JpegMemorySource& operator=(const JpegMemorySource&) = delete;

    // Opened for reading over the file's first part; false when the file's
    // size is unknown or there is no memory for it.
    bool Open();

    bool seek(qint64 pos) override;

private:
    void ReadStep();

    QIODevice& file_;
    // The whole file's room, filled as far as read_.
    QByteArray bytes_;
    qint64 read_ = 0;
    bool ended_ = false;
};

}  // namespace platform
