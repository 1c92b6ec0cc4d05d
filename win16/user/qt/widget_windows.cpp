/*
 * Stands Qt widgets in for dialogs and their controls and carries input between the two sides.
 * Top-level dialogs get a DialogWidget and controls the widget given to Attach, each found by
 * window handle in its own map; calls such as Shown and Moved look the handle up there and return
 * false when neither the window nor its dialog is kept. Input takes two passes: the filter stops a
 * control's Qt events and gives them to the translator as messages, and ReplayInput later sends a
 * message back as a Qt event. While it does, replaying_ is above zero and the filter lets events
 * pass.
 */
#include "win16/user/qt/widget_windows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>
#include <cmath>
#include <string>

#include "win16/kernel/cp932.h"
#include "win16/kernel/text.h"
#include "win16/user/class_words.h"
#include "win16/user/dialog.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/qt/qt_window_of.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user::qt {
namespace {

// Returns a reference to the pointer, so the constructor and destructor can set what Current
// reads.
WidgetWindows*& TheCurrent() {
    static WidgetWindows* current = nullptr;
    return current;
}

// Climbs only from windows with WS_CHILD, so an owned or popup window is its own top level even if
// it has a parent. A handle without a record comes back unchanged.
HWND TopLevelOf(HWND window) {
    for (const WindowRecord* record = LookupWindow(window);
         record != nullptr && record->parent != 0 && (record->style & WS_CHILD);
         record = LookupWindow(window))
        window = record->parent;
    return window;
}

bool IsChild(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    return record != nullptr && (record->style & WS_CHILD) != 0;
}

struct KeyPair {
    WORD virtual_key;
    Qt::Key key;
};

// The way back from VirtualKeyFromQt, for keys whose codes differ between the two sides. It has
// one row per Windows code, so the keypad's Enter, sent as VK_RETURN, comes back as Key_Return.
constexpr KeyPair kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},         {VK_RETURN, Qt::Key_Return},
    {VK_ESCAPE, Qt::Key_Escape},  {VK_SPACE, Qt::Key_Space},     {VK_PRIOR, Qt::Key_PageUp},
    {VK_NEXT, Qt::Key_PageDown},  {VK_END, Qt::Key_End},         {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},      {VK_UP, Qt::Key_Up},           {VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, Qt::Key_Down},      {VK_INSERT, Qt::Key_Insert},   {VK_DELETE, Qt::Key_Delete},
    {VK_SHIFT, Qt::Key_Shift},    {VK_CONTROL, Qt::Key_Control},
};

// Letters and digits have the same value on both sides. Codes that are not listed, the function
// keys among them, become Key_unknown.
int QtKeyOf(WPARAM virtual_key) {
    if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9'))
        return static_cast<int>(virtual_key);
    for (const KeyPair& pair : kKeys)
        if (pair.virtual_key == virtual_key)
            return pair.key;
    return Qt::Key_unknown;
}

