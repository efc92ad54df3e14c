#include "app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include "app/AccessKeys.h"
#include "app/AnimationRecorder.h"
#include "app/BitmapImage.h"
#include "app/DrawingArea.h"
#include "app/HelpWindow.h"
#include "app/Hints.h"
#include "app/KeyBindings.h"
#include "app/KeysShownMenu.h"
#include "app/MainWindowScene.h"
#include "app/MenuHints.h"
#include "app/PictureExport.h"
#include "app/PictureFile.h"
#include "app/PointerCapture.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/TFont.h"
#include "app/TTimer.h"
#include "render/ImageSize.h"
#include "settings/SettingsDialog.h"
#include "widgets/FontFamilies.h"
#include "widgets/QtColor.h"
#include "widgets/TPanel.h"

using platform::Guarded;
using platform::RGBColor;
using platform::TColor;
using widgets::ToQColor;
using scene::Cursor;
using scene::Frame;
using scene::MouseButton;
using scene::Sender;
using settings::DialogView;
using widgets::TPanel;

namespace app {

namespace {
constexpr TColor kPanelColour = RGBColor(95, 160, 160);
constexpr TColor kInfoText = RGBColor(205, 179, 169);

void ColourInfoLabel(QLabel* label, TColor colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(p);
}

// A line of the information panel: it takes the width of its text.
QLabel* MakeInfoLabel(TPanel* panel, int top)
{
    auto* label = new QLabel(panel);
    panel->Place(label, 8, top, 0, 17);
    label->setFixedHeight(17);
    QFont font(widgets::kSerifFamily);
    font.setPixelSize(15);
    label->setFont(font);
    ColourInfoLabel(label, kInfoText);
    label->adjustSize();
    return label;
}
}  // namespace

TForm1::TForm1(scene::SceneState& scene, settings::TForm2& dialog, const platform::Catalogue& catalogue,
               QWidget* owner) :
    QMainWindow(owner), scene_(scene), dialog_(dialog),
    parts_(std::make_unique<MainWindowScene>(scene, dialog, *this, catalogue))
{
    dialog_.SetTarget(this);
    BuildLayout();
    BuildMenu();
    BindHandlers();
    // A failing tick's report goes through the gate: shown from the event
    // queue, so the ticks go on behind the box, and held while the user types
    // in the dialog.
    parts_->tickReports.Watch(&dialog_);
    parts_->tick.Report = [this](const std::u16string& message) { parts_->tickReports.Report(message); };
    // Fixed size: the client area with the menu bar above it. Fixed here,
    // before the window exists, so that its position stays the frame's.
    setFixedSize(sizeHint());
    BuildAids();
    SavePicture = [this]() -> std::optional<QString> { return parts_->saveDialog.Choose(this); };
    SaveAnimation = [this]() -> std::optional<QString> { return parts_->saveDialog.ChooseAnimation(this); };
    auto* clock = new QElapsedTimer;
    clock->start();
    RecordingClock = [clock = std::shared_ptr<QElapsedTimer>(clock)] { return clock->nsecsElapsed() / 1e6; };
    recordingLimit_ = new QTimer(this);
    recordingLimit_->setSingleShot(true);
    connect(recordingLimit_, &QTimer::timeout, this, [this] { Handle([this] { StopRecording(); }); });
}

TForm1::~TForm1()
{
    FormDestroy();
    dialog_.SetTarget(nullptr);
}

// The texts are looked up when they are shown, in the language installed then.
QString TForm1::FluidCaption(bool ideal)
{
    return ideal ? tr("Движение цилиндра в идеальной жидкости") : tr("Движение цилиндра в вязкой жидкости");
}

// A menu item, and the title of the settings dialog it opens.
QString TForm1::FluidName(bool ideal)
{
    return ideal ? tr("Идеальная жидкость") : tr("Вязкая жидкость");
}

QString TForm1::ParametersName()
{
    return tr("Параметры");
}

void TForm1::BuildLayout()
{
    setWindowTitle(FluidCaption(true));
    // Minimise and close buttons, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    move(159, 57);
    QFont font(widgets::kSansFamily);
    font.setPixelSize(11);
    setFont(font);

    Client = new QWidget(this);
    Client->setFixedSize(819, 630);
    Client->setMouseTracking(true);
    Client->installEventFilter(this);
    Client->setAutoFillBackground(true);
    QPalette p = Client->palette();
    p.setColor(QPalette::Window, ToQColor(platform::clSkyBlue));
    Client->setPalette(p);
    setCentralWidget(Client);

    Image = new DrawingArea(parts_->image, Client);
    Image->move(4, 54);
    parts_->image.OnResize = [this] { Image->FollowSize(); };

    Information = new TPanel(Client, TPanel::Border::Single, kPanelColour);
    Information->setGeometry(0, -1, 819, 50);
    // The panel is a window of its own: its pointer moves do not reach the
    // main window, and the main window's cursor does not show over it.
    Information->setMouseTracking(true);
    Information->setAttribute(Qt::WA_NoMousePropagation);
    Information->setCursor(Qt::ArrowCursor);
    Information->installEventFilter(this);
    I_L1 = MakeInfoLabel(Information, 4);
    I_L2 = MakeInfoLabel(Information, 24);

    // Disabled until the pointer dialogue starts the animation.
    Timer = new app::TTimer(this);
    Timer->SetInterval(1);
}

void TForm1::BuildMenu()
{
    // No item has a shortcut of its own; the access keys come with the aids.
    MainMenu = menuBar();
    MainMenu->setCursor(Qt::ArrowCursor);
    auto* file = new KeysShownMenu(tr("Файл"), this);
    MFile = file;
    MainMenu->addMenu(MFile);
    MSave = MFile->addAction(tr("Сохранить"));
    MCopy = MFile->addAction(tr("Копировать рисунок"));
    MRecord = MFile->addAction(tr("Записать анимацию…"));
    MLine1 = MFile->addSeparator();
    MExit = MFile->addAction(tr("Выход"));
    // The window's own keys (KeyBindings), shown as "Вид" shows its shortcuts.
    file->ShowKey(MSave, QStringLiteral("Ctrl+S"));
    file->ShowKey(MCopy, QStringLiteral("Ctrl+C"));
    file->ShowKey(MRecord, QStringLiteral("Ctrl+R"));
    file->ShowKey(MExit, QStringLiteral("Ctrl+Q"));

    MSetting = MainMenu->addMenu(tr("Настройки"));
    MPerfectLiquid = MSetting->addAction(FluidName(true));
    MViscousFluid = MSetting->addAction(FluidName(false));
    // One radio group: exactly one item checked, and choosing the checked one keeps it.
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction* item : {MPerfectLiquid, MViscousFluid}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    MPerfectLiquid->setChecked(true);
    MLine2 = MSetting->addSeparator();
    MProperties = MSetting->addAction(ParametersName());
    BuildViewMenu();
}

// Each item has a shortcut of Ctrl and a digit, the same key on every
// keyboard layout, so that a frame is switched while the animation runs.
// The items go straight to the view's commands, each run as a handler.
void TForm1::BuildViewMenu()
{
    MView = MainMenu->addMenu(tr("Вид"));
    MParticles = MView->addAction(tr("Частицы жидкости"));
    MPaths = MView->addAction(tr("Траектории частиц"));
    MLine3 = MView->addSeparator();
    MLabFrame = MView->addAction(tr("Лабораторная система отсчёта"));
    MCylinderFrame = MView->addAction(tr("Система отсчёта цилиндра"));
    MLine4 = MView->addSeparator();
    MPressure = MView->addAction(tr("Давление"));
    MForce = MView->addAction(tr("Сила"));
    auto* frames = new QActionGroup(this);
    frames->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6};
    int n = 0;
    for (QAction* item : {MParticles, MPaths, MLabFrame, MCylinderFrame, MPressure, MForce}) {
        item->setCheckable(true);
        item->setShortcut(QKeySequence(Qt::CTRL | digits[n++]));
    }
    frames->addAction(MLabFrame);
    frames->addAction(MCylinderFrame);
    MLabFrame->setChecked(true);

