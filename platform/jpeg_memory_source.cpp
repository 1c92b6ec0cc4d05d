#include "platform/jpeg_memory_source.h"

#include <algorithm>
#include <new>

namespace platform {

JpegMemorySource::JpegMemorySource(QIODevice& file) : file_(file) {}

bool JpegMemorySource::Open() {
    const qint64 size = file_.size();
    if (size <= 0 || file_.isSequential() || !file_.seek(0))
        return false;
    try {
        // Pages nobody writes take no memory, so the room costs only what is read.
        bytes_ = QByteArray(qsizetype(size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ReadStep();
    return open(QIODevice::ReadOnly);
}

bool JpegMemorySource::seek(qint64 pos) {
    // The reader goes to the end of what it was given when it wants more.
    if (pos == read_)
        ReadStep();
    return QBuffer::seek(pos);
}

void JpegMemorySource::ReadStep() {
    if (ended_ || read_ >= bytes_.size())
        return;
    const qint64 wanted = std::min(kStepBytes, qint64(bytes_.size()) - read_);
    const qint64 got = file_.read(bytes_.data() + read_, wanted);
    if (got <= 0) {
        ended_ = true;
        return;
    }
    read_ += got;
    // The reader holds on to where the bytes lie between steps, so the view
    // grows over the same memory rather than being copied.
    buffer() = QByteArray::fromRawData(bytes_.constData(), qsizetype(read_));
}

}  // namespace platform
