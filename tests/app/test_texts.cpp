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

#include "app/ProgramWindows.h"
#include "app/Translations.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "settings/SettingsDialog.h"
#include "tests/support/MainWindowParts.h"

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
    static std::optional<InterfaceLanguage> language;
    return language;
}

bool Install(Language language)
{
    Installed().reset();
    Installed().emplace(language);
    return Installed()->Loaded();
}

// The windows under test, as the test files reach them.
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
SceneState* CurrentScene = nullptr;

SceneState& Scene()
{
    return *CurrentScene;
}

// The two windows built in one language, as the program builds them after
// settling the language, on a scene of their own.
struct Pair {
    std::unique_ptr<SceneState> scene;
    std::unique_ptr<ProgramWindows> windows;
    TForm1* main = nullptr;
    TForm2* dialog = nullptr;
};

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
        SetErrorSink([](const QString& text) { ADD_FAILURE() << "reported: " << text.toStdString(); });
        for (Language language : {Language::Russian, Language::English}) {
            ASSERT_TRUE(Install(language));
            Pair& pair = Pairs()[language];
            pair.scene = std::make_unique<SceneState>();
            pair.windows = std::make_unique<ProgramWindows>(*pair.scene);
            pair.main = Form1 = &pair.windows->Form1();
            pair.dialog = Form2 = &pair.windows->Form2();
            CurrentScene = pair.scene.get();
            Form1->FormActivate();
        }
    }
    void TearDown() override
    {
        Pairs().clear();
        Form1 = nullptr;
        Form2 = nullptr;
        CurrentScene = nullptr;
        Installed().reset();
        SetErrorSink(nullptr);
    }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new BothLanguages);

// Installs the language and makes its windows the program's windows.
Pair& Use(Language language)
{
    EXPECT_TRUE(Install(language));
    Pair& pair = Pairs().at(language);
    Form1 = pair.main;
    Form2 = pair.dialog;
    CurrentScene = pair.scene.get();
    return pair;
}

const char* NameOf(Language language)
{
    return language == Language::Russian ? "Russian" : "English";
}

// Chooses a menu item that opens the settings dialog, runs read while the
// dialog is open and accepts it; gives what read gave.
QString WhileOpen(QAction* item, const std::function<QString()>& read)
{
    QString result = QStringLiteral("<the dialog did not open>");
    QTimer::singleShot(0, [&] {
        if (Form2->isVisible()) {
            result = read();
            Form2->SaveSetting->click();
        }
    });
    item->trigger();
    EXPECT_FALSE(Form2->isVisible());
    return result;
}

// ---- what "whole" means for each kind of control --------------------------------

// A label ends before the number field that follows it on its row.
void ExpectLabelBeforeField(QLabel* label, QLineEdit* field)
{
    ExpectNothingCut(label);
    EXPECT_LT(label->x() + label->sizeHint().width(), field->x()) << "the label runs into its field";
}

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
    EXPECT_LE(8 + QFontMetrics(group->font()).horizontalAdvance(group->title()) + 8, group->width());
}

void ExpectTitleHoldsText(QLabel* title)
{
    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), title->contentsRect().width());
}

// An information line takes the width of its text and must stay inside its panel.
void ExpectLineInsidePanel(QLabel* line)
{
    EXPECT_EQ(line->width(), line->sizeHint().width());
    EXPECT_LE(line->geometry().right(), Form1->Information->contentsRect().right());
}

// ---- the pointer and the tick, for the information lines -------------------------

// The velocity (or, at Step 2 with acceleration on, the acceleration) picked
// from a centre at (50, 500) with the pointer at (350, 100): 300 right and
// 400 up, 500 long, over the divisor 7.
void PickVector(Phase step, bool accelerated)
{
    SceneState& s = Scene();
    Form2->Edit_Divisor->setText(QStringLiteral("7"));
    Form2->Ch_SpeedUp->setChecked(accelerated);
    s.CylinderX = 50;
    s.CylinderY = 500;
    s.Radius = 30;
    s.Step = step;
    s.Snapshot.Assign(Form1->Area().Picture());
    Form1->ImageMouseMove(Form1->Image, 350, 100);
    Form2->Edit_Divisor->setText(QStringLiteral("20"));
    Form2->Ch_SpeedUp->setChecked(false);
    s.Step = Phase::Placing;
}

// One tick of a motion at 5 pixels a tick, 3 right and 4 up.
void Tick()
{
    SceneState& s = Scene();
    s.CylinderX = 400;
    s.CylinderY = 300;
    s.Radius = 30;
    s.Time = 0;
    s.Speed = 5;
    s.SpeedX = 3;
    s.SpeedY = -4;
    s.Accel = s.AccelX = s.AccelY = 0;
    Form1->TimerTimer();
    s.Time = 0;
}

