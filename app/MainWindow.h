#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <optional>

#include "AnimationTick.h"
#include "DrawingArea.h"
#include "MainWindowPort.h"
#include "SceneDrawing.h"
#include "SceneState.h"
#include "Setting.h"
#include "Settings.h"
#include "StepMachine.h"
#include "TTimer.h"
#include "TPanel.h"

// The scene state of the program: one record for the whole run, made before
// any window exists. The main window releases its bitmaps when it goes.
SceneState& Scene();

// The main window: the menu, the information panel with its two lines, the
// drawing area and the animation timer. It hosts the pointer handlers, the
// tick, the menu commands and the picture export. It reads its settings from
// the dialog Form2, which must exist before the window is first shown.
class TForm1 : public QMainWindow, public MainWindowPort, public SettingsTarget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* owner = nullptr);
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
    QString InfoLine1() const override { return I_L1->text(); }
    QString InfoLine2() const override { return I_L2->text(); }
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
    void MoveOutsideTheArea(const QPoint& globalPosition);
    void Repaint();

    TImage image_{810, 570};
    Settings settings_;
    SceneDrawing drawing_;
    StepMachine steps_;
    AnimationTick tick_;
    Cursor cursor_ = Cursor::Default;
    int activations_ = 0;
    bool destroyed_ = false;
};

extern TForm1* Form1;
