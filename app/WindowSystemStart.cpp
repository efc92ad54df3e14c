#include "app/WindowSystemStart.h"

#include <QByteArrayList>
#include <QMessageLogContext>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <vector>

#ifdef CYLFLOW_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace app {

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

// Qt picks its platform from QT_QPA_PLATFORM, a list separated by semicolons
// whose entries may carry options after a colon; without it, X11 ("xcb").
QByteArray PlatformAsked(const QByteArray& platforms)
{
    const QByteArray first = platforms.trimmed().split(';').constFirst().split(':').constFirst().trimmed();
    return first.isEmpty() ? QByteArray("xcb") : first;
}

QString Quote(const QByteArray& value)
{
    return QStringLiteral("'%1'").arg(QString::fromLocal8Bit(value));
}
}  // namespace

QString DisplayFailureText(const std::function<QByteArray(const char*)>& getenv)
{
    const QByteArray platforms = getenv("QT_QPA_PLATFORM").trimmed();
    const QByteArray platform = PlatformAsked(platforms);
    QString what;
    if (platform == "xcb") {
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

namespace {
#ifdef CYLFLOW_WITH_XCB
// A connection to the X server of DISPLAY; nothing when there is no such
// server. A refused connection is tried again, 40 times 50 ms apart: a
// server that is resetting answers again within a fraction of a second.
xcb_connection_t* WaitForX11()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() || PlatformAsked(qgetenv("QT_QPA_PLATFORM")) != "xcb")
        return nullptr;
    for (int attempt = 0; attempt < 40; ++attempt) {
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        const int error = xcb_connection_has_error(connection);
        if (error == 0)
            return connection;
        xcb_disconnect(connection);
        // A display name that is no name, or a screen the server lacks, stays so.
        if (error != XCB_CONN_ERROR)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}
#endif
}  // namespace

WindowSystemStart::WindowSystemStart() : previous_(qInstallMessageHandler(DuringStart))
{
#ifdef CYLFLOW_WITH_XCB
    display_ = WaitForX11();
#endif
}

WindowSystemStart::~WindowSystemStart()
{
#ifdef CYLFLOW_WITH_XCB
    if (display_)
        xcb_disconnect(static_cast<xcb_connection_t*>(display_));
#endif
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

}  // namespace app
