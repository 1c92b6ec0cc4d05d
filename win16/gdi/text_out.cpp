// Text through Qt: the glyphs are rendered into a coverage mask of the line's
// own size and blended into the surface here. Qt never paints on the surface
// itself, since its 32-bit formats would fill the top byte that ours keeps 0.

#include "win16/gdi/text_out.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <string>

#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/kernel/cp932.h"

namespace {

constexpr int kMaxTextHeight = 1024;

// Fonts need a Qt GUI application. The program makes its own before any
// window draws; tests and tools that draw text without one get an offscreen
// application here, made once and kept for the rest of the process.
bool EnsureGuiApplication() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
        return true;
    if (QCoreApplication::instance() != nullptr)
        return false;  // A non-GUI application already owns the process.
    static int argc = 3;
    static char name[] = "mirtea";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    return application != nullptr;
}

// Japanese-capable families in order of preference; Qt falls back to any
// font that has the glyphs when none of them is installed.
const QStringList& JapaneseFamilies() {
    static const QStringList families = {
        "Noto Sans CJK JP", "IPAGothic", "IPAexGothic",         "IPAPGothic",
        "TakaoGothic",      "VL Gothic", "Droid Sans Fallback",
    };
    return families;
}

QFont FontOfHeight(int pixel_height) {
    QFont font;
    font.setFamilies(JapaneseFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_height);
    return font;
}

std::optional<QString> Decode(std::string_view cp932) {
    std::string utf8;
    if (!win16::Cp932ToUtf8(cp932, utf8))
        return std::nullopt;
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool HeightAllowed(int pixel_height) {
    return pixel_height >= 1 && pixel_height <= kMaxTextHeight;
}

std::uint8_t Mix(std::uint32_t under, std::uint32_t over, int coverage, int shift) {
    const int a = int((under >> shift) & 0xFF);
    const int b = int((over >> shift) & 0xFF);
    return std::uint8_t(a + ((b - a) * coverage + 127) / 255);
}

// left and top may lie anywhere, far outside the surface included.
void Blend(win16::gdi::Surface& surface, const QImage& mask, long long left, long long top,
           COLORREF colour) {
    using win16::gdi::PixelFormat;
    const bool mono = surface.Format() == PixelFormat::Mono1;
    const std::uint32_t ink = win16::gdi::PixelIn(surface.Format(), colour);
    const int x0 = int(std::clamp<long long>(left, 0, surface.Width()));
    const int y0 = int(std::clamp<long long>(top, 0, surface.Height()));
    const int x1 = int(std::clamp<long long>(left + mask.width(), 0, surface.Width()));
    const int y1 = int(std::clamp<long long>(top + mask.height(), 0, surface.Height()));
    for (int y = y0; y < y1; ++y) {
        const uchar* row = mask.constScanLine(int(y - top));
        for (int x = x0; x < x1; ++x) {
            const int coverage = row[x - left];
            if (coverage == 0)
                continue;
            if (mono) {
                if (coverage >= 128)
                    surface.SetPixel(x, y, ink);
                continue;
            }
            const std::uint32_t under = surface.Pixel(x, y);
            surface.SetPixel(x, y,
                             (std::uint32_t{Mix(under, ink, coverage, 16)} << 16) |
                                 (std::uint32_t{Mix(under, ink, coverage, 8)} << 8) |
                                 Mix(under, ink, coverage, 0));
        }
    }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps a few blocks of its configuration to the end of the
// process without a pointer the leak checker can see, and so does the D-Bus
// library that Qt opens on a display; the sanitizer builds that draw text
// would otherwise fail at exit for memory that is not ours. It lives here so
// that every program that can draw text links it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif

namespace win16::gdi {

TextExtent MeasureTextLine(std::string_view cp932, int pixel_height) {
    if (!HeightAllowed(pixel_height) || !EnsureGuiApplication())
        return {};
    const std::optional<QString> text = Decode(cp932);
    if (!text)
        return {};
    const QFontMetrics metrics(FontOfHeight(pixel_height));
    return {metrics.horizontalAdvance(*text), metrics.height()};
}

bool DrawTextLine(HDC dc, int x, int y, std::string_view cp932, int pixel_height) {
    const DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr || !HeightAllowed(pixel_height) || !EnsureGuiApplication())
        return false;
    const std::optional<QString> text = Decode(cp932);
    if (!text)
        return false;
    if (text->isEmpty())
        return true;
    const QFont font = FontOfHeight(pixel_height);
    const QFontMetrics metrics(font);
    // Glyphs may reach a little past their advance; the margin keeps them.
    const int margin = pixel_height / 4 + 1;
    QImage mask(metrics.horizontalAdvance(*text) + 2 * margin, metrics.height() + 2 * margin,
                QImage::Format_Alpha8);
    if (mask.isNull())
        return false;
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 255));
        painter.drawText(margin, margin + metrics.ascent(), *text);
    }
    Blend(SurfaceOf(*context), mask, (long long)x - margin, (long long)y - margin,
          context->text_colour);
    return true;
}

namespace {

int system_text_height = kDefaultTextHeight;

}  // namespace

int SystemTextHeight() {
    return system_text_height;
}

void SetSystemTextHeight(int height) {
    if (height >= 1 && height <= 1024)
        system_text_height = height;
}

}  // namespace win16::gdi

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    if (text == nullptr || count < 0)
        return FALSE;
    return win16::gdi::DrawTextLine(dc, x, y, std::string_view(text, std::size_t(count)),
                                    win16::gdi::SystemTextHeight())
               ? TRUE
               : FALSE;
}
