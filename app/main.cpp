// Siravox: start-up, event loop and exit.
#include "platform/Dialogs.h"
#include "app/ScreenSet.h"
#include "platform/ui/guard.h"
#include "screens/store.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <cstdio>
#include <string>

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

constexpr const char* Usage = "使い方: siravox [LENS]\n"
                              "        siravox --help | --version";

constexpr const char* Help =
    "siravox: レンズの仕様を製作の限界と照らし合わせ、非球面を解析し、図面を描きます。\n"
    "  LENS を与えると、そのレンズファイル（.siravox、.json）か設計ファイル（.zmx、.seq）を開きます。\n"
    "\n"
    "オプション:\n"
    "  -h, --help   この説明を出力します\n"
    "  --version    版を出力します\n"
    "\n"
    "画面では Ctrl+O でレンズファイルを開き、Ctrl+S で保存し、Ctrl+G で解析グラフを、Ctrl+P で図面の印刷を\n"
    "行います。解析だけを行うには siravox-analyse を使います。\n"
    "\n"
    "終了状態: 0 成功、2 オプションの誤り（標準エラーに一行）\n";

bool print(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "siravox: %s（使い方は siravox --help）\n", message.c_str());
    return 2;
}

// The command line before any window: usage and version are printed, a wrong option is
// refused; otherwise −1 and the lens file to open, if one is given.
int readArguments(int argc, char** argv, QString* lensFile)
{
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            if (!print(std::string(Usage) + "\n\n" + Help))
                return fail("標準出力に書き込めません");
            return 0;
        }
        if (arg == "--version") {
            if (!print("siravox " SIRAVOX_VERSION "\n"))
                return fail("標準出力に書き込めません");
            return 0;
        }
        if (arg.size() > 1 && arg.front() == '-')
            return fail("不明なオプション: " + arg);
        if (!file.empty())
            return fail("開くファイルは一つだけです（" + file + "、" + arg + "）");
        file = arg;
    }
    *lensFile = QString::fromLocal8Bit(file.c_str());
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QString lensFile;
    if (const int status = readArguments(argc, argv, &lensFile); status >= 0)
        return status;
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
