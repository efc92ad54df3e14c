/*
 * Looks texts up through QCoreApplication::translate, which returns the source text when no
 * translator has it.
 */
#include "app/QtCatalogue.h"

#include <QCoreApplication>

namespace app {

std::u16string QtCatalogue::Text(const char* context, const char* sourceUtf8) const
{
    return QCoreApplication::translate(context, sourceUtf8).toStdU16String();
}

}  // namespace app
