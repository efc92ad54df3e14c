#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <optional>

#include "app/DrawingArea.h"
#include "app/PictureExport.h"
#include "app/TickReportGate.h"
#include "platform/TTimer.h"
#include "scene/AnimationTick.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsReader.h"
#include "scene/StepMachine.h"
#include "settings/SettingsDialog.h"
#include "widgets/TPanel.h"

// The main window: the menu, the information panel with its two lines, the
// drawing area and the animation timer. It hosts the pointer handlers, the
// tick, the menu commands and the picture export. It works on the scene state
// it is given, which outlives it, and releases the state's bitmaps when it
// goes. It reads its settings from the dialog handed to UseSettingsDialog,
// which must happen before the window is first shown.
class TForm1 : public QMainWindow, public MainWindowPort, public SettingsTarget {
    Q_OBJECT
public:
    explicit TForm1(SceneState& scene, QWidget* owner = nullptr);
    void UseSettingsDialog(TForm2& dialog)
    {
        dialog_ = &dialog;
        tickReports_.Watch(&dialog);
    }
    ~TForm1() override;

    // The client area under the menu bar; the positions of the controls count from it.
    QWidget* Client;
    DrawingArea* Image;
    TTimer* Timer;
    QMenuBar* MainMenu;
    QMenu* MFile;
    QMenu* MSetting;
    QAction* MPerfectLiquid;
    QAction* MViscousFluid;
    QAction* MLine2;
    QAction* MProperties;
    QAction* MSave;
    QAction* MLine1;
    QAction* MExit;
    TPanel* Information;
    QLabel* I_L1;
    QLabel* I_L2;

    // The save dialog: gives the chosen path, or nothing when cancelled.
    std::function<std::optional<QString>()> SavePicture;

    // Runs once per run, at the first showing.
    void FormActivate();
    // Releases the scene bitmaps; runs once, when the window goes.
    void FormDestroy();
    void TimerTimer();
    // The shared click handler of the drawing area and the menu items.
    void ImageClick(QObject* sender);
    void ImageMouseMove(QObject* sender, int X, int Y);
    void ImageMouseDown(QObject* sender, MouseButton button);

    // MainWindowPort
    TImage& Area() override { return image_; }
    void SetInfoLine1(const QString& text) override;
    void SetInfoLine2(const QString& text) override;
    void SetCursor(Cursor cursor) override;
    bool TimerEnabled() const override { return Timer->Enabled(); }
    void SetTimerEnabled(bool enabled) override;
    bool IdealFluid() const override { return MPerfectLiquid->isChecked(); }

    // SettingsTarget
    void SetInformationVisible(bool visible) override { Information->setVisible(visible); }

    Cursor CurrentCursor() const { return cursor_; }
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
    void BindHandlers();
    void ChooseFluid(bool ideal);
    void ExportPicture();
    void MoveUncaptured(const QPoint& globalPosition);
    void Repaint();

    SceneState& scene_;
    TForm2* dialog_ = nullptr;
    TImage image_{810, 570};
    PictureSaveDialog saveDialog_;
    SettingsReader settings_;
    SceneDrawing drawing_;
    StepMachine steps_;
    AnimationTick tick_;
    TickReportGate tickReports_;
    Cursor cursor_ = Cursor::Default;
    int activations_ = 0;
    bool destroyed_ = false;
};
