#include "app/KeyBindings.h"

#include <QKeySequence>
#include <QShortcut>

#include "app/DrawingArea.h"
#include "app/MainWindow.h"
#include "scene/StepRules.h"

namespace app {

KeyBindings::KeyBindings(TForm1& window, std::function<scene::Phase()> phase, std::function<void()> help,
                         std::function<void()> escape) :
    QObject(&window), window_(window), phase_(std::move(phase))
{
    // The Cyrillic letters on the keys of S, C, R and Q in the Russian layout.
    const QChar yeru(0x042B), es(0x0421), ka(0x041A), shortI(0x0419);
    Bind({QKeySequence(Qt::CTRL | Qt::Key_S),
          QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(yeru.unicode())))},
         [this] { window_.ImageClick(window_.MSave); });
    Bind({QKeySequence(Qt::CTRL | Qt::Key_C),
          QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(es.unicode())))},
         [this] { window_.ImageClick(window_.MCopy); });
    Bind({QKeySequence(Qt::CTRL | Qt::Key_R),
          QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(ka.unicode())))},
         [this] { window_.ImageClick(window_.MRecord); });
    Bind({QKeySequence(Qt::CTRL | Qt::Key_Q),
          QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(shortI.unicode())))},
         [this] { window_.ImageClick(window_.MExit); });
    Bind({QKeySequence(Qt::Key_Space)}, [this] { PauseOrResume(); });
    Bind({QKeySequence(Qt::Key_F1)}, std::move(help));
    Bind({QKeySequence(Qt::Key_Escape)}, std::move(escape));
}

void KeyBindings::PauseOrResume()
{
    // At the other phases the right button steps back or does nothing; Space
    // stands for it only where it switches the timer. That does not hang on
    // the switches.
    if (scene::OnRightPress(phase_(), {}).action == scene::PressAction::PauseOrResume)
        window_.ImageMouseDown(window_.Image, scene::MouseButton::Right);
}

void KeyBindings::Bind(const QList<QKeySequence>& keys, std::function<void()> handler)
{
    auto* shortcut = new QShortcut(&window_);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    const auto run = [this, handler = std::move(handler)] { window_.Handle(handler); };
    connect(shortcut, &QShortcut::activated, this, run);
    // A key that the layout gives both as its Latin and its Cyrillic letter
    // matches both sequences of the one shortcut.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, run);
    shortcuts_.append(shortcut);
}

}  // namespace app
