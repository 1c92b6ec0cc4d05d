#pragma once

// Any X client may destroy any window, and Qt goes on as if its windows
// stood. The watch sees the destruction of the native window under one of
// our top-level windows and tells that window, which then ends as a close
// ends it.

#include <QAbstractNativeEventFilter>
#include <QByteArray>

namespace win16::user::qt {

class NativeWindowWatch final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;
};

}  // namespace win16::user::qt
