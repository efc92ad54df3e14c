#pragma once

namespace platform {

// The processor extensions that the canvas and the streamline drawing use for
// their vector paths where the processor has them. Every path gives the same
// pixels; only the speed differs.
struct CpuFeatures {
    bool avx2 = false;
    bool fma = false;
};

// What this processor offers (nothing on processors other than x86-64),
// checked once.
const CpuFeatures& UsableCpuFeatures();

// From now on UsableCpuFeatures() reports nothing, so that the drawing takes
// the paths of a processor without AVX2: the same compiled code that such a
// processor runs. For tests; call it before anything is drawn.
void ForgoCpuFeatures();

}  // namespace platform
