#pragma once

#include <functional>

#include "platform/TBitmap.h"

namespace platform {

// The drawing area as the program sees it: a control size and the picture it
// shows. The two sizes are independent: resizing the control never resizes the
// picture, which is shown at its own size from the top left corner.
class TImage {
public:
    TImage(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width);
    void SetHeight(int height);

    // The bitmap the picture holds now; drawing on it draws on the picture.
    TBitmap& Picture() { return picture_; }
    const TBitmap& Picture() const { return picture_; }
    TCanvas& Canvas() { return picture_.Canvas(); }
    // The picture becomes a copy of the source with a fresh canvas.
    void AssignPicture(const TBitmap& source) { picture_.Assign(source); }
    // The same, writing back only what was drawn since where it can (see
    // TBitmap::PutBack): for a picture started from the same source again
    // and again.
    void PutBackPicture(const TBitmap& source) { picture_.PutBack(source); }

    // Called after the control size changed, so the widget can follow.
    std::function<void()> OnResize;

private:
    int width_;
    int height_;
    TBitmap picture_;
};

}  // namespace platform
