/*
 * Builds the settings dialog first, because the main window's constructor takes a reference to it,
 * then applies the start options to the main window.
 */
#include "app/ProgramWindows.h"

#include "app/MainWindow.h"
#include "app/TTimer.h"
#include "settings/SettingsDialog.h"

namespace app {

ProgramWindows::ProgramWindows(scene::SceneState& scene, const StartOptions& options) :
    form2_(std::make_unique<settings::TForm2>()), form1_(std::make_unique<TForm1>(scene, *form2_, catalogue_))
{
    form1_->Timer->SetClockTick(options.tickMs);
    if (options.highContrastPanel)
        form1_->UseHighContrastPanel();
}

ProgramWindows::~ProgramWindows()
{
    // The main window still refers to the dialog, so it is destroyed first.
    form1_.reset();
    form2_.reset();
}

}  // namespace app
