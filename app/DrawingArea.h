#pragma once

#include <QWidget>

#include "TImage.h"

// The drawing area on screen: shows the picture at its own size from the top
// left corner and reports the pointer as the step machine expects. A click is
// a left press and release inside the area; the second press of a double click
// is no click. Moves are reported with no button held as well.
class DrawingArea : public QWidget {
    Q_OBJECT
public:
    DrawingArea(TImage& image, QWidget* parent);

    // Follows the control size of the image model.
    void FollowSize();

signals:
    void PointerMoved(int x, int y);
    void Clicked();
    void RightPressed();
    void OtherPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TImage& image_;
    bool leftPressed_ = false;
};
