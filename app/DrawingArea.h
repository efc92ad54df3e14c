#pragma once

#include <QWidget>

#include "platform/TImage.h"
#include "scene/PointerInput.h"

// The drawing area on screen: shows the picture at its own size from the top
// left corner and reports the pointer as the step machine expects. A click is
// a left press and release inside the area; the second press of a double click
// is no click. Moves are reported with or without a button held. Only the left
// button captures the pointer: with another button held, a move outside the
// area is reported apart, in screen coordinates, for the window to place.
// The area has no cursor of its own.
class DrawingArea : public QWidget {
    Q_OBJECT
public:
    DrawingArea(TImage& image, QWidget* parent);

    // Follows the control size of the image model; a side of 0 or below
    // leaves an empty area.
    void FollowSize();

signals:
    void PointerMoved(int x, int y);
    void UncapturedMove(const QPoint& globalPosition);
    void Clicked();
    void Pressed(MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ReportPress(Qt::MouseButton button);

    TImage& image_;
    bool leftPressed_ = false;
};
