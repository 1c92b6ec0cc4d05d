// Statics: left-aligned or centred labels whose "&x" shows as an underlined
// x (SS_NOPREFIX shows "&" as it is), and icons (SS_ICON: the module's icon
// its text names, or the one STM_SETICON gives).

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "win16/user/control_styles.h"
#include "win16/user/controls/control_classes.h"
#include "win16/user/controls/control_common.h"
#include "win16/user/controls/static_system_icons.h"
#include "win16/user/dialog.h"
#include "win16/user/icons.h"
#include "win16/user/messages.h"
#include "win16/user/system_icons.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_position.h"

namespace win16::user::controls {
namespace {

// The label as rich text, so the mnemonic is drawn underlined however the
// style treats "&" in plain labels.
QString RichLabel(const char* cp932, bool no_prefix) {
    const QString text = ToQt(cp932);
    QString rich;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!no_prefix && c == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            const QString next = QString(text[i]).toHtmlEscaped();
            rich += text[i] == QLatin1Char('&') ? next : QLatin1String("<u>") + next + "</u>";
            continue;
        }
        // A line feed breaks the line, as in a message box's text.
        rich += c == QLatin1Char('\n') ? QStringLiteral("<br>") : QString(c).toHtmlEscaped();
    }
    return rich;
}

void ShowSystemIcon(QLabel& label, HICON icon);

// The size of the icon closest to an icon's size on this screen, or one of
// the system's icons in our own drawing. An icon static takes the icon's
// size, whatever its template gave it, as on Windows.
void ShowIcon(HWND window, QLabel& label, HICON icon) {
    if (icon != 0)
        SetWindowPos(window, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const std::span<const IconImage> images = IconImagesOf(icon);
    if (images.empty()) {
        ShowSystemIcon(label, icon);
        return;
    }
    const qreal ratio = label.devicePixelRatioF();
    const int wanted = GetSystemMetrics(SM_CXICON);
    const IconImage* chosen = &images.front();
    for (const IconImage& image : images)
        if (std::abs(image.width - wanted) < std::abs(chosen->width - wanted))
            chosen = &image;
    if (chosen->pixels.size() < static_cast<std::size_t>(chosen->width) * chosen->width)
        return;
    QImage picture(reinterpret_cast<const uchar*>(chosen->pixels.data()), chosen->width,
                   chosen->width, chosen->width * 4, QImage::Format_ARGB32);
    QPixmap pixmap = QPixmap::fromImage(picture.copy());
    pixmap.setDevicePixelRatio(ratio);
    label.setPixmap(pixmap);
}

void ShowText(HWND window, QLabel& label, const char* text) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    label.setText(RichLabel(text, (style & SS_NOPREFIX) != 0));
}

void ShowSystemIcon(QLabel& label, HICON icon) {
    const qreal ratio = label.devicePixelRatioF();
    const int side = static_cast<int>(std::lround(GetSystemMetrics(SM_CXICON) / ratio));
    const QPixmap picture = SystemIconPicture(SystemIconId(icon), side, ratio);
    if (picture.isNull())
        label.clear();
    else
        label.setPixmap(picture);
}

// The icon handles SS_ICON statics were given.
std::map<HWND, HICON>& Icons() {
    static std::map<HWND, HICON> icons;
    return icons;
}

}  // namespace

LRESULT StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = FarObject<const CREATESTRUCT>(lParam);
            if (create == nullptr)
                return -1;
            auto* label = new QLabel();
            label->setTextFormat(Qt::RichText);
            const DWORD kind = static_cast<DWORD>(create->style) & SS_TYPEMASK;
            label->setAlignment(kind == SS_CENTER  ? Qt::AlignHCenter | Qt::AlignTop
                                : kind == SS_RIGHT ? Qt::AlignRight | Qt::AlignTop
                                                   : Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
            // Labels let the pointer through, as they do on Windows.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            UseGrayText(*label);
            Attach(window, label);
            if (kind != SS_ICON) {
                ShowText(window, *label, create->lpszName);
            } else if (create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
                // An icon static's text names the module's icon.
                Icons()[window] = LoadIcon(create->hInstance, create->lpszName);
                ShowIcon(window, *label, Icons()[window]);
            }
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETICON: {
            const HICON previous = Icons()[window];
            Icons()[window] = static_cast<HICON>(wParam);
            if (auto* label = WidgetAs<QLabel>(window))
                ShowIcon(window, *label, Icons()[window]);
            return previous;
        }
        case STM_GETICON:
            return Icons()[window];
        case WM_DESTROY:
            Icons().erase(window);
            return ControlDefault(window, message, wParam, lParam);
        case WM_SETTEXT: {
            const LRESULT kept = DefWindowProc(window, message, wParam, lParam);
            const DWORD kind = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & SS_TYPEMASK;
            if (auto* label = WidgetAs<QLabel>(window); label && kind != SS_ICON)
                ShowText(window, *label, FarObject<const char>(lParam));
            return kept;
        }
        default:
            return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace win16::user::controls
