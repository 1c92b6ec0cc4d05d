#include "win16/user/qt/qt_event_source.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>
#include <climits>
#include <cmath>

#include "win16/gdi/window_backing.h"
#include "win16/kernel/cp932.h"
#include "win16/user/class_words.h"
#include "win16/user/cursor_record.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/qt/foreign_window.h"
#include "win16/user/qt/input_routing.h"
#include "win16/user/qt/qt_cursor.h"
#include "win16/user/qt/screen_window.h"
#include "win16/user/qt/window_resize.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user::qt {
namespace {

// Adopted windows are measured this often; a round trip to X each wait would
// cost more than following a resize a little late.
constexpr qint64 kForeignPollMs = 250;

WindowPresentation* PresentationOf(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    return record ? static_cast<WindowPresentation*>(record->presentation) : nullptr;
}

ScreenWindow* ScreenWindowOf(HWND window) {
    WindowPresentation* presentation = PresentationOf(window);
    return presentation ? &presentation->View() : nullptr;
}

HWND TopLevelOf(HWND window) {
    for (const WindowRecord* record = LookupWindow(window);
         record != nullptr && record->parent != 0 && (record->style & WS_CHILD);
         record = LookupWindow(window))
        window = record->parent;
    return window;
}

bool IsTopLevel(const WindowRecord& record) {
    return (record.style & WS_CHILD) == 0;
}

qreal ScreenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

void MeasureScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect geometry = screen->geometry();
        SetScreenSize(static_cast<int>(std::lround(geometry.width() * ratio)),
                      static_cast<int>(std::lround(geometry.height() * ratio)));
    }
}

Qt::CursorShape ShapeOf(HCURSOR cursor, bool shown) {
    if (!shown || cursor == 0)
        return Qt::BlankCursor;
    switch (StandardCursorId(cursor)) {
        case IDC_IBEAM_ID:
            return Qt::IBeamCursor;
        case IDC_WAIT_ID:
            return Qt::WaitCursor;
        case IDC_CROSS_ID:
            return Qt::CrossCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// Collects the surfaces of window and its visible children, oldest (lowest)
// first, each cut to what its parents show.
void CollectLayers(HWND parent, QPoint origin, QRect clip, std::vector<FrameLayer>& layers) {
    for (const HWND child : WindowList()) {
        const WindowRecord* record = LookupWindow(child);
        if (record == nullptr || record->parent != parent || IsTopLevel(*record) ||
            (record->style & WS_VISIBLE) == 0)
            continue;
        const gdi::Surface* surface = gdi::BackingSurface(record->backing);
        if (surface == nullptr)
            continue;
        const QPoint place = origin + QPoint(record->x, record->y);
        const QRect shown = clip.intersected(QRect(place, QSize(record->width, record->height)));
        if (shown.isEmpty())
            continue;
        layers.push_back({surface, place, shown});
        CollectLayers(child, place, shown, layers);
    }
}

}  // namespace

QtEventSource::QtEventSource(int& argc, char** argv)
    : app_(std::make_unique<QApplication>(argc, argv)),
      input_([this](InputMessage&& message) { Post(std::move(message)); },
             [](int x, int y) { SetCursorPosFromInput(x, y); }),
      clicks_(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
      widgets_(input_, [this] { wait_.NoteInput(); }) {
    MeasureScreen();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen_connection_ =
            QObject::connect(screen, &QScreen::geometryChanged, [] { MeasureScreen(); });
    focus_connection_ = QObject::connect(app_.get(), &QGuiApplication::focusWindowChanged,
                                         [this](QWindow* window) { NoteFocusWindow(window); });
    app_->installNativeEventFilter(&native_watch_);
}

QtEventSource::~QtEventSource() {
    app_->removeNativeEventFilter(&native_watch_);
    QObject::disconnect(focus_connection_);
    QObject::disconnect(screen_connection_);
    ReleaseWindows();
}

void QtEventSource::ReleaseWindows() {
    for (const HWND window : WindowList()) {
        WindowRecord* record = LookupWindow(window);
        if (record == nullptr || record->presentation == nullptr)
            continue;
        delete static_cast<WindowPresentation*>(record->presentation);
        record->presentation = nullptr;
    }
    foreign_.clear();
}

void QtEventSource::WaitForEvents(DWORD timeout_ms) {
    PollForeignWindows();
    const int timeout =
        timeout_ms == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeout_ms, INT_MAX));
    const int replaying = widgets_.PauseReplay();
    wait_.Wait(timeout);
    widgets_.ResumeReplay(replaying);
    ApplyActivation();
}

