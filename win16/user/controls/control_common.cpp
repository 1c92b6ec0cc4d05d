/*
 * Ties control windows to their Qt widgets and carries input, text and notifications between the
 * two. A control procedure attaches its widget on WM_CREATE, finds it again by window handle and
 * passes what it does not handle to ControlDefault. Events go back to the parent as WM_COMMAND.
 * The window classes must be registered before such controls can be created.
 */
#include "win16/user/controls/control_common.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

#include "win16/kernel/cp932.h"
#include "win16/user/controls/control_classes.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/sys_colors.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"

namespace win16::user::controls {

QWidget* WidgetOf(HWND window) {
    return qt::ControlWidget(window);
}

// Takes the widget over. With no WidgetWindows it is deleted at once, so callers must not use
// their pointer afterwards but look the widget up again.
void Attach(HWND window, QWidget* widget) {
    if (qt::WidgetWindows* windows = qt::WidgetWindows::Current())
        windows->Attach(window, widget);
    else
        delete widget;
}

void Notify(HWND window, WORD code) {
    const HWND parent = GetParent(window);
    // The low word of lParam is the control's handle, the high word the code: window 0x0124 with
    // code 1 gives 0x00010124.
    if (parent != 0)
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetWindowWord(window, GWW_ID)),
                    MAKELONG(window, code));
}

void UseGrayText(QWidget& widget) {
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    const QColor colour(GetRValue(gray), GetGValue(gray), GetBValue(gray));
    QPalette palette = widget.palette();
    // Widgets differ in the role they draw their text with, so all three are set, for the disabled
    // state only.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, colour);
    widget.setPalette(palette);
}

QString ToQt(const char* cp932) {
    std::string utf8;
    // Null and text that does not convert both give an empty string.
    if (cp932 == nullptr || !Cp932ToUtf8(cp932, utf8))
        return {};
    return QString::fromStdString(utf8);
}

bool FromQt(const QString& text, std::string& cp932) {
    return Utf8ToCp932(text.toStdString(), cp932);
}

QString LabelText(const char* cp932, bool no_prefix) {
    QString text = ToQt(cp932);
    // "R&D" becomes "R&&D", which Qt shows as "R&D".
    if (no_prefix)
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

LRESULT ControlDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsInputMessage(message)) {
        if (qt::WidgetWindows* windows = qt::WidgetWindows::Current())
            windows->ReplayInput(window, message, wParam, lParam);
        // Input ends here even when there is no widget to take it; DefWindowProc never sees it.
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool RegisterControlClasses() {
    // Icons are 32 pixels at 96 DPI and grow with the screen's scale.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetIconSize(static_cast<int>(std::lround(32 * screen->devicePixelRatio())));
    // Runs on the first call only; later calls return the same result, though the icon size above
    // is set each time. At a ratio of 1.5 that is 48.
    static const bool registered = [] {
        struct Entry {
            const char* name;
            WNDPROC procedure;
            UINT style;
        };
        // A list box tells of a double-click (LBN_DBLCLK).
        const Entry entries[] = {{"BUTTON", ButtonWndProc, 0},
                                 {"STATIC", StaticWndProc, 0},
                                 {"EDIT", EditWndProc, 0},
                                 {"LISTBOX", ListBoxWndProc, CS_DBLCLKS},
                                 {"COMBOBOX", ComboBoxWndProc, 0}};
        bool all = true;
        for (const Entry& entry : entries) {
            // A name that already has a class keeps it, and this does not count as a failure.
            if (FindWindowClass(entry.name) != nullptr)
                continue;
            WNDCLASS control_class{};
            control_class.style = CS_GLOBALCLASS | entry.style;
            control_class.lpfnWndProc = entry.procedure;
            control_class.lpszClassName = entry.name;
            // RegisterClass stands first, so one failure does not stop the remaining classes from
            // being registered.
            all = RegisterClass(&control_class) != 0 && all;
        }
        return all;
    }();
    return registered;
}

}  // namespace win16::user::controls
