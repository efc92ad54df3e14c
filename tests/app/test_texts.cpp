/*
 * Builds the program's windows twice, once in each language, and checks the texts they show
 * against one table of Russian sources and English translations. The environment installs a
 * language before it builds and activates that language's pair; Use installs it again and hands
 * the pair out. The tests share these pairs, so PickVector and HintShown put the settings and the
 * step back before they return. The same table is compared with the translation file in both
 * directions and with the texts collected from the live windows, so a new text needs both a row
 * and a catalogue entry.
 */
#include <gtest/gtest.h>

#include "tests/support/TextFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "app/AccessKeys.h"
#include "app/HelpWindow.h"
#include "app/Hints.h"
#include "app/MenuHints.h"
#include "app/QtCatalogue.h"
#include "app/Translations.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "settings/SettingsDialog.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Strings.h"

using app::InterfaceLanguage;
using app::Language;
using platform::SetDecimalSeparator;
using platform::SetErrorSink;
using scene::Phase;
using scene::SceneState;

// Test failures show the texts themselves.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The program's own texts in both languages: the Russian texts as written,
// their English translations from the catalogue built into the program, what
// each window shows, and whether it shows the text whole.

namespace {

// The language installed now; one at a time.
std::optional<InterfaceLanguage>& Installed()
{
    // A function's static is built on first use, so it does not depend on the order in which the
    // globals of different source files are initialised.
    static std::optional<InterfaceLanguage> language;
    return language;
}

// The old language is destroyed before the new one is constructed, so two never exist together.
// The result tells whether the new one loaded, which callers must check.
bool Install(Language language)
{
    Installed().reset();
    Installed().emplace(language);
    return Installed()->Loaded();
}

// The two windows built in one language, as the program builds them after
// settling the language, on a scene of their own.
struct Pair {
    // Owns both windows' program; main and dialog only point into it and are dead once it is
    // reset. Scene() dereferences it, so it may be called only after SetUp has filled the pair.
    std::unique_ptr<ProgramUnderTest> program;
    app::TForm1* main = nullptr;
    settings::TForm2* dialog = nullptr;
    SceneState& Scene() { return program->Scene(); }
};

// SetUp creates the entries with operator[]. Later readers go through Use, whose at() throws for a
// language that was never set up instead of giving an empty pair with null windows.
std::map<Language, Pair>& Pairs()
{
    static std::map<Language, Pair> pairs;
    return pairs;
}

// Both pairs live for the whole test program.
class BothLanguages : public ::testing::Environment {
public:
    void SetUp() override
    {
        // From here until TearDown, an error the program reports fails the running test, even if
        // none of its own checks look for one.
        SetErrorSink([](const std::u16string& text) { ADD_FAILURE() << "reported: " << platform::ToUtf8(text); });
        for (Language language : {Language::Russian, Language::English}) {
            // Must come before the windows are built, since they take their texts from the
            // language installed at that time. A failed install ends SetUp here, before any window
            // of that language exists.
            ASSERT_TRUE(Install(language));
            Pair& pair = Pairs()[language];
            pair.program = std::make_unique<ProgramUnderTest>();
            pair.main = pair.program->Form1;
            pair.dialog = pair.program->Form2;
            pair.main->FormActivate();
        }
    }
    // The windows go first, while the language and the error sink are still in place, so that an
    // error reported as they close is still seen. Leaving them in the static map would keep
    // widgets alive until the program's exit, when the QApplication they need may already be gone.
    void TearDown() override
    {
        Pairs().clear();
        Installed().reset();
        SetErrorSink(nullptr);
    }
};

// The initialiser registers the environment before main runs; SetUp itself waits for
// RUN_ALL_TESTS. GoogleTest owns the object and deletes it, so nothing here may do so. The pointer
// exists only to give the call a place at namespace scope.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new BothLanguages);

// Installs the language and gives its windows.
Pair& Use(Language language)
{
    // The windows already hold the texts they were built with, but captions, titles and
    // information lines are written later, by commands and mouse moves. Those need the pair's own
    // language installed, so every use installs it again.
    EXPECT_TRUE(Install(language));
    return Pairs().at(language);
}

const char* NameOf(Language language)
{
    return language == Language::Russian ? "Russian" : "English";
}

// Chooses a menu item that opens the settings dialog, runs read while the
// dialog is open and accepts it; gives what read gave.
QString WhileOpen(Pair& p, QAction* item, const std::function<QString()>& read)
{
    // Stays as the result if the dialog is not visible when the timer fires, so the caller's
    // comparison fails with a telling text.
    QString result = QStringLiteral("<the dialog did not open>");
    // Queued before the trigger because trigger() returns only after the dialog closes. The event
    // loop that runs while the dialog is open fires the timer; the click on SaveSetting then
    // closes the dialog and lets trigger() return.
    QTimer::singleShot(0, [&] {
        if (p.dialog->isVisible()) {
            result = read();
            p.dialog->SaveSetting->click();
        }
    });
    item->trigger();
    EXPECT_FALSE(p.dialog->isVisible());
    return result;
}

// ---- what "whole" means for each kind of control --------------------------------

// A label ends before the number field that follows it on its row.
void ExpectLabelBeforeField(QLabel* label, QLineEdit* field)
{
    ExpectNothingCut(label);
    // Uses the width the text asks for, not the width the label was given, so a label squeezed by
    // its layout is still caught. A label at x = 10 that asks for 150 ends at 160, and its field
    // must start at 161 or later.
    EXPECT_LT(label->x() + label->sizeHint().width(), field->x()) << "the label runs into its field";
}

// The style is asked for the area inside the button's border, because that margin depends on the
// style in use. initFrom copies the button's rectangle and state into the option, without which
// the style would have no size to work from.
void ExpectButtonHoldsCaption(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), contents.width());
}

// The caption is drawn 8 pixels in, on the frame line, which must show again after it.
void ExpectGroupHoldsCaption(QGroupBox* group)
{
    // The second 8 leaves a piece of frame visible after the caption. A caption 100 pixels wide
    // therefore needs a group at least 8 + 100 + 8 = 116 wide.
    EXPECT_LE(8 + QFontMetrics(group->font()).horizontalAdvance(group->title()) + 8, group->width());
}

