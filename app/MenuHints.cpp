/*
 * Puts translated tooltips on the main window's menu items, then hands each menu to the hints and
 * the access keys. The menu bar goes to the access keys last, after its menus. The actions must
 * already exist, and the view items must have their shortcuts, because both functions work on what
 * they find when they run.
 */
#include "app/MenuHints.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/AccessKeys.h"
#include "app/Hints.h"
#include "app/MainWindow.h"

namespace app {

namespace {
// The texts' context in the translation catalogue.
struct MenuWords {
    // This context must equal the one in the QT_TRANSLATE_NOOP marks below, or tr would miss the
    // view tips' translations and return the source text.
    Q_DECLARE_TR_FUNCTIONS(MenuHints)
};

// Tooltips show on the items only while hints are on.
void Gate(QMenu* menu, Hints& hints)
{
    // A QMenu does not show its actions' tooltips by default, so setting the tips alone would
    // display nothing.
    menu->setToolTipsVisible(true);
    hints.Gate(menu);
}
}  // namespace

void DescribeMainMenu(TForm1& window, Hints& hints, AccessKeys& keys)
{
    window.MSave->setToolTip(MenuWords::tr("Сохранить рисунок с информационными строками в файл BMP или PNG"));
    window.MCopy->setToolTip(MenuWords::tr("Копировать рисунок с информационными строками в буфер обмена"));
    window.MRecord->setToolTip(
        MenuWords::tr("Записывать показанное в анимированный GIF; снова — остановить запись и сохранить её"));
    window.MExit->setToolTip(MenuWords::tr("Закрыть программу"));
    window.MPerfectLiquid->setToolTip(
        MenuWords::tr("Идеальная жидкость: рисуются линии тока и движение; открывает настройки цвета и остальные"));
    window.MViscousFluid->setToolTip(
        MenuWords::tr("Вязкая жидкость: рисуются только цилиндр и векторы; открывает настройки цвета и остальные"));
    window.MProperties->setToolTip(
        MenuWords::tr("Информационная панель, координатные оси, подсказки и размер рисунка"));
    for (QMenu* menu : {window.MFile, window.MSetting}) {
        Gate(menu, hints);
        keys.Give(menu);
    }
    keys.Give(window.MainMenu);
}

void DescribeViewMenu(QMenuBar* bar, QMenu* view, Hints& hints, AccessKeys& keys)
{
    const char* const tips[] = {
        QT_TRANSLATE_NOOP("MenuHints", "Показать частицы жидкости, которые несёт поток"),
        QT_TRANSLATE_NOOP("MenuHints", "Показать пути, пройденные частицами"),
        QT_TRANSLATE_NOOP("MenuHints", "Смотреть из неподвижной системы: цилиндр движется сквозь жидкость"),
        QT_TRANSLATE_NOOP("MenuHints", "Смотреть вместе с цилиндром: жидкость обтекает его"),
    };
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    // The two tables are read at the same index, so their orders must agree: an item with Ctrl+3
    // matches digits[2] and gets tips[2]. An item with none of the four shortcuts, such as a
    // separator, keeps its tooltip.
    for (QAction* item : view->actions())
        for (int i = 0; i < 4; ++i)
            if (item->shortcut() == QKeySequence(Qt::CTRL | digits[i]))
                item->setToolTip(MenuWords::tr(tips[i]));
    Gate(view, hints);
    keys.Give(view);
    keys.Give(bar);
}

}  // namespace app
