// Radio group selection semantics: reactions only on a change to an item.
#include "platform/ui/radiogroup.h"

#include "platform/ui/guard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

// Each button's id is its position, and the same i gives its grid cell: with 3 columns, item 4
// sits in row 1, column 1. Every button's key presses pass through this group's eventFilter.
RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->setObjectName(name + QStringLiteral("_item%1").arg(i));
        m_group->addButton(button, i);
        button->installEventFilter(this);
        grid->addWidget(button, i / columns, i % columns);
    }
    // idToggled fires both for the button that unchecks and for the one that checks; userToggled
    // keeps only the checked one.
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::userToggled);
}

int RadioGroup::count() const
{
    return static_cast<int>(m_group->buttons().size());
}

QAbstractButton* RadioGroup::item(int index) const
{
    return m_group->button(index);
}

void RadioGroup::setItemIndex(int index)
{
    // -5 becomes -1, and 10 with three items becomes 2. With no items, the upper bound is -1, so
    // every index becomes -1.
    index = std::clamp(index, -1, count() - 1);
    if (index == m_index)
        return;
    // While set, userToggled ignores the toggles that setChecked emits. onClick then runs once,
    // below, without the guard, so its exceptions reach the caller.
    m_selectingFromCode = true;
    if (index < 0) {
        // An exclusive group cannot uncheck its last checked button.
        m_group->setExclusive(false);
        if (QAbstractButton* checked = m_group->checkedButton())
            checked->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_group->button(index)->setChecked(true);
    }
    m_selectingFromCode = false;
    m_index = index;
    // Clearing to -1 runs no reaction.
    if (index >= 0 && onClick)
        onClick();
}

void RadioGroup::writeItemIndex(int index)
{
    // This is the property path, so a throwing onClick is reported by the guard instead of
    // reaching the caller.
    runGuarded([&] { setItemIndex(index); });
}

void RadioGroup::userToggled(int id, bool checked)
{
    // Skips selections made from code, unchecks, and a toggle of the item already selected.
    if (m_selectingFromCode || !checked || id == m_index)
        return;
    m_index = id;
    if (onClick)
        runGuarded(onClick);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Right and Down step +1, Left and Up -1; any other key gets 0 and goes to the default
    // handling.
    const int step = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 0;
    auto* from = qobject_cast<QAbstractButton*>(watched);
    if (step == 0 || !from)
        return QGroupBox::eventFilter(watched, event);
    const int to = m_group->id(from) + step;
    // At either end, or before a disabled neighbour, nothing moves, yet the arrow is still
    // consumed. A disabled item blocks the move; it is not skipped over.
    if (to >= 0 && to < count() && item(to)->isEnabled()) {
        item(to)->setFocus(Qt::TabFocusReason);
        item(to)->click();  // the user's choice: its reaction runs once, through userToggled
    }
    return true;
}

void RadioGroup::setBackgroundColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // Without auto-fill the group would not paint its Window colour.
    setAutoFillBackground(true);
}

void RadioGroup::resetBackgroundColor()
{
    setBackgroundColor(QApplication::palette(this).color(QPalette::Window));
}

QColor RadioGroup::backgroundColor() const
{
    return palette().color(QPalette::Window);
}
