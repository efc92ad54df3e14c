/*
 * Finds the margins a window manager adds round a window: on X11 over an xcb connection of its
 * own, elsewhere not at all. AskX11 first makes sure from the root window's properties that a
 * window manager runs, then asks it for an estimate, and failing that shows the window and
 * compares Qt's two rectangles. WaitFor drives both polls and runs Qt's event loop between probes,
 * so other handlers of the program may run during the call.
 */
#include "app/FrameExtents.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#ifdef CYLFLOW_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace app {

namespace {
// The limit of one wait: a call whose request goes unanswered and then shows the window may wait
// twice, about 1000 ms.
constexpr int kAnswerMs = 500;

#ifdef CYLFLOW_WITH_XCB
// xcb_connect returns a connection object even when it fails, and that too has to be disconnected.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                          &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property; none when it is not set.
std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // Reads at most 1024 values from the start; an unset property comes back with format 0.
    const auto cookie = xcb_get_property(c, 0, window, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make 4 values.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The window manager's answer: left, right, top and bottom.
std::optional<QMargins> Extents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    const std::vector<uint32_t> v = Cardinals(c, window, extents, XCB_ATOM_CARDINAL);
    if (v.size() < 4)
        return std::nullopt;
    // QMargins takes left, top, right, bottom, hence the swapped indices: 4, 4, 24, 4 becomes
    // QMargins(4, 24, 4, 4).
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

// The probe returns an optional. It runs before the deadline is checked, so it gets one more try
// after the last sleep.
template <class Probe>
auto WaitFor(Probe&& probe) -> decltype(probe())
{
    QDeadlineTimer deadline(kAnswerMs);
    for (;;) {
        if (auto found = probe())
            return found;
        if (deadline.hasExpired())
            return std::nullopt;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

std::optional<QMargins> AskX11(QWidget& window)
{
    Connection c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get()))
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
    if (!screen)
        return std::nullopt;
    const xcb_window_t root = screen->root;
    if (Cardinals(c.get(), root, Atom(c.get(), "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty())
        return std::nullopt;  // no window manager, no frame
    const xcb_atom_t extents = Atom(c.get(), "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = Atom(c.get(), "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<uint32_t> supported = Cardinals(c.get(), root, Atom(c.get(), "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    // winId() creates the native window if there is none yet, so the request can name it before it
    // is shown.
    const auto id = static_cast<xcb_window_t>(window.winId());

    if (std::find(supported.begin(), supported.end(), request) != supported.end()) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = request;
        xcb_send_event(c.get(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c.get());
        if (auto found = WaitFor([&] { return Extents(c.get(), id, extents); }))
            return found;
    }
    // A window manager that gives no estimate frames the window once it is shown.
    window.show();
    const auto framed = WaitFor([&]() -> std::optional<QMargins> {
        const QRect frame = window.frameGeometry(), inner = window.geometry();
        // Equal rectangles mean that Qt knows of no frame yet.
        if (frame == inner)
            return std::nullopt;
        // QRect's right() is left + width - 1, but the difference cancels the 1: frame 907 less
        // inner 903 gives 4.
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    });
    // Hidden again whether or not a frame was found.
    window.hide();
    return framed;
}
#endif
}  // namespace

std::optional<QMargins> FrameExtents(QWidget& window)
{
#ifdef CYLFLOW_WITH_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return AskX11(window);
#endif
    (void)window;
    return std::nullopt;
}

}  // namespace app
