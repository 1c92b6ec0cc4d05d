// Drop-down list combo boxes (CBS_DROPDOWNLIST): rows of strings with item
// data, drawn by Qt or by the owner (CBS_OWNERDRAWFIXED, in the list and in
// the face), the CB_ messages, and CBN_SELCHANGE when the user picks
// another row.

#include <QAbstractItemView>
#include <QComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <cmath>
#include <cstring>

#include "win16/kernel/text.h"
#include "win16/user/control_styles.h"
#include "win16/user/controls/control_classes.h"
#include "win16/user/controls/control_common.h"
#include "win16/user/controls/owner_drawn_row.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/user/window_position.h"

namespace win16::user::controls {
namespace {

// The program's 32-bit item data lies under this role, apart from the text Qt shows.
constexpr int kItemData = Qt::UserRole;

// While the program changes a combo, its signals are no user's choice.
int& Programmatic() {
    // A depth and not a flag, because changes nest: Messages raises it to 1, Insert to 2, and
    // Insert's end brings it back to 1, still quiet. All combos share the one count.
    static int depth = 0;
    return depth;
}

// Lives as long as the change it covers, so every return path lowers the count again. Copying is
// barred because a copy would lower it without having raised it.
struct QuietChange {
    QuietChange() { ++Programmatic(); }
    ~QuietChange() { --Programmatic(); }
    QuietChange(const QuietChange&) = delete;
    QuietChange& operator=(const QuietChange&) = delete;
};

bool OwnerDrawn(DWORD style) {
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// Rows without strings keep only the item data the program gave.
bool HasStrings(DWORD style) {
    return !OwnerDrawn(style) || (style & CBS_HASSTRINGS) != 0;
}

// Turns a size in Qt's logical pixels into a device-pixel rectangle at 0,0: 100 by 20 at a ratio
// of 1.5 gives 150 by 30.
RECT DeviceRect(QSizeF logical, qreal ratio) {
    return RECT{0, 0, static_cast<int>(std::lround(logical.width() * ratio)),
                static_cast<int>(std::lround(logical.height() * ratio))};
}

// Each row of the drop-down list is drawn by the owner.
class OwnerRowDelegate : public QStyledItemDelegate {
public:
    OwnerRowDelegate(HWND window, int row_height, QObject* parent)
        : QStyledItemDelegate(parent), window_(window), row_height_(row_height) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        const UINT state = (option.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
        // The owner's rectangle holds only the row's size in device pixels; where the row lies is
        // told by option.rect, in logical pixels.
        const OwnerDrawnRow row{ODT_COMBOBOX, index.row(), index.data(kItemData).toUInt(), state,
                                DeviceRect(option.rect.size(), ratio)};
        DrawOwnerRow(window_, row, *painter, option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The width stays Qt's. The height is the one the owner gave at creation, already in
        // logical pixels.
        size.setHeight(row_height_);
        return size;
    }

private:
    HWND window_;
    int row_height_;
};

// The face shows the chosen row as the owner draws it.
class OwnerComboBox : public QComboBox {
public:
    explicit OwnerComboBox(HWND window) : window_(window) {}

protected:
    // Qt's style draws the frame and the arrow, and the owner then fills the edit field between
    // them. With no row chosen the face stays empty and the owner is not asked.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        // ODS_COMBOBOXEDIT lets the owner tell the face from a row of the list. The chosen row is
        // drawn as selected only while the combo has the focus.
        const UINT state = ODS_COMBOBOXEDIT | (hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0);
        const OwnerDrawnRow row{ODT_COMBOBOX, currentIndex(),
                                itemData(currentIndex(), kItemData).toUInt(), state,
                                DeviceRect(field.size(), devicePixelRatioF())};
        DrawOwnerRow(window_, row, painter, field);
    }

private:
    HWND window_;
};

// The low word is read as signed, so a program's 0xFFFF comes out as -1, the index for no row or
// for the end.
int IndexParam(WPARAM value) {
    return static_cast<short>(LOWORD(static_cast<DWORD>(value)));
}

// Gives the row in code page 932, so its size is a count of bytes, as the program counts, and not
// of characters.
std::string RowText(const QComboBox& combo, int index) {
    std::string text;
    (void)FromQt(combo.itemText(index), text);
    return text;
}

// Puts in a row and returns its index. A negative index means the end, or the sorted place if
// sorted is set; one past the count gives CB_ERR. lParam is a far pointer to the text or, for a
// combo without strings, the item data itself.
LRESULT Insert(QComboBox& combo, int index, LPARAM lParam, bool sorted, bool strings) {
    const QString text = strings ? ToQt(FarObject<const char>(lParam)) : QString();
    // Rows without strings have nothing to compare, so they go to the end even with CBS_SORT.
    sorted = sorted && strings;
    if (index > combo.count())
        return CB_ERR;
    if (index < 0) {
        index = combo.count();
        if (sorted) {
            index = 0;
            // The new row goes after equal ones: "ALPHA" added to "alpha", "Beta" passes the
            // first, stops at the second and lands at index 1.
            while (index < combo.count() &&
                   QString::compare(combo.itemText(index), text, Qt::CaseInsensitive) <= 0)
                ++index;
        }
    }
    // Qt selects the first row put into an empty combo and signals it; the guard must already
    // stand when that happens.
    const QuietChange quiet;
    combo.insertItem(index, text);
    // A row with strings starts without item data, which reads as 0 until CB_SETITEMDATA.
    if (!strings)
        combo.setItemData(index, static_cast<uint>(static_cast<DWORD>(lParam)), kItemData);
    // A combo whose first row came shows no selection until one is made.
    if (combo.count() == 1)
        combo.setCurrentIndex(-1);
    return index;
}

// Answers the CB_ messages. The quiet guard spans the whole switch, so no selection change made by
// a message sends CBN_SELCHANGE, not even one that follows from deleting or clearing rows.
LRESULT Messages(QComboBox& combo, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = IndexParam(wParam);
    const bool valid = index >= 0 && index < combo.count();
    const QuietChange quiet;
    const auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    switch (message) {
        case CB_ADDSTRING:
            return Insert(combo, -1, lParam, (style & CBS_SORT) != 0, HasStrings(style));
        case CB_INSERTSTRING:
            // Takes the place the program names, with no regard to CBS_SORT; -1 appends.
            return Insert(combo, index < 0 ? combo.count() : index, lParam, false,
                          HasStrings(style));
        case CB_DELETESTRING:
            if (!valid)
                return CB_ERR;
            combo.removeItem(index);
            return combo.count();
        case CB_RESETCONTENT:
            combo.clear();
            return CB_OKAY;
        case CB_GETCOUNT:
            return combo.count();
        case CB_GETCURSEL:
            return combo.currentIndex() >= 0 ? combo.currentIndex() : CB_ERR;
        case CB_SETCURSEL:
            // An index out of range clears the selection and gives CB_ERR; -1 is how a program
            // clears it on purpose.
            combo.setCurrentIndex(valid ? index : -1);
            return valid ? index : CB_ERR;
        case CB_GETLBTEXT: {
            // The message carries no buffer size, so the program must provide the length from
            // CB_GETLBTEXTLEN plus one byte for the terminator.
            auto* buffer = FarObject<char>(lParam);
            if (!valid || buffer == nullptr)
                return CB_ERR;
            const std::string text = RowText(combo, index);
            std::memcpy(buffer, text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        case CB_GETLBTEXTLEN:
            return valid ? static_cast<LRESULT>(RowText(combo, index).size()) : CB_ERR;
        case CB_GETITEMDATA:
            return valid ? static_cast<LRESULT>(
                               static_cast<LONG>(combo.itemData(index, kItemData).toUInt()))
                         : CB_ERR;
        case CB_SETITEMDATA:
            if (!valid)
                return CB_ERR;
            combo.setItemData(index, static_cast<uint>(lParam), kItemData);
            return CB_OKAY;
        default:
            return CB_ERR;
    }
}

}  // namespace

LRESULT ComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* create = FarObject<const CREATESTRUCT>(lParam);
        if (create == nullptr)
            return -1;
        const auto style = static_cast<DWORD>(create->style);
        QComboBox* combo = OwnerDrawn(style) ? new OwnerComboBox(window) : new QComboBox();
        if (OwnerDrawn(style)) {
            const qreal ratio = combo->devicePixelRatioF();
            // The high word of the dialog base units is the font's height, used as the row height
            // handed to the measuring call to fall back on.
            const int fallback = HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
            const int height = MeasureOwnerRows(window, ODT_COMBOBOX, fallback);
            // The measured height is in device pixels and Qt wants logical ones, rounded up so
            // that no line is cut off: 25 at a ratio of 1.5 gives 17.
            combo->view()->setItemDelegate(
                new OwnerRowDelegate(window, static_cast<int>(std::ceil(height / ratio)), combo));
        }
        combo->setEditable(false);
        combo->setMaxVisibleItems(12);
        // Index -1 means the selection went away, which is no choice of a row, so it is not
        // reported.
        QObject::connect(combo, &QComboBox::currentIndexChanged, [window](int index) {
            if (Programmatic() == 0 && index >= 0)
                Notify(window, CBN_SELCHANGE);
        });
        Attach(window, combo);
        // The template's height includes the dropped list; the window itself
        // is the selection field, one row of the font and its frame.
        if (const auto* create = FarObject<const CREATESTRUCT>(lParam)) {
            // With a font height of 16 the field is 24: a template height of 100 shrinks to 24,
            // while one of 20 is left alone.
            const int field = HIWORD(static_cast<DWORD>(GetDialogBaseUnits())) + 8;
            if (create->cy > field)
                SetWindowPos(window, 0, 0, 0, create->cx, field,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    auto* combo = WidgetAs<QComboBox>(window);
    // Messages in this range end here, with CB_ERR for those not handled. Without a widget they go
    // on to the switch below.
    if (combo != nullptr && message >= CB_GETEDITSEL && message <= CB_SETITEMDATA)
        return Messages(*combo, window, message, wParam, lParam);
    switch (message) {
        case WM_GETDLGCODE:
            // Keeps the arrow keys for choosing rows; the dialog would otherwise use them to move
            // between controls.
            return DLGC_WANTARROWS;
        // A drop-down list's text is its chosen row, as GetDlgItemText reads it.
        case WM_GETTEXT: {
            auto* buffer = FarObject<char>(lParam);
            if (combo == nullptr || buffer == nullptr || wParam == 0)
                return 0;
            const std::string text =
                combo->currentIndex() >= 0 ? RowText(*combo, combo->currentIndex()) : "";
            // wParam counts the terminator, so a size of 5 holds 4 bytes of text. The result is
            // the length copied, which may be less than WM_GETTEXTLENGTH gives.
            lstrcpyn(buffer, text.c_str(), static_cast<int>(wParam));
            return lstrlen(buffer);
        }
        case WM_GETTEXTLENGTH:
            return combo != nullptr && combo->currentIndex() >= 0
                       ? static_cast<LRESULT>(RowText(*combo, combo->currentIndex()).size())
                       : 0;
        case WM_LBUTTONDOWN:
            // Takes the focus before the widget gets the press; skipped when the window has it
            // already.
            if (GetFocus() != window)
                SetFocus(window);
            return ControlDefault(window, message, wParam, lParam);
        default:
            return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace win16::user::controls
