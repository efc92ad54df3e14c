/*
 * Builds the settings dialog in code and serves its controls as the store of the settings. Texts,
 * limits and initial states come from the settings table, positions and hints from the layout
 * table, and each control made from a row is filed in an array under its enumerator, through which
 * Text, Checked and Colour read it back. The constructor builds the controls, chains their tab
 * order and connects the buttons. Accepting applies the settings to the target and raises the
 * closing flag, without which reject and close requests have no effect.
 */
#include "settings/SettingsDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWindow>
#include <algorithm>
#include <array>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/TFont.h"
#include "scene/SettingsTable.h"
#include "settings/SettingsLayout.h"
#include "widgets/ClassicColours.h"
#include "widgets/FontFamilies.h"
#include "widgets/QtColor.h"

using platform::Guarded;
using widgets::kSerifFamily;
using platform::RGBColor;
using platform::TColor;
using widgets::ToQColor;
using scene::CheckBox;
using scene::ColourButton;
using scene::EditField;
using widgets::GlyphButton;
using widgets::TPanel;

namespace settings_table = scene::settings_table;

namespace settings {

namespace {

constexpr TColor kDialogColour = RGBColor(136, 240, 235);
constexpr TColor kEditText = RGBColor(0, 128, 192);
constexpr TColor kLabelText = RGBColor(230, 134, 182);
constexpr TColor kTitleText = RGBColor(187, 81, 206);

// Static text with a flat raised bevel: one line of the shadow colour around
// the text, which is centred in what lies inside it.
class StaticText : public QLabel {
public:
    // The one-pixel margins keep the text clear of the line painted around the edge.
    StaticText(const QString& text, QWidget* parent) : QLabel(text, parent) { setContentsMargins(1, 1, 1, 1); }

protected:
    // The base class paints the text first and the line goes on top. An outline covers one pixel
    // more than its rectangle's size, hence the -1: at width 50 it runs from column 0 to column
    // 49.
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(widgets::classic::kShadow);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A group box drawn the classic Windows way: an etched frame whose top line
// runs through the middle of the caption, and the caption 8 pixels from the
// left on the box's colour. Children keep their positions from the box's top
// left corner, so the caption takes no room from them.
class ClassicGroupBox : public QGroupBox {
public:
    ClassicGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

