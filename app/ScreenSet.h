// The fixed set of screens: created once at start-up, hidden, and removed together.
#pragma once

#include <functional>

class Dialogs;

class ScreenSet {
public:
    // Creates the eleven screens hidden, in their fixed order, with every question
    // and error report going through dialogs.
    explicit ScreenSet(Dialogs& dialogs);
    ~ScreenSet();
    ScreenSet(const ScreenSet&) = delete;
    ScreenSet& operator=(const ScreenSet&) = delete;

    // Shows the main screen; its show sequence runs, with conversion errors reported.
    void start();

    // What closing the main screen does after its save; by default it ends the event loop.
    void setEndHandler(std::function<void()> handler);
};
