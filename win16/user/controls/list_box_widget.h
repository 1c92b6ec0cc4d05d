#pragma once

// The widget of a list box: rows of text or of item data only, drawn by Qt
// with the list's tab stops, or by the owner through WM_DRAWITEM into a
// context on the list's backing, then shown in the row.

#include <QListWidget>
#include <QStyledItemDelegate>
#include <vector>

#include "win16/user/user_types.h"

namespace win16::user::controls {

inline constexpr int kItemDataRole = Qt::UserRole;

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(HWND window, DWORD style);

    HWND Handle() const { return window_; }
    bool OwnerDrawn() const { return owner_drawn_; }
    bool HasStrings() const { return has_strings_; }
    // Row height in device pixels.
    int RowHeight() const { return row_height_; }
    void SetRowHeight(int height);
    // Tab stops in pixels; empty for the default of every 8 characters.
    void SetTabStops(std::vector<int> stops);
    const std::vector<int>& TabStops() const { return tab_stops_; }
    void SetHorizontalExtent(int pixels);
    int HorizontalExtent() const { return extent_; }
    // A row's rectangle in the list's client (viewport) device pixels.
    RECT RowRect(int row) const;
    // Draws the rows in rect (client device pixels) again now.
    void RepaintRows(const RECT* rect);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HWND window_;
    bool owner_drawn_;
    bool has_strings_;
    int row_height_;
    int extent_ = 0;
    std::vector<int> tab_stops_;
};

// Paints a row: through the owner for an owner-drawn list, else its text
// with the list's tab stops.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(ListBoxWidget& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintByOwner(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const;
    void PaintText(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;

    ListBoxWidget& list_;
};

}  // namespace win16::user::controls