// ---- the table ---------------------------------------------------------------------

struct TextRow {
    const char* name;
    const char* context;
    const char* source;       // the Russian text, exactly as the program writes it
    const char* translation;  // its English translation
    // What the interface shows of the text in the language installed; makes it show first.
    std::function<QString(Pair&)> shown;
    // The text as it shows among what surrounds it; @ stands for the text.
    QString around = QStringLiteral("@");

    QString Shows(const char* text) const { return QString(around).replace(u'@', QString::fromUtf8(text)); }
    // Checks that it shows whole; none where the window system draws it.
    std::function<void(Pair&)> fits = {};
};

const QString kBlanks34(34, u' ');

const std::vector<TextRow>& Table()
{
    static const std::vector<TextRow> rows{
        // The main window.
        {"caption in the ideal fluid", "TForm1", "Движение цилиндра в идеальной жидкости",
         "Cylinder moving in an ideal fluid",
         [](Pair& p) { return WhileOpen(p.main->MPerfectLiquid, [&] { return p.main->windowTitle(); }); }},
        {"caption in the viscous fluid", "TForm1", "Движение цилиндра в вязкой жидкости",
         "Cylinder moving in a viscous fluid",
         [](Pair& p) {
             const QString caption = WhileOpen(p.main->MViscousFluid, [&] { return p.main->windowTitle(); });
             WhileOpen(p.main->MPerfectLiquid, [] { return QString(); });
             return caption;
         }},
        {"menu File", "TForm1", "Файл", "File", [](Pair& p) { return p.main->MFile->title(); }},
        {"menu Save", "TForm1", "Сохранить", "Save", [](Pair& p) { return p.main->MSave->text(); }},
        {"menu Exit", "TForm1", "Выход", "Exit", [](Pair& p) { return p.main->MExit->text(); }},
        {"menu Settings", "TForm1", "Настройки", "Settings", [](Pair& p) { return p.main->MSetting->title(); }},
        {"menu ideal fluid", "TForm1", "Идеальная жидкость", "Ideal fluid",
         [](Pair& p) { return p.main->MPerfectLiquid->text(); }},
        {"menu viscous fluid", "TForm1", "Вязкая жидкость", "Viscous fluid",
         [](Pair& p) { return p.main->MViscousFluid->text(); }},
        {"menu parameters", "TForm1", "Параметры", "Parameters", [](Pair& p) { return p.main->MProperties->text(); }},
        {"menu View", "TForm1", "Вид", "View", [](Pair& p) { return p.main->MView->title(); }},
        {"menu particles", "TForm1", "Частицы жидкости", "Fluid particles",
         [](Pair& p) { return p.main->MParticles->text(); }},
        {"menu paths", "TForm1", "Траектории частиц", "Particle paths", [](Pair& p) { return p.main->MPaths->text(); }},
        {"menu laboratory frame", "TForm1", "Лабораторная система отсчёта", "Laboratory frame",
         [](Pair& p) { return p.main->MLabFrame->text(); }},
        {"menu cylinder's frame", "TForm1", "Система отсчёта цилиндра", "Cylinder's frame",
         [](Pair& p) { return p.main->MCylinderFrame->text(); }},
        // The dialog's titles, set by the menu commands.
        {"title ideal fluid", "TForm1", "Идеальная жидкость", "Ideal fluid",
         [](Pair& p) { return WhileOpen(p.main->MPerfectLiquid, [] { return Form2->Title->text(); }); },
         QStringLiteral("@"), [](Pair& p) { ExpectTitleHoldsText(p.dialog->Title); }},
        {"title viscous fluid", "TForm1", "Вязкая жидкость", "Viscous fluid",
         [](Pair& p) {
             const QString title = WhileOpen(p.main->MViscousFluid, [] { return Form2->Title->text(); });
             WhileOpen(p.main->MPerfectLiquid, [] { return QString(); });
             return title;
         },
         QStringLiteral("@"),
         [](Pair& p) {
             WhileOpen(p.main->MViscousFluid, [&] {
                 ExpectTitleHoldsText(p.dialog->Title);
                 return QString();
             });
             WhileOpen(p.main->MPerfectLiquid, [] { return QString(); });
         }},
        {"title parameters", "TForm1", "Параметры", "Parameters",
         [](Pair& p) { return WhileOpen(p.main->MProperties, [] { return Form2->Title->text(); }); },
         QStringLiteral("@"), [](Pair& p) { ExpectTitleHoldsText(p.dialog->Title); }},
        // The information lines, with the numbers as the locale writes them.
        {"velocity line", "InfoLines", "Скорость цилиндра равна:   ", "Cylinder speed:   ",
         [](Pair& p) {
             SetDecimalSeparator(u',');
             PickVector(Phase::Velocity, false);
             SetDecimalSeparator(u'.');
             return p.main->I_L1->text();
         },
         QStringLiteral("@") + "71,4285714285714;  Vx = 42,8571428571429;  Vy = 57,1428571428571",
         [](Pair& p) { ExpectLineInsidePanel(p.main->I_L1); }},
        {"acceleration line", "InfoLines", "Ускорение цилиндра равно: ", "Cylinder acceleration: ",
         [](Pair& p) {
             PickVector(Phase::Acceleration, true);
             return p.main->I_L2->text();
         },
         QStringLiteral("@") + "71.4285714285714;  Ax = 42.8571428571429;  Ay = 57.1428571428571",
         [](Pair& p) { ExpectLineInsidePanel(p.main->I_L2); }},
        {"motion line", "InfoLines", "Скорость цилиндра равна:   ", "Cylinder speed:   ",
         [](Pair& p) {
             Tick();
             return p.main->I_L1->text();
         },
         QStringLiteral("@") + "5; Vx = 3; Vy = 4", [](Pair& p) { ExpectLineInsidePanel(p.main->I_L1); }},
        // The settings dialog.
        {"dialog caption", "TForm2", "Настройки", "Settings", [](Pair& p) { return p.dialog->windowTitle(); },
         kBlanks34 + "@"},
        {"colour group", "TForm2", "Настройки цвета", "Colour settings",
         [](Pair& p) { return p.dialog->ColorSettings->title(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectGroupHoldsCaption(p.dialog->ColorSettings); }},
        {"cylinder button", "TForm2", "Цилиндр", "Cylinder", [](Pair& p) { return p.dialog->BC_Cylinder->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_Cylinder); }},
        {"vector button", "TForm2", "Вектор", "Vector", [](Pair& p) { return p.dialog->BC_Arrows->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_Arrows); }},
        {"streamline button", "TForm2", "Линии тока", "Streamlines",
         [](Pair& p) { return p.dialog->BC_CurrentStreamlets->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_CurrentStreamlets); }},
        {"axes button", "TForm2", "Оси", "Axes", [](Pair& p) { return p.dialog->BC_Axes->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectButtonHoldsCaption(p.dialog->BC_Axes); }},
        {"fill check box", "TForm2", "Закраска цилиндра", "Filled cylinder",
         [](Pair& p) { return p.dialog->Ch_CylinderBrush->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_CylinderBrush); }},
        {"other group", "TForm2", "Остальные настройки", "Other settings",
         [](Pair& p) { return p.dialog->OtherSettings->title(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectGroupHoldsCaption(p.dialog->OtherSettings); }},
        {"divisor label", "TForm2", "Делитель скорости и ускорения:", "Speed and acceleration divisor:",
         [](Pair& p) { return p.dialog->OS_L3->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectLabelBeforeField(p.dialog->OS_L3, p.dialog->Edit_Divisor); }},
        {"streamline count label", "TForm2",
         "Число линий тока:", "Streamline count:", [](Pair& p) { return p.dialog->OS_L2->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectLabelBeforeField(p.dialog->OS_L2, p.dialog->Edit_NumLines); }},
        {"radius label", "TForm2", "Радиус:", "Radius:", [](Pair& p) { return p.dialog->OS_L1->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectLabelBeforeField(p.dialog->OS_L1, p.dialog->Edit_Radius); }},
        {"acceleration check box", "TForm2", "Движение с ускорением", "Accelerated motion",
         [](Pair& p) { return p.dialog->Ch_SpeedUp->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_SpeedUp); }},
        {"panel check box", "TForm2", "Информационная панель", "Information panel",
         [](Pair& p) { return p.dialog->Ch_InformationPanel->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_InformationPanel); }},
        {"axes check box", "TForm2", "Координатные оси", "Coordinate axes",
         [](Pair& p) { return p.dialog->Ch_Axes->text(); }, QStringLiteral("@"),
         [](Pair& p) { ExpectNothingCut(p.dialog->Ch_Axes); }},
        {"hints check box", "TForm2", "Подсказки", "Hints", [](Pair& p) { return p.dialog->Ch_Help->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectNothingCut(p.dialog->Ch_Help); }},
        {"width label", "TForm2", "Ширина окна:", "Area width:", [](Pair& p) { return p.dialog->P_L1->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectLabelBeforeField(p.dialog->P_L1, p.dialog->Edit_Width); }},
        {"height label", "TForm2", "Высота окна:", "Area height:", [](Pair& p) { return p.dialog->P_L2->text(); },
         QStringLiteral("@"), [](Pair& p) { ExpectLabelBeforeField(p.dialog->P_L2, p.dialog->Edit_Height); }},
    };
    return rows;
}

