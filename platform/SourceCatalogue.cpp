/*
 * Turns the UTF-8 source text itself into UTF-16, ignoring the context.
 */
#include "platform/SourceCatalogue.h"

#include "platform/Utf.h"

namespace platform {

std::u16string SourceCatalogue::Text(const char*, const char* sourceUtf8) const
{
    return FromUtf8(sourceUtf8);
}

}  // namespace platform
