// Small widget and text helpers shared by the screens.
#include "platform/ui/widgets.h"

#include "platform/Dialogs.h"
#include "platform/numbers.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

QString generalText(double value)
{
    return QString::fromStdString(FloatToStr(value));
}

QLabel* namedLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

// look is a set of ButtonLook bits, so RedText | BoldText (3) gives red bold text. Every button
// gets a minimum height of 30 pixels.
QPushButton* namedButton(const QString& name, const QString& caption, int look)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumHeight(30);
    if (look & RedText) {
        // Red while it can be pressed; a disabled button keeps the style's grey.
        QPalette p = button->palette();
        p.setColor(QPalette::Active, QPalette::ButtonText, MarkRed);
        p.setColor(QPalette::Inactive, QPalette::ButtonText, MarkRed);
        button->setPalette(p);
    }
    if (look & BoldText) {
        QFont f = button->font();
        f.setBold(true);
        button->setFont(f);
    }
    return button;
}

// The chooser's starting filter follows the suggested name: "a.pdf" starts on PDF and "a.svg" on
// SVG, while any other suffix, or none, starts on PNG.
void SavePictureThroughChooser(const QString& title, const QString& suggestedName,
                               const std::function<bool(const QString& path, QString* error)>& write)
{
    // The suggested name's kind is the one the chooser starts with.
    const QString suffix = QFileInfo(suggestedName).suffix().toLower();
    const QString path = ChooseSavePath(title, suggestedName,
                                        QStringLiteral("PNG 画像 (*.png);;PDF 文書 (*.pdf);;SVG 画像 (*.svg)"),
                                        suffix == QLatin1String("pdf") || suffix == QLatin1String("svg") ? suffix
                                                                                                           : QStringLiteral("png"));
    // An empty path means no file was chosen, so write is never called.
    if (path.isEmpty())
        return;
    QString error;
    // Only a failed write is reported, with the text that write put into error.
    if (!write(path, &error))
        appDialogs().reportError(error);
}