void QtEventSource::Post(InputMessage&& message) {
    RouteToChild(message);
    HWND target = message.window;
    const bool keyboard = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    // Keys go to the focus window, which may be a child of the Qt window.
    if (keyboard) {
        const HWND focus = GetFocus();
        if (focus != 0 && TopLevelOf(focus) == message.window)
            target = focus;
    }
    // A disabled window takes no input, as on Windows.
    if (!IsWindowEnabled(target))
        return;
    const bool mouse = message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
    // The window the press lands on judges it, as on Windows: only a class
    // that asks for double-clicks gets them; any other sees the second press
    // as a press.
    if (message.button != Qt::NoButton) {
        bool doubled = message.doubled;
        if (doubled)
            clicks_.Doubled();
        else
            doubled = clicks_.Press(target, message.button, message.time, message.screen);
        if (doubled && message.message == WM_LBUTTONDOWN &&
            (GetClassWord(target, GCW_STYLE) & CS_DBLCLKS) != 0)
            message.message = WM_LBUTTONDBLCLK;
    }
    BOOL posted = FALSE;
    if (keyboard)
        posted = PostKeyMessage(target, message.message, message.wparam, message.lparam,
                                message.chars.empty() ? nullptr : message.chars.c_str(),
                                message.modifiers);
    else if (mouse)
        posted = PostMouseMessage(target, message.message, message.wparam, message.lparam);
    else
        posted = PostMessage(target, message.message, message.wparam, message.lparam);
    if (posted)
        wait_.NoteInput();
}

void QtEventSource::WindowCreated(HWND window) {
    widgets_.Created(window);
}

void QtEventSource::WindowEnabled(HWND window, bool enabled) {
    widgets_.Enabled(window, enabled);
}

void QtEventSource::WindowMoved(HWND window) {
    if (widgets_.Moved(window))
        return;
    const WindowRecord* record = LookupWindow(window);
    ScreenWindow* screen = ScreenWindowOf(window);
    if (record != nullptr && IsTopLevel(*record) && screen != nullptr && screen->isVisible())
        PlaceScreenWindow(window, *screen);
    PresentTopLevel(window);
}

void QtEventSource::FocusChanged(HWND window) {
    widgets_.FocusChanged(window);
}

void QtEventSource::WindowDestroyed(HWND window) {
    HandGrabToOwner(window);
    if (widgets_.Destroyed(window))
        return;
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr || record->presentation == nullptr)
        return;
    delete static_cast<WindowPresentation*>(record->presentation);
    record->presentation = nullptr;
    std::erase(foreign_, window);
    if (focus_window_ == window)
        focus_window_ = 0;
}

ScreenWindow* QtEventSource::EnsureScreenWindow(HWND window) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return nullptr;
    if (record->presentation != nullptr)
        return ScreenWindowOf(window);
    auto* screen = new ScreenWindow(window, input_);
    screen->setCursor(cursor_);
    screen->SetInputMethodEnabled(ime_enabled_);
    record->presentation = static_cast<WindowPresentation*>(screen);
    return screen;
}

