#pragma once

#include <QRegion>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/ShownPicture.h"
#include "platform/TImage.h"
#include "scene/PointerInput.h"

class QPainter;

namespace app {

// The drawing area on screen: shows the picture at its own size from the top
// left corner and reports the pointer as the step machine expects. A click is
// a left press and release inside the area; the second press of a double click
// is no click. Moves are reported with or without a button held. Only the left
// button captures the pointer: with another button held, a move outside the
// area is reported apart, in screen coordinates, for the window to place.
// The area has no cursor of its own.
//
// On a scaled screen the picture is enlarged pixel for pixel, never smoothed,
// and the pointer is reported at the picture pixel it lies on.
//
// The screen shows the picture as it stood at the last ShowChanges; only
// what changed since is repainted, and enlarged. At whole scale factors the
// changes go straight into the window's backing store and onto the screen,
// without a paint event; Qt's own repaints of the area show the same pixels.
class DrawingArea : public QWidget {
    Q_OBJECT
public:
    DrawingArea(platform::TImage& image, QWidget* parent);

    // The picture pixel under a pointer position given in the area's own
    // coordinates, on a screen of the given device pixel ratio: the pixel that
    // holds the centre of the device pixel the pointer is on, which is the one
    // the area shows there. At a ratio of 1 this is the position itself.
    static QPoint PicturePixel(const QPointF& position, qreal devicePixelRatio);

    // The picture pixel under the pointer as the last move over the area
    // reported it, while the pointer is over the area; nothing otherwise.
    std::optional<QPoint> PointerOver() const;

    // Follows the control size of the image model; a side of 0 or below
    // leaves an empty area.
    void FollowSize();

    // Puts what changed on the picture since the last call on the screen at
    // once, without a trip through the event queue; nothing to do while the
    // bitmap's generation is the one shown. The window calls it as each of its
    // handlers returns.
    void ShowChanges();

signals:
    void PointerMoved(int x, int y);
    void UncapturedMove(const QPoint& globalPosition);
    void Clicked();
    void Pressed(scene::MouseButton button);
    // The region of the area, in its own coordinates, whose pixels were just
    // painted (for the screen or a grab) or put on the screen straight.
    void Shown(const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ReportPress(Qt::MouseButton button);
    QPoint PointerPixel(const QMouseEvent* event) const;
    enum class Paint { Now, Later };
    void TakeChanges(Paint when);
    bool PutOnScreen(const QRegion& changed, qreal ratio);
    void PaintEnlarged(QPainter& painter, const QTransform& toDevice, const QRect& area, const QColor& window);
    void Enlarge(const QRect& device, qreal ratio, QPointF origin, QRgb background, QRgb* out, qsizetype stride);

    platform::TImage& image_;
    bool leftPressed_ = false;
    std::optional<QPoint> pointer_;
    ShownPicture shown_;
    QRegion asked_;  // repaints asked for since the last paint
    // The enlarged pixels of one repainted rectangle, and the picture column
    // and row of each of its device columns and rows; kept from paint to paint.
    std::vector<QRgb> enlarged_;
    std::vector<int> columns_;
    std::vector<int> rows_;
};

}  // namespace app
