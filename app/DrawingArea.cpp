#include "DrawingArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

DrawingArea::DrawingArea(TImage& image, QWidget* parent) : QWidget(parent), image_(image)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    FollowSize();
}

void DrawingArea::FollowSize()
{
    // A size of 0 or below shows as an empty area.
    const int width = std::max(0, image_.Width());
    const int height = std::max(0, image_.Height());
    resize(width, height);
    setVisible(width > 0 && height > 0);
}

void DrawingArea::paintEvent(QPaintEvent*)
{
    const QImage& picture = image_.Picture().Image();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit PointerMoved(p.x(), p.y());
}

void DrawingArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    if (event->button() == Qt::RightButton)
        emit RightPressed();
    else
        emit OtherPressed();
}

void DrawingArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: a press, but never the start of a click.
    if (event->button() == Qt::LeftButton)
        leftPressed_ = false;
    if (event->button() == Qt::RightButton)
        emit RightPressed();
    else
        emit OtherPressed();
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPressed_ && rect().contains(event->position().toPoint());
    leftPressed_ = false;
    if (click)
        emit Clicked();
}
