/*
 * Drives the settings dialog the way a user would and checks both its own look and what it does to
 * the main window. Most behaviour tests open Form2 through Choose, whose callback runs while the
 * dialog is shown: it types into fields, calls Accept, and the test then reads Form1's area and
 * information panel and the texts collected in Reports. Form1 and Form2 are shared state, so tests
 * that need defaults or change much build a TForm2 of their own. The colour dialog and the save
 * command are replaced by callbacks that count calls or give a prepared answer. The last tests let
 * the animation run behind the open dialog and use Scene().Time to tell that ticks went on.
 */
#include "tests/app/WindowsFixture.h"
#include "tests/support/BitmapPixels.h"

using platform::clBlack;
using platform::clBlue;
using platform::clMaroon;
using platform::FromPixel;
using platform::RGBColor;
using platform::TColor;
using platform::TImage;
using settings::TForm2;
using widgets::GlyphButton;
using widgets::TPanel;

// The settings dialog: its layout, texts and colours, its accept and the colour picker.

namespace {

// ---- Layout of the settings dialog ----

TEST_F(Windows, DialogFrame)
{
    // Position and size are read in the callback, that is while the dialog is on the screen, and
    // not from a window that may not have been placed yet.
    Choose(Form1->MProperties, [this] {
        EXPECT_EQ(Form2->pos(), QPoint(482, 276));
        EXPECT_EQ(Form2->size(), QSize(338, 224));
    });
    // The title is pushed to the right by 34 spaces, so trimming it or changing their number fails
    // here.
    EXPECT_EQ(Form2->windowTitle(), QString(34, u' ') + "Настройки");
    // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
    EXPECT_EQ(Form2->minimumSize(), QSize(338, 224));
    EXPECT_EQ(Form2->maximumSize(), QSize(338, 224));
    const Qt::WindowFlags flags = Form2->windowFlags();
    // CustomizeWindowHint turns off Qt's default title bar buttons, so the hints below count as
    // absent only together with it. WindowMinMaxButtonsHint is two flags in one, and the check
    // fails if either is set.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(Form2->font().family(), "Liberation Sans");
    EXPECT_EQ(Form2->font().pixelSize(), 11);
    EXPECT_EQ(PixelOf(Form2, {2, 2}), RGBColor(136, 240, 235));
}

TEST_F(Windows, DialogControls)
{
    TForm2* d = Form2;
    // Each rectangle is relative to the parent named in its row: SaveSetting at 6,6 lies inside
    // the 42 by 41 AcceptSettings. Properties (rows 56 to 216 of the dialog) covers ColorSettings
    // (48 to 128) and OtherSettings (136 to 216) in part, which works because the views show one
    // or the other.
    ExpectPlacements({
        {"Title", d->Title, d, {5, 4, 329, 37}},
        {"ColorSettings", d->ColorSettings, d, {5, 48, 329, 81}},
        {"BC_Cylinder", d->BC_Cylinder, d->ColorSettings, {8, 24, 65, 27}},
        {"BC_Arrows", d->BC_Arrows, d->ColorSettings, {80, 24, 65, 27}},
        {"BC_CurrentStreamlets", d->BC_CurrentStreamlets, d->ColorSettings, {152, 24, 81, 27}},
        {"Ch_CylinderBrush", d->Ch_CylinderBrush, d->ColorSettings, {8, 56, 145, 17}},
        {"BC_Axes", d->BC_Axes, d->ColorSettings, {240, 24, 81, 27}},
        {"AcceptSettings", d->AcceptSettings, d, {290, 160, 42, 41}},
        {"SaveSetting", d->SaveSetting, d->AcceptSettings, {6, 6, 27, 27}},
        {"OtherSettings", d->OtherSettings, d, {5, 136, 276, 81}},
        {"OS_L3", d->OS_L3, d->OtherSettings, {7, 19, 218, 19}, true},
        {"Edit_Divisor", d->Edit_Divisor, d->OtherSettings, {232, 20, 25, 20}},
        {"OS_L2", d->OS_L2, d->OtherSettings, {8, 38, 126, 19}, true},
        {"Edit_NumLines", d->Edit_NumLines, d->OtherSettings, {140, 39, 25, 20}},
        {"OS_L1", d->OS_L1, d->OtherSettings, {176, 38, 50, 19}, true},
        {"Edit_Radius", d->Edit_Radius, d->OtherSettings, {232, 39, 25, 20}},
        {"Ch_SpeedUp", d->Ch_SpeedUp, d->OtherSettings, {8, 59, 177, 17}},
        {"Edit_Gustota", d->Edit_Gustota, d->OtherSettings, {232, 56, 25, 20}},
        {"Properties", d->Properties, d, {5, 56, 276, 161}},
        {"Ch_InformationPanel", d->Ch_InformationPanel, d->Properties, {8, 16, -1, 17}},
        {"Ch_Axes", d->Ch_Axes, d->Properties, {8, 35, -1, 17}},
        {"Ch_Help", d->Ch_Help, d->Properties, {8, 54, -1, 17}},
        {"P_L1", d->P_L1, d->Properties, {8, 74, 95, 19}, true},
        {"Edit_Width", d->Edit_Width, d->Properties, {112, 74, 25, 20}},
        {"P_L2", d->P_L2, d->Properties, {8, 98, 88, 19}, true},
        {"Edit_Height", d->Edit_Height, d->Properties, {104, 98, 25, 20}},
    });
    EXPECT_EQ(d->AcceptSettings->BorderStyle(), TPanel::Border::Single);
    EXPECT_EQ(d->Properties->BorderStyle(), TPanel::Border::None);
    EXPECT_EQ(d->Title->alignment(), Qt::AlignCenter);
}

TEST_F(Windows, DialogTextsAndDefaults)
{
    // Captions that the tests leave alone are read from the shared dialog; fields, check boxes and
    // colours, which other tests do change, are read from the fresh one.
    TForm2* d = Form2;
    // A fresh dialog, so that nothing another test did shows here.
    TForm2 fresh;
    // Pointers to members name the controls without an object, so the table is applied to the
    // fresh dialog with fresh.*edit. The number is the maxLength: Edit_NumLines takes two
    // characters, the others three, and a minus sign counts as one of them.
    const std::vector<std::tuple<QLineEdit * TForm2::*, QString, int>> edits{
        {&TForm2::Edit_Divisor, "20", 3}, {&TForm2::Edit_NumLines, "80", 2}, {&TForm2::Edit_Radius, "30", 3},
        {&TForm2::Edit_Gustota, "1", 3},  {&TForm2::Edit_Width, "810", 3},   {&TForm2::Edit_Height, "570", 3},
    };
    for (const auto& [edit, text, maxLength] : edits) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ((fresh.*edit)->text(), text);
        EXPECT_EQ((fresh.*edit)->maxLength(), maxLength);
        EXPECT_FALSE((fresh.*edit)->hasFrame());
    }
    const std::vector<std::tuple<QCheckBox * TForm2::*, QString, bool>> checks{
        {&TForm2::Ch_CylinderBrush, "Закраска цилиндра", true},
        {&TForm2::Ch_SpeedUp, "Движение с ускорением", false},
        {&TForm2::Ch_InformationPanel, "Информационная панель", true},
        {&TForm2::Ch_Axes, "Координатные оси", true},
        {&TForm2::Ch_Help, "Подсказки", false},
    };
    for (const auto& [box, text, checked] : checks) {
        EXPECT_EQ((fresh.*box)->text(), text);
        EXPECT_EQ((fresh.*box)->isChecked(), checked) << text.toStdString();
    }
    const std::vector<std::tuple<GlyphButton * TForm2::*, QString, TColor>> buttons{
        {&TForm2::BC_Cylinder, "Цилиндр", platform::clRed},
        {&TForm2::BC_Arrows, "Вектор", RGBColor(179, 64, 191)},
        {&TForm2::BC_CurrentStreamlets, "Линии тока", clBlue},
        {&TForm2::BC_Axes, "Оси", clMaroon},
    };
    for (const auto& [button, text, colour] : buttons) {
        EXPECT_EQ((fresh.*button)->text(), text);
        EXPECT_EQ((fresh.*button)->FontColor(), colour) << text.toStdString();
        // The colour is kept as FontColor and also has to reach the palette the button is drawn
        // with; checking only the first would miss a button that stores its colour but does not
        // show it.
        EXPECT_EQ((fresh.*button)->palette().color(QPalette::ButtonText), Rgb(colour)) << text.toStdString();
    }
    const std::vector<std::pair<QLabel*, QString>> labels{
        {d->OS_L3, "Делитель скорости и ускорения:"},
        {d->OS_L2, "Число линий тока:"},
        {d->OS_L1, "Радиус:"},
        {d->P_L1, "Ширина окна:"},
        {d->P_L2, "Высота окна:"},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), text);
    EXPECT_EQ(d->ColorSettings->title(), "Настройки цвета");
    EXPECT_EQ(d->OtherSettings->title(), "Остальные настройки");
    EXPECT_EQ(fresh.ColorDialogColor, clBlack);
    // The glyph has a picture for the disabled state as well.
    const QIcon glyph = d->SaveSetting->icon();
    EXPECT_FALSE(glyph.pixmap(QSize(18, 19), QIcon::Normal).isNull());
    EXPECT_NE(glyph.pixmap(QSize(18, 19), QIcon::Normal).toImage(),
              glyph.pixmap(QSize(18, 19), QIcon::Disabled).toImage());
}