// Measures against the contents rectangle, which leaves out the label's frame and margins, so text
// that would run under them counts as too long.
void ExpectTitleHoldsText(QLabel* title)
{
    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), title->contentsRect().width());
}

// An information line takes the width of its text and must stay inside its panel.
void ExpectLineInsidePanel(Pair& p, QLabel* line)
{
    // The first check shows that the line was resized after its text changed; a stale width would
    // make the second one meaningless. QRect::right() is the last column inside the rectangle, so
    // a line that ends exactly at the panel's inner edge passes.
    EXPECT_EQ(line->width(), line->sizeHint().width());
    EXPECT_LE(line->geometry().right(), p.main->Information->contentsRect().right());
}

// ---- the pointer and the tick, for the information lines -------------------------

// The velocity (or, at Step 2 with acceleration on, the acceleration) picked
// from a centre at (50, 500) with the pointer at (350, 100): 300 right and
// 400 up, 500 long, over the divisor 7.
void PickVector(Pair& p, Phase step, bool accelerated)
{
    // Sets the dialogue's state directly instead of clicking through the earlier steps, then sends
    // one pointer move. The components come out as 300 / 7 = 42.857… and 400 / 7 = 57.142…, the
    // length as 500 / 7 = 71.428…. Screen y grows downwards, so the pointer at 100 lies 400 above
    // the centre at 500.
    SceneState& s = p.Scene();
    p.dialog->Edit_Divisor->setText(QStringLiteral("7"));
    p.dialog->Ch_SpeedUp->setChecked(accelerated);
    s.CylinderX = 50;
    s.CylinderY = 500;
    s.Radius = 30;
    s.Step = step;
    s.Snapshot.Assign(p.main->Area().Picture());
    p.main->ImageMouseMove(p.main->Image, 350, 100);
    // Other tests use the same windows, so the divisor, the check box and the step return to their
    // starting values. The information line keeps what the move wrote, and callers read it after
    // this function returns.
    p.dialog->Edit_Divisor->setText(QStringLiteral("20"));
    p.dialog->Ch_SpeedUp->setChecked(false);
    s.Step = Phase::Placing;
}

// One tick of a motion at 5 pixels a tick, 3 right and 4 up.
void Tick(Pair& p)
{
    // Calls the timer's handler directly, so exactly one tick runs and no clock is involved. The
    // speed fits its components, as 3² + 4² = 5², and with no acceleration the line must read 5, 3
    // and 4.
    SceneState& s = p.Scene();
    s.CylinderX = 400;
    s.CylinderY = 300;
    s.Radius = 30;
    s.Time = 0;
    s.Speed = 5;
    s.SpeedX = 3;
    // Negative is up on the screen; the information line turns the sign round and shows Vy = 4.
    s.SpeedY = -4;
    s.Accel = s.AccelX = s.AccelY = 0;
    p.main->TimerTimer();
    s.Time = 0;
}


// ---- the hints, the tooltips and the help ---------------------------------------------

// A menu text as it shows: without the mark of its access key.
QString Letters(const QString& text)
{
    // remove() changes the string it is called on, hence the copy. It takes out every ampersand
    // wherever the access key stands, so the result does not depend on which letter was chosen.
    return QString(text).remove(u'&');
}

// The status line with hints ticked at a state of the pointer dialogue; the
// drawing area's tooltip reads the same. Everything is as at the start afterwards.
QString HintShown(Pair& p, Phase phase, bool speedUp, bool ideal, bool running)
{
    // Puts the program into the wanted state by hand and reads the hint from the status line. The
    // check boxes and the fluid count as well as the phase, because the same phase has different
    // hints with and without acceleration or in the two fluids.
    p.dialog->Ch_Help->setChecked(true);
    p.dialog->Ch_SpeedUp->setChecked(speedUp);
    (ideal ? p.main->MPerfectLiquid : p.main->MViscousFluid)->setChecked(true);
    // Set directly, so that a late phase can be reached without playing the whole dialogue before
    // it.
    p.Scene().Step = phase;
    p.main->SetTimerEnabled(running);
    const QLabel* line = p.main->ShownHints().Line();
    const QString shown = line ? line->text() : QStringLiteral("<no status line>");
    EXPECT_EQ(p.main->Image->toolTip(), shown);
    // The line holds the text whole within the window's width.
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(shown), p.main->width() - 16) << shown.toStdString();
    // Everything is put back before Refresh, which must see the starting state. The empty tooltip
    // checked after it shows that unticking Ch_Help took the hint away and that nothing is left
    // for the next row.
    p.main->SetTimerEnabled(false);
    p.Scene().Step = Phase::Placing;
    p.dialog->Ch_SpeedUp->setChecked(false);
    p.main->MPerfectLiquid->setChecked(true);
    p.dialog->Ch_Help->setChecked(false);
    p.main->ShownHints().Refresh();
    EXPECT_TRUE(p.main->Image->toolTip().isEmpty());
    return shown;
}

// Wraps the arguments for a table row. They are captured by value because the row calls the
// function long after this one has returned.
std::function<QString(Pair&)> Hint(Phase phase, bool speedUp, bool ideal, bool running)
{
    return [=](Pair& p) { return HintShown(p, phase, speedUp, ideal, running); };
}

// The tooltip that the view menu's item with the shortcut Ctrl+n gets.
std::function<QString(Pair&)> ViewTip(int n)
{
    // Builds a small menu of its own with the shortcuts Ctrl+1 to Ctrl+4 and lets DescribeViewMenu
    // fill in the tooltips. The items are named just "1" to "4", so the right tooltip cannot come
    // from an item's text. n must be 1 to 4: ViewTip(2) reads actions()[1].
    return [n](Pair& p) {
        QMenu view;
        for (int i = 1; i <= 4; ++i)
            view.addAction(QString::number(i))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + i)));
        app::DescribeViewMenu(p.main->MainMenu, &view, p.main->ShownHints(), p.main->MenuAccessKeys());
        // QAction falls back to its own text when it has no tooltip, so an item left undescribed
        // would give its number here and fail the comparison.
        return view.actions()[n - 1]->toolTip();
    };
}

