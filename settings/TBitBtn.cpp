/*
 * Keeps the caption colour as a TColor and mirrors it into the palette's ButtonText for painting.
 */
#include "TBitBtn.h"

#include <QColor>
#include <QPalette>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    SetFontColor(clBlack);
}

void TBitBtn::SetFontColor(TColor colour)
{
    fontColor_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    setPalette(p);
}
