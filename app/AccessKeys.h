#pragma once

#include <QList>
#include <QPointer>
#include <QProxyStyle>
#include <QSet>
#include <QString>

namespace app {

// Access keys for the menus, as additions that change no pixel until Alt is
// pressed: each item of a menu, and each title of a menu bar, gets the first
// letter of its text that no item before it in the same menu took. The
// underline under that letter shows only while Alt is held; the widgets given
// the keys are drawn through this style, which is the application's own style
// in all else. Other widgets keep the application's style untouched.
class AccessKeys : public QProxyStyle {
public:
    explicit AccessKeys(QObject* owner);

    // Marks the access keys of a menu's items or a menu bar's titles. Texts
    // that mark a key already keep theirs, and no other item takes it.
    void Give(QWidget* menuOrBar);

    // The text with its access key marked: its first letter not yet taken,
    // which is then taken. A text without a free letter stays as it is.
    static QString Marked(const QString& text, QSet<QChar>& taken);
    // The letter a text marks as its access key, in lower case; none when it marks none.
    static QChar KeyOf(const QString& text);

    bool AltHeld() const { return altHeld_; }

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetAltHeld(bool held);

    bool altHeld_ = false;
    QList<QPointer<QWidget>> widgets_;
};

}  // namespace app
