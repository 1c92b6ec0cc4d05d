// Buttons: push and default push buttons, check boxes (automatic or left to
// the program), automatic radio buttons that clear the rest of their group,
// and group boxes, each a Qt button widget.

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "win16/user/control_styles.h"
#include "win16/user/controls/control_classes.h"
#include "win16/user/controls/control_common.h"
#include "win16/user/dialog.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

namespace win16::user::controls {
namespace {

// On this message the procedure clicks the button widget, provided the window is enabled.
constexpr UINT kButtonClick = 0x00F5;

// Reads the window's style at each call, so a kind changed by BM_SETSTYLE counts from the next
// message or click on. A style of 0x50010009 gives 0x09, BS_AUTORADIOBUTTON.
DWORD Kind(HWND window) {
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsPush(DWORD kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

bool IsRadio(DWORD kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The automatic radio button checks itself and clears the others of its
// group, as the click does on Windows.
void CheckInGroup(HWND window) {
    const HWND dialog = GetParent(window);
    SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
    // The walk goes round the group and ends on coming back to the window, or on 0 when there is
    // no further item.
    for (HWND other = GetNextDlgGroupItem(dialog, window, FALSE); other != 0 && other != window;
         other = GetNextDlgGroupItem(dialog, other, FALSE)) {
        // A group may hold other controls too; their checks stay as they are.
        if ((static_cast<DWORD>(GetWindowLong(other, GWL_STYLE)) & BS_TYPEMASK) ==
            BS_AUTORADIOBUTTON)
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// A click changes the check only as the button's kind says: the program
// checks a plain check box or radio button itself.
template <typename Base>
class ButtonWidget : public Base {
public:
    explicit ButtonWidget(HWND window) : window_(window) {}

protected:
    // Qt calls this during a click, before it emits clicked. Doing nothing in the default case is
    // what keeps Qt from toggling a plain check box or radio button by itself.
    void nextCheckState() override {
        switch (Kind(window_)) {
            case BS_AUTOCHECKBOX:
                // Sent as a message, so a click takes the same path as the program's own
                // BM_SETCHECK.
                SendMessage(window_, BM_SETCHECK, this->isChecked() ? 0 : 1, 0);
                break;
            case BS_AUTORADIOBUTTON:
                CheckInGroup(window_);
                break;
            default:
                break;
        }
    }

private:
    HWND window_;
};

// Used at creation and for each WM_SETTEXT. The shortcut must be cleared after setText, which
// derives a new one from the "&" in the label.
void SetLabel(QAbstractButton* button, const char* text) {
    button->setText(LabelText(text, false));
    // Mnemonics are the dialog manager's; Qt's own shortcut would press the
    // button behind its back.
    button->setShortcut(QKeySequence());
}

// The kind picks the widget class once; a later BM_SETSTYLE changes the style bits but not the
// class. A group box returns early because QGroupBox is no QAbstractButton and has no click to
// report.
QWidget* MakeWidget(HWND window, const CREATESTRUCT& create) {
    const DWORD kind = static_cast<DWORD>(create.style) & BS_TYPEMASK;
    QAbstractButton* button = nullptr;
    if (kind == BS_GROUPBOX) {
        auto* box = new QGroupBox(LabelText(create.lpszName, false));
        // A frame lets the pointer through to what lies in it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        UseGrayText(*box);
        return box;
    }
    if (IsRadio(kind)) {
        auto* radio = new ButtonWidget<QRadioButton>(window);
        // Qt would group radio buttons by their parent widget and refuse to uncheck the checked
        // one. Groups here are the dialog's, and CheckInGroup has to be able to clear any of them.
        radio->setAutoExclusive(false);
        button = radio;
    } else if (IsPush(kind)) {
        auto* push = new QPushButton();
        // Keeps Qt from making a focused button the default one; the mark follows
        // BS_DEFPUSHBUTTON, here and in BM_SETSTYLE.
        push->setAutoDefault(false);
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        button = push;
    } else {
        button = new ButtonWidget<QCheckBox>(window);
    }
    SetLabel(button, create.lpszName);
    UseGrayText(*button);
    // By the time clicked arrives, nextCheckState has run, so a parent that asks BM_GETCHECK on
    // BN_CLICKED gets the new state. setChecked does not emit clicked, so BM_SETCHECK sends no
    // notification.
    QObject::connect(button, &QAbstractButton::clicked, [window] { Notify(window, BN_CLICKED); });
    return button;
}

// Tells the dialog manager what the button is: a default push button gives DLGC_BUTTON with
// DLGC_DEFPUSHBUTTON, a check box DLGC_BUTTON alone.
LRESULT DialogCode(HWND window) {
    const DWORD kind = Kind(window);
    if (kind == BS_GROUPBOX)
        return DLGC_STATIC;
    if (IsPush(kind))
        return DLGC_BUTTON | (kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    return DLGC_BUTTON | (IsRadio(kind) ? DLGC_RADIOBUTTON : 0);
}

}  // namespace

LRESULT ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = FarObject<const CREATESTRUCT>(lParam);
            // Returning -1 from WM_CREATE makes the creation of the window fail.
            if (create == nullptr)
                return -1;
            Attach(window, MakeWidget(window, *create));
            return 0;
        }
        case WM_GETDLGCODE:
            return DialogCode(window);
        case BM_GETCHECK: {
            const auto* button = WidgetAs<QAbstractButton>(window);
            return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        }
        case BM_SETCHECK:
            if (auto* button = WidgetAs<QAbstractButton>(window); button && !IsPush(Kind(window))) {
                button->setCheckable(true);
                button->setChecked(wParam != 0);
            }
            return 0;
        case BM_SETSTYLE: {
            // Only the kind bits are replaced: style 0x50010001 with wParam 0 becomes 0x50010000,
            // and the push button loses its default mark.
            const LONG style = GetWindowLong(window, GWL_STYLE);
            SetWindowLong(window, GWL_STYLE,
                          (style & ~static_cast<LONG>(BS_TYPEMASK)) |
                              static_cast<LONG>(wParam & BS_TYPEMASK));
            if (auto* push = WidgetAs<QPushButton>(window))
                push->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            return 0;
        }
        case kButtonClick:
            // click() runs the same steps as the user's click, nextCheckState and then BN_CLICKED.
            if (auto* button = WidgetAs<QAbstractButton>(window); button && IsWindowEnabled(window))
                button->click();
            return 0;
        case WM_SETTEXT: {
            // The window keeps its own copy of the text; the widget is then given the same text to
            // show.
            const LRESULT kept = DefWindowProc(window, message, wParam, lParam);
            const char* text = FarObject<const char>(lParam);
            if (auto* button = WidgetAs<QAbstractButton>(window))
                SetLabel(button, text);
            else if (auto* box = WidgetAs<QGroupBox>(window))
                box->setTitle(LabelText(text, false));
            return kept;
        }
        case WM_LBUTTONDOWN:
            // The focus moves before the press is handed to the widget. A group box never takes
            // it.
            if (Kind(window) != BS_GROUPBOX && GetFocus() != window)
                SetFocus(window);
            return ControlDefault(window, message, wParam, lParam);
        default:
            return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace win16::user::controls
