#include "app/KeysShownMenu.h"

#include <QKeySequence>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace app {

namespace {
// Between an item's text and its key, as Qt's styles leave before a shortcut.
constexpr int kKeyGap = 24;
}  // namespace

KeysShownMenu::KeysShownMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void KeysShownMenu::ShowKey(QAction* item, const QString& key)
{
    keys_.insert(item, QKeySequence(key).toString(QKeySequence::NativeText));
    // Qt sizes a menu by its items' own shortcuts: room for the keys shown.
    setMinimumWidth(0);
    setMinimumWidth(sizeHint().width() + KeysWidth() + kKeyGap);
}

QString KeysShownMenu::DrawnText(const QAction* item) const
{
    QStyleOptionMenuItem option;
    initStyleOption(&option, item);
    return option.text;
}

int KeysShownMenu::KeysWidth() const
{
    int width = 0;
    for (const QString& key : keys_)
        width = std::max(width, fontMetrics().horizontalAdvance(key));
    return width;
}

void KeysShownMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    const QString key = keys_.value(action);
    if (key.isEmpty() || option->text.contains(u'\t'))
        return;
    option->text += u'\t' + key;
    option->reservedShortcutWidth = std::max(option->reservedShortcutWidth, KeysWidth());
}

}  // namespace app