// The wParam of a mouse message has bits for Shift and Control but none for Alt, so Alt is not
// reported here.
Qt::KeyboardModifiers MouseModifiers(WPARAM keys) {
    Qt::KeyboardModifiers modifiers;
    if (keys & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// The modifiers a key was posted with (kShiftHeld and the others).
Qt::KeyboardModifiers KeyModifiers(BYTE held) {
    Qt::KeyboardModifiers modifiers;
    if (held & kShiftHeld)
        modifiers |= Qt::ShiftModifier;
    if (held & kControlHeld)
        modifiers |= Qt::ControlModifier;
    if (held & kAltHeld)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

Qt::MouseButtons MouseButtons(WPARAM keys) {
    Qt::MouseButtons buttons;
    if (keys & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (keys & MK_RBUTTON)
        buttons |= Qt::RightButton;
    if (keys & MK_MBUTTON)
        buttons |= Qt::MiddleButton;
    return buttons;
}

struct MouseKind {
    QEvent::Type type;
    Qt::MouseButton button;
};

// Leaves kind alone and returns false for a message that is not listed, which ReplayInput then
// tries as a key message. A left double-click keeps its own event type, while a right one is
// replayed as a plain press.
bool MouseKindOf(UINT message, MouseKind& kind) {
    switch (message) {
        case WM_MOUSEMOVE:
            kind = {QEvent::MouseMove, Qt::NoButton};
            return true;
        case WM_LBUTTONDOWN:
            kind = {QEvent::MouseButtonPress, Qt::LeftButton};
            return true;
        case WM_LBUTTONDBLCLK:
            kind = {QEvent::MouseButtonDblClick, Qt::LeftButton};
            return true;
        case WM_LBUTTONUP:
            kind = {QEvent::MouseButtonRelease, Qt::LeftButton};
            return true;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            kind = {QEvent::MouseButtonPress, Qt::RightButton};
            return true;
        case WM_RBUTTONUP:
            kind = {QEvent::MouseButtonRelease, Qt::RightButton};
            return true;
        default:
            return false;
    }
}

// The events a disabled control must not see. Others, such as paint events, still reach it.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

// A list's client area is what lies inside its border, where its rows are
// measured from, in the widget's logical pixels.
QPointF ClientInset(const QWidget& control) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(&control);
    return area != nullptr ? QPointF(area->contentsRect().topLeft()) : QPointF();
}

// The size that goes with ClientInset; PlaceControl takes it from the widget's full size to find
// the border.
QSize ClientSize(const QWidget& control) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(&control);
    return area != nullptr ? area->contentsRect().size() : control.size();
}

// A control takes input only if neither it nor a window above it, up to its top-level window, is
// disabled. A modal dialog can thus block every control of the dialog under it by disabling that
// one window.
bool InputEnabled(HWND window) {
    for (const WindowRecord* record = LookupWindow(window); record != nullptr;
         record = LookupWindow(record->parent)) {
        if ((record->style & WS_DISABLED) != 0)
            return false;
        // The disabled test comes first so that the top-level window itself is still counted
        // before the walk ends here.
        if ((record->style & WS_CHILD) == 0)
            break;
    }
    return true;
}

}  // namespace

// Turns a control's Qt input into messages; replayed events pass.
class WidgetWindows::InputFilter : public QObject {
public:
    explicit InputFilter(WidgetWindows& owner) : owner_(owner) {}

protected:
    // Returning true keeps the event from the widget, which then acts only when ReplayInput sends
    // it the message. The watched object may be a part inside the control, such as a list's
    // viewport, so the control is looked up through its parents.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Replayed events pass through this same filter. Turned into messages again, they would
        // never reach the widget.
        if (owner_.Replaying())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const HWND window = widget ? ControlOf(widget) : 0;
        if (window == 0)
            return false;
        // A control's popup (a combo box's list) is Qt's own to run.
        QWidget* control = owner_.WidgetOf(window);
        // A popup is a Qt window of its own, so its window() differs from the control's even
        // though the parent chain leads to the control.
        if (control == nullptr || widget->window() != control->window())
            return false;
        // A control of a disabled dialog, one under a modal dialog, takes
        // no input.
        if (IsInput(event->type()) && !InputEnabled(window))
            return true;
        // The pointer's place on the screen is tested against the windows'.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick)
            if (DialogWidget* dialog = owner_.DialogOf(TopLevelOf(window)))
                dialog->FollowScreenPlace();
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                owner_.Input().Key(window, *static_cast<QKeyEvent*>(event));
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // A press that Qt follows with its double-click event is that
                // event.
                if (mouse->type() == QEvent::MouseButtonPress &&
                    (mouse->flags() & Qt::MouseEventCreatedDoubleClick))
                    return true;
                owner_.Pressed(window, *control, *mouse);
                return true;
            }
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // The event's own position is relative to the part that got it, so the place is
                // worked out again from the screen position. With a border of 1 pixel, a point at
                // (5, 5) in the list widget becomes (4, 4) in its client area.
                const QPointF local =
                    control->mapFromGlobal(mouse->globalPosition()) - ClientInset(*control);
                const QMouseEvent moved(mouse->type(), local, mouse->scenePosition(),
                                        mouse->globalPosition(), mouse->button(), mouse->buttons(),
                                        mouse->modifiers());
                owner_.Input().Mouse(window, moved, control->devicePixelRatioF());
                return true;
            }
            // The wheel is swallowed: it makes no message and does not scroll the widget.
            case QEvent::Wheel:
                return true;
            default:
                return false;
        }
    }

