#pragma once

#include <QList>
#include <QObject>
#include <functional>

#include "scene/Phase.h"

class QKeySequence;
class QShortcut;

namespace app {

class TForm1;

// Keys beside the mouse and the menu, each reaching the handler of what it
// stands for: Ctrl+S the menu's save and Ctrl+Q its exit (ImageClick with
// MSave or MExit as sender), Space the right button on the drawing area while
// the animation runs or is paused (at no other phase, where that button does
// other things), F1 the help, Esc a new experiment (or, with the help open,
// closing it). They act while the main window has the keyboard, each run as
// the window's handlers are (TForm1::Handle); with a Russian layout the
// letters' Cyrillic keys act too.
class KeyBindings : public QObject {
public:
    KeyBindings(TForm1& window, std::function<scene::Phase()> phase, std::function<void()> help,
                std::function<void()> escape);

    // The shortcuts, in the order: save, exit, pause, help, escape.
    const QList<QShortcut*>& Shortcuts() const { return shortcuts_; }

    // Space: what the right button does, where it pauses and resumes.
    void PauseOrResume();

private:
    void Bind(const QList<QKeySequence>& keys, std::function<void()> handler);

    TForm1& window_;
    std::function<scene::Phase()> phase_;
    QList<QShortcut*> shortcuts_;
};

}  // namespace app
