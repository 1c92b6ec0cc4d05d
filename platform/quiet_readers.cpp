#include "platform/quiet_readers.h"

#include <QLoggingCategory>
#include <QString>
#include <mutex>

namespace platform {

void QuietenPictureReaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.gui.imageio*=false\nqt.imageformats*=false"));
    });
}

}  // namespace platform
