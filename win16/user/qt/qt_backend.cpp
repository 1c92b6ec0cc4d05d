#include "win16/user/qt/qt_backend.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

#include "win16/user/controls/control_common.h"
#include "win16/user/event_source.h"
#include "win16/user/qt/dialog_units_qt.h"
#include "win16/user/qt/qt_backend_display_lost.h"
#include "win16/user/qt/qt_event_source.h"
#include "win16/user/qt/qt_window_of.h"
#include "win16/user/qt/screen_window.h"
#include "win16/user/window_record.h"

namespace win16::user {
namespace {

// Held by a plain pointer: Qt must not be ended by the exit handlers, after
// its own statics are gone, so a program that does not call StopQtBackend
// leaves it to the process's end.
qt::QtEventSource*& Backend() {
    static qt::QtEventSource* backend = nullptr;
    return backend;
}

// The X connection of the running backend, kept from its start: whether it
// broke is asked at the process's end, when Qt's own objects may be gone.
xcb_connection_t*& XcbConnection() {
    static xcb_connection_t* connection = nullptr;
    return connection;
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
    if (Backend() != nullptr || QCoreApplication::instance() != nullptr || !DisplayNamed())
        return false;
    qt::WatchForLostDisplay();
    Backend() = new qt::QtEventSource(argc, argv);
    SetEventSource(Backend());
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    XcbConnection() = x11 != nullptr ? x11->connection() : nullptr;
    qt::NoteDisplayPlatform(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    qt::MeasureDialogFont();
    controls::RegisterControlClasses();
    return true;
}

void StopQtBackend() {
    if (!Backend())
        return;
    SetEventSource(nullptr);
    delete Backend();
    Backend() = nullptr;
    XcbConnection() = nullptr;
}

void AbandonQtBackend() {
    if (!Backend())
        return;
    SetEventSource(nullptr);
    Backend() = nullptr;
    XcbConnection() = nullptr;
}

bool DisplayConnectionLost() {
    if (qt::WaylandConnectionLost())
        return true;
    return XcbConnection() != nullptr && xcb_connection_has_error(XcbConnection()) != 0;
}

bool GrabInput(HWND window, bool grab) {
    return Backend() != nullptr && Backend()->Grab(window, grab);
}

bool InputGrabsPossible() {
    return Backend() != nullptr && qt::QtEventSource::GrabsPossible();
}

HWND AdoptForeignWindow(std::uintptr_t native_id) {
    return Backend() != nullptr ? Backend()->Adopt(WId(native_id)) : 0;
}

}  // namespace win16::user

namespace win16::user::qt {

QWindow* QtWindowOf(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr || record->presentation == nullptr)
        return nullptr;
    return &static_cast<WindowPresentation*>(record->presentation)->View();
}

}  // namespace win16::user::qt
