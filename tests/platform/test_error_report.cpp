/*
 * Checks how an error becomes the text a user sees and how Guarded delivers it. What a guarded
 * callable throws ends in Guarded and reaches the function installed with SetErrorSink as finished
 * text, which the tests gather in a vector. The sink outlives a call and refers to a local vector,
 * so a test that installs one sets an empty sink before it returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"

using platform::ApplicationTitle;
using platform::EInvalidOp;
using platform::EZeroDivide;
using platform::Guarded;
using platform::ReportOpen;
using platform::SetErrorSink;

namespace {

TEST(ErrorDisplayText, AddsFullStopOnlyWhereNeeded)
{
    struct Row {
        const char* message;
        const char* shown;
    };
    // A full stop is added only when the last character comes after '.' in code order, so '/'
    // (0x2F) gets one while ',' (0x2C), the blank and '.' itself do not. An empty message stays
    // empty.
    const Row rows[] = {
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"abc.", "abc."},
        {"x ", "x "},          // the blank comes before the full stop in code order
        {"", ""},
        {"ends with comma,", "ends with comma,"},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"ends with slash/", "ends with slash/."},
        {"'<b>' is not a valid integer value", "'<b>' is not a valid integer value."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(platform::ErrorDisplayText(platform::FromUtf8(row.message)), platform::FromUtf8(row.shown));
    }
}

TEST(ApplicationTitle, FileNameCutAtFirstDotAndLowered)
{
    // The name starts after the last slash and ends at its first dot; the first character keeps
    // its case and the rest is lowered. A dot in a folder does not count, so "/x.y/run" gives
    // "run".
    EXPECT_EQ(ApplicationTitle(u"/opt/CYLFLOW.Bin"), u"Cylflow");
    EXPECT_EQ(ApplicationTitle(u"/usr/bin/cylflow"), u"cylflow");
    EXPECT_EQ(ApplicationTitle(u"build/CylFlow.exe.old"), u"Cylflow");
    EXPECT_EQ(ApplicationTitle(u"/x/.hidden"), u"");
    EXPECT_EQ(ApplicationTitle(u"CYLFLOW"), u"Cylflow");
    EXPECT_EQ(ApplicationTitle(u"/x/dir/"), u"");
    EXPECT_EQ(ApplicationTitle(u"/x.y/run"), u"run");
    EXPECT_EQ(ApplicationTitle(u"/opt/ЦИЛИНДР-ÉTÉ.bin"), u"Цилиндр-été");
    EXPECT_EQ(ApplicationTitle(u"A\\B"), u"A\\b");  // a backslash is no folder separator here
}

// Messages cross into UTF-8 and back unchanged: what() of the program's errors
// and the text of a foreign exception that a guard reports.
TEST(ReportError, MessagesKeepTheirCharactersThroughUtf8)
{
    EXPECT_STREQ(platform::EConvertError(u"'ё𝄞' is not a valid integer value").what(),
                 "'ё𝄞' is not a valid integer value");
    std::vector<std::u16string> shown;
    SetErrorSink([&](const std::u16string& text) { shown.push_back(text); });
    Guarded([] { throw std::runtime_error("ошибка 𝄞"); });
    // The byte 0xFF never occurs in UTF-8, so it is shown as U+FFFD and the rest of the message
    // survives.
    Guarded([] { throw std::runtime_error("bad \xff byte"); });
    SetErrorSink({});
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"ошибка 𝄞.", u"bad \uFFFD byte."}));
}

TEST(ReportError, GuardReportsOwnAndForeignErrorsAndSwallowsThem)
{
    std::vector<std::u16string> shown;
    SetErrorSink([&](const std::u16string& text) { shown.push_back(text); });
    Guarded([] { throw EZeroDivide(); });
    Guarded([] { throw platform::EConvertError(u"'q' is not a valid integer value"); });
    Guarded([] { throw std::runtime_error("boom"); });
    // An int carries no message; the report still arrives, as an empty text.
    Guarded([] { throw 42; });
    bool ran = false;
    Guarded([&] { ran = true; });
    SetErrorSink({});
    EXPECT_TRUE(ran);
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Floating point division by zero.", u"'q' is not a valid integer value.",
                                                  u"boom.", u""}));
}

TEST(ReportError, ReportRaisedWhileOneIsOpenIsDropped)
{
    std::vector<std::u16string> shown;
    SetErrorSink([&](const std::u16string& text) {
        shown.push_back(text);
        // A nested event loop would deliver further failing events here.
        EXPECT_TRUE(ReportOpen());
        // A report is already open, so this one is dropped. If it were delivered, the sink would
        // call itself without end.
        Guarded([] { throw EInvalidOp(); });
    });
    Guarded([] { throw EZeroDivide(); });
    EXPECT_FALSE(ReportOpen());
    // The first report has closed, so this one is shown; the nested one it provokes is dropped
    // again, leaving two texts.
    Guarded([] { throw EInvalidOp(); });
    SetErrorSink({});
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Floating point division by zero.",
                                                  u"Invalid floating point operation."}));
}

}  // namespace