private:
    // The control whose widget holds widget.
    HWND ControlOf(QWidget* widget) const {
        // The nearest widget with a handle wins. Destroyed clears the property, so late events of
        // a dying control find no handle and are not turned into messages.
        for (QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
            const QVariant handle = up->property("win16_hwnd");
            if (handle.isValid())
                return static_cast<HWND>(handle.toUInt());
        }
        return 0;
    }

    WidgetWindows& owner_;
};

WidgetWindows::WidgetWindows(InputTranslator& input, std::function<void()> noted)
    : input_(input), noted_(std::move(noted)), filter_(std::make_unique<InputFilter>(*this)) {
    // The instance made last is the one Current returns.
    TheCurrent() = this;
}

WidgetWindows::~WidgetWindows() {
    // Placed controls are children of the dialog widgets, so they are deleted before the dialogs
    // that would otherwise delete them.
    for (auto& [window, widget] : controls_)
        delete widget.data();
    controls_.clear();
    dialogs_.clear();
    // A later instance may have taken the place, and must keep it.
    if (TheCurrent() == this)
        TheCurrent() = nullptr;
}

WidgetWindows* WidgetWindows::Current() {
    return TheCurrent();
}

// Takes only top-level dialogs; controls come in through Attach. The widget is made here but stays
// unshown until Shown is called.
bool WidgetWindows::Created(HWND window) {
    if (IsChild(window) || !IsDialogWindow(window))
        return false;
    dialogs_.emplace(window, std::make_unique<DialogWidget>(window, input_));
    return true;
}

// A window may end from its own notification, while Qt is still in the
// widget's event: the widget leaves the screen now and goes once Qt is done.
bool WidgetWindows::Destroyed(HWND window) {
    // Half of a double-byte character may still be waiting. Left behind, it would join the first
    // character of a later window that gets the same handle.
    lead_bytes_.erase(window);
    if (const auto found = controls_.find(window); found != controls_.end()) {
        if (QWidget* widget = found->second.data()) {
            widget->hide();
            // Without the property the filter no longer makes messages for a window that has
            // ended.
            widget->setProperty("win16_hwnd", QVariant());
            // Detached from the dialog, the widget is not deleted along with it but lives until
            // deleteLater takes effect.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        controls_.erase(found);
        return true;
    }
    const auto dialog = dialogs_.find(window);
    if (dialog == dialogs_.end())
        return false;
    // Erasing the entry with its pointer still in place would delete the widget at once, perhaps
    // inside its own event. After release, deleteLater is what ends it.
    DialogWidget* widget = dialog->second.release();
    dialogs_.erase(dialog);
    widget->hide();
    widget->deleteLater();
    return true;
}

// Handles three kinds of window in turn: a control with a widget, a dialog, and a child without a
// widget that is drawn as part of its dialog's picture.
bool WidgetWindows::Shown(HWND window, bool visible) {
    if (QWidget* widget = WidgetOf(window)) {
        // A control whose dialog is not kept here stays hidden, because a widget without a parent
        // would open as a window of its own.
        widget->setVisible(visible && DialogOf(TopLevelOf(window)) != nullptr);
        return true;
    }
    if (DialogWidget* dialog = DialogOf(window)) {
        if (visible) {
            // The window manager keeps a dialog over its owner. A shown plain
            // window counts too: a full-screen one stays in a layer above
            // every window not known as its own, so a dialog left out is
            // mapped and takes keys but is never seen.
            const WindowRecord* record = LookupWindow(window);
            const HWND owner_window = record != nullptr ? record->owner : 0;
            if (DialogWidget* owner = DialogOf(owner_window)) {
                // winId makes Qt create the native window; until then windowHandle may be null and
                // there is nothing to link.
                dialog->winId();
                owner->winId();
                dialog->windowHandle()->setTransientParent(owner->windowHandle());
            } else if (QWindow* shown = owner_window != 0 ? QtWindowOf(owner_window) : nullptr;
                       shown != nullptr && shown->isVisible()) {
                dialog->winId();
                dialog->windowHandle()->setTransientParent(shown);
            }
            // The owner is set before the dialog is shown, so the window manager knows of it when
            // the window appears.
            dialog->ShowPlaced();
        } else {
            dialog->hide();
        }
        return true;
    }
    // A child that draws itself changes what its dialog shows.
    if (DialogWidget* dialog = DialogOf(TopLevelOf(window)); dialog && IsChild(window)) {
        dialog->Present();
        return true;
    }
    return false;
}

// For a dialog nothing is changed in Qt: InputEnabled reads WS_DISABLED from the record whenever
// input comes. Only a control's widget is switched, which also changes its look.
bool WidgetWindows::Enabled(HWND window, bool enabled) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return DialogOf(window) != nullptr;
    widget->setEnabled(enabled);
    return true;
}