    scene::ViewMenu& view = parts_->viewMenu;
    const auto bind = [this](QAction* item, std::function<void()> command) {
        connect(item, &QAction::triggered, this, [this, command] { Handle(command); });
    };
    bind(MParticles, [this, &view] { view.ChooseParticles(MParticles->isChecked()); });
    bind(MPaths, [this, &view] { view.ChoosePaths(MPaths->isChecked()); });
    bind(MLabFrame, [&view] { view.ChooseFrame(Frame::Laboratory); });
    bind(MCylinderFrame, [&view] { view.ChooseFrame(Frame::Cylinder); });
    bind(MPressure, [this, &view] { view.ChoosePressure(MPressure->isChecked()); });
    bind(MForce, [this, &view] { view.ChooseForce(MForce->isChecked()); });
}

void TForm1::BindHandlers()
{
    Timer->OnTimer = [this] { Handle([this] { TimerTimer(); }); };
    connect(Image, &DrawingArea::Clicked, this, [this] { Handle([this] { ImageClick(Image); }); });
    connect(Image, &DrawingArea::Pressed, this,
            [this](MouseButton button) { Handle([&] { ImageMouseDown(Image, button); }); });
    connect(Image, &DrawingArea::PointerMoved, this,
            [this](int x, int y) { Handle([&] { ImageMouseMove(Image, x, y); }); });
    connect(Image, &DrawingArea::UncapturedMove, this,
            [this](const QPoint& global) { Handle([&] { MoveUncaptured(global); }); });
    // The settings dialog's accept runs inside the menu command that opened
    // it, so what it changed shows as that command returns.
    for (QAction* item : {MExit, MPerfectLiquid, MProperties, MSave, MCopy, MRecord, MViscousFluid})
        connect(item, &QAction::triggered, this, [this, item] { Handle([&] { ImageClick(item); }); });
}

