#pragma once

#include <QFrame>
#include <QPoint>

#include "platform/TColor.h"

namespace widgets {

// A panel drawn the classic Windows way: with the single border style a sunken
// client edge two pixels wide, inside it a raised bevel one pixel wide, and the
// panel colour over the rest (a border width is drawn in the panel colour, so
// it needs no painting of its own).
// The positions of its children count from its client area, which starts
// inside the client edge; Place puts a child there.
class TPanel : public QFrame {
public:
    enum class Border { None, Single };

    TPanel(QWidget* parent, Border border, platform::TColor colour);

    platform::TColor Color() const { return colour_; }
    void SetColor(platform::TColor colour);
    Border BorderStyle() const { return border_; }
    // Where the client area starts, in the panel's own coordinates.
    QPoint ClientOrigin() const;
    void Place(QWidget* child, int left, int top, int width, int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Border border_;
    platform::TColor colour_;
};

}  // namespace widgets
