// Texts of the default error report.
#include "platform/ui/guard.h"

#include "platform/Dialogs.h"
#include "platform/numbers.h"

// Each ConversionError kind maps to its own message quoting the rejected text, which then goes to
// the application's dialogs.
void reportConversionError(const ConversionError& error) noexcept
{
    const QString text = QString::fromStdString(error.text());
    QString message;
    switch (error.kind()) {
    case ConversionError::Kind::Integer:
        message = QStringLiteral("「%1」は有効な整数値ではありません。").arg(text);
        break;
    case ConversionError::Kind::OutOfRange:
        message = QStringLiteral("「%1」は扱える範囲を超える数値です。").arg(text);
        break;
    case ConversionError::Kind::Float:
        message = QStringLiteral("「%1」は有効な数値ではありません。").arg(text);
        break;
    }
    appDialogs().reportError(message);
}

// Without a what text only the fixed line is shown. Otherwise the exception text follows on a
// second line, decoded from the local 8-bit encoding.
void reportUnexpectedError(const char* what) noexcept
{
    QString message = QStringLiteral("予期しないエラーが発生しました。");
    if (what)
        message += QLatin1Char('\n') + QString::fromLocal8Bit(what);
    appDialogs().reportError(message);
}