// The picture is shown as the handler returns, at once: a tick's changes are
// on the screen before the next tick is due, without waking the event loop
// once more. A handler cut short by an error shows what it drew before the
// error box opens, so the box stands over it.
void TForm1::Handle(const std::function<void()>& handler)
{
    Guarded([&] {
        // The move at the stop, which resets the run, ends a recording
        // before what it draws.
        const bool stopping = scene::StepNumber(scene_.Step) >= scene::StepNumber(scene::Phase::Stopping);
        try {
            handler();
        } catch (...) {
            Image->ShowChanges();
            KeepRecordedFrame();
            throw;
        }
        Image->ShowChanges();
        if (Recording() && stopping && scene_.Step == scene::Phase::Placing)
            StopRecording();
        KeepRecordedFrame();
    });
}

void TForm1::BuildAids()
{
    hints_ = new Hints(*this, *Image, *dialog_.Ch_Help, [this] {
        return Hints::State{scene_.Step, {parts_->steps.Switches(), TimerEnabled()}};
    });
    hints_->Gate(&dialog_);
    accessKeys_ = new AccessKeys(this);
    DescribeMainMenu(*this, *hints_, *accessKeys_);
    DescribeViewMenu(MainMenu, MView, *hints_, *accessKeys_);
    keys_ = new KeyBindings(
        *this, [this] { return scene_.Step; }, [this] { ShowHelp(); }, [this] { Escape(); });
}

void TForm1::ShowHelp()
{
    if (!help_)
        help_ = new HelpWindow(this);
    help_->Open();
}

