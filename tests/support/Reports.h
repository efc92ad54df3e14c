#pragma once

#include <QStringList>

// The error reports of a test program, in the order they were shown, for a
// recorder that stands in for the message box.
inline QStringList& Reports()
{
    static QStringList reports;
    return reports;
}