    // The row of the frame's top line.
    int FrameTop() const { return QFontMetrics(font()).height() / 2 - 1; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // With a font 22 pixels high this is row 10, and the highlight's top line lies just below
        // it in row 11. The shadow is painted second, so it wins where the two outlines cross.
        const int top = FrameTop();
        painter.setPen(widgets::classic::kHighlight);
        painter.drawRect(QRect(QPoint(1, top + 1), QPoint(width() - 1, height() - 1)));
        painter.setPen(widgets::classic::kShadow);
        painter.drawRect(QRect(QPoint(0, top), QPoint(width() - 2, height() - 2)));
        if (title().isEmpty())
            return;
        const QFontMetrics metrics(font());
        const QRect caption(8, 0, metrics.horizontalAdvance(title()), metrics.height());
        // Clears the piece of frame behind the caption; without it the line would run through the
        // letters.
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
    }
};

// The size is in pixels, not points, because the controls have fixed pixel geometry and the text
// must not grow with the screen's resolution setting.
QFont FontOf(const QString& face, int pixelHeight)
{
    QFont font(face);
    font.setPixelSize(pixelHeight);
    return font;
}

// Works on a copy of the widget's palette, so the other roles keep their colours and calls for
// different roles add up.
void Paint(QWidget* w, QPalette::ColorRole role, TColor colour)
{
    QPalette p = w->palette();
    p.setColor(role, ToQColor(colour));
    w->setPalette(p);
}

// Setting the colour alone is not enough: a Qt child widget leaves its background to its parent
// unless automatic filling is on.
void Fill(QWidget* w, TColor colour)
{
    w->setAutoFillBackground(true);
    Paint(w, QPalette::Window, colour);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    // Set before the size hint is asked for, as the hint depends on the font. Given a width of 50
    // and a hint of 52, the label becomes 52 wide.
    label->setFont(FontOf(kSerifFamily, 16));
    // The labels size themselves to their text: this font may overrun the
    // widths given here by a pixel or two.
    label->setGeometry(left, top, std::max(width, label->sizeHint().width()), height);
    Paint(label, QPalette::WindowText, kLabelText);
    return label;
}

QGroupBox* MakeGroup(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* group = new ClassicGroupBox(caption, parent);
    group->setGeometry(left, top, width, height);
    group->setFont(FontOf(kSerifFamily, 19));
    Paint(group, QPalette::WindowText, kEditText);
    return group;
}

// The accept button's picture: a green check mark, and its grey frame for the
// disabled state, each 18 x 19 pixels.
QPixmap CheckMark(const QColor& stroke)
{
    QPixmap pixmap(18, 19);
    // A new pixmap has undefined contents, so it must be cleared before the mark is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(2, 10);
    path.lineTo(7, 15);
    path.lineTo(16, 3);
    painter.setPen(QPen(stroke, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    return pixmap;
}

std::optional<TColor> SystemColourDialog(QWidget* parent, TColor preset)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(preset), parent);
    // Qt reports a cancelled dialog as an invalid colour, which becomes an empty result here.
    if (!chosen.isValid())
        return std::nullopt;
    return widgets::FromQColor(chosen);
}

}  // namespace

// The target may be null and is only pointed to, so it must outlive its use here. The layout comes
// first because the tab order and the connections need the finished controls, which belong to
// their Qt parents.
TForm2::TForm2(scene::SettingsTarget* target, QWidget* owner) : QDialog(owner), target_(target)
{
    BuildLayout();
    SetTabOrder();
    ColorDialog = [this](TColor preset) { return SystemColourDialog(this, preset); };
    // The button is captured by value, since the loop variable is gone by the time of a click. The
    // picker is called through the ColorDialog member at that moment, so a replacement set later
    // takes effect.
    for (GlyphButton* button : {BC_Cylinder, BC_Arrows, BC_CurrentStreamlets, BC_Axes})
        connect(button, &QPushButton::clicked, this, [this, button] {
            Guarded([&] { colourDialog_.Run([&] { BC_CylinderClick(button); }); });
        });
    connect(SaveSetting, &QPushButton::clicked, this, [this] { Guarded([&] { HideSettingClick(SaveSetting); }); });
}

// The field's group box or panel must already exist, because it becomes the parent and the
// position counts from its corner.
QLineEdit* TForm2::MakeEdit(EditField field)
{
    const settings_table::EditRow& row = settings_table::Row(field);
    const layout::EditPlace& at = layout::Row(field);
    auto* edit = new QLineEdit(QString::fromLatin1(row.text), Group(at.place.group));
    edit->setGeometry(at.place.left, at.place.top, at.place.width, at.place.height);
    edit->setMaxLength(row.maxLength);
    edit->setToolTip(tr(at.hint));
    edit->setFrame(false);
    // A borderless edit shows its text from its left edge; the line edit's own
    // margin of two pixels would scroll "810" out of 25 pixels.
    edit->setTextMargins(-2, 0, -2, 0);
    edit->setFont(FontOf(kSerifFamily, 16));
    Paint(edit, QPalette::Base, kDialogColour);
    Paint(edit, QPalette::Text, kEditText);
    // The enumerator's value is the index and the array is as long as the settings table, so the
    // enumerators must run from 0 without gaps, one for each row.
    edits_[static_cast<std::size_t>(field)] = edit;
    return edit;
}

// Makes a box without filing it in checks_. The help box is made this way directly, so it cannot
// be reached through Check or Checked.
QCheckBox* TForm2::MakeCheckAt(const layout::Place& place, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, Group(place.group));
    box->setGeometry(place.left, place.top, place.width, place.height);
    box->setChecked(checked);
    box->setFont(FontOf(kSerifFamily, 15));
    Paint(box, QPalette::WindowText, kEditText);
    return box;
}

QCheckBox* TForm2::MakeCheck(CheckBox which, const QString& text)
{
    const layout::CheckPlace& at = layout::Row(which);
    QCheckBox* box = MakeCheckAt(at.place, text, settings_table::Row(which).checked);
    box->setToolTip(tr(at.hint));
    checks_[static_cast<std::size_t>(which)] = box;
    return box;
}

GlyphButton* TForm2::MakeColourButton(ColourButton which, const QString& text)
{
    const layout::ColourPlace& at = layout::Row(which);
    auto* button = new GlyphButton(Group(at.place.group));
    button->setText(text);
    button->setGeometry(at.place.left, at.place.top, at.place.width, at.place.height);
    button->setFont(FontOf(kSerifFamily, 15));
    // The font colour is the setting itself: Colour reads it back from the button, and no second
    // copy is held.
    button->SetFontColor(settings_table::Row(which).colour);
    button->setToolTip(tr(at.hint));
    buttons_[static_cast<std::size_t>(which)] = button;
    return button;
}

// Each container is created before the controls inside it, because Group hands out these member
// pointers as parents. Moving a Make call above its container would pass on a pointer not yet set.
void TForm2::BuildLayout()
{
    setWindowTitle(QString(34, u' ') + tr("Настройки"));
    // A title bar without buttons or system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A place of its own on the screen rather than centred on the main window.
    move(482, 276);
    setFixedSize(338, 224);
    setFont(FontOf(widgets::kSansFamily, 11));
    Fill(this, kDialogColour);

    Title = new StaticText(QStringLiteral("Title"), this);
    Title->setGeometry(5, 4, 329, 37);
    Title->setAlignment(Qt::AlignCenter);
    Title->setFont(FontOf(kSerifFamily, 27));
    Paint(Title, QPalette::WindowText, kTitleText);

    ColorSettings = MakeGroup(this, tr("Настройки цвета"), 5, 48, 329, 81);
    BC_Cylinder = MakeColourButton(ColourButton::Cylinder, tr("Цилиндр"));
    BC_Arrows = MakeColourButton(ColourButton::Arrows, tr("Вектор"));
    BC_CurrentStreamlets = MakeColourButton(ColourButton::CurrentStreamlets, tr("Линии тока"));
    Ch_CylinderBrush = MakeCheck(CheckBox::CylinderBrush, tr("Закраска цилиндра"));
    BC_Axes = MakeColourButton(ColourButton::Axes, tr("Оси"));

    AcceptSettings = new TPanel(this, TPanel::Border::Single, platform::clBackground);
    AcceptSettings->setGeometry(290, 160, 42, 41);
    SaveSetting = new GlyphButton(AcceptSettings);
    AcceptSettings->Place(SaveSetting, 6, 6, 27, 27);
    QIcon glyph;
    glyph.addPixmap(CheckMark(QColor(0, 128, 0)), QIcon::Normal);
    glyph.addPixmap(CheckMark(QColor(128, 128, 128)), QIcon::Disabled);
    SaveSetting->setIcon(glyph);
    SaveSetting->setIconSize(QSize(18, 19));
    SaveSetting->setToolTip(tr(layout::kAcceptHint));

    OtherSettings = MakeGroup(this, tr("Остальные настройки"), 5, 136, 276, 81);
    OS_L3 = MakeLabel(OtherSettings, tr("Делитель скорости и ускорения:"), 7, 19, 218, 19);
    Edit_Divisor = MakeEdit(EditField::Divisor);
    OS_L2 = MakeLabel(OtherSettings, tr("Число линий тока:"), 8, 38, 126, 19);
    Edit_NumLines = MakeEdit(EditField::NumLines);
    OS_L1 = MakeLabel(OtherSettings, tr("Радиус:"), 176, 38, 50, 19);
    Edit_Radius = MakeEdit(EditField::Radius);
    Ch_SpeedUp = MakeCheck(CheckBox::SpeedUp, tr("Движение с ускорением"));
    Edit_Gustota = MakeEdit(EditField::Gustota);

    // Covers the same area as the two group boxes: it ends at row 56 + 161 = 217, as the lower box
    // does at 136 + 81. ChooseView therefore has to show one side and hide the other.
    Properties = new TPanel(this, TPanel::Border::None, kDialogColour);
    Properties->setGeometry(5, 56, 276, 161);
    Ch_InformationPanel = MakeCheck(CheckBox::InformationPanel, tr("Информационная панель"));
    Ch_Axes = MakeCheck(CheckBox::Axes, tr("Координатные оси"));
    Ch_Help = MakeCheckAt(layout::kHelpPlace, tr("Подсказки"), settings_table::kHelpChecked);
    Ch_Help->setToolTip(tr(layout::kHelpHint));
    P_L1 = MakeLabel(Properties, tr("Ширина окна:"), 8, 74, 95, 19);
    Edit_Width = MakeEdit(EditField::Width);
    P_L2 = MakeLabel(Properties, tr("Высота окна:"), 8, 98, 88, 19);
    Edit_Height = MakeEdit(EditField::Height);

    for (QWidget* w : std::initializer_list<QWidget*>{Title, ColorSettings, OtherSettings, Properties})
        w->setFocusPolicy(Qt::NoFocus);
    // A label tells what its field sets, as the field does.
    const std::pair<QLabel*, QLineEdit*> labelled[] = {
        {OS_L3, Edit_Divisor}, {OS_L2, Edit_NumLines}, {OS_L1, Edit_Radius}, {P_L1, Edit_Width}, {P_L2, Edit_Height}};
    for (const auto& [label, field] : labelled)
        label->setToolTip(field->toolTip());
}

// Places every control in the slot of its tab number, then links neighbours in ascending order:
// slot 0 to 1, then 1 to 2. The numbers in the layout tables must fill all slots exactly once,
// since a gap would leave a null pointer and a duplicate would push a control out of the chain.
void TForm2::SetTabOrder()
{
    std::array<QWidget*, layout::kTabStops> order{};
    for (const layout::EditPlace& at : layout::kEdits)
        order[static_cast<std::size_t>(at.tab)] = Edit(at.field);
    for (const layout::CheckPlace& at : layout::kChecks)
        order[static_cast<std::size_t>(at.tab)] = Check(at.box);
    for (const layout::ColourPlace& at : layout::kColourButtons)
        order[static_cast<std::size_t>(at.tab)] = Button(at.button);
    order[layout::kAcceptTab] = SaveSetting;
    order[layout::kHelpTab] = Ch_Help;
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TForm2::ShowModal()
{
    // The last accept left the flag raised; without this reset Escape or a close request could end
    // the next showing.
    closing_ = false;
    // Kept above the window it was opened from, without being placed by it.
    QWidget* opener = QApplication::activeWindow();
    if (opener && opener != this && opener->windowHandle()) {
        // Asking for the id makes Qt create the native window. Until then windowHandle() may be
        // null, and the link to the opener has to be in place before exec shows the dialog.
        winId();
        windowHandle()->setTransientParent(opener->windowHandle());
    }
    exec();
}

void TForm2::ChooseView(DialogView view, const QString& title)
{
    Title->setText(title);
    const bool properties = view == DialogView::Properties;
    ColorSettings->setVisible(!properties);
    OtherSettings->setVisible(!properties);
    Properties->setVisible(properties);
}

void TForm2::BC_CylinderClick(QObject* sender)
{
    // Cancelling changes nothing, neither the buttons nor the next preset. A confirmed colour goes
    // to the button that sent the click and becomes the preset for whichever button is used next.
    const std::optional<TColor> chosen = ColorDialog(ColorDialogColor);
    if (!chosen)
        return;
    ColorDialogColor = *chosen;
    if (sender == BC_Arrows)
        BC_Arrows->SetFontColor(*chosen);
    if (sender == BC_Axes)
        BC_Axes->SetFontColor(*chosen);
    if (sender == BC_CurrentStreamlets)
        BC_CurrentStreamlets->SetFontColor(*chosen);
    if (sender == BC_Cylinder)
        BC_Cylinder->SetFontColor(*chosen);
}

void TForm2::HideSettingClick(QObject*)
{
    // The scene:: is needed because the panel member AcceptSettings hides the function's name. If
    // a field raises the conversion error, the lines below are skipped and the dialog stays open
    // with the flag still down. The callback puts a corrected text back into its field, so a
    // divisor typed as 3 then reads 5.
    scene::AcceptSettings(*this, target_, [this](scene::EditField field, const std::u16string& text) {
        Edit(field)->setText(QString::fromStdU16String(text));
    });
    // Raised before done, so that a reject or close event on the way out is let through. The
    // result code carries no meaning, as ShowModal ignores what exec returns.
    closing_ = true;
    done(QDialog::Rejected);
}

// Only the accept button closes the dialog: Escape and the window manager's
// close request are ignored, and Enter presses no button but the focused one.
void TForm2::keyPressEvent(QKeyEvent* event)
{
    // The base handler would reject on Escape and click a default button on Return or Enter, so
    // these keys are accepted here and never reach it. Return and the keypad's Enter are separate
    // codes, and both are needed.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

// Does nothing until the accept button has raised the flag, so a reject from any other source
// leaves the dialog open.
void TForm2::reject()
{
    if (closing_)
        QDialog::reject();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    if (closing_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// Valid once BuildLayout has filled the array; before that the entries are null.
QLineEdit* TForm2::Edit(EditField field) const
{
    return edits_[static_cast<std::size_t>(field)];
}

QCheckBox* TForm2::Check(CheckBox box) const
{
    return checks_[static_cast<std::size_t>(box)];
}

GlyphButton* TForm2::Button(ColourButton button) const
{
    return buttons_[static_cast<std::size_t>(button)];
}

QWidget* TForm2::Group(layout::Group group) const
{
    switch (group) {
    case layout::Group::ColorSettings: return ColorSettings;
    case layout::Group::OtherSettings: return OtherSettings;
    case layout::Group::Properties: return Properties;
    }
    // Reached only by a value outside the enumeration. A control given this null parent would
    // become a window of its own.
    return nullptr;
}

// Gives the text exactly as typed, number or not; converting it, and any error from that, is left
// to the reader.
std::u16string TForm2::Text(EditField field) const
{
    return Edit(field)->text().toStdU16String();
}

bool TForm2::Checked(CheckBox box) const
{
    return Check(box)->isChecked();
}

TColor TForm2::Colour(ColourButton button) const
{
    return Button(button)->FontColor();
}

}  // namespace settings
