#include "widgets/GlyphButton.h"

#include <QKeyEvent>
#include <QPalette>

#include "widgets/QtColor.h"

namespace widgets {

GlyphButton::GlyphButton(QWidget* parent) : QPushButton(parent)
{
    // A dialog makes its first auto-default button the default one, framed
    // as such; none of these is.
    setAutoDefault(false);
    SetFontColor(platform::clBlack);
}

void GlyphButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void GlyphButton::SetFontColor(platform::TColor colour)
{
    fontColor_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, widgets::ToQColor(colour));
    setPalette(p);
}

}  // namespace widgets
