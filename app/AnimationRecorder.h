#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/GifFile.h"
#include "platform/TBitmap.h"
#include "platform/TImage.h"

namespace app {

// What "Записать анимацию…" keeps while it records: the picture as shown,
// with the two information lines written in as the export writes them, at
// the moments the clock gives (milliseconds, from the recording's start).
class AnimationRecorder {
public:
    AnimationRecorder(const platform::TImage& image, std::function<double()> clock);

    // Keeps the picture with its lines if either changed since the last one
    // kept. False once the recording can keep no more (more than 256
    // colours); what was kept stays.
    bool Keep(const platform::TImage& image, const QString& line1, const QString& line2);
    // The GIF file of all that was kept, the last picture lasting until now.
    std::vector<std::uint8_t> Finish();

private:
    std::function<double()> clock_;
    platform::GifRecording gif_;
    platform::TBitmap composed_;
    bool keptAny_ = false;
    std::uint64_t generation_ = 0;
    QString line1_, line2_;
};

}  // namespace app
