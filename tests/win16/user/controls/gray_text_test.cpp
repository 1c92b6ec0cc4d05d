#include <QImage>
#include <QWidget>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

using GrayTextTest = DialogTest;

// Pixels of the control's right two thirds, where its text lies beside a
// check box's square, that stand out from the dialog's face, in the dialog
// as it is shown.
int TextPixels(HWND dialog, int id) {
    QWidget* shown = qt::WidgetWindows::Current()->DialogOf(dialog);
    QWidget* control = qt::ControlWidget(GetDlgItem(dialog, id));
    const QImage picture = shown->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const QPoint at = control->mapTo(shown, QPoint(0, 0));
    const QColor face = picture.pixelColor(0, picture.height() - 1);
    int count = 0;
    for (int y = int(at.y() * ratio); y < int((at.y() + control->height()) * ratio); ++y) {
        for (int x = int((at.x() + control->width() / 3) * ratio);
             x < int((at.x() + control->width()) * ratio); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.value() - face.value()) >= 40)
                ++count;
        }
    }
    return count;
}

TEST_F(GrayTextTest, ADisabledLabelStillShowsItsText) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    for (const int id : {kLabel, kBlack, kSound, kPassword}) {
        const int enabled = TextPixels(dialog, id);
        EnableWindow(GetDlgItem(dialog, id), FALSE);
        Pump(dialog);
        const int disabled = TextPixels(dialog, id);
        EXPECT_GT(enabled, 20) << id;
        EXPECT_GT(disabled, enabled / 2) << id << ": the text greyed, not gone";
    }
}

}  // namespace
}  // namespace win16::user::controls::testing
