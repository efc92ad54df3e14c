#include "app/WindowSystemStart.h"

#include <QByteArrayList>
#include <QMessageLogContext>
#include <cstdio>
#include <cstdlib>

namespace {
// A message of Qt's kept until the start has succeeded, with copies of the
// texts its context points to.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage>& Held()
{
    static std::vector<HeldMessage> held;
    return held;
}

QByteArray Environment(const char* name)
{
    return qgetenv(name);
}

void DuringStart(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Nothing is open that an orderly end would have to close: the
        // program has shown no window and written no file.
        const QByteArray line = DisplayFailureText(Environment).toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
        std::_Exit(WindowSystemStart::kFailureExitCode);
    }
    Held().push_back({type, context.file, context.line, context.function, context.category, text});
}

QString Quote(const QByteArray& value)
{
    return QStringLiteral("'%1'").arg(QString::fromLocal8Bit(value));
}
}  // namespace

// Qt picks its platform from QT_QPA_PLATFORM, a list separated by semicolons
// whose entries may carry options after a colon; without it, X11.
QString DisplayFailureText(const std::function<QByteArray(const char*)>& getenv)
{
    const QByteArray platforms = getenv("QT_QPA_PLATFORM").trimmed();
    const QByteArray platform = platforms.split(';').constFirst().split(':').constFirst().trimmed();
    QString what;
    if (platform.isEmpty() || platform == "xcb") {
        const QByteArray display = getenv("DISPLAY");
        what = display.isEmpty() ? QStringLiteral(": DISPLAY is not set") : QStringLiteral(" ") + Quote(display);
    } else if (platform == "wayland" || platform.startsWith("wayland-")) {
        const QByteArray display = getenv("WAYLAND_DISPLAY");
        what = QStringLiteral(" of Wayland ") + Quote(display.isEmpty() ? QByteArray("wayland-0") : display);
    } else {
        what = QStringLiteral(" through the platform ") + Quote(platforms);
    }
    return QStringLiteral("cylflow: cannot open the display") + what;
}

WindowSystemStart::WindowSystemStart() : previous_(qInstallMessageHandler(DuringStart)) {}

WindowSystemStart::~WindowSystemStart()
{
    qInstallMessageHandler(previous_);
    std::vector<HeldMessage> held;
    held.swap(Held());
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}
