/*
 * Assigns menu access keys and reveals their underlines only while Alt is down. Give makes two
 * passes over a widget's actions, KeyOf collecting the keys in use and Marked choosing new ones,
 * then puts the widget on this style and remembers it. The event filter tracks Alt for the whole
 * application, and a change of altHeld_ repaints the remembered widgets, whose drawing asks
 * styleHint whether to underline.
 */
#include "app/AccessKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStyleFactory>
#include <QWidget>

namespace app {

// QProxyStyle takes ownership of its base style, so it gets a new instance of the same name, not
// the application's own object.
AccessKeys::AccessKeys(QObject* owner) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
    setParent(owner);
    // Alt is pressed and released over whichever window has the keyboard,
    // the menus' popups included.
    qApp->installEventFilter(this);
}

QChar AccessKeys::KeyOf(const QString& text)
{
    // Stops one short of the end, so a lone trailing ampersand marks no key.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i;  // "&&" stands for the ampersand itself
    }
    return {};
}

QString AccessKeys::Marked(const QString& text, QSet<QChar>& taken)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text[i].toLower();
        if (!text[i].isLetter() || taken.contains(letter))
            continue;
        taken.insert(letter);
        QString marked = text;
        // An ampersand of the text itself would otherwise be read as a key.
        marked.replace(u'&', QStringLiteral("&&"));
        // Each ampersand before the letter has become two: in "A&B" with a taken, i is 2 with one
        // ampersand before it, so the mark goes in at 3 and gives "A&&&B".
        return marked.insert(i + text.left(i).count(u'&'), u'&');
    }
    return text;
}

void AccessKeys::Give(QWidget* menuOrBar)
{
    QSet<QChar> taken;
    // Existing keys are collected first, so an earlier item cannot take a letter that a later one
    // already marks.
    for (const QAction* action : menuOrBar->actions())
        if (const QChar key = KeyOf(action->text()); !key.isNull())
            taken.insert(key);
    for (QAction* action : menuOrBar->actions())
        if (!action->isSeparator() && KeyOf(action->text()).isNull())
            action->setText(Marked(action->text(), taken));
    if (menuOrBar->style() != this)
        menuOrBar->setStyle(this);
    if (!widgets_.contains(menuOrBar))
        widgets_.append(menuOrBar);
}

int AccessKeys::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (hint == SH_UnderlineShortcut)
        return altHeld_ ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool AccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt)
            SetAltHeld(event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // The release of an Alt that left with the keyboard focus never comes.
        SetAltHeld(false);
        break;
    default: break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

void AccessKeys::SetAltHeld(bool held)
{
    // A held key repeats its press; only a real change repaints.
    if (held == altHeld_)
        return;
    altHeld_ = held;
    for (const QPointer<QWidget>& widget : std::as_const(widgets_))
        if (widget)
            widget->update();
}

}  // namespace app
