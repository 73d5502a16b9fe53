// Texts of the default error report.
#include "platform/ui/guard.h"

#include "platform/Dialogs.h"
#include "platform/numbers.h"

void reportConversionError(const ConversionError& error) noexcept
{
    const QString text = QString::fromStdString(error.text());
    const QString message = error.kind() == ConversionError::Kind::Integer
        ? QStringLiteral("「%1」は有効な整数値ではありません。").arg(text)
        : QStringLiteral("「%1」は有効な数値ではありません。").arg(text);
    appDialogs().reportError(message);
}

void reportUnexpectedError(const char* what) noexcept
{
    QString message = QStringLiteral("予期しないエラーが発生しました。");
    if (what)
        message += QLatin1Char('\n') + QString::fromLocal8Bit(what);
    appDialogs().reportError(message);
}
