// A single-line entry field with the key, focus and colour hooks the screens use.
#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

class EntryField : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryField(const QString& name, const QString& text = QString(), QWidget* parent = nullptr);
    ~EntryField() override;

    // One typed character (Enter is 13, Backspace 8, Ctrl+V 22; non-ASCII 128 or more).
    // Setting it to 0 swallows it. Keys without a character (arrows, Delete) skip it.
    std::function<void(char& key)> onKeyPress;
    // Run when the focus moves from one control to another (mouse, Tab, the program);
    // not when the window goes to the background, a box or popup opens, or it comes back.
    std::function<void()> onFocusGained;
    std::function<void()> onFocusLost;

    void setTextColor(const QColor& color);
    QColor textColor() const;
    void setBackgroundColor(const QColor& color);
    void resetBackgroundColor();  // the platform's window background
    QColor backgroundColor() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void runFocusLost();
};

// The character a key press delivers, or -1 when it delivers none.
int typedCharacter(const QKeyEvent* event);