// One expectation about a widget: its font and one role of its palette. A widget whose text and
// background both matter gets two entries, as the edit fields do with Text and Base.
struct Look {
    const char* name;
    QWidget* widget;
    QString family;
    int pixelSize;
    QPalette::ColorRole role;
    TColor colour;
};

TEST_F(Windows, DialogFontsAndColours)
{
    TForm2* d = Form2;
    const QString serif = "Liberation Serif";
    constexpr TColor blue = RGBColor(0, 128, 192);
    constexpr TColor pink = RGBColor(230, 134, 182);
    std::vector<Look> looks{
        {"Title", d->Title, serif, 27, QPalette::WindowText, RGBColor(187, 81, 206)},
        {"ColorSettings", d->ColorSettings, serif, 19, QPalette::WindowText, blue},
        {"OtherSettings", d->OtherSettings, serif, 19, QPalette::WindowText, blue},
    };
    for (QLabel* label : {d->OS_L1, d->OS_L2, d->OS_L3, d->P_L1, d->P_L2})
        looks.push_back({"label", label, serif, 16, QPalette::WindowText, pink});
    for (QLineEdit* edit :
         {d->Edit_Divisor, d->Edit_NumLines, d->Edit_Radius, d->Edit_Gustota, d->Edit_Width, d->Edit_Height}) {
        looks.push_back({"edit text", edit, serif, 16, QPalette::Text, blue});
        looks.push_back({"edit background", edit, serif, 16, QPalette::Base, RGBColor(136, 240, 235)});
    }
    for (QCheckBox* box : {d->Ch_CylinderBrush, d->Ch_SpeedUp, d->Ch_InformationPanel, d->Ch_Axes, d->Ch_Help})
        looks.push_back({"check box", box, serif, 15, QPalette::WindowText, blue});
    for (const Look& look : looks) {
        // Several entries share a name such as "label", so the trace adds the object name to tell
        // which control failed.
        SCOPED_TRACE(std::string(look.name) + " " + look.widget->objectName().toStdString());
        EXPECT_EQ(look.widget->font().family(), look.family);
        EXPECT_EQ(look.widget->font().pixelSize(), look.pixelSize);
        EXPECT_EQ(look.widget->palette().color(look.role), Rgb(look.colour));
    }
    // The panels' colours as painted, away from their edges and children.
    EXPECT_EQ(PixelOf(d->AcceptSettings, {37, 36}), platform::clBackground);
    EXPECT_EQ(PixelOf(d->Properties, {270, 150}), RGBColor(136, 240, 235));
}