// A heading or its lines in the help, which F1 opens.
std::function<QString(Pair&)> HelpPart(int i)
{
    // Even parts are headings and odd ones the lines below them. value() gives an empty string for
    // an index past the end, so a missing part fails the comparison instead of crashing. The help
    // is closed again, so each row starts with it shut.
    return [i](Pair& p) {
        p.main->ShowHelp();
        const QString part = p.main->Help()->Parts().value(i);
        p.main->Help()->close();
        return part;
    };
}

// ---- the table ---------------------------------------------------------------------

struct TextRow {
    // One row serves three checks: what the windows show, what the translation file holds, and
    // which Russian texts are allowed in the windows. Context and source together identify a text,
    // as in the translation file; the name only labels failures.
    const char* name;
    const char* context;
    const char* source;       // the Russian text, exactly as the program writes it
    const char* translation;  // its English translation
    // What the interface shows of the text in the language installed; makes it show first.
    std::function<QString(Pair&)> shown;
    // The text as it shows among what surrounds it; @ stands for the text.
    QString around = QStringLiteral("@");

    // Puts the text in place of @, on a copy, as replace() changes its string. With "@5; Vx = 3;
    // Vy = 4" around it, "Cylinder speed:   " becomes "Cylinder speed:   5; Vx = 3; Vy = 4", so
    // the numbers stay out of the translated text.
    QString Shows(const char* text) const { return QString(around).replace(u'@', QString::fromUtf8(text)); }
    // Checks that it shows whole; none where the window system draws it.
    std::function<void(Pair&)> fits = {};
};

// The dialog's caption starts with these blanks. They belong to the surroundings of the text, so
// the translation does not have to repeat them.
const QString kBlanks34(34, u' ');

// A text the scene writes into the picture, through the catalogue the
// program gives it, in the language installed.
QString PictureText(const char* source)
{
    // Looks the text up at the moment of the call, so it follows the language that Use has just
    // installed. It checks what the catalogue returns, not the pixels drawn from it.
    return QString::fromStdU16String(app::QtCatalogue().Text("PressureView", source));
}

