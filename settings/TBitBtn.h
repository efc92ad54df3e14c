#pragma once

#include <QPushButton>

#include "TColor.h"

// A push button whose caption colour is a stored setting: the colour buttons
// of the settings dialog keep their colour as their font colour.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor colour);

private:
    TColor fontColor_ = clBlack;
};