TEST_F(Windows, DialogTextsShowWhole)
{
    // A dialog of its own: the controls are resized for the comparison.
    TForm2 d;
    // Three digits fill these fields up to their maxLength of 3, so the check covers the longest
    // number they can hold.
    d.Edit_Width->setText("888");
    d.Edit_Height->setText("888");
    d.Edit_Divisor->setText("888");
    for (QWidget* w : std::initializer_list<QWidget*>{d.OS_L1, d.OS_L2, d.OS_L3, d.P_L1, d.P_L2, d.Ch_CylinderBrush,
                                                      d.Ch_SpeedUp, d.Ch_InformationPanel, d.Ch_Axes, d.Ch_Help,
                                                      d.Edit_Width, d.Edit_Height, d.Edit_Divisor}) {
        // Labels, check boxes and edit fields have no common base with a text() method; the Qt
        // property "text" reads the caption of each of them.
        SCOPED_TRACE(w->property("text").toString().toStdString());
        ExpectNothingCut(w);
    }
}

// The classic group box: the frame's top line runs through the caption, well
// above the children, and the caption interrupts it.
TEST_F(Windows, GroupBoxCaptionsSitOnTheFrameLine)
{
    // The colour and the other settings are shown in this view; in the one of MProperties the
    // Properties panel takes their place.
    Choose(Form1->MPerfectLiquid, [this] {
        for (QGroupBox* group : {Form2->ColorSettings, Form2->OtherSettings}) {
            SCOPED_TRACE(group->title().toStdString());
            const QImage shot = group->grab().toImage();
            const TColor background = RGBColor(136, 240, 235);
            // A column 10 pixels from the right edge lies beyond the caption, so the first pixel
            // from the top that differs from the background belongs to the frame line. If none is
            // found, frameRow stays -1 and the first check below fails.
            const int probeX = group->width() - 10;
            int frameRow = -1;
            for (int y = 0; y < shot.height() && frameRow < 0; ++y)
                if (FromPixel(shot.pixel(probeX, y)) != background)
                    frameRow = y;
            // Starting from the group's height lets the first child lower the value. By the
            // placements in DialogControls the topmost children are at 24 in ColorSettings and at
            // 19 in OtherSettings, so the line has to be above those rows.
            int firstChild = group->height();
            for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                firstChild = std::min(firstChild, child->y());
            const int captionHeight = QFontMetrics(group->font()).height();
            EXPECT_GT(frameRow, 0);
            EXPECT_LT(frameRow, firstChild);
            EXPECT_LT(frameRow, captionHeight);
            // The caption starts 8 pixels in and straddles the frame line,
            // which it interrupts.
            const int captionWidth = QFontMetrics(group->font()).horizontalAdvance(group->title());
            // Counts the pixels that differ from the background in a rectangle whose right and
            // bottom bounds are excluded; ink(0, 8, 0, frameRow) covers columns 0 to 7 above the
            // line.
            const auto ink = [&](int x0, int x1, int y0, int y1) {
                int n = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        n += FromPixel(shot.pixel(x, y)) != background;
                return n;
            };
            EXPECT_EQ(ink(0, 8, 0, frameRow), 0);
            EXPECT_GT(ink(8, 8 + captionWidth, 0, frameRow), 0);
            // Starting two rows below frameRow keeps the frame line from being counted as part of
            // the caption. With ink found both above and below, the line must pass through the
            // text's height.
            EXPECT_GT(ink(8, 8 + captionWidth, frameRow + 2, captionHeight), 0);
            // Background pixels on the line's own row under the caption show that the line is
            // broken there; a line drawn straight through would leave no gaps. The two checks
            // after it show that the line is present 4 pixels in and again 4 pixels past the
            // caption.
            int gaps = 0;
            for (int x = 10; x < 8 + captionWidth; ++x)
                gaps += FromPixel(shot.pixel(x, frameRow)) == background;
            EXPECT_GT(gaps, 0);
            EXPECT_NE(FromPixel(shot.pixel(4, frameRow)), background);
            EXPECT_NE(FromPixel(shot.pixel(8 + captionWidth + 4, frameRow)), background);
        }
    });
}

