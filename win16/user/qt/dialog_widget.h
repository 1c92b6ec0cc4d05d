#pragma once

// The Qt widget that shows a dialog: its client area is the dialog's backing
// surface with the children that draw themselves composed in, and the
// controls are child widgets at their places over it.

#include <QWidget>

#include "win16/user/qt/frame_presenter.h"
#include "win16/user/qt/qt_input.h"

namespace win16::user::qt {

class DialogWidget : public QWidget {
public:
    DialogWidget(HWND window, InputTranslator& input);

    HWND Handle() const { return window_; }
    // Takes the surfaces as they are now and repaints when they changed.
    void Present();
    // The frame as the next paint shows it beneath the controls.
    QImage ShownFrame() const;
    // Places the widget as the window's record says, in logical pixels.
    void Place();
    // Places, paints and shows it.
    void ShowPlaced();
    // The record follows where the client area really is on the screen:
    // the window manager places the dialog where it likes and its frame
    // puts the client area further in. Not every platform reports the move
    // that its frame makes, so input calls this too.
    void FollowScreenPlace();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CollectLayers(HWND parent, QPoint origin, QRect clip);

    HWND window_;
    InputTranslator& input_;
    FramePresenter presenter_;
    std::vector<FrameLayer> layers_;
    // From the frame's corner to the client area's, as last seen shown.
    QPoint frame_offset_;
};

}  // namespace win16::user::qt
