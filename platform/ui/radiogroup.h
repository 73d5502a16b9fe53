// A captioned radio group with an item index, as the screens select from it.
#pragma once

#include <QGroupBox>

#include <functional>

class QAbstractButton;
class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE writeItemIndex)
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    // The selected item, −1 for none.
    int itemIndex() const { return m_index; }
    // A selection from code: below −1 counts as −1, beyond the last item selects the
    // last one. Runs onClick directly (its errors reach the caller), and only when the
    // selection changes to an item; clearing runs nothing.
    void setItemIndex(int index);

    int count() const;
    QAbstractButton* item(int index) const;

    // The group's reaction, run when the selection changes to an item.
    std::function<void()> onClick;

    void setBackgroundColor(const QColor& color);
    void resetBackgroundColor();
    QColor backgroundColor() const;

protected:
    // The arrow keys on an item choose the item they move to, as a click on it would.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The property's setter: a selection from outside our reactions, so it is guarded.
    void writeItemIndex(int index);
    void userToggled(int id, bool checked);

    QButtonGroup* m_group;
    int m_index = -1;
    bool m_selectingFromCode = false;
};