TEST_F(Windows, SingleBorderPanelsKeepTheirChildrenInsideTheEdge)
{
    for (TPanel* panel : {Form1->Information, Form2->AcceptSettings}) {
        const QImage shot = panel->grab().toImage();
        // The loop and the check after it fix where the edge ends: columns 0 to origin.x() must
        // differ from the panel's colour and the next one must have it. With the three edge pixels
        // that PanelEdgesInTheClassicColours expects, that makes origin.x() 2, so the bevel's
        // pixel is the first column of the client area.
        const QPoint origin = panel->ClientOrigin();
        EXPECT_GE(origin.x(), 2);
        EXPECT_GE(origin.y(), 2);
        // The edge and the bevel are drawn, in other colours than the panel's.
        for (int i = 0; i <= origin.x(); ++i)
            EXPECT_NE(FromPixel(shot.pixel(i, shot.height() / 2)), panel->Color()) << i;
        EXPECT_EQ(FromPixel(shot.pixel(origin.x() + 1, shot.height() / 2)), panel->Color());
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(panel->contentsRect().contains(child->geometry().topLeft()));
    }
}

// The classic sunken edge (shadow and highlight outside, dark shadow and
// light inside) and the raised bevel (highlight, shadow) of a single-border
// panel, pixel by pixel along the middle row and column and at the corners.
TEST_F(Windows, PanelEdgesInTheClassicColours)
{
    const TColor shadow = RGBColor(128, 128, 128), highlight = RGBColor(255, 255, 255);
    const TColor dark = RGBColor(64, 64, 64), light = RGBColor(212, 208, 200);
    for (TPanel* panel : {Form1->Information, Form2->AcceptSettings}) {
        const QImage shot = panel->grab().toImage();
        const int w = shot.width(), h = shot.height(), mx = w / 2, my = h / 2;
        const auto at = [&](int x, int y) { return FromPixel(shot.pixel(x, y)); };
        // Index i counts inwards from the edge: 0 and 1 are the sunken edge, 2 is the bevel, 3 the
        // plain panel. Light and dark swap between the edge and the bevel, as one is sunken and
        // the other raised.
        const std::vector<TColor> fromTopLeft{shadow, dark, highlight, panel->Color()};
        const std::vector<TColor> fromBottomRight{highlight, light, shadow, panel->Color()};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(at(i, my), fromTopLeft[i]);
            EXPECT_EQ(at(mx, i), fromTopLeft[i]);
            // The right and bottom sides are read backwards, so that i again counts from the
            // outside: i = 0 is column w - 1, i = 2 the bevel at w - 3.
            EXPECT_EQ(at(w - 1 - i, my), fromBottomRight[i]);
            EXPECT_EQ(at(mx, h - 1 - i), fromBottomRight[i]);
        }
        // Where two sides meet in the top right or bottom left corner, the colour of the right and
        // bottom sides wins: highlight for the outer edge, shadow for the bevel. Drawing the sides
        // in another order would change just these pixels.
        EXPECT_EQ(at(0, 0), shadow);
        EXPECT_EQ(at(w - 1, 0), highlight);
        EXPECT_EQ(at(0, h - 1), highlight);
        EXPECT_EQ(at(w - 1, h - 1), highlight);
        EXPECT_EQ(at(2, 2), highlight);
        EXPECT_EQ(at(w - 3, 2), shadow);
        EXPECT_EQ(at(2, h - 3), shadow);
    }
}

TEST_F(Windows, TabOrder)
{
    TForm2* d = Form2;
    // The order does not follow the layout: Ch_Axes comes last although it stands above
    // Edit_Width. Controls of both views are in the one chain.
    const QList<QWidget*> order{d->BC_Cylinder,  d->BC_Arrows,   d->BC_CurrentStreamlets, d->Ch_CylinderBrush,
                                d->BC_Axes,      d->SaveSetting, d->Edit_Radius,          d->Edit_NumLines,
                                d->Edit_Divisor, d->Ch_SpeedUp,  d->Edit_Gustota,         d->Ch_InformationPanel,
                                d->Ch_Help,      d->Edit_Width,  d->Edit_Height,          d->Ch_Axes};
    QList<QWidget*> chain;
    QWidget* w = d->BC_Cylinder;
    // The focus chain is a ring that also holds widgets outside the list, so those are skipped and
    // the walk ends on coming back to its start. The do loop is needed because the start equals
    // the end condition.
    do {
        if (order.contains(w))
            chain.append(w);
        w = w->nextInFocusChain();
    } while (w != d->BC_Cylinder);
    EXPECT_EQ(chain, order);
    // Being in the chain is not enough: Tab passes over a widget whose focus policy lacks
    // TabFocus.
    for (QWidget* stop : order)
        EXPECT_NE(stop->focusPolicy() & Qt::TabFocus, 0);
}

// ---- Accepting the dialog ----

struct FakeTarget : scene::SettingsTarget {
    // Starts at 810 by 570, the sizes a fresh dialog shows in Edit_Width and Edit_Height.
    TImage image{810, 570};
    bool information = true;
    void SetInformationVisible(bool visible) override { information = visible; }
    TImage& Area() override { return image; }
};

