#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>
#include <optional>

#include "platform/TImage.h"
#include "scene/SettingsControls.h"
#include "scene/SettingsTable.h"
#include "settings/SettingsLayout.h"
#include "scene/SettingsTarget.h"
#include "widgets/GlyphButton.h"
#include "widgets/ModalOnce.h"
#include "widgets/TPanel.h"

namespace settings {

// The dialog's two views: the properties, or the colours and other settings
// (under the name of a fluid).
enum class DialogView { Properties, Fluid };

// The settings dialog. Its controls are the only store of the settings, read
// by the rest of the program at the moment of use.
class TForm2 : public QDialog, public scene::SettingsControls {
    Q_OBJECT
public:
    // The accept button applies the panel and the area size to the target,
    // when there is one: the main window, which makes itself the target.
    explicit TForm2(scene::SettingsTarget* target = nullptr, QWidget* owner = nullptr);
    void SetTarget(scene::SettingsTarget* target) { target_ = target; }

    QLabel* Title;
    QGroupBox* ColorSettings;
    widgets::TPanel* AcceptSettings;
    widgets::GlyphButton* BC_Cylinder;
    widgets::GlyphButton* BC_Arrows;
    widgets::GlyphButton* BC_CurrentStreamlets;
    QCheckBox* Ch_CylinderBrush;
    widgets::GlyphButton* SaveSetting;
    widgets::GlyphButton* BC_Axes;
    QGroupBox* OtherSettings;
    QLabel* OS_L1;
    QLineEdit* Edit_Radius;
    QLabel* OS_L2;
    QLineEdit* Edit_NumLines;
    widgets::TPanel* Properties;
    QCheckBox* Ch_InformationPanel;
    QCheckBox* Ch_Help;
    QLabel* P_L1;
    QLineEdit* Edit_Width;
    QLabel* P_L2;
    QLineEdit* Edit_Height;
    QLabel* OS_L3;
    QLineEdit* Edit_Divisor;
    QCheckBox* Ch_SpeedUp;
    QCheckBox* Ch_Axes;
    QLineEdit* Edit_Gustota;

    // The colour picker: preset to its colour, it gives the confirmed colour
    // or nothing when cancelled. The system's colour dialog unless replaced.
    std::function<std::optional<platform::TColor>(platform::TColor preset)> ColorDialog;
    // The colour the picker opens on: black at first, then the last confirmed one.
    platform::TColor ColorDialogColor = platform::clBlack;

    // Shows the dialog modally at its own place on the screen; returns when
    // the accept button closed it.
    void ShowModal();
    // Shows the panels of the view under the title.
    void ChooseView(DialogView view, const QString& title);

    void BC_CylinderClick(QObject* sender);
    void HideSettingClick(QObject* sender);

    QLineEdit* Edit(scene::EditField field) const;
    QCheckBox* Check(scene::CheckBox box) const;
    widgets::GlyphButton* Button(scene::ColourButton button) const;

    std::u16string Text(scene::EditField field) const override;
    bool Checked(scene::CheckBox box) const override;
    platform::TColor Colour(scene::ColourButton button) const override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The colour dialog of the colour buttons, one at a time.
    widgets::ModalOnce colourDialog_;
    // Each setting's control, made from its row of the settings table.
    QLineEdit* MakeEdit(scene::EditField field);
    QCheckBox* MakeCheck(scene::CheckBox which, const QString& text);
    QCheckBox* MakeCheckAt(const layout::Place& place, const QString& text, bool checked);
    widgets::GlyphButton* MakeColourButton(scene::ColourButton which, const QString& text);
    QWidget* Group(layout::Group group) const;
    void BuildLayout();
    void SetTabOrder();

    std::array<QLineEdit*, std::size(scene::settings_table::kEdits)> edits_{};
    std::array<QCheckBox*, std::size(scene::settings_table::kChecks)> checks_{};
    std::array<widgets::GlyphButton*, std::size(scene::settings_table::kColourButtons)> buttons_{};
    scene::SettingsTarget* target_;
    bool closing_ = false;
};

}  // namespace settings
