/*
 * Paints a panel's edge, bevel and fill by hand, and offsets children to match. The border style
 * fixes the client origin, which the margins and Place share; the fill colour reaches paintEvent
 * through the widget's palette.
 */
#include "widgets/TPanel.h"

#include <QPainter>
#include <qdrawutil.h>

#include "widgets/ClassicColours.h"
#include "widgets/QtColor.h"

namespace widgets {

namespace {
// The classic scheme's 3-D colours in the roles Qt's Windows-style frames use.
QPalette ClassicFrames()
{
    QPalette p;
    p.setColor(QPalette::Dark, classic::kShadow);
    p.setColor(QPalette::Light, classic::kHighlight);
    p.setColor(QPalette::Shadow, classic::kDarkShadow);
    p.setColor(QPalette::Midlight, classic::kLight);
    return p;
}
}  // namespace

TPanel::TPanel(QWidget* parent, Border border, platform::TColor colour) :
    QFrame(parent), border_(border), colour_(colour)
{
    setFrameStyle(QFrame::NoFrame);
    SetColor(colour);
    // The margin covers the client edge but not the bevel, so a child placed at (0, 0) in a Single
    // panel lands at (2, 2), over the bevel's corner.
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
    const QPalette frames = ClassicFrames();
    QRect r = rect();
    if (border_ == Border::Single) {
        qDrawWinPanel(&painter, r, frames, true);
        // Must match ClientOrigin: 100 x 50 leaves 96 x 46 for the bevel, and a width of 4 leaves
        // nothing.
        r.adjust(2, 2, -2, -2);
    }
    if (r.isEmpty())
        return;
    const QBrush fill(palette().color(QPalette::Window));
    qDrawShadePanel(&painter, r, frames, false, 1, &fill);
}

void TPanel::SetColor(platform::TColor colour)
{
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, widgets::ToQColor(colour));
    setPalette(p);
    update();
}

}  // namespace widgets