void QtEventSource::PlaceScreenWindow(HWND window, ScreenWindow& screen) {
    const WindowRecord* record = LookupWindow(window);
    const qreal ratio = ScreenRatio();
    std::string title;
    if (Cp932ToUtf8(record->text, title))
        screen.setTitle(QString::fromStdString(title));
    // Our windows have no frame of their own: a popup is the bare client area.
    const bool popup = (record->style & WS_POPUP) != 0;
    const bool topmost = (record->ex_style & WS_EX_TOPMOST) != 0;
    const int screen_width = GetSystemMetrics(SM_CXSCREEN);
    const int screen_height = GetSystemMetrics(SM_CYSCREEN);
    const bool covers = record->x <= 0 && record->y <= 0 &&
                        record->x + record->width >= screen_width &&
                        record->y + record->height >= screen_height;
    Qt::WindowFlags flags = popup ? Qt::Window | Qt::FramelessWindowHint : Qt::Window;
    if (topmost)
        flags |= Qt::WindowStaysOnTopHint;
    screen.setFlags(flags);
    const QRect logical(static_cast<int>(record->x / ratio), static_cast<int>(record->y / ratio),
                        static_cast<int>(std::ceil(record->width / ratio)),
                        static_cast<int>(std::ceil(record->height / ratio)));
    screen.setGeometry(logical);
    if (popup && topmost && covers)
        screen.showFullScreen();
    else
        screen.show();
}

void QtEventSource::WindowShown(HWND window, bool visible) {
    if (!visible) {
        HandGrabToOwner(window);
        HandFocusToOwner(window);
    }
    if (widgets_.Shown(window, visible))
        return;
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return;
    if (!IsTopLevel(*record)) {
        // A child shown or hidden changes what its top-level window shows.
        PresentTopLevel(window);
        return;
    }
    WindowPresentation* presentation = PresentationOf(window);
    if (presentation != nullptr && presentation->Foreign())
        return;
    if (!visible) {
        if (ScreenWindow* screen = ScreenWindowOf(window))
            screen->hide();
        return;
    }
    ScreenWindow* screen = EnsureScreenWindow(window);
    if (screen == nullptr)
        return;
    PlaceScreenWindow(window, *screen);
    PresentTopLevel(window);
    // The window's first WM_SETCURSOR and any movement test measure from
    // where the pointer really rests.
    ReadPointer();
}

void QtEventSource::WindowTextChanged(HWND window) {
    if (widgets_.TextChanged(window))
        return;
    const WindowRecord* record = LookupWindow(window);
    ScreenWindow* screen = ScreenWindowOf(window);
    std::string title;
    if (record != nullptr && screen != nullptr && Cp932ToUtf8(record->text, title))
        screen->setTitle(QString::fromStdString(title));
}

void QtEventSource::WindowActivated(HWND window) {
    // The program asked for it; activation that came from the screen is not
    // handed back.
    if (activating_ || widgets_.Activated(window))
        return;
    ScreenWindow* screen = ScreenWindowOf(TopLevelOf(window));
    if (screen != nullptr && screen->isVisible() && !screen->isActive())
        screen->requestActivate();
}

void QtEventSource::FramePresented(HWND window) {
    if (widgets_.Presented(window))
        return;
    PresentTopLevel(TopLevelOf(window));
}

void QtEventSource::PresentTopLevel(HWND window) {
    const HWND top = TopLevelOf(window);
    const WindowRecord* record = LookupWindow(top);
    WindowPresentation* presentation = PresentationOf(top);
    if (record == nullptr || presentation == nullptr)
        return;
    const gdi::Surface* surface = gdi::BackingSurface(record->backing);
    if (surface == nullptr)
        return;
    layers_.clear();
    const QRect all(0, 0, record->width, record->height);
    layers_.push_back({surface, QPoint(0, 0), all});
    CollectLayers(top, QPoint(0, 0), all, layers_);
    presentation->View().Present(layers_);
}

void QtEventSource::CursorMoved(int x, int y) {
    // Wayland does not let a program move the pointer; Qt ignores it there.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const qreal ratio = screen->devicePixelRatio();
        QCursor::setPos(screen, QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio)));
    }
}