TEST(Texts, EachShowsInItsLanguageAndWhole)
{
    for (Language language : {Language::Russian, Language::English}) {
        for (const TextRow& row : Table()) {
            SCOPED_TRACE(std::string(NameOf(language)) + ": " + row.name);
            Pair& pair = Use(language);
            const char* text = language == Language::Russian ? row.source : row.translation;
            EXPECT_EQ(row.shown(pair), row.Shows(text));
            if (row.fits)
                row.fits(pair);
        }
    }
}

// ---- the translation file ------------------------------------------------------

struct Message {
    QString context, source, translation, type;
};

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
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS")) {
            EXPECT_EQ(xml.attributes().value("sourcelanguage"), QLatin1String("ru"));
            EXPECT_TRUE(xml.attributes().value("language").startsWith(QLatin1String("en")));
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = Message{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value("type").toString();
            message.translation = xml.readElementText();
            messages.push_back(message);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

TEST(Texts, EveryTextHasAFinishedTranslationAndNoOtherIsKept)
{
    const std::vector<Message> messages = ReadCatalogue();
    std::set<std::pair<QString, QString>> inTable;
    for (const TextRow& row : Table())
        inTable.emplace(QString::fromUtf8(row.context), QString::fromUtf8(row.source));
    std::set<std::pair<QString, QString>> inCatalogue;
    for (const Message& m : messages) {
        SCOPED_TRACE((m.context + ": " + m.source).toStdString());
        EXPECT_TRUE(m.type.isEmpty()) << "the translation is " << m.type.toStdString();
        EXPECT_FALSE(m.translation.isEmpty());
        EXPECT_TRUE(inCatalogue.emplace(m.context, m.source).second) << "twice in the catalogue";
        EXPECT_TRUE(inTable.count({m.context, m.source})) << "a text the table does not know";
    }
    for (const TextRow& row : Table()) {
        SCOPED_TRACE(row.name);
        const auto found = std::find_if(messages.begin(), messages.end(), [&](const Message& m) {
            return m.context == QString::fromUtf8(row.context) && m.source == QString::fromUtf8(row.source);
        });
        ASSERT_NE(found, messages.end()) << "no translation for " << row.source;
        EXPECT_EQ(found->translation, QString::fromUtf8(row.translation));
    }
}

// ---- nothing escapes the translation --------------------------------------------

bool HasCyrillic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// Every text that the windows hold now: captions, menus, labels, buttons,
// check boxes and group boxes.
QStringList TextsOf(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        if (auto* menu = qobject_cast<QMenu*>(w))
            texts << menu->title();
    }
    for (QAction* action : window->findChildren<QAction*>())
        texts << action->text();
    return texts;
}

