/*
 * Builds the help dialog once from translated pairs of heading and text, and brings it up on
 * request. The constructor keeps the pairs in parts_, joins them into the HTML of a single label
 * and lets the layout size the dialog to it. Open changes no text, so the words stay in the
 * language installed at construction.
 */
#include "app/HelpWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

HelpWindow::HelpWindow(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(tr("Справка"));
    // Headings stand at even indices and their lines at odd ones; the loop below relies on it, so
    // add entries in pairs.
    parts_ = {
        tr("Мышь над рисунком"),
        tr("1. Сдвиньте мышь — цилиндр следует за ней; щелчок ставит его.\n"
           "2. Сдвиньте мышь — вектор скорости; щелчок закрепляет его.\n"
           "3. С «Движением с ускорением» так же задаётся ускорение.\n"
           "4. Сдвиньте мышь — линии тока; щёлкните и сдвиньте мышь — начнётся движение.\n"
           "5. Правая кнопка — пауза и продолжение; щёлкните и сдвиньте мышь — остановка и новый опыт.\n"
           "Пока задаются векторы, правая кнопка возвращает на шаг назад.\n"
           "Флажок «Подсказки» (Настройки → Параметры) показывает под рисунком, что сделает мышь."),
        tr("Клавиши"),
        tr("Ctrl+S — сохранить рисунок\n"
           "Ctrl+C — копировать рисунок в буфер обмена\n"
           "Ctrl+R — записать анимацию; снова — остановить и сохранить в GIF\n"
           "Ctrl+Q — выход\n"
           "Пробел — пауза и продолжение движения\n"
           "Esc — новый опыт: движение остановлено, цилиндр снова ставится мышью\n"
           "Ctrl+1 — Частицы жидкости\n"
           "Ctrl+2 — Траектории частиц\n"
           "Ctrl+3 — Лабораторная система отсчёта\n"
           "Ctrl+4 — Система отсчёта цилиндра\n"
           "Ctrl+5 — Давление\n"
           "Ctrl+6 — Сила\n"
           "Alt — буквы для выбора пунктов меню\n"
           "F1 — эта справка, Esc — закрыть её"),
        tr("Параметры командной строки"),
        tr("--lang=en — английский интерфейс, --lang=ru — русский\n"
           "--scale=fit — самый крупный размер, при котором окно помещается на экране (для проектора)\n"
           "--scale=F — всё в F раз крупнее (F от 1 до 4)\n"
           "--projector — для проектора: --scale=fit и чёрный текст на белом в панели сверху\n"
           "--tick-ms=MS — такт анимации в миллисекундах (обычно 15.625)\n"
           "--help — все параметры, --version — версия программы"),
    };
    // Each heading in bold over its lines.
    QString html;
    // Six entries give i = 0, 2, 4. Escaping comes before the line breaks are replaced, or the
    // inserted tags would themselves be escaped and shown as text.
    for (qsizetype i = 0; i + 1 < parts_.size(); i += 2)
        html +=
            QStringLiteral("<p><b>%1</b><br>%2</p>")
                .arg(parts_[i].toHtmlEscaped(), parts_[i + 1].toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    auto* text = new QLabel(html, this);
    text->setTextFormat(Qt::RichText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // The dialog keeps to its size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HelpWindow::Open()
{
    // On a dialog already visible show() changes nothing; the next two calls bring it forward.
    show();
    raise();
    activateWindow();
}

}  // namespace app