void QtEventSource::CursorChanged(HCURSOR cursor, bool shown) {
    const CursorImage* image = CursorImageOf(cursor);
    cursor_ = shown && image != nullptr ? QtCursorOf(*image) : QCursor(ShapeOf(cursor, shown));
    for (const HWND window : TopLevelWindows())
        if (ScreenWindow* screen = ScreenWindowOf(window))
            screen->setCursor(cursor_);
    widgets_.SetCursor(cursor_);
}

void QtEventSource::ImeEnabled(bool enabled) {
    ime_enabled_ = enabled;
    widgets_.SetInputMethodEnabled(enabled);
    for (const HWND window : TopLevelWindows())
        if (ScreenWindow* screen = ScreenWindowOf(window))
            screen->SetInputMethodEnabled(enabled);
}

void QtEventSource::NoteFocusWindow(QWindow* window) {
    const auto* screen = dynamic_cast<ScreenWindow*>(window);
    focus_window_ = screen ? screen->Handle() : widgets_.HandleOf(window);
    focus_changed_ = true;
    // Activation ends the wait, so its messages are not held back behind it.
    wait_.NoteInput();
}

HWND QtEventSource::EnabledPopupOf(HWND owner) const {
    // The newest shown, enabled top-level window that owner owns, directly
    // or through other owned windows.
    const std::vector<HWND>& all = WindowList();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const WindowRecord* record = LookupWindow(*it);
        if (record == nullptr || !IsTopLevel(*record) || record->destroying || !record->visible() ||
            !IsWindowEnabled(*it))
            continue;
        for (HWND up = record->owner; up != 0;) {
            if (up == owner)
                return *it;
            const WindowRecord* above = LookupWindow(up);
            up = above != nullptr ? above->owner : 0;
        }
    }
    return 0;
}

void QtEventSource::ApplyActivation() {
    if (!focus_changed_)
        return;
    focus_changed_ = false;
    // While another client had the focus, its motion was not ours.
    ReadPointer();
    HWND now = IsWindow(focus_window_) ? focus_window_ : 0;
    // A window a modal dialog disabled is not made active: the dialog is,
    // as a click on its owner gives the activation to it on Windows.
    if (now != 0 && !IsWindowEnabled(now)) {
        if (const HWND popup = EnabledPopupOf(now)) {
            now = popup;
            widgets_.Activated(popup);
        }
    }
    // SetActiveWindow sends what Windows sends: WM_ACTIVATEAPP when the
    // program as a whole gains or loses the screen, WM_NCACTIVATE and
    // WM_ACTIVATE to the windows losing and gaining.
    activating_ = true;
    if (GetActiveWindow() != now)
        SetActiveWindow(now);
    const HWND focus = GetFocus();
    if (now != 0 && (focus == 0 || TopLevelOf(focus) != now))
        SetFocus(now);
    activating_ = false;
}

std::vector<HWND> QtEventSource::TopLevelWindows() const {
    std::vector<HWND> windows;
    for (const HWND window : WindowList()) {
        const WindowRecord* record = LookupWindow(window);
        if (record != nullptr && IsTopLevel(*record) && !record->destroying)
            windows.push_back(window);
    }
    return windows;
}

void QtEventSource::ReadPointer() {
    // A Wayland client is told nothing of a pointer outside its surfaces.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint at = QCursor::pos(screen);
    SetCursorPosFromInput(static_cast<int>(std::floor(at.x() * ratio)),
                          static_cast<int>(std::floor(at.y() * ratio)));
}

bool QtEventSource::GrabsPossible() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QWindow* QtEventSource::GrabWindowOf(HWND window) {
    if (DialogWidget* dialog = widgets_.DialogOf(window))
        return dialog->isVisible() ? dialog->windowHandle() : nullptr;
    ScreenWindow* screen = ScreenWindowOf(window);
    return screen != nullptr && screen->isVisible() ? screen : nullptr;
}

