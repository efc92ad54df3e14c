#pragma once

#include "app/PictureExport.h"
#include "app/QtTextPainter.h"
#include "app/TickReportGate.h"
#include "platform/Catalogue.h"
#include "platform/ErrorReport.h"
#include "platform/TImage.h"
#include "scene/AnimationTick.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsControls.h"
#include "scene/SettingsReader.h"
#include "scene/StepMachine.h"
#include "scene/ViewMenu.h"
#include "scene/ViewState.h"

namespace app {

// What the main window works with besides its controls: the picture of the
// drawing area, the scene's readers and drawers wired to the window and the
// dialog, the view chosen in the "Вид" menu, the save dialog's memory of
// the last path, and the gate that holds a failing tick's report while the
// user types in the dialog.
struct MainWindowScene {
    MainWindowScene(scene::SceneState& state, const scene::SettingsControls& controls, scene::MainWindowPort& window,
                    const platform::Catalogue& catalogue) :
        settings([&controls]() -> const scene::SettingsControls& { return controls; }),
        drawing(state, settings, window),
        fluid(state, view, settings, window, drawing, catalogue, text),
        steps(state, settings, window, drawing, fluid, catalogue),
        tick(state, window, drawing, fluid, catalogue),
        viewMenu(state, view, fluid, tick, window),
        tickReports([this] { return tick.StandingFailure(); }, platform::ReportError)
    {
    }

    platform::TImage image{810, 570};
    QtTextPainter text;
    PictureSaveDialog saveDialog;
    scene::SettingsReader settings;
    scene::ViewState view;
    scene::SceneDrawing drawing;
    scene::FluidView fluid;
    scene::StepMachine steps;
    scene::AnimationTick tick;
    scene::ViewMenu viewMenu;
    TickReportGate tickReports;
};

}  // namespace app
