#pragma once

#include "platform/Catalogue.h"

namespace platform {

// The catalogue without translations: every text as its source gives it, so
// the interface speaks Russian. For tests and for a shell that has no
// catalogue of its own.
class SourceCatalogue final : public Catalogue {
public:
    using Catalogue::Text;
    std::u16string Text(const char* context, const char* sourceUtf8) const override;
};

}  // namespace platform