TEST_F(Windows, DivisorBelowFiveBecomesFive)
{
    // Only a value below 5 is rewritten, and then as "5"; otherwise the text stays as typed and is
    // not normalised. So "05" keeps its zero, "+6" its sign and " 7" its leading space, while "-0"
    // reads as 0 and becomes "5".
    const std::vector<std::pair<QString, QString>> table{
        {"4", "5"}, {"0", "5"},   {"-7", "5"},  {"-0", "5"},  {"+4", "5"},
        {"5", "5"}, {"20", "20"}, {"05", "05"}, {"+6", "+6"}, {" 7", " 7"},
    };
    for (const auto& [typed, kept] : table) {
        // Declared before the dialog, so it is destroyed after it and the pointer given to the
        // dialog stays valid throughout the dialog's life.
        FakeTarget target;
        TForm2 dialog(&target);
        dialog.Edit_Divisor->setText(typed);
        dialog.HideSettingClick(dialog.SaveSetting);
        EXPECT_EQ(dialog.Edit_Divisor->text(), kept) << typed.toStdString();
    }
}

TEST_F(Windows, AcceptShowsThePanelAndSizesTheAreaOnly)
{
    // Something on the picture, which the accept must leave alone.
    QTest::mouseMove(Window(), InImage(300, 200));
    // QImage::copy makes a deep copy, so the comparison after the accept is with the pixels as
    // they were, whatever is done to the picture's own buffer.
    const QImage before = PixelsOf(Form1->Area().Picture()).copy();
    const QImage background = PixelsOf(Scene().Background).copy();

    Choose(Form1->MProperties, [this] {
        Form2->Ch_InformationPanel->setChecked(false);
        Form2->Edit_Width->setText("500");
        Form2->Edit_Height->setText("300");
        Accept();
        EXPECT_FALSE(Form2->isVisible());
    });
    EXPECT_TRUE(Reports().isEmpty()) << Reports().join('\n').toStdString();
    EXPECT_FALSE(Form1->Information->isVisible());
    EXPECT_EQ(Form1->Area().Width(), 500);
    EXPECT_EQ(Form1->Area().Height(), 300);
    EXPECT_EQ(Form1->Image->size(), QSize(500, 300));
    EXPECT_EQ(Form1->Image->pos(), QPoint(4, 54));
    // The area has its own width and height apart from its picture. Comparing QImages compares
    // their dimensions too, so this also shows that the picture was not resized to 500 by 300.
    EXPECT_EQ(PixelsOf(Form1->Area().Picture()), before);
    EXPECT_EQ(PixelsOf(Scene().Background), background);

    Choose(Form1->MProperties, [this] {
        Form2->Ch_InformationPanel->setChecked(true);
        Accept();
    });
    EXPECT_TRUE(Form1->Information->isVisible());
}

TEST_F(Windows, AcceptTakesSizesOfZeroAndBelow)
{
    // The accept sets no lower limit on the sizes. For "-5" and "-20" the area reports -5 by -20,
    // while the widget showing it ends at 0 by 0, since a QWidget cannot have a negative size.
    const std::vector<std::pair<QString, QString>> sizes{{"0", "570"}, {"810", "0"}, {"-5", "-20"}, {"0", "0"}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE((width + "x" + height).toStdString());
        Choose(Form1->MProperties, [&] {
            Form2->Edit_Width->setText(width);
            Form2->Edit_Height->setText(height);
            Accept();
            EXPECT_FALSE(Form2->isVisible());
        });
        EXPECT_TRUE(Reports().isEmpty());
        EXPECT_EQ(Form1->Area().Width(), width.toInt());
        EXPECT_EQ(Form1->Area().Height(), height.toInt());
        EXPECT_EQ(Form1->Image->width(), std::max(0, width.toInt()));
        EXPECT_EQ(Form1->Image->height(), std::max(0, height.toInt()));
        // The picture keeps its width even when the area is empty, so it does not follow the typed
        // size.
        EXPECT_EQ(Form1->Area().Picture().Width(), 810);
        // The grab of the window paints whatever size the area has.
        EXPECT_FALSE(Form1->grab().isNull());
    }
}

// The typed texts, and the state after the accept stopped. The accept takes the height first, then
// the width, then the divisor, so the After values show how far it got.
struct FailingAccept {
    const char* name;
    QString height, width, divisor;
    int heightAfter, widthAfter;
    QString divisorAfter;
    QString report;
};

