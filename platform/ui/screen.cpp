// Show and close semantics shared by every screen.
#include "platform/ui/screen.h"

#include "platform/ui/guard.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>

Screen::Screen(const QString& name, const QString& title)
{
    setObjectName(name);
    setWindowTitle(title);
}

void Screen::showScreen()
{
    const bool wasHidden = !isVisible();
    show();
    raise();
    activateWindow();
    if (wasHidden)
        FormShow();
}

void Screen::closeScreen()
{
    FormClose();
    hide();
    afterClose();
}

void Screen::closeEvent(QCloseEvent* event)
{
    runGuarded([this] { FormClose(); });
    event->accept();
    // Qt hides the window once the event is accepted; the main screen ends the program.
    runGuarded([this] { afterClose(); });
}

void onClicked(QAbstractButton* button, QObject* context, std::function<void()> reaction)
{
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [reaction = std::move(reaction)] { runGuarded(reaction); });
}

void focusTo(QWidget* field)
{
    QWidget* window = field->window();
    if (window->isVisible())
        window->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

namespace {
std::function<void()> applicationEnd;
} // namespace

void EndApplication()
{
    if (applicationEnd)
        applicationEnd();
}

void setApplicationEnd(std::function<void()> handler)
{
    applicationEnd = std::move(handler);
}
