#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/NoQtSettings.h"
#include "app/PictureExport.h"
#include "app/Translations.h"
#include "settings/SettingsDialog.h"

namespace {

// What a modal dialog showed: its title and the texts of its push buttons.
struct Seen {
    QString title;
    QStringList buttons;
};

// Runs open(), which shows a modal dialog, reads that dialog and cancels it.
Seen ReadModal(const std::function<void()>& open)
{
    Seen seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        reader.stop();
        seen.title = dialog->windowTitle();
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible())
                seen.buttons << b->text();
        dialog->reject();
    });
    reader.start(10);
    open();
    return seen;
}

// Qt's own dialogs speak Russian whatever the locale: the English locale
// here, and the C locale of the test run.
TEST(QtTranslation, QtsOwnDialogsSpeakRussian)
{
    app::KeepNoQtSettings();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const app::InterfaceLanguage russian(app::Language::Russian);
    ASSERT_TRUE(russian.Loaded()) << "qtbase_ru is not installed";

    const Seen save = ReadModal([] { EXPECT_EQ(app::PictureSaveDialog().Choose(nullptr), std::nullopt); });
    EXPECT_EQ(save.title, "Сохранить как");
    EXPECT_TRUE(save.buttons.contains("&Сохранить")) << save.buttons.join(", ").toStdString();
    EXPECT_TRUE(save.buttons.contains("Отмена")) << save.buttons.join(", ").toStdString();

    settings::TForm2 settings;
    const Seen colour = ReadModal([&] { EXPECT_EQ(settings.ColorDialog(platform::clRed), std::nullopt); });
    EXPECT_EQ(colour.title, "Выбор цвета");
    EXPECT_TRUE(colour.buttons.contains("Отмена")) << colour.buttons.join(", ").toStdString();
    EXPECT_TRUE(colour.buttons.contains("&Добавить к пользовательским цветам"))
        << colour.buttons.join(", ").toStdString();
}

}  // namespace