// Each value is applied as soon as it is read and is not taken back when a later one fails. In the
// "width" row the height is already 300 when '' fails, and the width stays 810.
TEST_F(Windows, FailingAcceptStopsAtTheFailingRead)
{
    const std::vector<FailingAccept> table{
        {"height", "3x", "400", "2", 570, 810, "2", "'3x' is not a valid integer value."},
        {"width", "300", "", "2", 300, 810, "2", "'' is not a valid integer value."},
        {"divisor", "300", "400", "z", 300, 400, "z", "'z' is not a valid integer value."},
    };
    for (const FailingAccept& row : table) {
        SCOPED_TRACE(row.name);
        // Puts the area back for each row, height first and width second, since the rows expect
        // 570 or 810 where the accept did not get that far.
        render::SetImageSize(Form1->Area(), 570, 810);
        Form1->Information->setVisible(true);
        Reports().clear();
        Choose(Form1->MProperties, [&] {
            Form2->Ch_InformationPanel->setChecked(false);
            Form2->Edit_Height->setText(row.height);
            Form2->Edit_Width->setText(row.width);
            Form2->Edit_Divisor->setText(row.divisor);
            Accept();
            // The error leaves the accept before it hides the dialog, so the user can correct the
            // field.
            EXPECT_TRUE(Form2->isVisible());
            EXPECT_EQ(Reports(), QStringList{row.report});
            // The panel is hidden even in the row whose height fails: its visibility is set before
            // the first number is read.
            EXPECT_FALSE(Form1->Information->isVisible());
            EXPECT_EQ(Form1->Area().Height(), row.heightAfter);
            EXPECT_EQ(Form1->Area().Width(), row.widthAfter);
            // In the first two rows the divisor stays "2" although it is below five, because the
            // accept stopped before it came to raising it.
            EXPECT_EQ(Form2->Edit_Divisor->text(), row.divisorAfter);
            // Put right, the same button closes it.
            Form2->Edit_Height->setText("570");
            Form2->Edit_Width->setText("810");
            Form2->Edit_Divisor->setText("20");
            Form2->Ch_InformationPanel->setChecked(true);
            Accept();
            EXPECT_FALSE(Form2->isVisible());
        });
    }
}

TEST_F(Windows, OnlyTheAcceptButtonClosesTheDialog)
{
    int picked = 0;
    // Takes the place of the colour dialog, so a button pressed by accident shows up in the count
    // and does not open a window that would block the test. Returning nullopt means that no colour
    // was chosen.
    Form2->ColorDialog = [&](TColor) -> std::optional<TColor> {
        ++picked;
        return std::nullopt;
    };
    Choose(Form1->MPerfectLiquid, [&] {
        QTest::keyClick(Form2, Qt::Key_Escape);
        EXPECT_TRUE(Form2->isVisible());
        // close() returns false when the window refuses its close event.
        EXPECT_FALSE(Form2->close());
        EXPECT_TRUE(Form2->isVisible());
        // The window manager's request, as for its close button or Alt+F4.
        QCloseEvent request;
        QCoreApplication::sendEvent(Form2, &request);
        // A Qt event starts out accepted, so this holds only if the dialog refuses the request
        // explicitly.
        EXPECT_FALSE(request.isAccepted());
        Form2->windowHandle()->close();
        EXPECT_TRUE(Form2->isVisible());
        // Enter in an edit field presses no button.
        Form2->Edit_Radius->setFocus();
        // In a Qt dialog, Enter in a field normally goes on to the default button. Here that could
        // close the dialog or open the colour dialog, hence the checks of both visibility and
        // count.
        QTest::keyClick(Form2->Edit_Radius, Qt::Key_Return);
        EXPECT_TRUE(Form2->isVisible());
        EXPECT_EQ(picked, 0);
        Accept();
        EXPECT_FALSE(Form2->isVisible());
    });
}

