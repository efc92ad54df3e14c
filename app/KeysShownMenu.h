#pragma once

#include <QHash>
#include <QMenu>
#include <QString>

namespace app {

// A menu that shows a key beside an item as Qt shows an item's shortcut, but
// for keys the window binds itself: an action's own shortcut would compete
// with the window's shortcut for the same key and then fire neither.
class KeysShownMenu : public QMenu {
public:
    KeysShownMenu(const QString& title, QWidget* parent);

    // Shows key (its portable text, as "Ctrl+S") beside the item.
    void ShowKey(QAction* item, const QString& key);
    // What the menu draws for the item: its text, a tab and the key shown.
    QString DrawnText(const QAction* item) const;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    int KeysWidth() const;

    QHash<const QAction*, QString> keys_;
};

}  // namespace app
