// The desktop program's picture of a scene, for the page's tests to compare
// theirs with: the real windows (offscreen), driven by the events of the
// command line, and the picture saved through the menu's own export.
//
//   desktop_scene <out.bmp|out.png> [event ...]
//
// Events: move:X:Y (over the drawing area), click, right, view:N (the N-th
// item of "Вид", from 0), viscous, radius:R, ticks:N (timer events).
#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <string>

#include "app/DrawingArea.h"
#include "app/MainWindow.h"
#include "app/ProgramWindows.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Utf.h"
#include "scene/SceneState.h"
#include "settings/SettingsDialog.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: desktop_scene <picture> [event ...]\n");
        return 2;
    }
    platform::SetDecimalSeparator(u'.');
    int failures = 0;
    platform::SetErrorSink([&](const std::u16string& text) {
        std::fprintf(stderr, "report: %s\n", platform::ToUtf8(text).c_str());
        ++failures;
    });
    scene::SceneState scene;
    app::ProgramWindows windows(scene);
    app::TForm1& form = windows.Form1();
    settings::TForm2& dialog = windows.Form2();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 3;
    QAction* const view[] = {form.MParticles,     form.MPaths,    form.MLabFrame,
                             form.MCylinderFrame, form.MPressure, form.MForce};
    for (int i = 2; i < argc; ++i) {
        const std::string event = argv[i];
        int x = 0, y = 0, n = 0;
        if (std::sscanf(event.c_str(), "move:%d:%d", &x, &y) == 2)
            form.Handle([&] { form.ImageMouseMove(form.Image, x, y); });
        else if (event == "click")
            form.Handle([&] { form.ImageClick(form.Image); });
        else if (event == "right")
            form.Handle([&] { form.ImageMouseDown(form.Image, scene::MouseButton::Right); });
        else if (std::sscanf(event.c_str(), "view:%d", &n) == 1 && n >= 0 && n < 6)
            view[n]->trigger();
        else if (event == "viscous")
            form.MViscousFluid->setChecked(true);
        else if (std::sscanf(event.c_str(), "radius:%d", &n) == 1)
            dialog.Edit_Radius->setText(QString::number(n));
        else if (std::sscanf(event.c_str(), "ticks:%d", &n) == 1)
            for (int t = 0; t < n; ++t)
                form.Handle([&] { form.TimerTimer(); });
        else {
            std::fprintf(stderr, "unknown event %s\n", event.c_str());
            return 2;
        }
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    form.SavePicture = [&] { return std::optional<QString>(path); };
    form.Handle([&] { form.ImageClick(form.MSave); });
    return failures == 0 ? 0 : 1;
}
