#include <gtest/gtest.h>

#include "platform/CpuFeatures.h"

// Linked into a test program, runs all its tests as a processor without AVX2
// runs them: the drawing takes its other paths from the start.
namespace {

class WithoutCpuFeatures : public ::testing::Environment {
public:
    void SetUp() override { platform::ForgoCpuFeatures(); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new WithoutCpuFeatures);

}  // namespace
