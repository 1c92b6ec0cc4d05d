// Single-line edits: text in code page 932, a limit counted in its bytes
// (EM_LIMITTEXT), password echo (ES_PASSWORD), and EN_SETFOCUS, EN_KILLFOCUS
// and EN_CHANGE to the dialog. The input method composes into the widget.

#include <QLineEdit>
#include <QValidator>
#include <cstring>

#include "win16/kernel/text.h"
#include "win16/user/control_styles.h"
#include "win16/user/controls/control_classes.h"
#include "win16/user/controls/control_common.h"
#include "win16/user/dialog.h"
#include "win16/user/input_state.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"

namespace win16::user::controls {
namespace {

// Windows' limit of an edit nobody limited.
constexpr int kDefaultLimit = 30000;

// Refuses any change that would hold more bytes of code page 932 than the
// limit, or a character that code page 932 cannot hold; so typing, pasting
// and the input method are all held to it.
class ByteLimit : public QValidator {
public:
    explicit ByteLimit(QObject* parent) : QValidator(parent) {}
    void SetLimit(int limit) { limit_ = limit; }

    State validate(QString& input, int&) const override {
        std::string bytes;
        if (!FromQt(input, bytes) || static_cast<int>(bytes.size()) > limit_)
            return Invalid;
        return Acceptable;
    }

private:
    int limit_ = kDefaultLimit;
};

QLineEdit* EditOf(HWND window) {
    return WidgetAs<QLineEdit>(window);
}

ByteLimit* LimitOf(QLineEdit& edit) {
    return const_cast<ByteLimit*>(static_cast<const ByteLimit*>(edit.validator()));
}

std::string TextOf(HWND window) {
    std::string text;
    if (const QLineEdit* edit = EditOf(window))
        (void)FromQt(edit->text(), text);
    return text;
}

// Positions are counted in bytes of code page 932, as the program counts
// its text; Qt counts UTF-16 units.
int ByteOffset(const QString& text, qsizetype index) {
    std::string bytes;
    (void)FromQt(text.left(index), bytes);
    return static_cast<int>(bytes.size());
}

qsizetype IndexAtByte(const QString& text, int offset) {
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (bytes >= offset)
            return i;
        std::string one;
        (void)FromQt(QString(text[i]), one);
        bytes += static_cast<int>(one.size());
    }
    return text.size();
}

LRESULT Selection(const QLineEdit& edit) {
    const QString text = edit.text();
    // With nothing selected, the selection is the caret.
    qsizetype start = edit.cursorPosition();
    qsizetype end = start;
    if (edit.hasSelectedText()) {
        start = edit.selectionStart();
        end = start + edit.selectedText().size();
    }
    return MAKELONG(static_cast<WORD>(ByteOffset(text, start)),
                    static_cast<WORD>(ByteOffset(text, end)));
}

}  // namespace

LRESULT EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = FarObject<const CREATESTRUCT>(lParam);
            if (create == nullptr)
                return -1;
            auto* edit = new QLineEdit();
            edit->setValidator(new ByteLimit(edit));
            if (create->style & ES_PASSWORD)
                edit->setEchoMode(QLineEdit::Password);
            if (create->style & ES_READONLY)
                edit->setReadOnly(true);
            edit->setText(ToQt(create->lpszName));
            QObject::connect(edit, &QLineEdit::textChanged,
                             [window] { Notify(window, EN_CHANGE); });
            Attach(window, edit);
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFOCUS:
            Notify(window, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (QLineEdit* edit = EditOf(window))
                edit->deselect();
            Notify(window, EN_KILLFOCUS);
            return 0;
        case WM_SETTEXT: {
            DefWindowProc(window, message, wParam, lParam);
            const char* text = FarObject<const char>(lParam);
            if (QLineEdit* edit = EditOf(window))
                edit->setText(ToQt(text != nullptr ? text : ""));
            return TRUE;
        }
        case WM_GETTEXT: {
            auto* buffer = FarObject<char>(lParam);
            if (buffer == nullptr || wParam == 0)
                return 0;
            lstrcpyn(buffer, TextOf(window).c_str(), static_cast<int>(wParam));
            return lstrlen(buffer);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(TextOf(window).size());
        case EM_LIMITTEXT:
            if (QLineEdit* edit = EditOf(window))
                LimitOf(*edit)->SetLimit(wParam == 0 ? kDefaultLimit : static_cast<int>(wParam));
            return 0;
        case EM_SETSEL:
            if (QLineEdit* edit = EditOf(window)) {
                const QString text = edit->text();
                const qsizetype start = IndexAtByte(text, LOWORD(static_cast<DWORD>(lParam)));
                const qsizetype end = IndexAtByte(text, HIWORD(static_cast<DWORD>(lParam)));
                edit->setSelection(static_cast<int>(start), static_cast<int>(end - start));
            }
            return 0;
        case EM_GETSEL: {
            const QLineEdit* edit = EditOf(window);
            return edit != nullptr ? Selection(*edit) : 0;
        }
        case WM_LBUTTONDOWN:
            if (GetFocus() != window)
                SetFocus(window);
            return ControlDefault(window, message, wParam, lParam);
        default:
            return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace win16::user::controls
