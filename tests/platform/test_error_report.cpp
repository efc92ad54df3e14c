#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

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
        EXPECT_EQ(platform::ErrorDisplayText(QString::fromUtf8(row.message)), QString::fromUtf8(row.shown));
    }
}

TEST(ApplicationTitle, FileNameCutAtFirstDotAndLowered)
{
    EXPECT_EQ(ApplicationTitle("/opt/CYLFLOW.Bin"), "Cylflow");
    EXPECT_EQ(ApplicationTitle("/usr/bin/cylflow"), "cylflow");
    EXPECT_EQ(ApplicationTitle("build/CylFlow.exe.old"), "Cylflow");
    EXPECT_EQ(ApplicationTitle("/x/.hidden"), "");
}

TEST(ReportError, GuardReportsOwnAndForeignErrorsAndSwallowsThem)
{
    QStringList shown;
    SetErrorSink([&](const QString& text) { shown << text; });
    Guarded([] { throw EZeroDivide(); });
    Guarded([] { throw platform::EConvertError("'q' is not a valid integer value"); });
    Guarded([] { throw std::runtime_error("boom"); });
    Guarded([] { throw 42; });
    bool ran = false;
    Guarded([&] { ran = true; });
    SetErrorSink({});
    EXPECT_TRUE(ran);
    EXPECT_EQ(shown, (QStringList{"Floating point division by zero.", "'q' is not a valid integer value.",
                                  "boom.", ""}));
}

TEST(ReportError, ReportRaisedWhileOneIsOpenIsDropped)
{
    QStringList shown;
    SetErrorSink([&](const QString& text) {
        shown << text;
        // A nested event loop would deliver further failing events here.
        EXPECT_TRUE(ReportOpen());
        Guarded([] { throw EInvalidOp(); });
    });
    Guarded([] { throw EZeroDivide(); });
    EXPECT_FALSE(ReportOpen());
    Guarded([] { throw EInvalidOp(); });
    SetErrorSink({});
    EXPECT_EQ(shown, (QStringList{"Floating point division by zero.", "Invalid floating point operation."}));
}

}  // namespace
