// The shared error screen.
#include "platform/ui/terrorfrm.h"

#include "platform/ui/guard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// ShowError dereferences this pointer, so it must point to a TErrorFrm before the first message.
TErrorFrm* ErrorFrm = nullptr;

TErrorFrm::TErrorFrm()
    : Screen(QStringLiteral("ErrorFrm"), QStringLiteral("エラー表示"))
{
    Lb_Error = new QLabel(this);
    Lb_Error->setObjectName(QStringLiteral("Lb_Error"));
    QFont large = Lb_Error->font();
    large.setPixelSize(35);
    Lb_Error->setFont(large);
    Lb_Error->setMinimumHeight(60);

    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    Button1->setMinimumSize(120, 34);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(Lb_Error);
    layout->addSpacing(12);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    setMinimumWidth(520);
    // The starting size is the smallest the layout allows; ShowError widens it when a message
    // needs more room.
    resize(minimumSizeHint());

    // The click runs Button1Click under the guard.
    onClicked(Button1, this, [this] { Button1Click(); });
}

void TErrorFrm::Button1Click()
{
    closeScreen();
}

void TErrorFrm::keyPressEvent(QKeyEvent* event)
{
    // Every key except Escape keeps Screen's default handling.
    if (event->key() != Qt::Key_Escape) {
        Screen::keyPressEvent(event);
        return;
    }
    runGuarded([this] { Button1Click(); });
}

void ShowError(const QString& message)
{
    ErrorFrm->Lb_Error->setText(message);
    // One line of large text: widen the window when a longer message arrives.
    const QSize wanted = ErrorFrm->sizeHint();
    // The width only ever grows, so a short message after a long one keeps the wider window; the
    // height follows the size hint.
    ErrorFrm->resize(std::max(ErrorFrm->width(), wanted.width()), wanted.height());
    // showScreen raises a window that is already visible and runs FormShow only when the window
    // was hidden.
    ErrorFrm->showScreen();
}
