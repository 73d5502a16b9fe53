// Base of every screen: a top-level window with show-from-hidden and close handlers.
#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(const QString& name, const QString& title);

    // Makes the screen visible and brings it to the front. FormShow runs only on
    // the change from hidden to visible; its errors reach the caller.
    void showScreen();
    // Runs FormClose, then hides the screen (the main screen then ends the program).
    void closeScreen();

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    // After the screen has been closed and hidden.
    virtual void afterClose() {}

    void closeEvent(QCloseEvent* event) override;

private:
    void placeOnScreen();
    bool m_placed = false;
};

// Connects a button's click to a reaction run under the guard.
void onClicked(QAbstractButton* button, QObject* context, std::function<void()> reaction);

// Moves the input focus into a field of any screen, visible or just shown; an entry
// field then has its whole text selected, so typing replaces the value.
void focusTo(QWidget* field);

// Ends the application; called once the main screen has closed.
void EndApplication();
// What EndApplication does; the screen set installs it (by default nothing).
void setApplicationEnd(std::function<void()> handler);
