#include "win16/user/qt/qt_backend_display_lost.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <thread>

#include "win16/user/qt/qt_backend.h"

namespace win16::user {
namespace {

// Written before Qt starts its reader threads, read on them after.
std::thread::id program_thread;
QtMessageHandler previous_handler = nullptr;
std::atomic<bool> wayland{false};
std::atomic<bool> lost{false};
std::atomic<DisplayLostHook> hook{nullptr};

static_assert(std::atomic<DisplayLostHook>::is_always_lock_free);

// Qt's Wayland client ends the process with _exit(1) on whichever of its
// threads finds the connection broken (its event reader, its frame reader or
// the program's thread), leaving no exit handler or destructor a chance. The
// one thing it does first is this warning, the same text whatever the error.
bool SaysConnectionBroke(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && wayland.load() &&
           message.startsWith(QLatin1String("The Wayland connection"));
}

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previous_handler != nullptr)
        previous_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void WatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!SaysConnectionBroke(type, message)) {
        PassOn(type, context, message);
        return;
    }
    // Every thread that finds the connection broken says so; once is enough.
    if (!lost.exchange(true))
        PassOn(type, context, message);
    if (DisplayLostHook on_lost = hook.load())
        on_lost(std::this_thread::get_id() == program_thread);
}

}  // namespace

void SetDisplayLostHook(DisplayLostHook on_lost) {
    hook.store(on_lost);
}

namespace qt {

void WatchForLostDisplay() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    program_thread = std::this_thread::get_id();
    previous_handler = qInstallMessageHandler(WatchMessage);
}

void NoteDisplayPlatform(bool is_wayland) {
    wayland.store(is_wayland);
}

bool WaylandConnectionLost() {
    return lost.load();
}

}  // namespace qt
}  // namespace win16::user
