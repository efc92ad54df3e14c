#include <QApplication>
#include <QSettings>
#include <gtest/gtest.h>

// Test entry for programs that need a GUI application object (fonts, text,
// widgets). Runs on the offscreen platform unless told otherwise.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Qt's file and colour dialogs that the tests open would otherwise keep
    // their state in the user's configuration folder, as the program does not.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
