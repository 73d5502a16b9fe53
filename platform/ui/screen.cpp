// Show and close semantics shared by every screen.
#include "platform/ui/screen.h"

#include "platform/ui/guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Enter on a focused push button clicks it, as the screens' layouts assume; only the key
// that reached the button itself counts, not one a field passed on to its window.
class ButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || (key != Qt::Key_Return && key != Qt::Key_Enter) || !button->isEnabled() ||
            !qobject_cast<Screen*>(button->window()))
            return false;
        button->click();
        return true;
    }
};

void installButtonKeys()
{
    static QObject* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ButtonKeys(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

Screen::Screen(const QString& name, const QString& title)
{
    setObjectName(name);
    setWindowTitle(title);
    installButtonKeys();
}

// The first time, in the middle of the monitor that shows the active window (the main
// screen, as a rule), inside its available area.
void Screen::placeOnScreen()
{
    QScreen* monitor = QGuiApplication::primaryScreen();
    if (QWidget* active = QApplication::activeWindow(); active && active != this && active->screen())
        monitor = active->screen();
    if (!monitor)
        return;
    const QRect area = monitor->availableGeometry();
    // A screen not yet shown has no size of its own yet: the one its layout asks for.
    ensurePolished();
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    // The window manager adds a title bar and borders around the client area.
    const QSize frame(8, 40);
    const QSize wanted = size().boundedTo(area.size() - frame);
    if (wanted != size())
        resize(wanted);
    QRect placed(QPoint(0, 0), wanted + frame);
    placed.moveCenter(area.center());
    move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

void Screen::showScreen()
{
    const bool wasHidden = !isVisible();
    if (wasHidden && !m_placed) {
        placeOnScreen();
        m_placed = true;
    }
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
