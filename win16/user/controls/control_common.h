#pragma once

// What every control procedure shares: its widget, notifications to its
// dialog, text in code page 932 and input handed on to the widget.

#include <QString>
#include <QWidget>
#include <string>

#include "win16/user/far_pointer.h"
#include "win16/user/user_types.h"
#include "win16/user/window_styles.h"

namespace win16::user::controls {

// Registers BUTTON, STATIC, EDIT, LISTBOX and COMBOBOX once and sets the
// icons' size for the screen; false when a class could not be registered.
bool RegisterControlClasses();

// The control's widget as its type, else nullptr.
template <typename W>
W* WidgetAs(HWND window);
QWidget* WidgetOf(HWND window);
void Attach(HWND window, QWidget* widget);

// WM_COMMAND to the parent with the control's id and code.
void Notify(HWND window, WORD code);
// The text of the program (code page 932) for Qt, and back; text code page
// 932 cannot hold gives false.
QString ToQt(const char* cp932);
bool FromQt(const QString& text, std::string& cp932);
// "&x" shown as an underlined x: Qt's "&" is the same, and "&&" a plain "&".
// With no_prefix every "&" is shown as it is.
QString LabelText(const char* cp932, bool no_prefix);
// A disabled label draws its text in the system's grey text colour, which
// stays readable on the button face the dialog is painted with.
void UseGrayText(QWidget& widget);

// The handling every control shares: input messages go on to the widget,
// WM_SETTEXT/WM_GETTEXT keep the text in the window, the rest to
// DefWindowProc.
LRESULT ControlDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool IsInputMessage(UINT message);

}  // namespace win16::user::controls

#include "win16/user/qt/widget_windows.h"

template <typename W>
W* win16::user::controls::WidgetAs(HWND window) {
    return qobject_cast<W*>(WidgetOf(window));
}
