// Entry field hooks, run under the guard.
#include "platform/ui/entryfield.h"

#include "platform/ui/guard.h"

#include <QApplication>
#include <QKeyEvent>

EntryField::EntryField(const QString& name, const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    setObjectName(name);
}

void EntryField::setTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor EntryField::textColor() const
{
    return palette().color(QPalette::Text);
}

void EntryField::setBackgroundColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void EntryField::resetBackgroundColor()
{
    setBackgroundColor(QApplication::palette(this).color(QPalette::Base));
}

QColor EntryField::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

int typedCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    const QString text = event->text();
    if (text.isEmpty())
        return -1;
    const char16_t c = text.at(0).unicode();
    if (c < 32 || c == 127)
        return c;
    if (mods != Qt::NoModifier)
        return -1;
    return c < 128 ? c : 128;
}

void EntryField::keyPressEvent(QKeyEvent* event)
{
    const int character = typedCharacter(event);
    if (character < 0 || !onKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char key = static_cast<char>(character);
    bool completed = false;
    runGuarded([&] {
        onKeyPress(key);
        completed = true;
    });
    // Enter has done its work in the reaction; the field itself does nothing with it.
    if (!completed || key == 0 || key == 13) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (onFocusGained)
        runGuarded(onFocusGained);
}

void EntryField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (onFocusLost)
        runGuarded(onFocusLost);
}
