#include "win16/user/qt/qt_event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace win16::user::qt {

bool EventWait::Wait(int timeout_ms) {
    input_ = false;
    if (timeout_ms == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return pipe_.TakeWoken() || input_;
    }
    const QDeadlineTimer deadline =
        timeout_ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeout_ms);
    // The timer only wakes a blocked processEvents; the deadline decides.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    if (timeout_ms > 0) {
        QObject::connect(&wake, &QTimer::timeout, [] {});
        wake.start(timeout_ms);
    }
    bool woken = false;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        woken = pipe_.TakeWoken();
        if (woken || input_ || deadline.hasExpired())
            break;
        // An event that was neither input nor the timer (an expose, a paint
        // request) ends one round only; the timer may still be due later.
        if (timeout_ms > 0 && !wake.isActive())
            wake.start(std::max<qint64>(1, deadline.remainingTime()));
    }
    return woken || input_;
}

}  // namespace win16::user::qt
