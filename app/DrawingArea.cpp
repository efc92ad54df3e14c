#include "app/DrawingArea.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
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

void DrawingArea::ShowChanges()
{
    TakeChanges(Paint::Now);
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
    if (when == Paint::Now && PutOnScreen(changed, ratio))
        return;
    asked_ += changed;
    if (when == Paint::Now)
        repaint(changed);
    else
        update(changed);
}

namespace {
// The pixels in[0, width) enlarged k times, pixel for pixel, into k rows from
// out on; stride is the pixels from a row of out to the next.
void EnlargeRun(const QRgb* in, int width, int k, QRgb* out, qsizetype stride)
{
    if (k == 1) {
        std::memcpy(out, in, static_cast<std::size_t>(width) * sizeof(QRgb));
        return;
    }
    if (k == 2) {  // the projector's factor: both rows at once, in a loop the compiler widens
        QRgb* below = out + stride;
        for (int x = 0; x < width; ++x)
            out[2 * x] = out[2 * x + 1] = below[2 * x] = below[2 * x + 1] = in[x];
        return;
    }
    QRgb* row = out;
    for (int x = 0; x < width; ++x)
        for (int i = 0; i < k; ++i)
            *row++ = in[x];
    for (int i = 1; i < k; ++i)
        std::memcpy(out + i * stride, out, static_cast<std::size_t>(width) * static_cast<std::size_t>(k) * sizeof(QRgb));
}
}  // namespace

// Qt's repaint of a widget finds the widgets to paint, sends them a paint
// event, opens a painter and clips it, which at every tick cost more than the
// pixels themselves. The area is opaque and shows nothing but the picture,
// so its changed pixels are written into the window's backing store as they
// are and flushed from there: the store keeps what the screen shows, and a
// later repaint of any part by Qt paints the same pixels from the picture.
//
// Only the runs of pixels that changed are written. Every paint of the area
// paints the pixels kept, and so does this, so the store holds them
// everywhere but where a repaint asked for has not come yet, and there the
// screen shows what the store holds until it comes.
bool DrawingArea::PutOnScreen(const QRegion& changed, qreal ratio)
{
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    // At fractional ratios a device pixel on the area's edge is shared with
    // its neighbour; Qt's clipping decides those.
    if (!handle || !store || !handle->isExposed() || !isVisible() || !updatesEnabled() || ratio < 1 ||
        ratio != std::floor(ratio))
        return false;
    const QImage& picture = shown_.Pixels();
    // All of it on the picture, and nothing of the window over it.
    if (!(changed - QRegion(picture.rect() & rect())).isEmpty() || !(changed - visibleRegion()).isEmpty())
        return false;

    const QPoint offset = mapTo(top, QPoint(0, 0));
    const QRegion inWindow = changed.translated(offset);
    const int k = static_cast<int>(ratio);
    store->beginPaint(inWindow);
    QPaintDevice* device = store->paintDevice();
    QImage* screen = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QRect needed(inWindow.boundingRect().topLeft() * k, inWindow.boundingRect().size() * k);
    // An image in device pixels of the area's ratio, of any 32-bit format
    // whose opaque pixels are laid out as the picture's.
    const bool writable = screen && screen->devicePixelRatio() == ratio &&
                          QRect(QPoint(0, 0), screen->size()).contains(needed) &&
                          (screen->format() == QImage::Format_RGB32 || screen->format() == QImage::Format_ARGB32 ||
                           screen->format() == QImage::Format_ARGB32_Premultiplied);
    if (writable) {
        uchar* bits = screen->bits();
        const qsizetype stride = screen->bytesPerLine();
        const QPoint origin = offset * k;
        // Only the runs that changed: the rest of the region shows the same pixels already.
        for (const ShownPicture::Span& span : shown_.Spans()) {
            const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(span.y)) + span.left;
            const QPoint corner = origin + QPoint(span.left, span.y) * k;
            EnlargeRun(in, span.right - span.left + 1, k,
                       reinterpret_cast<QRgb*>(bits + corner.y() * stride) + corner.x(), stride / 4);
        }
    }
    store->endPaint();
    // A store that is not such an image is painted by Qt, over whatever its
    // beginning of a paint left in the region, before it is flushed.
    if (!writable)
        return false;
    store->flush(inWindow, handle);
    emit Shown(changed);
    return true;
}

