#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The text of the error display: the message with a full stop added unless it
// is empty or already ends with a full stop or a character below it in code order.
std::u16string ErrorDisplayText(std::u16string_view message);

// The application title for a program file: its name after the last '/', cut
// at the first full stop, the letters after the first in lower case (Latin,
// Latin-1 and Cyrillic capitals; other characters keep their case).
std::u16string ApplicationTitle(std::u16string_view programPath);

// Where reports go. The application installs a message box; tests install a
// recorder. Without a sink, reports go to standard error. The sink and the
// open report are process-wide, the one exception to the rule that the
// program reads no global: every event handler of every window reports
// through Guarded, and there is one screen to show a report on.
using ErrorSink = std::function<void(const std::u16string& displayText)>;
void SetErrorSink(ErrorSink sink);

// Shows one report. While a report is open, a further one is dropped rather
// than stacked on top of it.
void ReportError(const std::u16string& message);
bool ReportOpen();

// Runs an event handler so that no exception crosses the event dispatch: the
// program's errors are reported with their message, any other with its text.
template <class Handler>
void Guarded(Handler&& handler);

void ReportCurrentException();

template <class Handler>
void Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        ReportCurrentException();
    }
}

}  // namespace platform
