#pragma once

#include <QString>
#include <string>

#include "platform/Utf.h"

// The core's strings beside Qt's in the tests that hold both.
inline std::u16string U(const QString& text)
{
    return text.toStdU16String();
}

inline QString Q(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}