// No button of the dialog is framed as its default button, whichever view is
// shown and wherever the focus is; Enter clicks the focused button only.
TEST_F(Windows, NoButtonOfTheDialogIsADefaultButton)
{
    int picked = 0;
    Form2->ColorDialog = [&](TColor) -> std::optional<TColor> {
        ++picked;
        return std::nullopt;
    };
    const std::vector<GlyphButton*> buttons{Form2->BC_Cylinder, Form2->BC_Arrows, Form2->BC_CurrentStreamlets,
                                            Form2->BC_Axes, Form2->SaveSetting};
    // Run again after each change of focus, because Qt can make a focused push button the default
    // one for as long as it has the focus.
    const auto noDefault = [&](const char* where) {
        for (GlyphButton* b : buttons)
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString() << " is the default button " << where;
    };
    for (QAction* view : {Form1->MPerfectLiquid, Form1->MProperties}) {
        SCOPED_TRACE(view->text().toStdString());
        Choose(view, [&] {
            noDefault("when the dialog opens");
            for (GlyphButton* b : buttons) {
                // The colour buttons are hidden in the parameters view and cannot take the focus
                // there, so only the accept button is tried.
                if (!b->isVisible())
                    continue;
                b->setFocus(Qt::TabFocusReason);
                noDefault("with a button focused");
            }
            Form2->Edit_Radius->setFocus();
            noDefault("with an edit field focused");
        });
    }
    EXPECT_EQ(picked, 0);

    Choose(Form1->MPerfectLiquid, [&] {
        // The cylinder's button looks like its neighbours: no darker frame.
        Form2->Edit_Radius->setFocus();
        const QImage cylinder = Form2->BC_Cylinder->grab().toImage();
        const QImage arrows = Form2->BC_Arrows->grab().toImage();
        ASSERT_EQ(cylinder.size(), arrows.size());
        // The points lie halfway along the left, top and right edges of the 65 by 27 buttons,
        // where a default button's frame would show and the captions, which differ, do not reach.
        for (const QPoint p : {QPoint(0, 13), QPoint(1, 13), QPoint(32, 0), QPoint(32, 1), QPoint(64, 13)})
            EXPECT_EQ(cylinder.pixel(p), arrows.pixel(p)) << p.x() << "," << p.y();
        // Enter in an edit field clicks nothing; on a focused button it clicks that one.
        QTest::keyClick(Form2->Edit_Radius, Qt::Key_Return);
        EXPECT_EQ(picked, 0);
        Form2->BC_Arrows->setFocus();
        QTest::keyClick(Form2->BC_Arrows, Qt::Key_Return);
        EXPECT_EQ(picked, 1);
        Form2->BC_Axes->setFocus();
        // The keypad's Enter is a key code of its own, apart from Key_Return, and has to press the
        // button as well.
        QTest::keyClick(Form2->BC_Axes, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(picked, 2);
        EXPECT_TRUE(Form2->isVisible());
        Form2->SaveSetting->setFocus();
        QTest::keyClick(Form2->SaveSetting, Qt::Key_Return);
        EXPECT_FALSE(Form2->isVisible()) << "Enter on the focused accept button accepts";
    });
}

// ---- The colour picker ----

struct Pick {
    GlyphButton* TForm2::*button;
    // What the colour dialog answers: a colour when confirmed, nullopt when cancelled, which must
    // leave the colours as they were.
    std::optional<TColor> reply;
    // The colour the dialog must be opened with, which depends on the rows before this one.
    TColor preset;
    std::vector<std::pair<GlyphButton * TForm2::*, TColor>> colours;
};

// A double click's second click reaches the commands while the first one's
// modal window is open: it neither opens a window inside it nor changes what
// the open one shows.
TEST_F(Windows, ACommandWhileItsModalWindowIsOpenDoesNothing)
{
    int saves = 0;
    Form1->SavePicture = [&saves]() -> std::optional<QString> {
        ++saves;
        return std::nullopt;
    };
    int colourDialogs = 0;
    Form2->ColorDialog = [this, &colourDialogs](TColor) -> std::optional<TColor> {
        ++colourDialogs;
        // Clicks another colour button from within the colour dialog. If that click were let
        // through, it would call this callback again and the count would go past 1.
        QTest::mouseClick(Form2->BC_Axes, Qt::LeftButton);
        return std::nullopt;
    };
    Choose(Form1->MProperties, [&] {
        for (QAction* again : {Form1->MViscousFluid, Form1->MPerfectLiquid, Form1->MProperties, Form1->MSave})
            again->trigger();
        EXPECT_TRUE(Form2->Properties->isVisible()) << "the dialog still shows the parameters";
        EXPECT_FALSE(Form2->ColorSettings->isVisible());
        // The refused commands must leave the menu's check mark alone too, not only the dialog's
        // view.
        EXPECT_TRUE(Form1->MPerfectLiquid->isChecked());
        EXPECT_EQ(saves, 0);
        // Switches the open dialog to the view with the colour buttons directly, as the menu
        // commands are refused while it is open.
        Form2->ChooseView(settings::DialogView::Fluid, QStringLiteral("t"));
        QTest::mouseClick(Form2->BC_Cylinder, Qt::LeftButton);
        EXPECT_EQ(colourDialogs, 1) << "the colour dialog is not opened from within itself";
        Accept();
    });
    // Closed, each command works again.
    Form1->MSave->trigger();
    EXPECT_EQ(saves, 1);
}

TEST_F(Windows, ColourPickerOpensOnTheLastConfirmedColour)
{
    constexpr TColor c1 = RGBColor(10, 20, 30), c2 = RGBColor(40, 50, 60), c3 = RGBColor(70, 80, 90);
    constexpr TColor arrows = RGBColor(179, 64, 191);
    // The preset is shared by the four buttons and moves only on a confirmed choice. BC_Cylinder
    // confirms c1; BC_Arrows then opens on c1 and is cancelled; so BC_Axes still opens on c1 and
    // not on its own clMaroon.
    const std::vector<Pick> picks{
        {&TForm2::BC_Cylinder,
         c1,
         clBlack,
         {{&TForm2::BC_Cylinder, c1},
          {&TForm2::BC_Arrows, arrows},
          {&TForm2::BC_CurrentStreamlets, clBlue},
          {&TForm2::BC_Axes, clMaroon}}},
        {&TForm2::BC_Arrows,
         std::nullopt,
         c1,
         {{&TForm2::BC_Cylinder, c1},
          {&TForm2::BC_Arrows, arrows},
          {&TForm2::BC_CurrentStreamlets, clBlue},
          {&TForm2::BC_Axes, clMaroon}}},
        {&TForm2::BC_Axes,
         c2,
         c1,
         {{&TForm2::BC_Cylinder, c1},
          {&TForm2::BC_Arrows, arrows},
          {&TForm2::BC_CurrentStreamlets, clBlue},
          {&TForm2::BC_Axes, c2}}},
        {&TForm2::BC_CurrentStreamlets,
         c3,
         c2,
         {{&TForm2::BC_Cylinder, c1},
          {&TForm2::BC_Arrows, arrows},
          {&TForm2::BC_CurrentStreamlets, c3},
          {&TForm2::BC_Axes, c2}}},
        {&TForm2::BC_Cylinder,
         std::nullopt,
         c3,
         {{&TForm2::BC_Cylinder, c1},
          {&TForm2::BC_Arrows, arrows},
          {&TForm2::BC_CurrentStreamlets, c3},
          {&TForm2::BC_Axes, c2}}},
        {&TForm2::BC_Arrows,
         c1,
         c3,
         {{&TForm2::BC_Cylinder, c1},
          {&TForm2::BC_Arrows, c1},
          {&TForm2::BC_CurrentStreamlets, c3},
          {&TForm2::BC_Axes, c2}}},
    };
    // One dialog serves all the rows, as each preset comes from earlier answers; the rows cannot
    // be reordered or run alone.
    TForm2 dialog;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        const Pick& pick = picks[i];
        std::vector<TColor> presets;
        // Set anew for each row, because it captures that row's pick and presets by reference.
        dialog.ColorDialog = [&](TColor preset) {
            presets.push_back(preset);
            return pick.reply;
        };
        QTest::mouseClick(dialog.*pick.button, Qt::LeftButton);
        // Comparing with a list of one checks two things: the dialog opened exactly once, and on
        // the right colour.
        ASSERT_EQ(presets, std::vector<TColor>{pick.preset});
        for (const auto& [button, colour] : pick.colours)
            EXPECT_EQ((dialog.*button)->FontColor(), colour) << (dialog.*button)->text().toStdString();
    }
}

}  // namespace