const std::vector<TextRow>& Table()
{
    // Built once and used for both languages. That works because no row keeps a window or a
    // translated text: each function receives the pair to look at when it is called.
    static const std::vector<TextRow> rows{
        // The main window.
        {"caption in the ideal fluid", "app::TForm1", "Движение цилиндра в идеальной жидкости",
         "Cylinder moving in an ideal fluid",
         [](Pair& p) { return WhileOpen(p, p.main->MPerfectLiquid, [&] { return p.main->windowTitle(); }); }},
        {"caption in the viscous fluid", "app::TForm1", "Движение цилиндра в вязкой жидкости",
         "Cylinder moving in a viscous fluid",
         [](Pair& p) {
             // The caption is read while the dialog is open and kept, because the next call
             // chooses the ideal fluid again and changes it. The shared windows must be left in
             // the ideal fluid, which other rows expect.
             const QString caption = WhileOpen(p, p.main->MViscousFluid, [&] { return p.main->windowTitle(); });
             WhileOpen(p, p.main->MPerfectLiquid, [] { return QString(); });
             return caption;
         }},
        {"menu File", "app::TForm1", "Файл", "File", [](Pair& p) { return Letters(p.main->MFile->title()); }},
        {"menu Save", "app::TForm1", "Сохранить", "Save", [](Pair& p) { return Letters(p.main->MSave->text()); }},
        {"menu Copy", "app::TForm1", "Копировать рисунок", "Copy picture",
         [](Pair& p) { return Letters(p.main->MCopy->text()); }},
        {"menu Record", "app::TForm1", "Записать анимацию…", "Record animation…",
         [](Pair& p) { return Letters(p.main->MRecord->text()); }},
        {"caption while recording", "app::TForm1", " — запись", " — recording",
         [](Pair& p) {
             p.main->RecordingClock = [] { return 0.0; };
             p.main->SaveAnimation = [] { return std::optional<QString>(); };
             p.main->MRecord->trigger();
             const QString caption = p.main->windowTitle();
             p.main->MRecord->trigger();
             // Cuts the fluid's part off, since only the ending is under test: "Cylinder moving in
             // an ideal fluid — recording" gives " — recording".
             return caption.mid(caption.indexOf(QStringLiteral(" — ")));
         }},
        {"menu Exit", "app::TForm1", "Выход", "Exit", [](Pair& p) { return Letters(p.main->MExit->text()); }},
        {"menu Settings", "app::TForm1", "Настройки", "Settings", [](Pair& p) { return Letters(p.main->MSetting->title()); }},
        {"menu ideal fluid", "app::TForm1", "Идеальная жидкость", "Ideal fluid",
         [](Pair& p) { return Letters(p.main->MPerfectLiquid->text()); }},
        {"menu viscous fluid", "app::TForm1", "Вязкая жидкость", "Viscous fluid",
         [](Pair& p) { return Letters(p.main->MViscousFluid->text()); }},
        {"menu parameters", "app::TForm1", "Параметры", "Parameters", [](Pair& p) { return Letters(p.main->MProperties->text()); }},
        {"menu View", "app::TForm1", "Вид", "View", [](Pair& p) { return Letters(p.main->MView->title()); }},
        {"menu particles", "app::TForm1", "Частицы жидкости", "Fluid particles",
         [](Pair& p) { return Letters(p.main->MParticles->text()); }},
        {"menu paths", "app::TForm1", "Траектории частиц", "Particle paths", [](Pair& p) { return Letters(p.main->MPaths->text()); }},
        {"menu laboratory frame", "app::TForm1", "Лабораторная система отсчёта", "Laboratory frame",
         [](Pair& p) { return Letters(p.main->MLabFrame->text()); }},
        {"menu cylinder's frame", "app::TForm1", "Система отсчёта цилиндра", "Cylinder's frame",
         [](Pair& p) { return Letters(p.main->MCylinderFrame->text()); }},
        {"menu pressure", "app::TForm1", "Давление", "Pressure", [](Pair& p) { return Letters(p.main->MPressure->text()); }},
        {"menu force", "app::TForm1", "Сила", "Force", [](Pair& p) { return Letters(p.main->MForce->text()); }},
        // The texts the pressure and the force write into the picture, as the
        // program's catalogue gives them to the scene.
        {"pressure plot title", "PressureView", "p − p∞ на поверхности цилиндра", "p − p∞ on the cylinder's surface",
         [](Pair&) { return PictureText("p − p∞ на поверхности цилиндра"); }},
        {"pressure plot grey curve", "PressureView", "серая: без ускорения, ½ρW²(1 − 4 sin²θ)",
         "grey: without acceleration, ½ρW²(1 − 4 sin²θ)",
         [](Pair&) { return PictureText("серая: без ускорения, ½ρW²(1 − 4 sin²θ)"); }},
        {"force paradox", "PressureView", "F = 0 — парадокс Даламбера", "F = 0 — d'Alembert's paradox",
         [](Pair&) { return PictureText("F = 0 — парадокс Даламбера"); }},
        {"force arrow scale", "PressureView", "стрелка: 1 px = ", "arrow: 1 px = ",
         [](Pair&) { return PictureText("стрелка: 1 px = "); }},
        // The dialog's titles, set by the menu commands.
        {"title ideal fluid", "app::TForm1", "Идеальная жидкость", "Ideal fluid",
         [](Pair& p) { return WhileOpen(p, p.main->MPerfectLiquid, [&] { return p.dialog->Title->text(); }); },
         QStringLiteral("@"), [](Pair& p) { ExpectTitleHoldsText(p.dialog->Title); }},
        {"title viscous fluid", "app::TForm1", "Вязкая жидкость", "Viscous fluid",
         [](Pair& p) {
             // Same order as for the viscous caption: read the title first, then go back to the
             // ideal fluid, which overwrites it.
             const QString title = WhileOpen(p, p.main->MViscousFluid, [&] { return p.dialog->Title->text(); });
             WhileOpen(p, p.main->MPerfectLiquid, [] { return QString(); });
             return title;
         },
         QStringLiteral("@"),
         [](Pair& p) {
             // The row's shown function has already gone back to the ideal fluid, so the title no
             // longer holds this text. The dialog is opened again to set it, and the width is
             // measured while it is there.
             WhileOpen(p, p.main->MViscousFluid, [&] {
                 ExpectTitleHoldsText(p.dialog->Title);
                 return QString();
             });
             WhileOpen(p, p.main->MPerfectLiquid, [] { return QString(); });
         }},
        {"title parameters", "app::TForm1", "Параметры", "Parameters",
         [](Pair& p) { return WhileOpen(p, p.main->MProperties, [&] { return p.dialog->Title->text(); }); },
         QStringLiteral("@"), [](Pair& p) { ExpectTitleHoldsText(p.dialog->Title); }},
        // The information lines, with the numbers as the locale writes them.
        {"velocity line", "InfoLines", "Скорость цилиндра равна:   ", "Cylinder speed:   ",
         [](Pair& p) {
             // The comma is needed only while the numbers are being written. It goes back to a
             // point at once, as the other rows expect one. The numbers carry 15 significant
             // digits: 500 / 7 is written 71,4285714285714 and 300 / 7 is rounded up to
             // 42,8571428571429.
             SetDecimalSeparator(u',');
             PickVector(p, Phase::Velocity, false);
             SetDecimalSeparator(u'.');
             return p.main->I_L1->text();
         },
         QStringLiteral("@") + "71,4285714285714;  Vx = 42,8571428571429;  Vy = 57,1428571428571",
         [](Pair& p) { ExpectLineInsidePanel(p, p.main->I_L1); }},
        {"acceleration line", "InfoLines", "Ускорение цилиндра равно: ", "Cylinder acceleration: ",
         [](Pair& p) {
             // The same pointer move as in the velocity row, now landing in the second line. The
             // quotients are the same, but are written with a decimal point.
             PickVector(p, Phase::Acceleration, true);
             return p.main->I_L2->text();
         },
         QStringLiteral("@") + "71.4285714285714;  Ax = 42.8571428571429;  Ay = 57.1428571428571",
         [](Pair& p) { ExpectLineInsidePanel(p, p.main->I_L2); }},
        {"motion line", "InfoLines", "Скорость цилиндра равна:   ", "Cylinder speed:   ",
         [](Pair& p) {
             // Writes to the same line as the velocity row and uses the same source text, so both
             // rows share one catalogue entry.
             Tick(p);
             return p.main->I_L1->text();
         },
         QStringLiteral("@") + "5; Vx = 3; Vy = 4", [](Pair& p) { ExpectLineInsidePanel(p, p.main->I_L1); }},
        // The settings dialog.
        {"dialog caption", "settings::TForm2", "Настройки", "Settings", [](Pair& p) { return p.dialog->windowTitle(); },
         kBlanks34 + "@"},
        {"colour group", "settings::TForm2", "Настройки цвета", "Colour settings",
         [](Pair& p) { return p.dialog->ColorSettings->title(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectGroupHoldsCaption(p.dialog->ColorSettings); }},
        {"cylinder button", "settings::TForm2", "Цилиндр", "Cylinder", [](Pair& p) { return p.dialog->BC_Cylinder->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_Cylinder); }},
        {"vector button", "settings::TForm2", "Вектор", "Vector", [](Pair& p) { return p.dialog->BC_Arrows->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_Arrows); }},
        {"streamline button", "settings::TForm2", "Линии тока", "Streamlines",
         [](Pair& p) { return p.dialog->BC_CurrentStreamlets->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_CurrentStreamlets); }},
        {"axes button", "settings::TForm2", "Оси", "Axes", [](Pair& p) { return p.dialog->BC_Axes->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_Axes); }},
        {"fill check box", "settings::TForm2", "Закраска цилиндра", "Filled cylinder",
         [](Pair& p) { return p.dialog->Ch_CylinderBrush->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_CylinderBrush); }},
        {"other group", "settings::TForm2", "Остальные настройки", "Other settings",
         [](Pair& p) { return p.dialog->OtherSettings->title(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectGroupHoldsCaption(p.dialog->OtherSettings); }},
        {"divisor label", "settings::TForm2", "Делитель скорости и ускорения:", "Speed and acceleration divisor:",
         [](Pair& p) { return p.dialog->OS_L3->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectLabelBeforeField(p.dialog->OS_L3, p.dialog->Edit_Divisor); }},
        {"streamline count label", "settings::TForm2",
         "Число линий тока:", "Streamline count:", [](Pair& p) { return p.dialog->OS_L2->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectLabelBeforeField(p.dialog->OS_L2, p.dialog->Edit_NumLines); }},
        {"radius label", "settings::TForm2", "Радиус:", "Radius:", [](Pair& p) { return p.dialog->OS_L1->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectLabelBeforeField(p.dialog->OS_L1, p.dialog->Edit_Radius); }},
        {"acceleration check box", "settings::TForm2", "Движение с ускорением", "Accelerated motion",
         [](Pair& p) { return p.dialog->Ch_SpeedUp->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_SpeedUp); }},
        {"panel check box", "settings::TForm2", "Информационная панель", "Information panel",
         [](Pair& p) { return p.dialog->Ch_InformationPanel->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_InformationPanel); }},
        {"axes check box", "settings::TForm2", "Координатные оси", "Coordinate axes",
         [](Pair& p) { return p.dialog->Ch_Axes->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_Axes); }},
        {"hints check box", "settings::TForm2", "Подсказки", "Hints", [](Pair& p) { return p.dialog->Ch_Help->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectNothingCut(p.dialog->Ch_Help); }},
        {"width label", "settings::TForm2", "Ширина окна:", "Area width:", [](Pair& p) { return p.dialog->P_L1->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectLabelBeforeField(p.dialog->P_L1, p.dialog->Edit_Width); }},
        {"height label", "settings::TForm2", "Высота окна:", "Area height:", [](Pair& p) { return p.dialog->P_L2->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectLabelBeforeField(p.dialog->P_L2, p.dialog->Edit_Height); }},
        // The hints, the tooltips and the help.
        {"hint placing", "HintText", "Сдвиньте мышь — цилиндр следует за ней; щелчок — поставить цилиндр", "Move the mouse: the cylinder follows it; click to place the cylinder", Hint(Phase::Placing, false, true, false)},
        {"hint velocity", "HintText", "Сдвиньте мышь — вектор скорости; щелчок — закрепить скорость", "Move the mouse to drag out the velocity; click to fix it", Hint(Phase::Velocity, false, true, false)},
        {"hint acceleration", "HintText", "Сдвиньте мышь — вектор ускорения; щелчок — закрепить ускорение; правая кнопка — снова скорость", "Move the mouse to drag out the acceleration; click to fix it; right button: back to the velocity", Hint(Phase::Acceleration, true, true, false)},
        {"hint uniform, ideal", "HintText", "Сдвиньте мышь — линии тока; правая кнопка — снова скорость", "Move the mouse to draw the streamlines; right button: back to the velocity", Hint(Phase::Acceleration, false, true, false)},
        {"hint uniform, viscous", "HintText", "Щелчок — дальше (в вязкой жидкости линии тока не рисуются); правая кнопка — снова скорость", "Click to go on (no streamlines in a viscous fluid); right button: back to the velocity", Hint(Phase::Acceleration, false, false, false)},
        {"hint family, ideal", "HintText", "Сдвиньте мышь — линии тока", "Move the mouse to draw the streamlines", Hint(Phase::Family, false, true, false)},
        {"hint family, viscous", "HintText", "Щелчок — дальше (в вязкой жидкости линии тока не рисуются)", "Click to go on (no streamlines in a viscous fluid)", Hint(Phase::Family, true, false, false)},
        {"hint family drawn, accelerated", "HintText", "Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова ускорение", "Click and move the mouse to start the motion; right button: back to the acceleration", Hint(Phase::FamilyDrawn, true, true, false)},
        {"hint family drawn, uniform", "HintText", "Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова скорость", "Click and move the mouse to start the motion; right button: back to the velocity", Hint(Phase::FamilyDrawn, false, false, false)},
        {"hint ready", "HintText", "Сдвиньте мышь — запустить движение", "Move the mouse to start the motion", Hint(Phase::Ready, false, true, false)},
        {"hint running", "HintText", "Движение: правая кнопка — пауза; щёлкните и сдвиньте мышь — остановить", "Moving: right button to pause; click and move the mouse to stop", Hint(Phase::Running, false, true, true)},
        {"hint paused", "HintText", "Пауза: правая кнопка или пробел — продолжить; щёлкните и сдвиньте мышь или Esc — остановить", "Paused: right button or Space to resume; click and move the mouse, or Esc, to stop", Hint(Phase::Running, true, false, false)},
        {"hint stopping, running", "HintText", "Сдвиньте мышь — остановить и начать заново; после щелчка мышь перестанет действовать", "Move the mouse to stop and start again; after a click the mouse no longer acts", Hint(Phase::Stopping, false, true, true)},
        {"hint stopping, paused", "HintText", "Пауза: сдвиньте мышь — начать заново; после щелчка мышь перестанет действовать", "Paused: move the mouse to start again; after a click the mouse no longer acts", Hint(Phase::Stopping, false, true, false)},
        {"hint past stopping, running", "HintText", "Мышь больше не действует; Esc — остановить движение и начать новый опыт", "The mouse no longer acts; Esc stops the motion for a new experiment", Hint(Phase{8}, false, true, true)},
        {"hint past stopping, stopped", "HintText", "Мышь больше не действует; Esc — начать новый опыт", "The mouse no longer acts; Esc starts a new experiment", Hint(Phase{8}, true, true, false)},
        {"tooltip MRecord", "MenuHints", "Записывать показанное в анимированный GIF; снова — остановить запись и сохранить её", "Record what is shown as an animated GIF; again — stop recording and save it", [](Pair& p) { return p.main->MRecord->toolTip(); }},
        {"tooltip MCopy", "MenuHints", "Копировать рисунок с информационными строками в буфер обмена", "Copy the picture with the information lines to the clipboard", [](Pair& p) { return p.main->MCopy->toolTip(); }},
        {"tooltip MSave", "MenuHints", "Сохранить рисунок с информационными строками в файл BMP или PNG", "Save the picture with the information lines as a BMP or PNG file", [](Pair& p) { return p.main->MSave->toolTip(); }},
        {"tooltip MExit", "MenuHints", "Закрыть программу", "Close the program", [](Pair& p) { return p.main->MExit->toolTip(); }},
        {"tooltip MPerfectLiquid", "MenuHints", "Идеальная жидкость: рисуются линии тока и движение; открывает настройки цвета и остальные", "Ideal fluid: the streamlines and the motion are drawn; opens the colour and other settings", [](Pair& p) { return p.main->MPerfectLiquid->toolTip(); }},
        {"tooltip MViscousFluid", "MenuHints", "Вязкая жидкость: рисуются только цилиндр и векторы; открывает настройки цвета и остальные", "Viscous fluid: only the cylinder and the vectors are drawn; opens the colour and other settings", [](Pair& p) { return p.main->MViscousFluid->toolTip(); }},
        {"tooltip MProperties", "MenuHints", "Информационная панель, координатные оси, подсказки и размер рисунка", "Information panel, coordinate axes, hints and the size of the drawing area", [](Pair& p) { return p.main->MProperties->toolTip(); }},
        {"tooltip view item 1", "MenuHints", "Показать частицы жидкости, которые несёт поток", "Show fluid particles carried by the flow", ViewTip(1)},
        {"tooltip view item 2", "MenuHints", "Показать пути, пройденные частицами", "Show the paths the particles have travelled", ViewTip(2)},
        {"tooltip view item 3", "MenuHints", "Смотреть из неподвижной системы: цилиндр движется сквозь жидкость", "View from the still frame: the cylinder moves through the fluid", ViewTip(3)},
        {"tooltip view item 4", "MenuHints", "Смотреть вместе с цилиндром: жидкость обтекает его", "View along with the cylinder: the fluid streams past it", ViewTip(4)},
        {"tooltip Edit_Radius", "settings::TForm2", "Радиус цилиндра в пикселях; действует со следующей установки цилиндра", "Cylinder radius in pixels; applies from the next placing of the cylinder", [](Pair& p) { return p.dialog->Edit_Radius->toolTip(); }},
        {"tooltip Edit_NumLines", "settings::TForm2", "Число линий тока в семействе вокруг цилиндра", "Number of streamlines in the family around the cylinder", [](Pair& p) { return p.dialog->Edit_NumLines->toolTip(); }},
        {"tooltip Edit_Divisor", "settings::TForm2", "Скорость и ускорение — длина вектора в пикселях, делённая на это число (не меньше 5)", "Speed and acceleration are the vector's length in pixels divided by this number (at least 5)", [](Pair& p) { return p.dialog->Edit_Divisor->toolTip(); }},
        {"tooltip Edit_Gustota", "settings::TForm2", "Множитель размера линий тока: чем больше, тем шире семейство вокруг цилиндра (целое число)", "Size factor of the streamlines: the larger, the wider the family around the cylinder (a whole number)", [](Pair& p) { return p.dialog->Edit_Gustota->toolTip(); }},
        {"tooltip Edit_Width", "settings::TForm2", "Ширина рисунка на экране в пикселях; сам рисунок остаётся 810 × 570", "Width of the drawing area on the screen in pixels; the picture itself stays 810 × 570", [](Pair& p) { return p.dialog->Edit_Width->toolTip(); }},
        {"tooltip Edit_Height", "settings::TForm2", "Высота рисунка на экране в пикселях; сам рисунок остаётся 810 × 570", "Height of the drawing area on the screen in pixels; the picture itself stays 810 × 570", [](Pair& p) { return p.dialog->Edit_Height->toolTip(); }},
        {"tooltip Ch_SpeedUp", "settings::TForm2", "Задавать после скорости ещё и ускорение цилиндра", "Drag out the cylinder's acceleration after its velocity", [](Pair& p) { return p.dialog->Ch_SpeedUp->toolTip(); }},
        {"tooltip Ch_CylinderBrush", "settings::TForm2", "Закрашивать цилиндр его цветом", "Fill the cylinder with its colour", [](Pair& p) { return p.dialog->Ch_CylinderBrush->toolTip(); }},
        {"tooltip Ch_Axes", "settings::TForm2", "Рисовать координатные оси через точку, где поставлен цилиндр", "Draw the coordinate axes through the point where the cylinder was placed", [](Pair& p) { return p.dialog->Ch_Axes->toolTip(); }},
        {"tooltip Ch_InformationPanel", "settings::TForm2", "Показывать над рисунком строки скорости и ускорения", "Show the speed and acceleration lines above the drawing area", [](Pair& p) { return p.dialog->Ch_InformationPanel->toolTip(); }},
        {"tooltip BC_Cylinder", "settings::TForm2", "Выбрать цвет цилиндра", "Choose the cylinder's colour", [](Pair& p) { return p.dialog->BC_Cylinder->toolTip(); }},
        {"tooltip BC_Arrows", "settings::TForm2", "Выбрать цвет векторов скорости и ускорения", "Choose the colour of the velocity and acceleration vectors", [](Pair& p) { return p.dialog->BC_Arrows->toolTip(); }},
        {"tooltip BC_CurrentStreamlets", "settings::TForm2", "Выбрать цвет линий тока", "Choose the colour of the streamlines", [](Pair& p) { return p.dialog->BC_CurrentStreamlets->toolTip(); }},
        {"tooltip BC_Axes", "settings::TForm2", "Выбрать цвет координатных осей", "Choose the colour of the coordinate axes", [](Pair& p) { return p.dialog->BC_Axes->toolTip(); }},
        {"tooltip Ch_Help", "settings::TForm2", "Показывать подсказки: что сделают мышь и клавиши, и эти пояснения", "Show hints: what the mouse and the keys will do, and these explanations", [](Pair& p) { return p.dialog->Ch_Help->toolTip(); }},
        {"tooltip SaveSetting", "settings::TForm2", "Принять настройки и закрыть окно", "Accept the settings and close the window", [](Pair& p) { return p.dialog->SaveSetting->toolTip(); }},
        {"help part 0", "app::HelpWindow", "Мышь над рисунком", "The mouse over the drawing area", HelpPart(0)},
        {"help part 1", "app::HelpWindow", "1. Сдвиньте мышь — цилиндр следует за ней; щелчок ставит его.\n2. Сдвиньте мышь — вектор скорости; щелчок закрепляет его.\n3. С «Движением с ускорением» так же задаётся ускорение.\n4. Сдвиньте мышь — линии тока; щёлкните и сдвиньте мышь — начнётся движение.\n5. Правая кнопка — пауза и продолжение; щёлкните и сдвиньте мышь — остановка и новый опыт.\nПока задаются векторы, правая кнопка возвращает на шаг назад.\nФлажок «Подсказки» (Настройки → Параметры) показывает под рисунком, что сделает мышь.", "1. Move the mouse: the cylinder follows it; a click places it.\n2. Move the mouse: the velocity vector; a click fixes it.\n3. With “Accelerated motion” the acceleration is set the same way.\n4. Move the mouse: the streamlines; click and move the mouse: the motion starts.\n5. Right button: pause and resume; click and move the mouse: stop and a new experiment.\nWhile the vectors are being set, the right button goes one step back.\nThe “Hints” check box (Settings → Parameters) shows below the picture what the mouse will do.", HelpPart(1)},
        {"help part 2", "app::HelpWindow", "Клавиши", "Keys", HelpPart(2)},
        {"help part 3", "app::HelpWindow", "Ctrl+S — сохранить рисунок\nCtrl+C — копировать рисунок в буфер обмена\nCtrl+R — записать анимацию; снова — остановить и сохранить в GIF\nCtrl+Q — выход\nПробел — пауза и продолжение движения\nEsc — новый опыт: движение остановлено, цилиндр снова ставится мышью\nCtrl+1 — Частицы жидкости\nCtrl+2 — Траектории частиц\nCtrl+3 — Лабораторная система отсчёта\nCtrl+4 — Система отсчёта цилиндра\nCtrl+5 — Давление\nCtrl+6 — Сила\nAlt — буквы для выбора пунктов меню\nF1 — эта справка, Esc — закрыть её", "Ctrl+S — save the picture\nCtrl+C — copy the picture to the clipboard\nCtrl+R — record an animation; again — stop and save it as a GIF\nCtrl+Q — exit\nSpace — pause and resume the motion\nEsc — a new experiment: the motion stops, the mouse places the cylinder again\nCtrl+1 — Fluid particles\nCtrl+2 — Particle paths\nCtrl+3 — Laboratory frame\nCtrl+4 — Cylinder's frame\nCtrl+5 — Pressure\nCtrl+6 — Force\nAlt — the letters that choose menu items\nF1 — this help, Esc — close it", HelpPart(3)},
        {"help part 4", "app::HelpWindow", "Параметры командной строки", "Command-line options", HelpPart(4)},
        {"help part 5", "app::HelpWindow", "--lang=en — английский интерфейс, --lang=ru — русский\n--scale=fit — самый крупный размер, при котором окно помещается на экране (для проектора)\n--scale=F — всё в F раз крупнее (F от 1 до 4)\n--projector — для проектора: --scale=fit и чёрный текст на белом в панели сверху\n--tick-ms=MS — такт анимации в миллисекундах (обычно 15.625)\n--help — все параметры, --version — версия программы", "--lang=en — English interface, --lang=ru — Russian\n--scale=fit — the largest size at which the window fits the screen (for a projector)\n--scale=F — everything F times as large (F from 1 to 4)\n--projector — for a projector: --scale=fit and black text on white in the panel above\n--tick-ms=MS — the animation's clock tick in milliseconds (15.625 by default)\n--help — every option, --version — the program's version", HelpPart(5)},
        {"help title", "app::HelpWindow", "Справка", "Help", [](Pair& p) { p.main->ShowHelp(); const QString t = p.main->Help()->windowTitle(); p.main->Help()->close(); return t; }},
    };
    return rows;
}