// Only a dialog's title is set here. For any other window the result just tells whether it has a
// control widget.
bool WidgetWindows::TextChanged(HWND window) {
    DialogWidget* dialog = DialogOf(window);
    const WindowRecord* record = LookupWindow(window);
    if (dialog == nullptr || record == nullptr)
        return WidgetOf(window) != nullptr;
    std::string title;
    // Text that cannot be converted leaves the old title standing.
    if (Cp932ToUtf8(record->text, title))
        dialog->setWindowTitle(QString::fromStdString(title));
    return true;
}

bool WidgetWindows::Activated(HWND window) {
    DialogWidget* dialog = DialogOf(TopLevelOf(window));
    if (dialog == nullptr)
        return false;
    // A hidden dialog is not activated, and one that is active already is not asked again.
    if (dialog->isVisible() && !dialog->isActiveWindow())
        dialog->activateWindow();
    return true;
}

// A control is placed anew from its record. A child without a widget has nothing to move in Qt, so
// its dialog is presented again with the child in its new place.
bool WidgetWindows::Moved(HWND window) {
    if (QWidget* widget = WidgetOf(window)) {
        PlaceControl(window, *widget);
        return true;
    }
    if (DialogWidget* dialog = DialogOf(window)) {
        dialog->Place();
        dialog->FollowScreenPlace();
        dialog->Present();
        return true;
    }
    if (DialogWidget* dialog = DialogOf(TopLevelOf(window))) {
        dialog->Present();
        return true;
    }
    return false;
}

// A control repaints its own widget; any other window inside a dialog is shown by presenting the
// whole dialog.
bool WidgetWindows::Presented(HWND window) {
    if (QWidget* widget = WidgetOf(window)) {
        widget->update();
        return true;
    }
    DialogWidget* dialog = DialogOf(TopLevelOf(window));
    if (dialog == nullptr)
        return false;
    dialog->Present();
    return true;
}

void WidgetWindows::FocusChanged(HWND window) {
    // With no focus, keys go to the active window: Qt's focus leaves the
    // control it was on.
    if (window == 0) {
        QWidget* focus = QApplication::focusWidget();
        // Only a widget that carries a handle itself gives up the focus; focus anywhere else in Qt
        // is left alone.
        if (focus != nullptr && focus->property("win16_hwnd").isValid())
            focus->window()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* widget = WidgetOf(window)) {
        widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A focused child without a widget leaves Qt's focus on the dialog widget.
    if (DialogWidget* dialog = DialogOf(TopLevelOf(window)))
        dialog->setFocus(Qt::OtherFocusReason);
}

// The request is posted, not carried out here, so the window's procedure decides later whether to
// close. noted_ is called only if the message was posted.
void WidgetWindows::CloseRequested(HWND window) {
    if (PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0) && noted_)
        noted_();
}

