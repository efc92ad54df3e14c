#include "app/DesktopSeparator.h"
#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "platform/Utf.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::DecimalSeparator;
using platform::FloatToStr;
using platform::StrToFloat;

namespace {

std::optional<std::string> ConvertErrorOf(const std::u16string& text)
{
    try {
        StrToFloat(text);
    } catch (const platform::EConvertError& e) {
        return platform::ToUtf8(e.Message());
    }
    return std::nullopt;
}

// The separator is the one of the locale the program starts in, handed to the
// conversions as main hands it, so each locale of the table runs this test
// again in a child process started in it; the child checks what the row
// expects of it.
TEST(LocaleSeparator, ConversionsUseTheSeparatorOfTheLocaleAtStart)
{
    const QString expected = qEnvironmentVariable("CYLFLOW_EXPECTED_SEPARATOR");
    if (!expected.isEmpty()) {
        platform::SetDecimalSeparator(app::DesktopDecimalSeparator());
        const char16_t sep = expected.at(0).unicode();
        const char16_t other = sep == u',' ? u'.' : u',';
        EXPECT_EQ(DecimalSeparator(), sep);
        EXPECT_EQ(StrToFloat(u"2" + std::u16string(1, sep) + u"5"), 2.5L);
        EXPECT_EQ(StrToFloat(sep + std::u16string(u"125E-1")), 0.0125L);
        const std::u16string foreign = u"2" + std::u16string(1, other) + u"5";
        EXPECT_EQ(ConvertErrorOf(foreign), "'" + platform::ToUtf8(foreign) + "' is not a valid floating point value");
        EXPECT_EQ(FloatToStr(0.0125L), u"0" + std::u16string(1, sep) + u"0125");
        EXPECT_EQ(FloatToStr(-5.59016994374947L), u"-5" + std::u16string(1, sep) + u"59016994374947");
        EXPECT_EQ(FloatToStr(1.5e-5L), u"1" + std::u16string(1, sep) + u"5E-5");
        return;
    }
    struct Row {
        const char* locale;
        char separator;
    };
    const Row rows[] = {{"ru_RU.UTF-8", ','}, {"de_DE.UTF-8", ','}, {"en_US.UTF-8", '.'}, {"C", '.'}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LC_NUMERIC"));
        env.remove(QStringLiteral("LANG"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(row.locale));
        // The child fails unless the C library, too, runs in the row's locale.
        env.insert(QStringLiteral("CYLFLOW_C_LOCALE"), QString::fromLatin1(row.locale));
        env.insert(QStringLiteral("CYLFLOW_EXPECTED_SEPARATOR"), QString(QChar(row.separator)));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LocaleSeparator.ConversionsUseTheSeparatorOfTheLocaleAtStart")});
        ASSERT_TRUE(child.waitForFinished(60000)) << "the child did not end";
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

}  // namespace
