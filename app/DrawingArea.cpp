#include "DrawingArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

DrawingArea::DrawingArea(TImage& image, QWidget* parent) : QWidget(parent), image_(image)
{
    setMouseTracking(true);
    // Paints every pixel itself, so the window beneath is not repainted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FollowSize();
}

void DrawingArea::FollowSize()
{
    const int width = std::max(0, image_.Width());
    const int height = std::max(0, image_.Height());
    resize(width, height);
    setVisible(width > 0 && height > 0);
}

QPoint DrawingArea::PicturePixel(const QPointF& position, qreal devicePixelRatio)
{
    // A device pixel's corner lies at a multiple of 1/ratio; its centre half a
    // device pixel further.
    const qreal half = 0.5 / devicePixelRatio;
    return QPoint(static_cast<int>(std::floor(position.x() + half)), static_cast<int>(std::floor(position.y() + half)));
}

void DrawingArea::paintEvent(QPaintEvent*)
{
    // Where the picture does not reach, the window's colour shows.
    const QImage& picture = image_.Picture().Image();
    QPainter painter(this);
    // Enlarged on a scaled screen, each picture pixel stays a block of one colour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRegion beyond = QRegion(rect()) - QRegion(picture.rect());
    for (const QRect& r : beyond)
        painter.fillRect(r, parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white);
    if (!picture.isNull())
        painter.drawImage(0, 0, picture);
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = PicturePixel(event->position(), devicePixelRatioF());
    const Qt::MouseButtons held = event->buttons();
    if (held != Qt::NoButton && !(held & Qt::LeftButton) && !rect().contains(p)) {
        emit UncapturedMove(event->globalPosition().toPoint());
        return;
    }
    emit PointerMoved(p.x(), p.y());
}

void DrawingArea::ReportPress(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: emit Pressed(MouseButton::Left); break;
    case Qt::RightButton: emit Pressed(MouseButton::Right); break;
    case Qt::MiddleButton: emit Pressed(MouseButton::Middle); break;
    default: break;
    }
}

void DrawingArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    ReportPress(event->button());
}

void DrawingArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: a press, but never the start of a click.
    if (event->button() == Qt::LeftButton)
        leftPressed_ = false;
    ReportPress(event->button());
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPressed_ && rect().contains(PicturePixel(event->position(), devicePixelRatioF()));
    leftPressed_ = false;
    if (click)
        emit Clicked();
}
