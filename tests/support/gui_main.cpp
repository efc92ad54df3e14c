#include <QApplication>
#include <QSettings>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

// A run meant to happen inside a desktop's C library locale proves nothing
// in the C locale that glibc falls back to when the locale is missing.
bool InTheLocaleAsked(const char* when)
{
    const QByteArray wanted = qgetenv("CYLFLOW_C_LOCALE");
    if (wanted.isEmpty())
        return true;
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (numeric && ctype && wanted == numeric && wanted == ctype)
        return true;
    std::fprintf(stderr, "%s: the C library runs in LC_NUMERIC %s and LC_CTYPE %s, not in %s (LOCPATH=%s)\n", when,
                 numeric ? numeric : "(none)", ctype ? ctype : "(none)", wanted.constData(),
                 qgetenv("LOCPATH").constData());
    return false;
}

}  // namespace

// Test entry for programs that need a GUI application object (fonts, text,
// widgets). Runs on the offscreen platform unless told otherwise.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    std::setlocale(LC_ALL, "");
    if (!InTheLocaleAsked("before the application object"))
        return 1;
    QApplication app(argc, argv);
    if (!InTheLocaleAsked("with the application object"))
        return 1;
    // Qt's file and colour dialogs that the tests open would otherwise keep
    // their state in the user's configuration folder, as the program does not.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
