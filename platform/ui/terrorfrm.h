// The shared error screen: one message and a close button.
#pragma once

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

class TErrorFrm : public Screen {
    Q_OBJECT
public:
    TErrorFrm();

    QLabel* Lb_Error;
    QPushButton* Button1;

    void Button1Click();

protected:
    // Escape closes the screen, as its close button does.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TErrorFrm* ErrorFrm;

// Puts the message on the error screen and shows it in front; the last message stands.
void ShowError(const QString& message);