void WidgetWindows::SetInputMethodEnabled(bool enabled) {
    for (auto& [window, widget] : controls_) {
        // The cast gives null for a control that is no line edit and for an entry without a
        // widget. Fields that hide their text, such as password fields, are skipped too and keep
        // their setting.
        auto* edit = qobject_cast<QLineEdit*>(widget.data());
        if (edit == nullptr || edit->echoMode() != QLineEdit::Normal)
            continue;
        edit->setAttribute(Qt::WA_InputMethodEnabled, enabled);
        // The field with the focus has been asked already, so the input method is told to ask
        // again.
        if (edit->hasFocus())
            QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    }
}

void WidgetWindows::SetCursor(const QCursor& cursor) {
    for (auto& [window, dialog] : dialogs_) {
        dialog->setCursor(cursor);
        // The parts are set one by one because a widget with a cursor of its own, as a line edit
        // has, does not follow its parent's.
        for (QWidget* part : dialog->findChildren<QWidget*>())
            part->setCursor(cursor);
    }
}

HWND WidgetWindows::HandleOf(const QWindow* window) const {
    // The null test is needed because a dialog without a native window has a null windowHandle,
    // which would match a null window.
    for (const auto& [handle, dialog] : dialogs_)
        if (window != nullptr && dialog->windowHandle() == window)
            return handle;
    return 0;
}

// Finds a dialog by its own handle only. Callers holding a control's handle go through TopLevelOf
// first.
DialogWidget* WidgetWindows::DialogOf(HWND window) const {
    const auto found = dialogs_.find(window);
    return found != dialogs_.end() ? found->second.get() : nullptr;
}

// Null means that the window has no entry or that the entry no longer holds a widget, so a caller
// need not tell the two apart.
QWidget* WidgetWindows::WidgetOf(HWND window) const {
    const auto found = controls_.find(window);
    return found != controls_.end() ? found->second.data() : nullptr;
}

void WidgetWindows::Attach(HWND window, QWidget* widget) {
    if (widget == nullptr || !IsWindow(window))
        return;
    // A window has one widget at most. The old one is deleted at once here, not later as in
    // Destroyed.
    if (QWidget* old = WidgetOf(window))
        delete old;
    widget->setProperty("win16_hwnd", static_cast<uint>(window));
    // Clicks and Tab must not move Qt's focus by themselves. FocusChanged moves it with setFocus,
    // which works whatever the policy is.
    widget->setFocusPolicy(Qt::NoFocus);
    controls_[window] = widget;
    WatchInput(*widget);
    // This makes the widget a child of its dialog, and has to happen before setVisible below.
    PlaceControl(window, *widget);
    const WindowRecord* record = LookupWindow(window);
    widget->setEnabled((record->style & WS_DISABLED) == 0);
    widget->setVisible(IsWindowVisible(window) && DialogOf(TopLevelOf(window)) != nullptr);
}

// Qt delivers input to the innermost part under the pointer or with the focus, so the parts need
// the filter as well as the control. Only the parts that exist now are covered; one made later
// would not be watched.
void WidgetWindows::WatchInput(QWidget& widget) {
    widget.installEventFilter(filter_.get());
    for (QWidget* part : widget.findChildren<QWidget*>()) {
        part->installEventFilter(filter_.get());
        part->setFocusPolicy(Qt::NoFocus);
    }
}