// Moves over the client area outside the drawing area and the panel are the
// main window's own.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove || (watched != Client && watched != Information))
        return QMainWindow::eventFilter(watched, event);
    const auto* move = static_cast<QMouseEvent*>(event);
    if (Uncaptured(move->buttons())) {
        Handle([&] { MoveUncaptured(move->globalPosition().toPoint()); });
        return true;
    }
    if (watched == Client) {
        const QPoint p = move->position().toPoint();
        Handle([&] { ImageMouseMove(this, p.x(), p.y()); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A move that no control captured goes to what lies under the pointer: the
// drawing area, the client area, or the panel, which reports nothing.
void TForm1::MoveUncaptured(const QPoint& globalPosition)
{
    const QPoint inImage = Image->mapFromGlobal(globalPosition);
    if (Image->isVisible() && Image->rect().contains(inImage)) {
        ImageMouseMove(Image, inImage.x(), inImage.y());
        return;
    }
    const QPoint p = Client->mapFromGlobal(globalPosition);
    if (!Client->rect().contains(p))
        return;
    if (Information->isVisible() && Information->geometry().contains(p))
        return;
    ImageMouseMove(this, p.x(), p.y());
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (activations_ == 0)
        Handle([this] { FormActivate(); });
}

void TForm1::FormActivate()
{
    ++activations_;
    const scene::SettingsReader& settings = parts_->settings;
    const int w = settings.Width();
    const int h = settings.Height();
    render::SetImageSize(parts_->image, h, w);
    scene_.Background.SetWidth(settings.Width());
    scene_.Background.SetHeight(settings.Height());
    parts_->image.AssignPicture(scene_.Background);
}

void TForm1::FormDestroy()
{
    Timer->SetEnabled(false);
}

// The close button ends the program as the menu's exit does.
void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    qApp->quit();
}

void TForm1::TimerTimer()
{
    parts_->tick.TimerTimer();
}

void TForm1::ImageClick(QObject* sender)
{
    const Hints::AfterEvent refresh(*hints_);
    if (sender == Image)
        parts_->steps.ImageClick();
    if (sender == MExit)
        qApp->quit();
    if (sender == MPerfectLiquid)
        modal_.Run([this] { ChooseFluid(true); });
    if (sender == MSave)
        modal_.Run([this] { ExportPicture(); });
    if (sender == MCopy)
        CopyPicture();
    if (sender == MRecord)
        ToggleRecording();
    if (sender == MProperties) {
        modal_.Run([this] {
            dialog_.ChooseView(DialogView::Properties, ParametersName());
            dialog_.ShowModal();
        });
    }
    if (sender == MViscousFluid)
        modal_.Run([this] { ChooseFluid(false); });
}

// Only the check marks and the caption change: the scene and the timer go on.
void TForm1::ChooseFluid(bool ideal)
{
    (ideal ? MPerfectLiquid : MViscousFluid)->setChecked(true);
    UpdateCaption();
    dialog_.ChooseView(DialogView::Fluid, FluidName(ideal));
    dialog_.ShowModal();
}

void TForm1::ExportPicture()
{
    const std::optional<QString> path = SavePicture();
    if (!path)
        return;
    ExportPictureTo(scene_.ExportBuffer, parts_->image, I_L1->text(), I_L2->text(), *path);
}

// The picture as the export writes it, onto the clipboard as an image of
// its own.
void TForm1::CopyPicture()
{
    ComposeExport(scene_.ExportBuffer, parts_->image, I_L1->text(), I_L2->text());
    QGuiApplication::clipboard()->setImage(ImageOf(scene_.ExportBuffer).copy());
}

void TForm1::UpdateCaption()
{
    const QString caption = FluidCaption(!MViscousFluid->isChecked());
    setWindowTitle(Recording() ? caption + tr(" — запись") : caption);
}

void TForm1::ToggleRecording()
{
    if (Recording()) {
        StopRecording();
        return;
    }
    const double start = RecordingClock();
    recorder_ = std::make_unique<AnimationRecorder>(parts_->image, [this, start] { return RecordingClock() - start; });
    recordingLimit_->start(RecordingLimitMs);
    UpdateCaption();
}

// What the screen shows after every handler, while recording; a recording
// that can keep no more stops.
void TForm1::KeepRecordedFrame()
{
    if (Recording() && !recorder_->Keep(parts_->image, I_L1->text(), I_L2->text()))
        StopRecording();
}

// The recording ends whatever the dialog answers: cancelled, nothing is
// written; a failed write keeps any file of that name and is reported.
void TForm1::StopRecording()
{
    if (!Recording())
        return;
    recordingLimit_->stop();
    const std::vector<std::uint8_t> bytes = recorder_->Finish();
    recorder_.reset();
    UpdateCaption();
    modal_.Run([&] {
        if (const std::optional<QString> path = SaveAnimation())
            SaveFileBytes(bytes, *path);
    });
}

void TForm1::ImageMouseMove(QObject* sender, int X, int Y)
{
    const Hints::AfterEvent refresh(*hints_);
    const Sender who = sender == Image ? Sender::Image : sender == this ? Sender::Form : Sender::Other;
    parts_->steps.ImageMouseMove(who, X, Y);
}

void TForm1::ImageMouseDown(QObject* sender, MouseButton button)
{
    const Hints::AfterEvent refresh(*hints_);
    parts_->steps.ImageMouseDown(sender == Image ? Sender::Image : Sender::Other, button);
}

void TForm1::Escape()
{
    if (help_ && help_->isVisible()) {
        help_->close();
        return;
    }
    const Hints::AfterEvent refresh(*hints_);
    std::optional<scene::PointerPoint> pointer;
    if (const std::optional<QPoint> p = Image->PointerOver())
        pointer = scene::PointerPoint{p->x(), p->y()};
    StopRecording();
    parts_->steps.NewExperiment(pointer);
}

// A tick writes the same line again and again; the label's size follows only a new one.
void TForm1::SetInfoLine1(const std::u16string& line)
{
    const QString text = QString::fromStdU16String(line);
    if (I_L1->text() == text)
        return;
    I_L1->setText(text);
    I_L1->adjustSize();
}

void TForm1::SetInfoLine2(const std::u16string& line)
{
    const QString text = QString::fromStdU16String(line);
    if (I_L2->text() == text)
        return;
    I_L2->setText(text);
    I_L2->adjustSize();
}

// The drawing area shows the window's cursor, having none of its own.
void TForm1::SetCursor(Cursor cursor)
{
    cursor_ = cursor;
    setCursor(cursor == Cursor::SizeAll ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void TForm1::SetTimerEnabled(bool enabled)
{
    Timer->SetEnabled(enabled);
    hints_->Refresh();
}

bool TForm1::TimerEnabled() const
{
    return Timer->Enabled();
}

platform::TImage& TForm1::Area()
{
    return parts_->image;
}

bool TForm1::IdealFluid() const
{
    return MPerfectLiquid->isChecked();
}

void TForm1::SetInformationVisible(bool visible)
{
    Information->setVisible(visible);
}

void TForm1::UseHighContrastPanel()
{
    Information->SetColor(platform::clWhite);
    ColourInfoLabel(I_L1, platform::clBlack);
    ColourInfoLabel(I_L2, platform::clBlack);
}

}  // namespace app
