#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>

#include "Conversions.h"
#include "ErrorReport.h"
#include "ImagePen.h"
#include "PictureExport.h"

TForm1* Form1 = nullptr;

SceneState& Scene()
{
    static SceneState state;
    return state;
}

namespace {
// The scene bitmaps exist before any window does.
[[maybe_unused]] const SceneState& sceneAtStart = Scene();

constexpr TColor kPanelColour = 10526815;
constexpr TColor kInfoText = 11121613;

QColor ToQColor(TColor c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

void Fill(QWidget* w, TColor colour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    w->setPalette(p);
}

QLabel* MakeInfoLabel(QWidget* parent, int top)
{
    auto* label = new QLabel(parent);
    label->move(8, top);
    label->setFixedHeight(17);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQColor(kInfoText));
    label->setPalette(p);
    return label;
}
}  // namespace

TForm1::TForm1(QWidget* owner)
    : QMainWindow(owner),
      settings_([]() -> const SettingsControls& { return *Form2; }),
      drawing_(Scene(), settings_, *this),
      steps_(Scene(), settings_, *this, drawing_),
      tick_(Scene(), settings_, *this, drawing_)
{
    BuildLayout();
    BuildMenu();
    BindHandlers();
    SavePicture = [this]() -> std::optional<QString> { return ChooseSavePath(this); };
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::BuildLayout()
{
    setWindowTitle(QStringLiteral("Движение цилиндра в идеальной жидкости"));
    move(159, 57);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);

    Client = new QWidget(this);
    Client->setFixedSize(819, 630);
    Client->setMouseTracking(true);
    Client->installEventFilter(this);
    Fill(Client, clSkyBlue);
    setCentralWidget(Client);

    Image = new DrawingArea(image_, Client);
    Image->move(4, 54);
    image_.OnResize = [this] { Image->FollowSize(); };

    Information = new QFrame(Client);
    Information->setGeometry(0, -1, 819, 50);
    Information->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Information->setLineWidth(1);
    Fill(Information, kPanelColour);
    // The panel is a window of its own: its pointer moves do not reach the main window.
    Information->setMouseTracking(true);
    Information->setAttribute(Qt::WA_NoMousePropagation);
    I_L1 = MakeInfoLabel(Information, 4);
    I_L2 = MakeInfoLabel(Information, 24);

    Timer = new QTimer(this);
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(1);
}

void TForm1::BuildMenu()
{
    MainMenu = menuBar();
    MFile = MainMenu->addMenu(QStringLiteral("Файл"));
    MSave = MFile->addAction(QStringLiteral("Сохранить"));
    MLine1 = MFile->addSeparator();
    MExit = MFile->addAction(QStringLiteral("Выход"));

    MSetting = MainMenu->addMenu(QStringLiteral("Настройки"));
    MPerfectLiquid = MSetting->addAction(QStringLiteral("Идеальная жидкость"));
    MViscousFluid = MSetting->addAction(QStringLiteral("Вязкая жидкость"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (QAction* item : {MPerfectLiquid, MViscousFluid}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    MPerfectLiquid->setChecked(true);
    MLine2 = MSetting->addSeparator();
    MProperties = MSetting->addAction(QStringLiteral("Параметры"));
    // The menu has no shortcuts and no access keys.
    for (QMenu* menu : {MFile, MSetting})
        menu->menuAction()->setShortcut(QKeySequence());
}

void TForm1::BindHandlers()
{
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(); }); });
    connect(Image, &DrawingArea::Clicked, this, [this] { Guarded([this] { ImageClick(Image); }); });
    connect(Image, &DrawingArea::RightPressed, this,
            [this] { Guarded([this] { ImageMouseDown(Image, MouseButton::Right); }); });
    connect(Image, &DrawingArea::OtherPressed, this,
            [this] { Guarded([this] { ImageMouseDown(Image, MouseButton::Left); }); });
    connect(Image, &DrawingArea::PointerMoved, this,
            [this](int x, int y) { Guarded([&] { ImageMouseMove(Image, x, y); }); });
    for (QAction* item : {MExit, MPerfectLiquid, MProperties, MSave, MViscousFluid})
        connect(item, &QAction::triggered, this, [this, item] { Guarded([&] { ImageClick(item); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Client && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint p = move->position().toPoint();
        Guarded([&] { ImageMouseMove(this, p.x(), p.y()); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (activations_ == 0)
        Guarded([this] { FormActivate(); });
}

void TForm1::FormActivate()
{
    ++activations_;
    const int w = settings_.Width();
    const int h = settings_.Height();
    SetImageSize(image_, h, w);
    Scene().Background->SetWidth(settings_.Width());
    Scene().Background->SetHeight(settings_.Height());
    image_.AssignPicture(*Scene().Background);
    Repaint();
}

void TForm1::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    Timer->stop();
    Scene().ReleaseBitmaps();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    qApp->quit();
}

void TForm1::TimerTimer()
{
    tick_.TimerTimer();
    Repaint();
}

void TForm1::ImageClick(QObject* sender)
{
    if (sender == Image) {
        steps_.ImageClick();
        Repaint();
    }
    if (sender == MExit)
        qApp->quit();
    if (sender == MPerfectLiquid)
        ChooseFluid(true);
    if (sender == MSave)
        ExportPicture();
    if (sender == MProperties) {
        Form2->Title->setText(QStringLiteral("Параметры"));
        Form2->ColorSettings->setVisible(false);
        Form2->OtherSettings->setVisible(false);
        Form2->Properties->setVisible(true);
        Form2->ShowModal();
    }
    if (sender == MViscousFluid)
        ChooseFluid(false);
}

void TForm1::ChooseFluid(bool ideal)
{
    Form2->Title->setText(ideal ? QStringLiteral("Идеальная жидкость") : QStringLiteral("Вязкая жидкость"));
    setWindowTitle(ideal ? QStringLiteral("Движение цилиндра в идеальной жидкости")
                         : QStringLiteral("Движение цилиндра в вязкой жидкости"));
    (ideal ? MPerfectLiquid : MViscousFluid)->setChecked(true);
    Form2->ColorSettings->setVisible(true);
    Form2->OtherSettings->setVisible(true);
    Form2->Properties->setVisible(false);
    Form2->ShowModal();
}

void TForm1::ExportPicture()
{
    const std::optional<QString> path = SavePicture();
    if (!path)
        return;
    ExportPictureTo(*Scene().ExportBuffer, image_, I_L1->text(), I_L2->text(), *path);
}

void TForm1::ImageMouseMove(QObject* sender, int X, int Y)
{
    const Sender who = sender == Image ? Sender::Image : sender == this ? Sender::Form : Sender::Other;
    steps_.ImageMouseMove(who, X, Y);
    Repaint();
}

void TForm1::ImageMouseDown(QObject* sender, MouseButton button)
{
    steps_.ImageMouseDown(sender == Image ? Sender::Image : Sender::Other, button);
    Repaint();
}

void TForm1::SetInfoLine1(const QString& text)
{
    I_L1->setText(text);
    I_L1->adjustSize();
}

void TForm1::SetInfoLine2(const QString& text)
{
    I_L2->setText(text);
    I_L2->adjustSize();
}

void TForm1::SetCursor(Cursor cursor)
{
    cursor_ = cursor;
    setCursor(cursor == Cursor::SizeAll ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void TForm1::SetTimerEnabled(bool enabled)
{
    if (enabled && !Timer->isActive())
        Timer->start();
    if (!enabled)
        Timer->stop();
}

void TForm1::Repaint()
{
    // Painting happens later, from the picture as it then stands; the handlers
    // never wait for the screen.
    Image->update();
}
