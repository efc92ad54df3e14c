#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

// The program's own error classes. Every failure that a handler reports is one
// of these, carrying the text that the error display shows.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

class EConvertError : public Exception {
    using Exception::Exception;
};
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception(QStringLiteral("Invalid floating point operation")) {}
};
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception(QStringLiteral("Floating point division by zero")) {}
};
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const QString& path) : Exception(QStringLiteral("Cannot create file %1").arg(path)) {}
};
class EWriteError : public Exception {
public:
    EWriteError() : Exception(QStringLiteral("Stream write error")) {}
};

// Real division that fails the way the program relies on: 0/0 raises
// EInvalidOp, any other value divided by 0 raises EZeroDivide.
long double Divide(long double dividend, long double divisor);

}  // namespace platform
