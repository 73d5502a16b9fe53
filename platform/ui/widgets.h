// Small widget and text helpers shared by the screens.
#pragma once

#include <QString>

class QLabel;
class QPushButton;

// A double in the general number format, as every label shows it.
QString generalText(double value);

// A label found by its fixed name.
QLabel* namedLabel(const QString& name, const QString& text);

enum ButtonLook { PlainButton = 0, RedText = 1, BoldText = 2 };

// A push button found by its fixed name; red text (255, 0, 0) and bold where the screen asks for them.
QPushButton* namedButton(const QString& name, const QString& caption, int look = PlainButton);
