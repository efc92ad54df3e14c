#pragma once

#include "platform/Catalogue.h"

namespace app {

// The core's texts from the translators that the interface language loaded
// into the application.
class QtCatalogue final : public platform::Catalogue {
public:
    using Catalogue::Text;
    std::u16string Text(const char* context, const char* sourceUtf8) const override;
};

}  // namespace app
