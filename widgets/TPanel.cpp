#include "widgets/TPanel.h"

#include "platform/QtColor.h"
#include "widgets/ClassicColours.h"

#include <QPainter>

namespace {
using classic::kDarkShadow;
using classic::kHighlight;
using classic::kLight;
using classic::kShadow;

// One ring of a 3D frame: top and left lines in one colour, bottom and right
// in the other, on the outermost pixels of the rectangle.
void Ring(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}
}  // namespace

TPanel::TPanel(QWidget* parent, Border border, TColor colour)
    : QFrame(parent), border_(border), colour_(colour)
{
    setFrameStyle(QFrame::NoFrame);
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
    const int edge = ClientOrigin().x();
    setContentsMargins(edge, edge, edge, edge);
}

QPoint TPanel::ClientOrigin() const
{
    return border_ == Border::Single ? QPoint(2, 2) : QPoint(0, 0);
}

void TPanel::Place(QWidget* child, int left, int top, int width, int height) const
{
    child->setGeometry(QRect(ClientOrigin() + QPoint(left, top), QSize(width, height)));
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    if (border_ == Border::Single) {
        Ring(painter, r, kShadow, kHighlight);
        r.adjust(1, 1, -1, -1);
        Ring(painter, r, kDarkShadow, kLight);
        r.adjust(1, 1, -1, -1);
    }
    if (r.isEmpty())
        return;
    Ring(painter, r, kHighlight, kShadow);
    r.adjust(1, 1, -1, -1);
    painter.fillRect(r, palette().color(QPalette::Window));
}
