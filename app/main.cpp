// Siravox: start-up, event loop and exit.
#include "platform/Dialogs.h"
#include "app/ScreenSet.h"
#include "platform/ui/guard.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Siravox"));
    QApplication::setOrganizationName(QStringLiteral("Velduna"));
    // The main screen ends the program itself, whatever other screens are open.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QFontDatabase::families().contains(QStringLiteral("IPAPGothic")))
        QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));
    // Qt's own texts (file and print dialogs, the fields' menu) in Japanese, as the program speaks.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // An error while the screens are created is reported and ends the program with status 0.
    MessageBoxDialogs dialogs;
    // "siravox FILE": the file manager's way of opening a lens file.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const QString lensFile = arguments.isEmpty() ? QString() : arguments.front();
    runGuarded([&] {
        ScreenSet screens(dialogs);
        if (lensFile.isEmpty())
            screens.start();
        else
            screens.start(lensFile);
        QApplication::exec();
    });
    return 0;
}
