#include "app/DrawingArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/PointerCapture.h"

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

namespace {
// The picture column (or row) that holds the centre of the device pixel whose
// corner lies at the logical coordinate at. That centre lies half a device
// pixel further; the margin keeps a centre that falls on a boundary on the
// same side whichever way the division before rounded.
int PictureIndex(qreal at, qreal devicePixelRatio)
{
    return static_cast<int>(std::floor(at + 0.5 / devicePixelRatio + 1e-9));
}
}  // namespace

QPoint DrawingArea::PicturePixel(const QPointF& position, qreal devicePixelRatio)
{
    return QPoint(PictureIndex(position.x(), devicePixelRatio), PictureIndex(position.y(), devicePixelRatio));
}

void DrawingArea::paintEvent(QPaintEvent*)
{
    const QImage& picture = image_.Picture().Image();
    const QColor window = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white;
    QPainter painter(this);
    if (painter.deviceTransform().isScaling()) {
        PaintEnlarged(painter, picture, window);
        return;
    }
    // Where the picture does not reach, the window's colour shows.
    const QRegion beyond = QRegion(rect()) - QRegion(picture.rect());
    for (const QRect& r : beyond)
        painter.fillRect(r, window);
    if (!picture.isNull())
        painter.drawImage(0, 0, picture);
}

// On a scaled screen the picture is enlarged here rather than by Qt: each
// device pixel shows the picture pixel that holds its centre, by the rule the
// pointer follows too, and the result is put down one to one. Qt's own
// unsmoothed scaling picks other pixels at fractional factors.
void DrawingArea::PaintEnlarged(QPainter& painter, const QImage& picture, const QColor& window)
{
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    const qreal originX = toDevice.dx();
    const qreal originY = toDevice.dy();
    const int left = static_cast<int>(std::floor(originX));
    const int top = static_cast<int>(std::floor(originY));
    const int right = static_cast<int>(std::ceil(originX + width() * ratio));
    const int bottom = static_cast<int>(std::ceil(originY + height() * ratio));
    if (right <= left || bottom <= top)
        return;

    // The picture column of each device column, the row of each device row; -1 beyond the picture.
    const auto sources = [ratio](int from, int to, qreal origin, int size) {
        std::vector<int> index(static_cast<std::size_t>(to - from));
        for (int i = from; i < to; ++i) {
            const int at = PictureIndex((i - origin) / ratio, ratio);
            index[static_cast<std::size_t>(i - from)] = at >= 0 && at < size ? at : -1;
        }
        return index;
    };
    const QImage source = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    const std::vector<int> columns = sources(left, right, originX, source.width());
    const std::vector<int> rows = sources(top, bottom, originY, source.height());

    QImage shown(right - left, bottom - top, QImage::Format_RGB32);
    const QRgb background = window.rgb();
    for (int y = 0; y < shown.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
        const int row = rows[static_cast<std::size_t>(y)];
        if (y > 0 && row == rows[static_cast<std::size_t>(y - 1)]) {
            std::memcpy(out, shown.constScanLine(y - 1), static_cast<std::size_t>(shown.bytesPerLine()));
            continue;
        }
        const auto* in = row >= 0 ? reinterpret_cast<const QRgb*>(source.constScanLine(row)) : nullptr;
        for (int x = 0; x < shown.width(); ++x) {
            const int column = columns[static_cast<std::size_t>(x)];
            out[x] = in && column >= 0 ? in[column] : background;
        }
    }
    // Undo the scaling, leaving the shift to the area's place: device pixel for image pixel.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(QPointF(left - originX, top - originY), shown);
}

// Qt gives a widget the pointer position rounded to whole logical pixels; on a
// scaled screen the position in the window keeps the device pixel's fraction.
QPoint DrawingArea::PointerPixel(const QMouseEvent* event) const
{
    const QPointF exact = event->scenePosition() - mapTo(window(), QPointF(0, 0));
    return PicturePixel(exact, devicePixelRatioF());
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = PointerPixel(event);
    if (Uncaptured(event->buttons()) && !rect().contains(p)) {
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
    const bool click = leftPressed_ && rect().contains(PointerPixel(event));
    leftPressed_ = false;
    if (click)
        emit Clicked();
}
