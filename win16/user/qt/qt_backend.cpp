#include "win16/user/qt/qt_backend.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "win16/user/event_source.h"
#include "win16/user/qt/qt_event_source.h"
#include "win16/user/qt/window_presentation.h"
#include "win16/user/window_record.h"

namespace win16::user {
namespace {

std::unique_ptr<qt::QtEventSource>& Backend() {
    static std::unique_ptr<qt::QtEventSource> backend;
    return backend;
}

// Qt ends the process when its platform cannot start; without a display to
// name, refuse first with a result the caller can report.
bool DisplayNamed() {
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    return false;
}

}  // namespace

bool StartQtBackend(int& argc, char** argv) {
    if (Backend() || QCoreApplication::instance() != nullptr || !DisplayNamed())
        return false;
    Backend() = std::make_unique<qt::QtEventSource>(argc, argv);
    SetEventSource(Backend().get());
    return true;
}

void StopQtBackend() {
    if (!Backend())
        return;
    SetEventSource(nullptr);
    Backend().reset();
}

bool GrabInput(HWND window, bool grab) {
    return Backend() && Backend()->Grab(window, grab);
}

HWND AdoptForeignWindow(WId id) {
    return Backend() ? Backend()->Adopt(id) : 0;
}

}  // namespace win16::user

namespace win16::user::qt {

QWindow* QtWindowOf(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr || record->presentation == nullptr)
        return nullptr;
    return &static_cast<WindowPresentation*>(record->presentation)->Window();
}

}  // namespace win16::user::qt
