#pragma once

namespace widgets {

// Runs the commands that show a modal window one at a time: while one of the
// commands sharing the guard shows its window, the others do nothing. The
// second click of a double click, delivered by the first window's own event
// loop, so never opens a window inside it nor changes what it shows.
class ModalOnce {
public:
    template <class Command>
    void Run(Command&& command)
    {
        if (showing_)
            return;
        showing_ = true;
        const Reset reset{showing_};
        command();
    }
    bool Showing() const { return showing_; }

private:
    struct Reset {
        bool& showing;
        ~Reset() { showing = false; }
    };
    bool showing_ = false;
};

}  // namespace widgets
