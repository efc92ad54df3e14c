#include "app/DrawingArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/PointerCapture.h"

using scene::MouseButton;

namespace app {

DrawingArea::DrawingArea(platform::TImage& image, QWidget* parent) : QWidget(parent), image_(image)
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

void DrawingArea::ShowPicture()
{
    if (holds_ > 0) {
        held_ = true;
        return;
    }
    if (showing_)
        return;
    showing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            showing_ = false;
            TakeChanges(Paint::Now);
        },
        Qt::QueuedConnection);
}

void DrawingArea::EndHold(Paint how)
{
    --holds_;
    if (!held_)
        return;
    held_ = false;
    if (how == Paint::Now)
        TakeChanges(Paint::Now);
    else
        ShowPicture();
}

// At a fractional ratio a device pixel straddles two picture pixels; one more
// pixel around each change covers every device pixel that shows it.
// Painting now, rather than from one more trip through the event queue,
// keeps the screen one picture behind at most when ticks come late.
void DrawingArea::TakeChanges(Paint when)
{
    QRegion changed = shown_.Follow(image_.Picture());
    if (changed.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    if (ratio != std::floor(ratio)) {
        QRegion wider;
        for (const QRect& r : changed)
            wider += r.adjusted(-1, -1, 1, 1);
        changed = wider;
    }
    asked_ += changed;
    if (when == Paint::Now)
        repaint(changed);
    else
        update(changed);
}

void DrawingArea::paintEvent(QPaintEvent* event)
{
    // A paint not asked for by ShowPicture (the window uncovered, a grab)
    // first takes what changed without one, and asks to show that too.
    const bool asked = (event->region() - asked_).isEmpty();
    asked_ = QRegion();
    if (!asked)
        TakeChanges(Paint::Later);

    const QImage& picture = shown_.Pixels();
    const QColor window = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white;
    QPainter painter(this);
    if (painter.deviceTransform().isScaling()) {
        const QTransform toDevice = painter.deviceTransform();
        // Device pixel for image pixel, the shift to the area's place kept.
        painter.setWorldTransform(QTransform::fromScale(1 / toDevice.m11(), 1 / toDevice.m11()));
        for (const QRect& r : event->region())
            PaintEnlarged(painter, toDevice, r & rect(), window);
        return;
    }
    for (const QRect& r : event->region()) {
        const QRect inside = r & picture.rect();
        // Where the picture does not reach, the window's colour shows.
        for (const QRect& beyond : QRegion(r) - QRegion(inside))
            painter.fillRect(beyond, window);
        if (!inside.isEmpty())
            painter.drawImage(inside.topLeft(), picture, inside);
    }
}

// On a scaled screen the picture is enlarged here rather than by Qt: each
// device pixel shows the picture pixel that holds its centre, by the rule the
// pointer follows too, and the result is put down one to one. Qt's own
// unsmoothed scaling picks other pixels at fractional factors. The painter
// draws in device pixels already; toDevice is its scaling before, area is in
// the area's own coordinates.
void DrawingArea::PaintEnlarged(QPainter& painter, const QTransform& toDevice, const QRect& area, const QColor& window)
{
    if (area.isEmpty())
        return;
    const qreal ratio = toDevice.m11();
    const qreal originX = toDevice.dx();
    const qreal originY = toDevice.dy();
    const int left = static_cast<int>(std::floor(originX + area.left() * ratio));
    const int top = static_cast<int>(std::floor(originY + area.top() * ratio));
    const int right = static_cast<int>(std::ceil(originX + (area.right() + 1) * ratio));
    const int bottom = static_cast<int>(std::ceil(originY + (area.bottom() + 1) * ratio));
    if (right <= left || bottom <= top)
        return;

    // The picture column of each device column, the row of each device row; -1 beyond the picture.
    const auto sources = [ratio](std::vector<int>& index, int from, int to, qreal origin, int size) {
        index.resize(static_cast<std::size_t>(to - from));
        for (int i = from; i < to; ++i) {
            const int at = PictureIndex((i - origin) / ratio, ratio);
            index[static_cast<std::size_t>(i - from)] = at >= 0 && at < size ? at : -1;
        }
    };
    const QImage& source = shown_.Pixels();
    sources(columns_, left, right, originX, source.width());
    sources(rows_, top, bottom, originY, source.height());

    const int width = right - left;
    const int height = bottom - top;
    enlarged_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    QRgb* const pixels = enlarged_.data();
    const QRgb background = window.rgb();
    for (int y = 0; y < height; ++y) {
        QRgb* out = pixels + static_cast<std::ptrdiff_t>(y) * width;
        const int row = rows_[static_cast<std::size_t>(y)];
        if (y > 0 && row == rows_[static_cast<std::size_t>(y - 1)]) {
            std::memcpy(out, out - width, static_cast<std::size_t>(width) * sizeof(QRgb));
            continue;
        }
        const auto* in = row >= 0 ? reinterpret_cast<const QRgb*>(source.constScanLine(row)) : nullptr;
        for (int x = 0; x < width; ++x) {
            const int column = columns_[static_cast<std::size_t>(x)];
            out[x] = in && column >= 0 ? in[column] : background;
        }
    }
    // The pixels are drawn from where they lie, not copied into an image of their own.
    const QImage shown(reinterpret_cast<const uchar*>(pixels), width, height,
                       static_cast<qsizetype>(width) * static_cast<qsizetype>(sizeof(QRgb)), QImage::Format_RGB32);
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

}  // namespace app
