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
};

extern TErrorFrm* ErrorFrm;

// Puts the message on the error screen and shows it in front; the last message stands.
void ShowError(const QString& message);
