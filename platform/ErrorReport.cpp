/*
 * Turns failures into display text and passes them to one process-wide sink, or to standard error
 * while none is set. ReportCurrentException picks the message of a caught exception, and
 * ReportError finishes the text and calls the sink.
 */
#include "platform/ErrorReport.h"

#include <cstdio>
#include <exception>

#include "platform/Exceptions.h"
#include "platform/Utf.h"

namespace platform {

namespace {
ErrorSink& Sink()
{
    static ErrorSink sink;
    return sink;
}
bool reportOpen = false;

char16_t LowerCase(char16_t c)
{
    // U+00D7 is the multiplication sign, which sits among the Latin-1 capitals and has no lower
    // case.
    const bool latin = (c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7');
    if (latin || (c >= u'\u0410' && c <= u'\u042F'))
        return static_cast<char16_t>(c + 0x20);
    if (c >= u'\u0400' && c <= u'\u040F')
        return static_cast<char16_t>(c + 0x50);
    return c;
}
}  // namespace

std::u16string ErrorDisplayText(std::u16string_view message)
{
    std::u16string text(message);
    // Compares by code: "Failed!" stays as it is, while "Failed?" becomes "Failed?.".
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

std::u16string ApplicationTitle(std::u16string_view programPath)
{
    // Without a '/', npos + 1 wraps to 0 and the whole path is taken as the name.
    std::u16string_view name = programPath.substr(programPath.find_last_of(u'/') + 1);
    name = name.substr(0, name.find(u'.'));
    if (name.empty())
        return {};
    std::u16string title(name.substr(0, 1));
    for (const char16_t c : name.substr(1))
        title += LowerCase(c);
    return title;
}

void SetErrorSink(ErrorSink sink)
{
    Sink() = std::move(sink);
}

void ReportError(const std::u16string& message)
{
    if (reportOpen)
        return;
    const std::u16string text = ErrorDisplayText(message);
    if (!Sink()) {
        std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
        return;
    }
    // The sink may run a modal loop in which further events fail; the flag
    // keeps their reports from piling up on top of this one.
    reportOpen = true;
    try {
        Sink()(text);
    } catch (...) {
        // Left set, the flag would make ReportError drop every later report.
        reportOpen = false;
        throw;
    }
    reportOpen = false;
}

bool ReportOpen()
{
    return reportOpen;
}

void ReportCurrentException()
{
    try {
        // Rethrows the exception being handled, so this must be called from within a catch block;
        // with none active the program terminates.
        throw;
    } catch (const Exception& e) {
        ReportError(e.Message());
    } catch (const std::exception& e) {
        ReportError(FromUtf8(e.what()));
    } catch (...) {
        ReportError({});
    }
}

}  // namespace platform
