/*
 * Builds the Qt list behind a list box from its style bits and paints its rows through
 * ListBoxDelegate, as text or by way of the owner. The widget holds the row height, horizontal
 * extent and tab stops, and the delegate reads them back when Qt asks for a size or a paint. Those
 * values and the rectangles handed out are in device pixels while Qt lays out in logical ones, so
 * the code converts with devicePixelRatioF between the two. A new height or extent needs a new
 * layout; new tab stops need just a repaint.
 */
#include "win16/user/controls/list_box_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>
#include <cmath>

#include "win16/user/control_styles.h"
#include "win16/user/controls/owner_drawn_row.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/message_queue.h"
#include "win16/user/owner_draw.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user::controls {
namespace {

// The row height Windows gives a list box: its font's.
int DefaultRowHeight() {
    return HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
}

// LBS_EXTENDEDSEL is tested first, so it wins when both selection bits are set.
QAbstractItemView::SelectionMode ModeOf(DWORD style) {
    if (style & LBS_EXTENDEDSEL)
        return QAbstractItemView::ExtendedSelection;
    if (style & LBS_MULTIPLESEL)
        return QAbstractItemView::MultiSelection;
    return QAbstractItemView::SingleSelection;
}

bool MovesCaret(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

// A list keeps strings unless it is owner-drawn without LBS_HASSTRINGS: LBS_OWNERDRAWFIXED alone
// gives item data, and together with LBS_HASSTRINGS it gives text drawn by the owner.
ListBoxWidget::ListBoxWidget(HWND window, DWORD style)
    : window_(window),
      owner_drawn_((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0),
      has_strings_((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 ||
                   (style & LBS_HASSTRINGS) != 0),
      row_height_(DefaultRowHeight()) {
    setSelectionMode(ModeOf(style));
    // Lets Qt use one measured size for the rows, which holds as they share row_height_.
    setUniformItemSizes(true);
    // The view does not take ownership of a delegate; this one is freed because its constructor
    // makes the list its parent.
    setItemDelegate(new ListBoxDelegate(*this));
    setFrameShape((style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
    // With LBS_DISABLENOSCROLL a bar stays visible when there is nothing to scroll. It has no
    // effect without WS_VSCROLL or WS_HSCROLL, as the bar is then off altogether.
    const bool keep_bars = (style & LBS_DISABLENOSCROLL) != 0;
    setVerticalScrollBarPolicy((style & WS_VSCROLL)
                                   ? (keep_bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded)
                                   : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((style & WS_HSCROLL)
                                     ? (keep_bars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded)
                                     : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Vertical scrolling goes by whole rows, so a row starts at the top edge, which suits
    // LB_GETTOPINDEX and LB_SETTOPINDEX. Sideways it goes by pixels, the unit of the extent.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

// A single-selection list selects the row its caret moves to. Qt selects only
// when the caret changes rows, so Home or Up on the caret's own row would
// leave a list with nothing selected still without a selection.
void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    // Qt handles the key first, so the check below sees the row the caret ended on.
    QListWidget::keyPressEvent(event);
    if (selectionMode() == QAbstractItemView::SingleSelection && MovesCaret(event->key()) &&
        currentIndex().isValid() && !selectionModel()->isSelected(currentIndex()))
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void ListBoxWidget::SetRowHeight(int height) {
    // The floor of 1 keeps a height of 0 from collapsing the rows. The new layout makes Qt ask
    // sizeHint again.
    row_height_ = std::max(height, 1);
    doItemsLayout();
}

void ListBoxWidget::SetTabStops(std::vector<int> stops) {
    tab_stops_ = std::move(stops);
    viewport()->update();
}

void ListBoxWidget::SetHorizontalExtent(int pixels) {
    // An extent of 0 leaves the width to sizeHint, which then uses the row's own.
    extent_ = std::max(pixels, 0);
    doItemsLayout();
}

// The row spans at least the viewport, however narrow its content, and left goes negative when the
// list is scrolled sideways. The bottom comes from row_height_ and not from Qt's rectangle, which
// sizeHint rounded up: 17 pixels at a ratio of 1.5 take 12 logical pixels, or 18 device pixels,
// but the result is still 17 high.
RECT ListBoxWidget::RowRect(int row) const {
    const QRect rect = visualRect(model()->index(row, 0));
    const qreal ratio = devicePixelRatioF();
    const int width = std::max(static_cast<int>(std::lround(viewport()->width() * ratio)),
                               static_cast<int>(std::lround(rect.width() * ratio)));
    const int left = static_cast<int>(std::lround(rect.left() * ratio));
    const int top = static_cast<int>(std::lround(rect.top() * ratio));
    return RECT{left, top, left + width, top + row_height_};
}

void ListBoxWidget::RepaintRows(const RECT* rect) {
    if (rect == nullptr) {
        // repaint draws before it returns, where update would wait for the event loop. A null
        // rectangle means the whole viewport.
        viewport()->repaint();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QRect logical(static_cast<int>(rect->left / ratio), static_cast<int>(rect->top / ratio),
                        static_cast<int>(std::ceil((rect->right - rect->left) / ratio)),
                        static_cast<int>(std::ceil((rect->bottom - rect->top) / ratio)));
    viewport()->repaint(logical);
}

QSize ListBoxDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const qreal ratio = list_.devicePixelRatioF();
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(static_cast<int>(std::ceil(list_.RowHeight() / ratio)));
    // The horizontal extent is how wide the rows scroll.
    const int extent = static_cast<int>(std::ceil(list_.HorizontalExtent() / ratio));
    // An owner-drawn row has no text width to go by, so it asks for 1 unless the extent is larger.
    // A text row is never narrower than its text, even with a smaller extent.
    size.setWidth(std::max(extent, list_.OwnerDrawn() ? 1 : size.width()));
    return size;
}

void ListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (list_.OwnerDrawn())
        PaintByOwner(painter, option, index);
    else
        PaintText(painter, option, index);
}

void ListBoxDelegate::PaintText(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color()
                             : option.palette.text().color());
    QTextOption text_option(Qt::AlignLeft | Qt::AlignVCenter);
    text_option.setWrapMode(QTextOption::NoWrap);
    const qreal ratio = list_.devicePixelRatioF();
    // The stops are stored in device pixels, so 64 becomes 32 at a ratio of 2. Without stops the
    // distance is 8 average characters, converted in the same way.
    if (!list_.TabStops().empty()) {
        QList<qreal> stops;
        for (const int stop : list_.TabStops())
            stops.push_back(stop / ratio);
        text_option.setTabArray(stops);
    } else {
        text_option.setTabStopDistance(8 * LOWORD(static_cast<DWORD>(GetDialogBaseUnits())) /
                                       ratio);
    }
    painter->drawText(QRectF(option.rect).adjusted(2, 0, 0, 0),
                      index.data(Qt::DisplayRole).toString(), text_option);
    // An outline drawn with a thin pen reaches one pixel past the rectangle's width and height, so
    // it is shrunk by one to stay inside the row.
    if (option.state & QStyle::State_HasFocus)
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
}

// The owner draws into the list's backing at the row's client rectangle,
// and the row shows those pixels.
void ListBoxDelegate::PaintByOwner(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    UINT state = 0;
    if (option.state & QStyle::State_Selected)
        state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus)
        state |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled))
        state |= ODS_DISABLED;
    const RECT row = list_.RowRect(index.row());
    const OwnerDrawnRow drawn{ODT_LISTBOX, index.row(), index.data(kItemDataRole).toUInt(), state,
                              row};
    const qreal ratio = list_.devicePixelRatioF();
    // The target's size comes from the device rectangle and not from option.rect, so the owner's
    // pixels are shown one to one: 17 pixels at 1.5 cover 11.33 logical pixels, where filling the
    // 12 of option.rect would stretch them.
    DrawOwnerRow(
        list_.Handle(), drawn, *painter,
        QRectF(option.rect.topLeft(), QSizeF(row.right - row.left, row.bottom - row.top) / ratio));
}

}  // namespace win16::user::controls
