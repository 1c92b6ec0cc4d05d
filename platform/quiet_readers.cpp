#include "platform/quiet_readers.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::atomic<QtMessageHandler> previous{nullptr};

bool FromPictureReader(const QMessageLogContext& context, const QString& message) {
    const char* category = context.category != nullptr ? context.category : "";
    if (std::strncmp(category, "qt.gui.imageio", 14) == 0 ||
        std::strncmp(category, "qt.imageformats", 15) == 0)
        return true;
    // Some readers warn without a category of their own, naming themselves:
    // "QTgaHandler::canRead(): ...", "QtIcoHandler::canRead() called ...".
    static const QRegularExpression handler(QStringLiteral("^Qt?[A-Za-z0-9]*Handler::"));
    return std::strcmp(category, "default") == 0 && handler.match(message).hasMatch();
}

void DropPictureReaderMessages(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
    if (type != QtFatalMsg && FromPictureReader(context, message))
        return;
    if (const QtMessageHandler next = previous.load())
        next(type, context, message);
    else
        std::fprintf(stderr, "%s\n",
                     qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

}  // namespace

void QuietenPictureReaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("QT_LOGGING_RULES") != nullptr)
            return;
        QLoggingCategory::setFilterRules(
            QStringLiteral("qt.gui.imageio*=false\nqt.imageformats*=false"));
        previous.store(qInstallMessageHandler(DropPictureReaderMessages));
    });
}

}  // namespace platform
