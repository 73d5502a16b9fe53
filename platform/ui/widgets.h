// Small widget and text helpers shared by the screens.
#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// The marks the screens put on fields: aqua on a focused field, red on a value out of
// range or on a hint, lime on a choice that is awaited.
inline const QColor Aqua(0, 255, 255);
inline const QColor MarkRed(255, 0, 0);
inline const QColor Lime(0, 255, 0);

// A double in the general number format, as every label shows it.
QString generalText(double value);

// A label found by its fixed name.
QLabel* namedLabel(const QString& name, const QString& text);

enum ButtonLook { PlainButton = 0, RedText = 1, BoldText = 2 };

// The chooser for a picture (PNG, PDF or SVG), then the writer; its failure is reported.
void SavePictureThroughChooser(const QString& title, const QString& suggestedName,
                               const std::function<bool(const QString& path, QString* error)>& write);

// A push button found by its fixed name; red text (255, 0, 0) and bold where the screen asks for them.
QPushButton* namedButton(const QString& name, const QString& caption, int look = PlainButton);