void WidgetWindows::PlaceControl(HWND window, QWidget& widget) {
    const WindowRecord* record = LookupWindow(window);
    const HWND top = TopLevelOf(window);
    DialogWidget* dialog = DialogOf(top);
    if (record == nullptr)
        return;
    // Done only when the parent differs, since setParent hides the widget.
    if (dialog != nullptr && widget.parentWidget() != dialog)
        widget.setParent(dialog);
    POINT origin{0, 0};
    // Adds up the positions of the control and of each child window around it: a control at x 10
    // in a child at x 20 lies at 30 in the dialog. The top-level window has no WS_CHILD, so its
    // place on the screen is not added.
    for (const WindowRecord* up = record; up != nullptr && (up->style & WS_CHILD) != 0;
         up = LookupWindow(up->parent)) {
        origin.x += up->x;
        origin.y += up->y;
    }
    const qreal ratio = dialog != nullptr ? dialog->devicePixelRatioF() : 1.0;
    // Records hold device pixels, Qt logical ones. The position is cut to whole pixels and the
    // size rounded up, so that the widget is not smaller than its window: at ratio 1.5, x 10
    // becomes 6 and width 25 becomes 17.
    widget.setGeometry(static_cast<int>(origin.x / ratio), static_cast<int>(origin.y / ratio),
                       static_cast<int>(std::ceil(record->width / ratio)),
                       static_cast<int>(std::ceil(record->height / ratio)));
    // Points on the screen convert to the client area Qt measures from: inside
    // the frame, and where whole logical pixels put the widget when the
    // record's device pixels fall between them.
    const QPointF client = (QPointF(widget.pos()) + ClientInset(widget)) * ratio;
    WindowRecord* placed = LookupWindow(window);
    // The distance, in device pixels, from the record's origin to the real client area. In the
    // example above, without a border, the widget at 6 lies at 6 * 1.5 = 9, so the offset is 9 -
    // 10 = -1.
    placed->client_offset = POINT{static_cast<int>(std::lround(client.x())) - origin.x,
                                  static_cast<int>(std::lround(client.y())) - origin.y};
    const QSizeF border = QSizeF(widget.size()) - QSizeF(ClientSize(widget));
    // What the border takes from the width and height together: 1 logical pixel on each side is 2,
    // or 3 device pixels at ratio 1.5.
    placed->client_shrink = POINT{static_cast<int>(std::lround(border.width() * ratio)),
                                  static_cast<int>(std::lround(border.height() * ratio))};
}

// Rebuilds a press in the control's client coordinates for the translator, for the same reason as
// the filter does with moves and releases. The pressed button is added to the held ones in case
// the event did not list it.
void WidgetWindows::Pressed(HWND window, const QWidget& control, const QMouseEvent& press) {
    const qreal ratio = control.devicePixelRatioF();
    const QPointF local = control.mapFromGlobal(press.globalPosition()) - ClientInset(control);
    // Qt's double-click event is a second press it judged so itself (a
    // test's, or the window system's).
    QMouseEvent moved(press.type(), local, press.scenePosition(), press.globalPosition(),
                      press.button(), press.buttons() | press.button(), press.modifiers());
    // A newly built event does not carry the time over, and the translator stores it with the
    // press and compares it for double-clicks.
    moved.setTimestamp(press.timestamp());
    input_.Mouse(window, moved, ratio);
}