// A field cleared to be retyped fails the next tick. While the user types in
// a field of the open dialog the report waits, and the keys go on reaching
// the field; it shows when the dialog closes, once, if the tick still fails.
TEST_F(Windows, FailingTickWhileTypingInTheDialogReportsWhenItCloses)
{
    struct Row {
        const char* name;
        QString retyped;       // what the field holds when the dialog closes
        QStringList reports;   // shown after the dialog closed
    };
    // The field first fails on "q" in each row. The report must name the text at closing: retyping
    // "w" gives a report on 'w' and none on the earlier 'q', and "7" leaves nothing to report.
    const std::vector<Row> table{
        {"still failing", "q", {"'q' is not a valid floating point value."}},
        {"failing otherwise", "w", {"'w' is not a valid floating point value."}},
        {"put right", "7", {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        Reports().clear();
        Form2->Edit_NumLines->setText("80");
        StartAnimation();
        // Filled in the callback while the dialog is open and checked after it has closed.
        QStringList whileOpen;
        QString typed;
        double failingTicks = 0;
        Choose(Form1->MPerfectLiquid, [&] {
            Form2->activateWindow();
            Form2->Edit_NumLines->setFocus();
            ASSERT_TRUE(Until([&] { return QApplication::focusWidget() == Form2->Edit_NumLines; }));
            // Ctrl+A selects the "80", so the Q replaces it and the field holds just "q".
            QTest::keyClick(Form2->Edit_NumLines, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(Form2->Edit_NumLines, Qt::Key_Q);
            // The ticks go on failing on the text as it stands.
            const double t0 = Scene().Time;
            // The scene's time goes on even when ticks fail, so waiting for it to advance makes
            // sure that failures have happened before more is typed.
            ASSERT_TRUE(Until([&] { return Scene().Time >= t0 + 5; }));
            failingTicks = Scene().Time - t0;
            QTest::keyClick(Form2->Edit_NumLines, Qt::Key_Backspace);
            QTest::keyClicks(Form2->Edit_NumLines, row.retyped);
            const double t1 = Scene().Time;
            // Lets ticks run on the retyped text too before the reports are read; otherwise an
            // empty list would prove nothing.
            ASSERT_TRUE(Until([&] { return Scene().Time >= t1 + 5; }));
            typed = Form2->Edit_NumLines->text();
            whileOpen = Reports();
            EXPECT_EQ(QApplication::activeModalWidget(), Form2);
        });
        EXPECT_GE(failingTicks, 5);
        EXPECT_EQ(typed, row.retyped) << "the keys reached the field";
        EXPECT_EQ(whileOpen, QStringList{}) << "a report showed while the user typed";
        // A waiting report needs the event loop to run after the dialog has closed. The wait also
        // leaves time for a second, unwanted report to turn up.
        QTest::qWait(200);
        EXPECT_EQ(Reports(), row.reports);
        // Failing ticks must not stop the animation's timer.
        EXPECT_TRUE(Form1->Timer->Enabled());
        // Stops the run for the next row: a click and a move.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(600, 100));
        QTest::mouseMove(Window(), InImage(610, 100));
        QTest::mouseMove(Window(), InImage(620, 100));
    }
}

// Without a focused field of the dialog, the report shows at once, as always.
TEST_F(Windows, FailingTickWithTheDialogOpenButNoFieldFocusedReportsAtOnce)
{
    StartAnimation();
    QStringList whileOpen;
    Choose(Form1->MPerfectLiquid, [&] {
        // Gives the focus to a button, so the dialog is active without a field being typed in; the
        // setText that follows does not move the focus.
        Form2->SaveSetting->setFocus();
        Form2->Edit_NumLines->setText("q");
        const double t0 = Scene().Time;
        // Waits for a report and for further ticks as well, so that a report repeated on each
        // failing tick would be in the list compared below.
        ASSERT_TRUE(Until([&] { return Scene().Time >= t0 + 3 && !Reports().isEmpty(); }));
        whileOpen = Reports();
        // Made valid again before the dialog closes, so the ticks that follow have nothing new to
        // report.
        Form2->Edit_NumLines->setText("80");
    });
    EXPECT_EQ(whileOpen, QStringList{"'q' is not a valid floating point value."});
    QTest::qWait(100);
    // Closing the dialog must not show the same report a second time.
    EXPECT_EQ(Reports(), whileOpen);
}
