#pragma once

#include <exception>
#include <string>

#include "platform/Extended.h"
#include <string_view>

#include "platform/Utf.h"

namespace platform {

// The program's own error classes. Every failure that a handler reports is one
// of these, carrying the text that the error display shows; what() gives
// the same text in UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}
    const std::u16string& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

class EConvertError : public Exception {
    using Exception::Exception;
};
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception(u"Invalid floating point operation") {}
};
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception(u"Floating point division by zero") {}
};
class EFCreateError : public Exception {
public:
    explicit EFCreateError(std::u16string_view path) : Exception(u"Cannot create file " + std::u16string(path)) {}
};
class EWriteError : public Exception {
public:
    EWriteError() : Exception(u"Stream write error") {}
};

// Real division that fails the way the program relies on: 0/0 raises
// EInvalidOp, any other value divided by 0 raises EZeroDivide.
Extended Divide(Extended dividend, Extended divisor);

}  // namespace platform