// The second pass: gives the control's widget the Qt event that a message stands for. False means
// that there is no widget or that the message is not one handled here; true means it was dealt
// with, even if no event was sent, as for a lead byte.
bool WidgetWindows::ReplayInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* control = WidgetOf(window);
    if (control == nullptr)
        return false;
    // A count and not a flag, because a replayed event may run code that replays another one. Done
    // lowers it again on every way out.
    ++replaying_;
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{replaying_};
    MouseKind mouse{};
    if (MouseKindOf(message, mouse)) {
        const qreal ratio = control->devicePixelRatioF();
        // The coordinates are signed: a pointer dragged one pixel left of the control arrives as
        // 0xFFFF and must read as -1, not 65535.
        const DWORD point = static_cast<DWORD>(lParam);
        const QPointF at = QPointF(static_cast<short>(LOWORD(point)) / ratio,
                                   static_cast<short>(HIWORD(point)) / ratio) +
                           ClientInset(*control);
        // Qt's sendEvent does not look for the part under the pointer, so the part is found here.
        // A point on no part, or outside the control, goes to the control itself.
        QWidget* target = control->childAt(at.toPoint());
        if (target == nullptr)
            target = control;
        const QPointF local = target->mapFrom(control, at);
        Qt::MouseButtons buttons = MouseButtons(wParam);
        // Windows' wParam holds the buttons after the change, Qt's too.
        if (mouse.type == QEvent::MouseButtonPress)
            buttons |= mouse.button;
        const QPointF global = target->mapToGlobal(local);
        // Qt's views take a double-click as a press followed by the
        // double-click on the row pressed.
        if (mouse.type == QEvent::MouseButtonDblClick) {
            QMouseEvent press(QEvent::MouseButtonPress, local, global, mouse.button,
                              buttons | mouse.button, MouseModifiers(wParam));
            QApplication::sendEvent(target, &press);
            // The press may have run program code that ended the window or gave it another widget.
            // The target may then be gone, so the double-click is dropped.
            if (!IsWindow(window) || WidgetOf(window) != control)
                return true;
            buttons |= mouse.button;
        }
        QMouseEvent event(mouse.type, local, global, mouse.button, buttons, MouseModifiers(wParam));
        QApplication::sendEvent(target, &event);
        return true;
    }
    // A part inside the control may hold the focus, such as the edit field of a combo box, and
    // then gets the key. Focus elsewhere does not matter: the message names the control.
    QWidget* focus = QApplication::focusWidget();
    QWidget* target =
        focus != nullptr && (focus == control || control->isAncestorOf(focus)) ? focus : control;
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP: {
            // The modifiers held when the key was typed, not those held now.
            const Qt::KeyboardModifiers modifiers =
                KeyModifiers(KeyModifiersOf(window, message, wParam, lParam));
            // A key's text comes with WM_CHAR. Only the space bar keeps its
            // text for widgets that take none: Qt's views read a space
            // without text as a search for any row.
            const bool takes_text = target->testAttribute(Qt::WA_InputMethodEnabled);
            const QString text =
                wParam == VK_SPACE && !takes_text ? QStringLiteral(" ") : QString();
            // The empty text keeps an edit field from typing the character here and again at
            // WM_CHAR.
            QKeyEvent event(message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease,
                            QtKeyOf(wParam), modifiers, text);
            QApplication::sendEvent(target, &event);
            return true;
        }
        case WM_CHAR: {
            const auto byte = static_cast<unsigned char>(wParam);
            std::string bytes;
            // A double-byte character arrives as two messages, and Qt needs it whole. Byte 0x82 is
            // kept for the window without an event; when 0xA0 follows, the pair is converted and
            // sent as one character.
            if (const auto lead = lead_bytes_.find(window); lead != lead_bytes_.end()) {
                bytes = {static_cast<char>(lead->second), static_cast<char>(byte)};
                lead_bytes_.erase(lead);
            } else if (IsDBCSLeadByte(byte)) {
                lead_bytes_[window] = byte;
                return true;
            } else {
                bytes = std::string(1, static_cast<char>(byte));
            }
            // The test below looks at the last byte only. That is enough for pairs too, as the
            // second byte of a code page 932 character is never below 0x40. Backspace (0x08) stops
            // there, having acted through WM_KEYDOWN.
            std::string utf8;
            // Control characters are keys the key messages already gave.
            if (byte < 0x20 || !Cp932ToUtf8(bytes, utf8))
                return true;
            // Key_unknown makes the event carry text alone, so the widget types it without also
            // taking it for a command key.
            QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                            QString::fromStdString(utf8));
            QApplication::sendEvent(target, &event);
            return true;
        }
        default:
            return false;
    }
}

// Null when there is no WidgetWindows at the moment as well as when the window has no control
// widget.
QWidget* ControlWidget(HWND window) {
    WidgetWindows* windows = WidgetWindows::Current();
    return windows != nullptr ? windows->WidgetOf(window) : nullptr;
}

}  // namespace win16::user::qt