// A Russian text of the table: as it shows, or, for an information line, as it begins.
bool InTable(const QString& text)
{
    return std::any_of(Table().begin(), Table().end(), [&](const TextRow& row) {
        const QString source = QString::fromUtf8(row.source);
        return text == row.Shows(row.source) ||
               (QLatin1String(row.context) == QLatin1String("InfoLines") && text.startsWith(source));
    });
}

TEST(Texts, EnglishWindowsHoldNoRussianAndRussianOnlyTheTable)
{
    for (Language language : {Language::Russian, Language::English}) {
        SCOPED_TRACE(NameOf(language));
        Pair& pair = Use(language);
        // Every text set: both lines written, the dialog's title set.
        PickVector(Phase::Velocity, false);
        PickVector(Phase::Acceleration, true);
        WhileOpen(pair.main->MProperties, [] { return QString(); });
        const QStringList texts = TextsOf(pair.main) + TextsOf(pair.dialog);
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
    Use(Language::English);
    const std::vector<std::pair<const char*, const char*>> texts{
        {"QFileDialog", "Save As"}, {"QFileDialog", "File &name:"}, {"QPlatformTheme", "Cancel"},
        {"QColorDialog", "Select Color"}, {"QFileDialog", "Files of type:"},
    };
    for (const auto& [context, text] : texts)
        EXPECT_EQ(QCoreApplication::translate(context, text), QString::fromUtf8(text)) << context;
}

}  // namespace