void DrawingArea::paintEvent(QPaintEvent* event)
{
    // A paint not asked for by ShowChanges (the window uncovered, a grab)
    // first takes what changed since, and asks to show that too.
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
    } else {
        for (const QRect& r : event->region()) {
            const QRect inside = r & picture.rect();
            // Where the picture does not reach, the window's colour shows.
            for (const QRect& beyond : QRegion(r) - QRegion(inside))
                painter.fillRect(beyond, window);
            if (!inside.isEmpty())
                painter.drawImage(inside.topLeft(), picture, inside);
        }
    }
    painter.end();
    emit Shown(event->region() & rect());
}

namespace {
// The device pixels that show the area's rectangle area, ratio device pixels
// to one of the area's, for an area whose top left corner lies at origin in
// device pixels.
QRect DeviceRect(const QRect& area, qreal ratio, QPointF origin)
{
    const int left = static_cast<int>(std::floor(origin.x() + area.left() * ratio));
    const int top = static_cast<int>(std::floor(origin.y() + area.top() * ratio));
    const int right = static_cast<int>(std::ceil(origin.x() + (area.right() + 1) * ratio));
    const int bottom = static_cast<int>(std::ceil(origin.y() + (area.bottom() + 1) * ratio));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
}  // namespace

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
    const QPointF origin(toDevice.dx(), toDevice.dy());
    const QRect device = DeviceRect(area, toDevice.m11(), origin);
    if (device.isEmpty())
        return;
    enlarged_.resize(static_cast<std::size_t>(device.width()) * static_cast<std::size_t>(device.height()));
    Enlarge(device, toDevice.m11(), origin, window.rgb(), enlarged_.data(), device.width());
    // The pixels are drawn from where they lie, not copied into an image of their own.
    const QImage shown(reinterpret_cast<const uchar*>(enlarged_.data()), device.width(), device.height(),
                       static_cast<qsizetype>(device.width()) * static_cast<qsizetype>(sizeof(QRgb)),
                       QImage::Format_RGB32);
    painter.drawImage(QPointF(device.left() - origin.x(), device.top() - origin.y()), shown);
}


// Writes the device pixels of device, for an area whose top left corner lies
// at origin in device pixels, each showing the picture pixel that holds its
// centre, or background beyond the picture; out is the first, stride the
// pixels from a row to the next.
void DrawingArea::Enlarge(const QRect& device, qreal ratio, QPointF origin, QRgb background, QRgb* out,
                          qsizetype stride)
{
    // The picture column of each device column, the row of each device row; -1 beyond the picture.
    const auto sources = [ratio](std::vector<int>& index, int from, int to, qreal at, int size) {
        index.resize(static_cast<std::size_t>(to - from));
        for (int i = from; i < to; ++i) {
            const int source = PictureIndex((i - at) / ratio, ratio);
            index[static_cast<std::size_t>(i - from)] = source >= 0 && source < size ? source : -1;
        }
    };
    const QImage& source = shown_.Pixels();
    sources(columns_, device.left(), device.right() + 1, origin.x(), source.width());
    sources(rows_, device.top(), device.bottom() + 1, origin.y(), source.height());

    const int width = device.width();
    for (int y = 0; y < device.height(); ++y, out += stride) {
        const int row = rows_[static_cast<std::size_t>(y)];
        if (y > 0 && row == rows_[static_cast<std::size_t>(y - 1)]) {
            std::memcpy(out, out - stride, static_cast<std::size_t>(width) * sizeof(QRgb));
            continue;
        }
        const auto* in = row >= 0 ? reinterpret_cast<const QRgb*>(source.constScanLine(row)) : nullptr;
        for (int x = 0; x < width; ++x) {
            const int column = columns_[static_cast<std::size_t>(x)];
            out[x] = in && column >= 0 ? in[column] : background;
        }
    }
}

// Qt gives a widget the pointer position rounded to whole logical pixels; on a
// scaled screen the position in the window keeps the device pixel's fraction.
QPoint DrawingArea::PointerPixel(const QMouseEvent* event) const
{
    const QPointF exact = event->scenePosition() - mapTo(window(), QPointF(0, 0));
    return PicturePixel(exact, devicePixelRatioF());
}

std::optional<QPoint> DrawingArea::PointerOver() const
{
    if (pointer_ && rect().contains(*pointer_))
        return pointer_;
    return std::nullopt;
}

void DrawingArea::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    pointer_ = PicturePixel(event->position(), devicePixelRatioF());
}

void DrawingArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    pointer_.reset();
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = PointerPixel(event);
    pointer_ = p;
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
