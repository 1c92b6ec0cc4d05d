#pragma once

// Puts a device back where it was when the scope ends, whatever a walk
// through it read or sought.

#include <QIODevice>

namespace platform {

class KeepPosition {
public:
    explicit KeepPosition(QIODevice& device) : device_(device), at_(device.pos()) {}
    ~KeepPosition() { device_.seek(at_); }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    QIODevice& device_;
    qint64 at_;
};

}  // namespace platform
