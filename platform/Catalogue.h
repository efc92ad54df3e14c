#pragma once

#include <string>

// Marks a text of the catalogue where the core writes it: its context and its
// Russian source, both UTF-8 literals. The desktop's lupdate is told to take
// this macro for Qt's own mark of a translated text (app/CMakeLists.txt), so
// the translation file holds every text the core asks for.
#define CATALOGUE_TEXT(context, source) (::platform::CatalogueText{context, source})

namespace platform {

struct CatalogueText {
    const char* context;
    const char* source;
};

// The translated texts of the interface, which a shell provides. Text gives
// the text of the source in the interface's language, or the source itself
// where the catalogue has none.
class Catalogue {
public:
    virtual ~Catalogue() = default;
    virtual std::u16string Text(const char* context, const char* sourceUtf8) const = 0;
    std::u16string Text(CatalogueText text) const { return Text(text.context, text.source); }
};

}  // namespace platform