// Runs every row in both languages on the shared windows. shown goes first because it brings the
// text onto the screen, and fits then measures what it left there. Rows with an empty fits skip
// the measuring, since calling an empty std::function throws.
TEST(Texts, EachShowsInItsLanguageAndWhole)
{
    for (Language language : {Language::Russian, Language::English}) {
        for (const TextRow& row : Table()) {
            SCOPED_TRACE(std::string(NameOf(language)) + ": " + row.name);
            Pair& pair = Use(language);
            // Russian is the language the texts are written in, so the source itself is expected
            // back; only English goes through a translation.
            const char* text = language == Language::Russian ? row.source : row.translation;
            EXPECT_EQ(row.shown(pair), row.Shows(text));
            if (row.fits)
                row.fits(pair);
        }
    }
}

// ---- the translation file ------------------------------------------------------

struct Message {
    // One entry of the translation file. type is the attribute of its translation element and is
    // empty for a finished one; Qt's tools write words such as "unfinished" there.
    QString context, source, translation, type;
};

// Reads the XML source of the translations in one forward pass, not the form built into the
// program, so that it can see marks such as "unfinished". The context's name comes before its
// messages, and is remembered until the next one replaces it.
std::vector<Message> ReadCatalogue()
{
    QFile file(QStringLiteral(CYLFLOW_TS_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << CYLFLOW_TS_FILE;
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        // Closing tags and white space carry nothing needed here; the text of an element is
        // fetched by readElementText, starting from its opening tag.
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS")) {
            EXPECT_EQ(xml.attributes().value("sourcelanguage"), QLatin1String("ru"));
            // Only the beginning is compared, so "en" passes as well as "en_US".
            EXPECT_TRUE(xml.attributes().value("language").startsWith(QLatin1String("en")));
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts each message afresh with the current context, so that no source or type is
            // carried over from the one before.
            message = Message{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes must be read before the text, because readElementText moves the
            // reader on to the closing tag, where they are no longer available.
            message.type = xml.attributes().value("type").toString();
            message.translation = xml.readElementText();
            // The translation follows the source inside a message, so the entry is complete at
            // this point. A message without a translation element is never added, and shows up
            // later as a table row with no translation.
            messages.push_back(message);
        }
    }
    // The loop also ends on malformed XML, as atEnd() is true after an error too. Without this
    // check, a file broken halfway would pass for a shorter one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Compares the file and the table both ways. The first loop finds entries that are unfinished,
// empty, repeated or not in the table; the second finds rows with no entry or with a different
// translation.
TEST(Texts, EveryTextHasAFinishedTranslationAndNoOtherIsKept)
{
    const std::vector<Message> messages = ReadCatalogue();
    // A set, because rows may share a text: "Идеальная жидкость" is both a menu item and a dialog
    // title in one context. The context is part of the key, as "Настройки" occurs in both the main
    // window and the dialog.
    std::set<std::pair<QString, QString>> inTable;
    for (const TextRow& row : Table())
        inTable.emplace(QString::fromUtf8(row.context), QString::fromUtf8(row.source));
    std::set<std::pair<QString, QString>> inCatalogue;
    for (const Message& m : messages) {
        SCOPED_TRACE((m.context + ": " + m.source).toStdString());
        EXPECT_TRUE(m.type.isEmpty()) << "the translation is " << m.type.toStdString();
        EXPECT_FALSE(m.translation.isEmpty());
        // second is false if the pair was already in the set. Repeats are fine in the table but
        // not in the file, where two entries could disagree.
        EXPECT_TRUE(inCatalogue.emplace(m.context, m.source).second) << "twice in the catalogue";
        EXPECT_TRUE(inTable.count({m.context, m.source})) << "a text the table does not know";
    }
    for (const TextRow& row : Table()) {
        SCOPED_TRACE(row.name);
        const auto found = std::find_if(messages.begin(), messages.end(), [&](const Message& m) {
            return m.context == QString::fromUtf8(row.context) && m.source == QString::fromUtf8(row.source);
        });
        // Has to end the test, as the next line dereferences found.
        ASSERT_NE(found, messages.end()) << "no translation for " << row.source;
        EXPECT_EQ(found->translation, QString::fromUtf8(row.translation));
    }
}

// ---- nothing escapes the translation --------------------------------------------

bool HasCyrillic(const QString& text)
{
    // One Cyrillic letter is enough. Digits, dashes and Latin words such as "GIF" belong to other
    // scripts, so a text made only of those is not taken for Russian.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// Every text that the windows hold now: captions, menus, labels, buttons,
// check boxes, group boxes and tooltips.
QStringList TextsOf(QWidget* window)
{
    // findChildren gives the descendants but not the window itself, so its own title is put in
    // first.
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The help shows its parts composed into one label.
        if (auto* help = qobject_cast<app::HelpWindow*>(w->window()); help && help != window) {
            // The help window contributes its title and its separate parts, which match table
            // rows. The widgets inside it are passed over, because their label holds all the parts
            // joined together and would match no row.
            if (w == help)
                texts << help->windowTitle() << help->Parts();
            continue;
        }
        texts << w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        // The table has the texts without access key marks, so they are taken out before
        // comparing.
        if (auto* menu = qobject_cast<QMenu*>(w))
            texts << Letters(menu->title());
        texts << w->toolTip();
    }
    // Actions are not widgets, so the loop above does not meet them. Their tooltips are collected
    // too, as they are set separately from the text.
    for (QAction* action : window->findChildren<QAction*>())
        texts << Letters(action->text()) << action->toolTip();
    return texts;
}

// A Russian text of the table: as it shows, or, for an information line, as it begins.
bool InTable(const QString& text)
{
    // Information lines go on with numbers that change from run to run, so for them the beginning
    // is enough. Any other text must match a row exactly, including what surrounds it.
    return std::any_of(Table().begin(), Table().end(), [&](const TextRow& row) {
        const QString source = QString::fromUtf8(row.source);
        return text == row.Shows(row.source) ||
               (QLatin1String(row.context) == QLatin1String("InfoLines") && text.startsWith(source));
    });
}

// Looks from the windows towards the table, where the first test looks the other way. A text that
// was never marked for translation appears here as Cyrillic in the English windows, and one added
// without a row appears in the Russian ones.
TEST(Texts, EnglishWindowsHoldNoRussianAndRussianOnlyTheTable)
{
    for (Language language : {Language::Russian, Language::English}) {
        SCOPED_TRACE(NameOf(language));
        Pair& pair = Use(language);
        // Every text set: both lines written, the dialog's title set.
        PickVector(pair, Phase::Velocity, false);
        // The velocity move wrote the first information line and this one writes the second.
        // Opening the parameters next sets the dialog's title, so no text is skipped for still
        // being empty.
        PickVector(pair, Phase::Acceleration, true);
        WhileOpen(pair, pair.main->MProperties, [] { return QString(); });
        const QStringList texts = TextsOf(pair.main) + TextsOf(pair.dialog);
        // Guards the loop below: if the search found next to nothing, it would pass without having
        // checked anything.
        EXPECT_GT(texts.size(), 30);
        for (const QString& text : texts) {
            if (!HasCyrillic(text))
                continue;
            EXPECT_TRUE(language == Language::Russian) << "untranslated: " << text.toStdString();
            EXPECT_TRUE(InTable(text)) << "a Russian text the table does not know: " << text.toStdString();
        }
    }
}

// In English, Qt's own dialogs keep the English Qt is written in.
TEST(Texts, QtsOwnTextsStayEnglishInEnglish)
{
    // Installing English must not bring in a translation of Qt's own texts. translate() returns
    // the source text when no installed translator knows it, so each text must come back
    // unchanged.
    Use(Language::English);
    const std::vector<std::pair<const char*, const char*>> texts{
        {"QFileDialog", "Save As"}, {"QFileDialog", "File &name:"}, {"QPlatformTheme", "Cancel"},
        {"QColorDialog", "Select Color"}, {"QFileDialog", "Files of type:"},
    };
    // The context matters here: a translator is asked for the pair, so the same words under
    // another context would test nothing about these dialogs. The ampersand in "File &name:" is
    // part of the key and stays in the comparison.
    for (const auto& [context, text] : texts)
        EXPECT_EQ(QCoreApplication::translate(context, text), QString::fromUtf8(text)) << context;
}

}  // namespace
