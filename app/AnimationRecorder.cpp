/*
 * Feeds a GIF recording with composed pictures, each stamped with the clock's time. A picture is
 * composed only when the bitmap's generation or a line differs from the last one taken.
 */
#include "app/AnimationRecorder.h"

#include "app/PictureExport.h"

namespace app {

AnimationRecorder::AnimationRecorder(const platform::TImage& image, std::function<double()> clock)
    : clock_(std::move(clock)), gif_(image.Picture().Width(), image.Picture().Height())
{
}

bool AnimationRecorder::Keep(const platform::TImage& image, const QString& line1, const QString& line2)
{
    const platform::TBitmap& picture = image.Picture();
    // Without keptAny_, a first picture of generation 0 with empty lines would equal the initial
    // fields and be skipped.
    if (keptAny_ && picture.Generation() == generation_ && line1 == line1_ && line2 == line2_)
        return !gif_.TooManyColours();
    ComposeExport(composed_, image, line1, line2);
    generation_ = picture.Generation();
    line1_ = line1;
    line2_ = line2;
    keptAny_ = true;
    if (!composed_.Bits())
        return true;
    return gif_.Keep(composed_.Bits(), composed_.Width(), composed_.Height(), composed_.Width(), clock_());
}

std::vector<std::uint8_t> AnimationRecorder::Finish()
{
    return gif_.Finish(clock_());
}

}  // namespace app
