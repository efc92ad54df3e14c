#include "app/ProgramWindows.h"

ProgramWindows::ProgramWindows(SceneState& scene) : form1_(std::make_unique<TForm1>(scene))
{
    form2_ = std::make_unique<TForm2>(form1_.get());
    form1_->UseSettingsDialog(*form2_);
}

ProgramWindows::~ProgramWindows()
{
    form1_.reset();
    form2_.reset();
}
