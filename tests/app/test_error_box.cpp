/*
 * Drives the program's error box and its start-up failure report, and checks what the user would
 * read. The first test sends messages through the error sink, and a timer reads and closes the
 * real message box from inside its event loop. The second throws exceptions and collects the
 * reports as strings, with no box involved. Both share the global error sink and reset it after
 * each round.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "app/ErrorBox.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "tests/support/Strings.h"

using platform::SetErrorSink;

namespace {

// What the open message box showed.
struct Shown {
    QString caption;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    // Read from the label inside the box, so it tells what is drawn, not only what the box was
    // asked for.
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Reports the message through the program's own sink and reads the box that
// opens, then closes it with its OK button.
std::optional<Shown> ReportThroughTheBox(const QString& message)
{
    std::optional<Shown> shown;
    QTimer reader;
    // ReportError returns only once the box is closed, so the box is read from this timer, which
    // keeps firing in the box's own event loop.
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so that no later tick reads the box again.
        reader.stop();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = Shown{box->windowTitle(),
                      box->text(),
                      box->textFormat(),
                      label ? label->textFormat() : Qt::AutoText,
                      label ? label->text() : QString(),
                      box->icon(),
                      box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
    });
    reader.start(10);
    // Gives up after a while, so that a box that never opens fails the test
    // instead of hanging it.
    QTimer::singleShot(10000, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(0);
    });
    SetErrorSink(app::ShowErrorBox);
    platform::ReportError(U(message));
    SetErrorSink({});
    return shown;
}

TEST(ErrorBox, ShowsTheMessageAsPlainText)
{
    struct Row {
        const char* message;
        const char* shown;
    };
    // A full stop is added to a message, but an empty one stays empty. Markup and entities must
    // come out letter for letter: '&lt;' stays four characters and does not become '<'.
    const Row rows[] = {
        {"'<b>' is not a valid integer value", "'<b>' is not a valid integer value."},
        {"Cannot create file /tmp/<i>/Noname.bmp", "Cannot create file /tmp/<i>/Noname.bmp."},
        {"'<' is not a valid floating point value", "'<' is not a valid floating point value."},
        {"'&lt;' is not a valid integer value", "'&lt;' is not a valid integer value."},
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const std::optional<Shown> shown = ReportThroughTheBox(QString::fromUtf8(row.message));
        ASSERT_TRUE(shown) << "no message box opened";
        EXPECT_EQ(shown->text, QString::fromUtf8(row.shown));
        EXPECT_EQ(shown->format, Qt::PlainText);
        EXPECT_EQ(shown->labelFormat, Qt::PlainText);
        EXPECT_EQ(shown->labelText, QString::fromUtf8(row.shown));
        EXPECT_EQ(shown->caption, "test_error_box");
        EXPECT_EQ(shown->icon, QMessageBox::Critical);
        EXPECT_EQ(shown->buttons, QMessageBox::Ok);
    }
}

// Start-up shows the program's own errors with their message and anything
// else with an empty one.
TEST(StartUpFailure, ForeignErrorsShowAnEmptyMessage)
{
    struct Row {
        const char* name;
        std::function<void()> fail;
        QString shown;
    };
    // The program's own two exceptions keep their text; the last row throws an int, which no
    // handler for std::exception would catch.
    const Row rows[] = {
        {"conversion error", [] { throw platform::EConvertError(u"'x' is not a valid integer value"); },
         "'x' is not a valid integer value."},
        {"file creation error", [] { throw platform::EFCreateError(u"/a/b.bmp"); }, "Cannot create file /a/b.bmp."},
        {"standard exception", [] { throw std::runtime_error("vector::_M_range_check"); }, ""},
        {"out of memory", [] { throw std::bad_alloc(); }, ""},
        {"anything else", [] { throw 42; }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList reports;
        SetErrorSink([&](const std::u16string& text) { reports << Q(text); });
        try {
            row.fail();
        } catch (...) {
            // Called inside the handler because it takes no argument: the exception is reachable
            // only while it is being handled.
            app::ReportStartUpFailure();
        }
        SetErrorSink({});
        // Comparing whole lists also checks the count: an empty message still makes exactly one
        // report.
        EXPECT_EQ(reports, QStringList{row.shown});
    }
}

}  // namespace
