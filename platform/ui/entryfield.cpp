// Entry field hooks, run under the guard.
#include "platform/ui/entryfield.h"

#include "platform/ui/guard.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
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
    // Ctrl alone makes a shortcut, which inserts nothing. With Alt, AltGr or Ctrl+Alt
    // the line edit inserts the character, so it must pass the reaction like a plain key.
    if (mods == Qt::ControlModifier)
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

namespace {
// The field of each window whose focus-gained hook ran last without a focus-lost one:
// the field the screen counts as focused while its window is in the background.
QHash<const QWidget*, QPointer<EntryField>>& hookedFields()
{
    static QHash<const QWidget*, QPointer<EntryField>> fields;
    return fields;
}

bool windowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
} // namespace

EntryField::~EntryField()
{
    auto& fields = hookedFields();
    for (auto it = fields.begin(); it != fields.end();) {
        if (it.value() == this || it.value().isNull())
            it = fields.erase(it);
        else
            ++it;
    }
}

void EntryField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    QPointer<EntryField>& hooked = hookedFields()[window()];
    if (hooked == this)
        return;  // the window came back to the front; the field never lost its focus
    // The focus moved while the window was in the background: the earlier field
    // loses it now, as it would have then.
    if (EntryField* previous = hooked) {
        hooked = nullptr;
        previous->runFocusLost();
    }
    hookedFields()[window()] = this;
    if (onFocusGained)
        runGuarded(onFocusGained);
}

void EntryField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A message box, a popup or another window in front moves no focus between controls.
    if (windowSwitch(event->reason()))
        return;
    QPointer<EntryField>& hooked = hookedFields()[window()];
    if (hooked != this)
        return;
    hooked = nullptr;
    runFocusLost();
}

void EntryField::runFocusLost()
{
    if (onFocusLost)
        runGuarded(onFocusLost);
}
