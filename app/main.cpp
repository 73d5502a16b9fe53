// Siravox: start-up, event loop and exit.
#include "platform/Dialogs.h"
#include "app/ScreenSet.h"
#include "platform/ui/guard.h"
#include "screens/settings/settingsstore.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

bool terminating = false;

// Every input is saved, as closing the main screen saves it, when the desktop session
// ends or the program is told to stop (SIGTERM, SIGINT, SIGHUP); then the program ends.
void saveAndEnd()
{
    runGuarded([] { SaveAll(); });
    terminating = true;
    QCoreApplication::exit(0);
}

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// The handler only writes a byte; the event loop does the saving.
void saveOnSignals(QObject* owner)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        notifier->setEnabled(false);
        saveAndEnd();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
#endif

} // namespace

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
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) {
            runGuarded([] { SaveAll(); });
        });
#ifdef Q_OS_UNIX
        saveOnSignals(&app);
#endif
        if (lensFile.isEmpty())
            screens.start();
        else
            screens.start(lensFile);
        // A signal during the start's question ends that question's loop; the program ends.
        if (!terminating)
            QApplication::exec();
    });
    return 0;
}
