/*
 * Asks the processor for its vector extensions and keeps the answer in one shared record, which
 * can be blanked.
 */
#include "platform/CpuFeatures.h"

namespace platform {

namespace {

CpuFeatures Detected()
{
    CpuFeatures features;
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    features.avx2 = __builtin_cpu_supports("avx2");
    features.fma = __builtin_cpu_supports("fma");
#endif
    return features;
}

// Detection runs on the first call; later calls return the same record.
CpuFeatures& Usable()
{
    static CpuFeatures features = Detected();
    return features;
}

}  // namespace

const CpuFeatures& UsableCpuFeatures()
{
    return Usable();
}

void ForgoCpuFeatures()
{
    Usable() = CpuFeatures{};
}

}  // namespace platform