bool QtEventSource::Grab(HWND window, bool grab) {
    QWindow* target = GrabWindowOf(window);
    if (!grab) {
        // X holds one grab per client: letting go for a window that no
        // longer has it would end the grab another of ours holds.
        if (window != grabbed_)
            return target != nullptr;
        grabbed_ = 0;
        if (target == nullptr)
            return false;
        target->setKeyboardGrabEnabled(false);
        target->setMouseGrabEnabled(false);
        return true;
    }
    if (target == nullptr)
        return false;
    if (!GrabsPossible())
        return false;
    // A grab taken for another window replaces the one held, with no moment
    // between them in which another client could take the keys.
    const bool keyboard = target->setKeyboardGrabEnabled(true);
    const bool mouse = keyboard && target->setMouseGrabEnabled(true);
    if (!mouse && keyboard)
        target->setKeyboardGrabEnabled(false);
    grabbed_ = mouse ? window : 0;
    // Motion while another client held the pointer was not reported to us.
    if (mouse)
        ReadPointer();
    return keyboard && mouse;
}

void QtEventSource::HandGrabToOwner(HWND window) {
    if (window == 0 || window != grabbed_)
        return;
    // X ends a grab whose window is unmapped: the owner takes it first, so
    // the keys never reach another client between a dialog and its owner.
    const WindowRecord* record = LookupWindow(window);
    const HWND owner = record != nullptr ? record->owner : 0;
    if (owner == 0 || !Grab(owner, true))
        grabbed_ = 0;
}

void QtEventSource::HandFocusToOwner(HWND window) {
    // X leaves the focus of an unmapped window to the window manager, which
    // gives it on only later: keys typed meanwhile reach no window. While the
    // window still has the focus, its owner takes it, ahead of the unmap in
    // the same stream of requests.
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr || !IsTopLevel(*record) || record->owner == 0)
        return;
    QWindow* going = GrabWindowOf(window);
    QWindow* owner = GrabWindowOf(TopLevelOf(record->owner));
    if (going == nullptr || owner == nullptr || QGuiApplication::focusWindow() != going)
        return;
    auto* x11 = app_->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(owner->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

HWND QtEventSource::Adopt(WId id) {
    std::unique_ptr<ForeignWindow> foreign = ForeignWindow::Adopt(id);
    if (!foreign)
        return 0;
    const QSize size = foreign->Size();
    const HWND window = NewWindowRecord(std::max(size.width(), 1), std::max(size.height(), 1));
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return 0;
    record->style = WS_VISIBLE;
    foreign->BindTo(window, input_);
    foreign->View().setCursor(cursor_);
    foreign->View().SetInputMethodEnabled(ime_enabled_);
    record->presentation = static_cast<WindowPresentation*>(foreign.release());
    foreign_.push_back(window);
    return window;
}

void QtEventSource::PollForeignWindows() {
    if (foreign_.empty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - last_foreign_poll_ms_ < kForeignPollMs && now >= last_foreign_poll_ms_)
        return;
    last_foreign_poll_ms_ = now;
    std::vector<HWND> gone;
    for (const HWND window : std::vector<HWND>(foreign_)) {
        auto* foreign = static_cast<ForeignWindow*>(PresentationOf(window));
        QSize size;
        if (foreign == nullptr || !ForeignWindow::QuerySize(foreign->Id(), size)) {
            gone.push_back(window);
            continue;
        }
        if (size == foreign->Size() || size.isEmpty())
            continue;
        // Resized only once no context of it is out; until then the old size
        // stays and the next poll tries again.
        if (ResizeWindowBacking(window, size.width(), size.height())) {
            foreign->Resized(size);
            PresentTopLevel(window);
        }
    }
    // The owner closed its window: ours goes too, as a child does with its
    // parent.
    for (const HWND window : gone)
        DestroyWindow(window);
}

}  // namespace win16::user::qt
