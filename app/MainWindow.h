#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Catalogue.h"
#include "scene/MainWindowPort.h"
#include "scene/PointerInput.h"
#include "scene/SettingsTarget.h"
#include "widgets/ModalOnce.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace scene {
struct SceneState;
}
namespace settings {
class TForm2;
}
namespace widgets {
class TPanel;
}

namespace app {

class AccessKeys;
class TTimer;
class HelpWindow;
class Hints;
class KeyBindings;
class AnimationRecorder;
class DrawingArea;
struct MainWindowScene;

// The main window: the menu, the information panel with its two lines, the
// drawing area and the animation timer. It hosts the pointer handlers, the
// tick, the menu commands and the picture export. It works on the scene state
// it is given and reads its settings from the dialog it is given; both
// outlive it. It makes itself the target of the dialog's accept.
class TForm1 : public QMainWindow, public scene::MainWindowPort, public scene::SettingsTarget {
    Q_OBJECT
public:
    TForm1(scene::SceneState& scene, settings::TForm2& dialog, const platform::Catalogue& catalogue,
           QWidget* owner = nullptr);
    ~TForm1() override;

    // The client area under the menu bar; the positions of the controls count from it.
    QWidget* Client;
    DrawingArea* Image;
    TTimer* Timer;
    QMenuBar* MainMenu;
    QMenu* MFile;
    QMenu* MSetting;
    QMenu* MView;
    QAction* MPerfectLiquid;
    QAction* MViscousFluid;
    QAction* MLine2;
    QAction* MProperties;
    QAction* MSave;
    QAction* MCopy;
    QAction* MRecord;
    QAction* MLine1;
    QAction* MExit;
    // The "Вид" menu: check items, then the frames as radio items. Triggering
    // them (QAction::trigger) chooses as the user does.
    QAction* MParticles;
    QAction* MPaths;
    QAction* MLine3;
    QAction* MLabFrame;
    QAction* MCylinderFrame;
    QAction* MLine4;
    QAction* MPressure;
    QAction* MForce;
    widgets::TPanel* Information;
    QLabel* I_L1;
    QLabel* I_L2;

    // The save dialog: gives the chosen path, or nothing when cancelled.
    std::function<std::optional<QString>()> SavePicture;
    // The same for a recorded animation.
    std::function<std::optional<QString>()> SaveAnimation;
    // Milliseconds on a steady clock, for the recording's moments.
    std::function<double()> RecordingClock;
    // How long a recording may run before it stops by itself.
    int RecordingLimitMs = 60000;
    bool Recording() const { return recorder_ != nullptr; }

    // Runs once per run, at the first showing.
    void FormActivate();
    // Stops the timer; runs when the window goes. The scene's bitmaps go with the scene.
    void FormDestroy();
    void TimerTimer();
    // The shared click handler of the drawing area and the menu items.
    void ImageClick(QObject* sender);
    void ImageMouseMove(QObject* sender, int X, int Y);
    void ImageMouseDown(QObject* sender, scene::MouseButton button);
    // Esc: closes the help when it is shown, or else starts a new experiment
    // from whatever phase, with the cylinder under the pointer.
    void Escape();

    // Runs an event handler of the window: its errors reported as every
    // handler's (platform::Guarded), and what it drew on the picture put on
    // the screen as it returns, or as it fails, before the report shows.
    // Every handler that may draw goes through it; those above draw without
    // showing.
    void Handle(const std::function<void()>& handler);

    // MainWindowPort
    platform::TImage& Area() override;
    void SetInfoLine1(const std::u16string& text) override;
    void SetInfoLine2(const std::u16string& text) override;
    void SetCursor(scene::Cursor cursor) override;
    bool TimerEnabled() const override;
    void SetTimerEnabled(bool enabled) override;
    bool IdealFluid() const override;

    // SettingsTarget
    void SetInformationVisible(bool visible) override;

    // The information panel in black on white, its texts where they are.
    void UseHighContrastPanel();

    // The additions beside the mouse and the menu: the hints, the menus'
    // access keys, the keys and the help they open.
    Hints& ShownHints() { return *hints_; }
    AccessKeys& MenuAccessKeys() { return *accessKeys_; }
    KeyBindings& Keys() { return *keys_; }
    HelpWindow* Help() const { return help_; }
    void ShowHelp();

    scene::Cursor CurrentCursor() const { return cursor_; }
    int ActivationCount() const { return activations_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString FluidCaption(bool ideal);
    static QString FluidName(bool ideal);
    static QString ParametersName();
    void BuildLayout();
    void BuildMenu();
    void BuildViewMenu();
    void BindHandlers();
    void BuildAids();
    void ChooseFluid(bool ideal);
    void ExportPicture();
    void CopyPicture();
    // "Записать анимацию…": starts a recording, or stops the one running and
    // offers to save it.
    void ToggleRecording();
    void StopRecording();
    void KeepRecordedFrame();
    // The fluid's caption, with the recording's mark while it records.
    void UpdateCaption();
    void MoveUncaptured(const QPoint& globalPosition);

    scene::SceneState& scene_;
    settings::TForm2& dialog_;
    std::unique_ptr<MainWindowScene> parts_;
    Hints* hints_ = nullptr;
    AccessKeys* accessKeys_ = nullptr;
    KeyBindings* keys_ = nullptr;
    HelpWindow* help_ = nullptr;
    scene::Cursor cursor_ = scene::Cursor::Default;
    int activations_ = 0;
    // The settings dialog and the save dialog, one at a time.
    widgets::ModalOnce modal_;
    std::unique_ptr<AnimationRecorder> recorder_;
    QTimer* recordingLimit_ = nullptr;
};

}  // namespace app
