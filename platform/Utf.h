#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 and the UTF-16 of the program's strings. A byte sequence that is no
// UTF-8 becomes U+FFFD per byte, and a lone surrogate is written as U+FFFD.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);

}  // namespace platform
