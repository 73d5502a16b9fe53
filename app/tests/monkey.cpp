// A seeded random user: drives the real screen set with keys, clicks, focus changes, typed
// texts, lens files and drawings, and checks after every action that nothing is lost.
//
//   monkey [--seed S] [--actions N] [--seconds T] [--plant truncate-store|sleep|unanswered]
//
// Every failure prints the seed and the last 50 actions; running the same seed with the same
// number of actions replays it. --plant makes the driver itself break one invariant (for the
// tests that show each invariant can fail).
#include "app/ScreenSet.h"
#include "files/lensfile.h"
#include "platform/Dialogs.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screen.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/files/lensfiles.h"
#include "screens/graph/tgraph_frm.h"
#include "screens/lens/tmainfrm.h"
#include "settings/storetable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ---- what a failure reports -------------------------------------------------------------

struct Journal {
    // Guards the deque of actions. The main thread adds to it, while the watchdog thread may call
    // fail and print it at the same time.
    std::mutex lock;
    std::deque<std::string> last;  // the last 50 actions
    // Printed in every report with the action count, so that the failing run can be replayed.
    uint64_t seed = 0;
    // Atomic because the main thread sets it before each action while the watchdog thread reads it
    // in its report.
    std::atomic<long long> number{0};

    // Each entry is prefixed with the current action number. After the 51st push the oldest entry
    // is dropped, so at most 50 remain.
    void add(const std::string& action)
    {
        const std::lock_guard<std::mutex> guard(lock);
        last.push_back(std::to_string(number.load()) + ": " + action);
        if (last.size() > 50)
            last.pop_front();
    }
    // The lock is held while printing, so no add can change the deque mid-report. std::_Exit then
    // ends the process with code 1 without running destructors, so the held lock, the watchdog's
    // join and Qt's teardown are never reached.
    [[noreturn]] void fail(const std::string& invariant)
    {
        const std::lock_guard<std::mutex> guard(lock);
        report("failed", invariant.c_str());
        std::_Exit(1);
    }
    // From a crash: the lock may be held by the crashing thread itself, so it is only tried.
    void crashed(const char* what)
    {
        // If the lock cannot be taken, the report reads the deque without it. The lock is released
        // only if it was taken here.
        const bool locked = lock.try_lock();
        report("crashed", what);
        if (locked)
            lock.unlock();
    }

private:
    // The replay line asks for number + 1 actions, so the failing action runs again. For example,
    // a failure at action 41 prints --actions 42, which runs actions 0 to 41.
    void report(const char* how, const char* what)
    {
        std::fprintf(stderr, "monkey: seed %llu %s at action %lld: %s\nthe last actions:\n",
                     static_cast<unsigned long long>(seed), how, number.load(), what);
        for (const std::string& a : last)
            std::fprintf(stderr, "  %s\n", a.c_str());
        std::fprintf(stderr, "replay: monkey --seed %llu --actions %lld\n", static_cast<unsigned long long>(seed),
                     number.load() + 1);
        std::fflush(stderr);
    }
};

// A single global, because the signal handler and the sanitizer callback take no arguments and
// must still find the seed and the actions.
Journal journal;

// A crash found once must be a crash anyone can replay: the seed and the last actions are
// printed from the sanitizers' death callback and from the fatal signals.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizers' own interface, weak when they are absent
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// Names the signal for the report. Anything not matched falls to SIGABRT, the last of the five
// installed. Exit code 70 tells a crash apart from a failed invariant, which exits with 1.
void onFatalSignal(int signal)
{
    journal.crashed(signal == SIGSEGV   ? "SIGSEGV"
                    : signal == SIGBUS  ? "SIGBUS"
                    : signal == SIGFPE  ? "SIGFPE"
                    : signal == SIGILL  ? "SIGILL"
                                        : "SIGABRT");
    std::_Exit(70);
}

void reportCrashes()
{
    // The weak declaration leaves the address null when no sanitizer runtime is linked, so this
    // tests whether one is present.
    if (__sanitizer_set_death_callback) {
        // The sanitizers own the fatal signals and report them; their death ends with this.
        __sanitizer_set_death_callback([] { journal.crashed("a sanitizer report (above)"); });
        return;
    }
    // No flags and an empty mask. The handler replaces the default action for each of the five
    // signals and never returns.
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(signal, &action, nullptr);
}

// No action may take more than five seconds: a hang is a failure with its seed.
class Watchdog {
public:
    // The thread starts in the initializer list. m_thread is declared last, so m_limit, m_start
    // and m_stop are built before watch() first reads them.
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { watch(); }) {}
    ~Watchdog()
    {
        // The thread sees the flag only after its current 100 ms sleep, so the destructor can wait
        // up to that long in join.
        m_stop = true;
        m_thread.join();
    }
    // A nonzero tick count means an action is running, and zero means none is. end() returns the
    // watch to idle.
    void begin() { m_start = Clock::now().time_since_epoch().count(); }
    void end() { m_start = 0; }

private:
    void watch()
    {
        // Polls every 100 ms, so a hang is noticed a little after the limit, not at the exact
        // moment.
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto start = m_start.load();
            // fail ends the whole process from this thread, so a main thread stuck inside an
            // action is never waited for.
            if (start != 0 && Clock::now().time_since_epoch().count() - start > std::chrono::nanoseconds(m_limit).count())
                journal.fail("the action took more than " + std::to_string(m_limit.count()) + " s");
        }
    }
    std::chrono::seconds m_limit;
    // Atomic because begin and end run on the main thread while watch reads the value on its own
    // thread.
    std::atomic<Clock::rep> m_start{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// ---- the random user's world --------------------------------------------------------------

struct World {
    // The only source of randomness: every choice, including every dialog answer, draws from it in
    // turn. The same seed with the same actions replays the run exactly.
    std::mt19937_64 rng;
    QString folder;                 // lens files, saved files, printed pages
    QStringList lensFiles;          // good and broken ones to open
    // Files are recorded when the name is chosen, before anything is written. A set keeps each of
    // the few names once however often it is saved to.
    std::set<QString> savedFiles;   // what the program was asked to save into

    explicit World(uint64_t seed) : rng(seed) {}
    // Remainder of one 64-bit draw, giving 0 to n − 1. n must be above zero.
    int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
    // For example, chance(30) is true when below(100) gives 0 to 29, which is 30 draws in 100.
    bool chance(int percent) { return below(100) < percent; }
    template <class T>
    const T& pick(const std::vector<T>& items) { return items[static_cast<size_t>(below(static_cast<int>(items.size())))]; }
};

// Every window that waits for an answer answers from the same generator.
class RandomDialogs : public Dialogs {
public:
    explicit RandomDialogs(World& world) : m_world(world) {}
    bool ask(const QString&, const QString&) override { return m_world.chance(50); }
    void reportError(const QString&) override {}
    // One time in five this answers as a cancelled chooser. Otherwise it returns any prepared
    // path, the missing file and the folder included.
    QString openFileName(const QString&, const QString&) override
    {
        if (m_world.chance(20))
            return {};
        return m_world.lensFiles.at(m_world.below(static_cast<int>(m_world.lensFiles.size())));
    }
    QString saveFileName(const QString&, const QString&, const QString&, const QString& defaultSuffix) override
    {
        if (m_world.chance(20))
            return {};
        // Sometimes without suffix, so the program's own completion and its question run too.
        const bool bare = m_world.chance(25);
        if (defaultSuffix == QLatin1String("siravox")) {
            // Only three names, saved0 to saved2, so saves overwrite one another. The name
            // recorded always carries the suffix, because a bare answer is left to the program to
            // complete.
            const QString stem = m_world.folder + QStringLiteral("/saved%1").arg(m_world.below(3));
            m_world.savedFiles.insert(stem + QStringLiteral(".siravox"));
            return bare ? stem : stem + QStringLiteral(".siravox");
        }
        // Sheets and graphs in every picture format.
        static const char* const kinds[] = {"png", "pdf", "svg"};
        // Picture names are not recorded, so no invariant reads them back.
        const QString stem = m_world.folder + QStringLiteral("/picture%1").arg(m_world.below(3));
        return bare ? stem : stem + QLatin1Char('.') + QLatin1String(kinds[m_world.below(3)]);
    }
    int chooseItem(const QString&, const QStringList& items) override
    {
        // Returns −1 to size − 1, so −1 comes one time in size + 1. For example, with 3 items
        // below(4) gives 0 to 3, which maps to −1 to 2.
        return m_world.below(static_cast<int>(items.size()) + 1) - 1;
    }
    bool choosePrinter(QPrinter& printer) override
    {
        // Declines seven times in ten. Otherwise printing goes into a PDF file in the folder
        // rather than to a device.
        if (!m_world.chance(30))
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_world.folder + QStringLiteral("/printed.pdf"));
        return true;
    }

private:
    World& m_world;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An open failure or a short write ends the run as a failure, since the world it tests would
    // be incomplete.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        journal.fail("cannot write " + path.toStdString());
}

// A small set of good and broken lens and design files.
QStringList makeLensFiles(const QString& folder)
{
    // A mix of valid files, odd values, a misspelt key, a higher version, cut-off JSON, non-text
    // bytes, two sequence designs and one zmx design. The byte array is given its length so the
    // embedded zero bytes are kept.
    const std::vector<std::pair<const char*, QByteArray>> files{
        {"meniscus.siravox", R"({"LensSize": "20", "Yukoukei": "18", "LensSeido": "0.05", "LensForm": 2, "Thickness": "4",
            "ThicknessSeido": "0.05", "Koujiku": "150", "Left": {"Kind": "aspheric", "Radius": "30", "K": "-0.8",
            "A": ["0", "0", "0", "-2.1"], "E": ["0", "0", "0", "5"]}, "Right": {"Radius": "80"}, "Magnification": "5"})"},
        {"planoconvex.json", R"({"LensSize": 100, "Yukoukei": 90, "LensSeido": 0.05, "LensForm": 1, "Thickness": 25,
            "ThicknessSeido": 0.05, "Koujiku": 150, "Left": {"Radius": 120, "K": -0.9}})"},
        {"steep.siravox", R"({"LensSize": "40", "Yukoukei": "30", "LensSeido": "0.05", "LensForm": 0, "Thickness": "20",
            "ThicknessSeido": "0.05", "Koujiku": "150", "Left": {"Radius": "21"}, "Right": {"Radius": "25", "K": "-1"}})"},
        {"awkward.siravox", R"({"LensSize": " ", "Yukoukei": "", "Koujiku": "１５０", "Left": {"Radius": "1e-300"},
            "Customer": {"Syamei": "\u0001<&>"}, "Magnification": "-1e308"})"},
        {"misspelt.siravox", R"({"Yukokei": "18"})"},
        {"newer.siravox", R"({"Version": 2})"},
        {"truncated.siravox", R"({"LensSize": "20", "Left": {)"},
        {"binary.siravox", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"doublet.seq", "SO 0 1e10\nS 50 5 NBK7_SCHOTT\n CIR 10\nS -40 2 SF2_SCHOTT\n CIR 10\nS -200 40\n CIR 10\nSI 0 0\n"},
        {"diffractive.seq", "SO 0 1e10\nS 50 5 NBK7_SCHOTT\n DIF DOE\n CIR 5\nS -50 5\nSI 0 0\n"},
        {"flat.zmx", "SURF 0\nSURF 1\n TYPE EVENASPH\n CURV 0\n PARM 2 1e-3\n DISZ 3\n GLAS B270\n DIAM 8\n"
                     "SURF 2\n CURV -0.02\n DISZ 10\n DIAM 8\nSURF 3\n"},
    };
    QStringList paths;
    for (const auto& [name, bytes] : files) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
        writeFile(path, bytes);
        paths << path;
    }
    // Appended after the written files, so front() stays meniscus.siravox, which the
    // truncate-store plant opens.
    paths << folder + QStringLiteral("/missing.siravox") << folder;  // a file that is not there, a folder
    return paths;
}

// ---- the invariants --------------------------------------------------------------------------

QString storeFile(const QString& configHome)
{
    // The INI path QSettings uses for user scope with this organization and application, once
    // XDG_CONFIG_HOME points at configHome.
    return configHome + QStringLiteral("/Velduna/Siravox.ini");
}

// Once written, the store parses and holds every value (read from a copy, past Qt's cache).
void checkStore(const QString& configHome, const QString& scratch)
{
    const QString path = storeFile(configHome);
    // Before the first save there is no file, and that passes.
    if (!QFile::exists(path))
        return;
    // Each call copies to a new name, so no QSettings object in this process has read that file
    // before.
    static int copies = 0;
    const QString copy = scratch + QStringLiteral("/store-copy-%1.ini").arg(copies++);
    // The stale copy is removed first because QFile::copy does not overwrite an existing target.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        journal.fail("the store cannot be read");
    std::set<std::string> keys;
    {
        QSettings store(copy, QSettings::IniFormat);
        // A cut-off file is reported here as a format error, which the truncate-store plant relies
        // on.
        if (store.status() != QSettings::NoError)
            journal.fail("the store does not parse");
        for (const QString& k : store.allKeys())
            keys.insert(k.toStdString());
    }
    QFile::remove(copy);
    // Every name in the store table must be present. The ISO, sheet-style and extra keys are not
    // checked.
    for (const StoreValue& v : StoreValues())
        if (!keys.count(v.name))
            journal.fail("the store lacks " + v.name + " (" + std::to_string(keys.size()) + " values)");
}

void checkSavedFiles(World& world)
{
    for (const QString& path : world.savedFiles) {
        // A recorded name may never have been written, for example after a cancelled save or a
        // refused question, so it is skipped.
        if (!QFile::exists(path))
            continue;
        try {
            ReadLensFile(path.toStdString());
        } catch (const LensFileError& e) {
            journal.fail("a lens file the program saved is refused: " + std::string(e.what()));
        }
    }
}

void checkNoModalWindow()
{
    // RandomDialogs answers every question without a window, so any modal widget still open after
    // the events are processed would wait forever.
    if (QWidget* modal = QApplication::activeModalWidget())
        journal.fail("a window is left modal with nobody to answer it: " + modal->objectName().toStdString() + " «" +
                     modal->windowTitle().toStdString() + "»");
}

// ---- the actions -------------------------------------------------------------------------------

// Sorted by name: topLevelWidgets() follows the heap, and a seed must replay.
std::vector<Screen*> visibleScreens()
{
    std::vector<Screen*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<Screen*>(w); s && s->isVisible())
            out.push_back(s);
    // Sorting by object name gives the same order on every run, whatever the addresses.
    std::sort(out.begin(), out.end(),
              [](const Screen* a, const Screen* b) { return a->objectName() < b->objectName(); });
    return out;
}

template <class T>
std::vector<T*> enabledChildren(const std::vector<Screen*>& screens)
{
    // Order follows the sorted screens and then findChildren within each screen. Hidden or
    // disabled widgets are left out, as a user could not reach them.
    std::vector<T*> out;
    for (Screen* s : screens)
        for (T* w : s->findChildren<T*>())
            if (w->isVisible() && w->isEnabled())
                out.push_back(w);
    return out;
}

const std::vector<QString>& randomTexts()
{
    // Blank and empty text, signs alone, overflowing and tiny exponents, NaN, inf, full-width
    // digits, control characters and a 10000-character number.
    static const std::vector<QString> texts{
        QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("1e308"),
        QStringLiteral("-1e-320"), QStringLiteral("2147483648"), QStringLiteral("-2147483649"), QStringLiteral("1e999"),
        QStringLiteral("NaN"), QStringLiteral("inf"), QStringLiteral(" "), QString(), QStringLiteral("１２３"),
        QStringLiteral("."), QStringLiteral("-"), QStringLiteral("e"), QStringLiteral("3.5e-5"), QStringLiteral("99"),
        QStringLiteral("0.05"), QStringLiteral("abc"), QStringLiteral("1e-300"), QStringLiteral("50"),
        QString(10000, QLatin1Char('9')), QStringLiteral("\u0001\u000b"), QStringLiteral("１０．５"),
    };
    return texts;
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Keys with a text are sent as that text with Qt::Key_unknown, so full-width characters reach
    // the widget as input.
    QString text;  // for keys typed as text (full width)
    const char* name;
};

const std::vector<Key>& keys()
{
    // Enter is listed twice, so it comes 2 times in the 31 entries.
    static const std::vector<Key> list{
        {Qt::Key_1, Qt::NoModifier, {}, "1"}, {Qt::Key_5, Qt::NoModifier, {}, "5"}, {Qt::Key_0, Qt::NoModifier, {}, "0"},
        {Qt::Key_A, Qt::NoModifier, {}, "a"}, {Qt::Key_Z, Qt::ShiftModifier, {}, "Z"},
        {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("１"), "full-width 1"},
        {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ａ"), "full-width A"},
        {Qt::Key_Period, Qt::NoModifier, {}, "."}, {Qt::Key_Minus, Qt::NoModifier, {}, "-"},
        {Qt::Key_E, Qt::NoModifier, {}, "e"}, {Qt::Key_Space, Qt::NoModifier, {}, "space"},
        {Qt::Key_Backspace, Qt::NoModifier, {}, "Backspace"}, {Qt::Key_Delete, Qt::NoModifier, {}, "Delete"},
        {Qt::Key_Return, Qt::NoModifier, {}, "Enter"}, {Qt::Key_Return, Qt::NoModifier, {}, "Enter"},
        {Qt::Key_Tab, Qt::NoModifier, {}, "Tab"}, {Qt::Key_Backtab, Qt::ShiftModifier, {}, "Shift+Tab"},
        {Qt::Key_Escape, Qt::NoModifier, {}, "Escape"}, {Qt::Key_Left, Qt::NoModifier, {}, "Left"},
        {Qt::Key_Right, Qt::NoModifier, {}, "Right"}, {Qt::Key_Up, Qt::NoModifier, {}, "Up"},
        {Qt::Key_Down, Qt::NoModifier, {}, "Down"}, {Qt::Key_X, Qt::AltModifier, {}, "Alt+X"},
        {Qt::Key_A, Qt::ControlModifier, {}, "Ctrl+A"}, {Qt::Key_C, Qt::ControlModifier, {}, "Ctrl+C"},
        {Qt::Key_X, Qt::ControlModifier, {}, "Ctrl+X"}, {Qt::Key_Z, Qt::ControlModifier, {}, "Ctrl+Z"},
        {Qt::Key_O, Qt::ControlModifier, {}, "Ctrl+O"}, {Qt::Key_S, Qt::ControlModifier, {}, "Ctrl+S"},
        {Qt::Key_P, Qt::ControlModifier, {}, "Ctrl+P"}, {Qt::Key_G, Qt::ControlModifier, {}, "Ctrl+G"},
    };
    return list;
}

QWidget* focusTarget(World& world)
{
    // The application's focus widget comes first. Otherwise a random visible screen's focus widget
    // is used, or the screen itself; the result is null when no screen is shown.
    if (QWidget* f = QApplication::focusWidget())
        return f;
    const std::vector<Screen*> screens = visibleScreens();
    if (screens.empty())
        return nullptr;
    Screen* s = world.pick(screens);
    return s->focusWidget() ? s->focusWidget() : s;
}

class Monkey {
public:
    Monkey(World& world, const QString& configHome) : m_world(world), m_dialogs(world), m_configHome(configHome) {}

    void build()
    {
        // The end handler only sets a flag. The set is replaced later in closeIfEnded, outside the
        // screen set's own call.
        m_set = std::make_unique<ScreenSet>(m_dialogs);
        m_set->setEndHandler([this] { m_ended = true; });
        m_set->start();
    }
    void closeIfEnded()
    {
        // Closing the main screen ends that screen set, as the program would end; then a new one.
        if (!m_ended)
            return;
        // The old set is destroyed before the new one is built.
        m_set.reset();
        m_ended = false;
        build();
    }
    void destroy() { m_set.reset(); }

    // One action chosen by weight among what a user could do now.
    std::string act()
    {
        struct Action {
            int weight;
            std::string (Monkey::*run)();
        };
        // The weights total 92, and r is 0 to 91. For example, r = 40 passes pressKey (40 − 30 =
        // 10) and then picks clickButton, since 10 < 22.
        static const Action actions[] = {
            {30, &Monkey::pressKey},  {22, &Monkey::clickButton}, {10, &Monkey::moveFocus},
            {2, &Monkey::closeScreen}, {14, &Monkey::typeText},   {4, &Monkey::openFile},
            {3, &Monkey::saveFile},   {4, &Monkey::showDrawing},  {3, &Monkey::pasteText},
        };
        int total = 0;
        for (const Action& a : actions)
            total += a.weight;
        int r = m_world.below(total);
        for (const Action& a : actions) {
            if (r < a.weight)
                return (this->*a.run)();
            r -= a.weight;
        }
        return "nothing";
    }

    // Driver-side faults, to show each invariant can fail.
    std::string plant(const std::string& which)
    {
        if (which == "truncate-store") {
            // Opening first makes the store file exist. Halving it should then fail checkStore
            // after this action.
            m_set->openLensFile(m_world.lensFiles.front());  // opening saves the store
            QFile f(storeFile(m_configHome));
            if (f.open(QIODevice::ReadWrite))
                f.resize(f.size() / 2);
            return "plant: the store cut in half behind the program's back";
        }
        if (which == "crash") {
            // Goes through onFatalSignal, or through the sanitizer's callback when one is present.
            std::raise(SIGSEGV);
            return "plant: a crash";
        }
        if (which == "sleep") {
            // Seven seconds against the five-second watchdog, so the watchdog fails during the
            // sleep.
            std::this_thread::sleep_for(std::chrono::seconds(7));
            return "plant: a sleep past the watchdog";
        }
        // Any other plant name leaves a modal dialog open with nobody to answer it, which
        // checkNoModalWindow reports after this action.
        auto* question = new QDialog(MainFrm);
        question->setObjectName(QStringLiteral("planted"));
        question->setWindowTitle(QStringLiteral("質問"));
        question->setModal(true);
        question->show();
        return "plant: a question left unanswered";
    }

private:
    std::string pressKey()
    {
        QWidget* target = focusTarget(m_world);
        if (!target)
            return "key: nothing to type into";
        const Key& k = m_world.pick(keys());
        // The text path carries characters no Qt::Key names; the other keys go through keyClick
        // with their modifiers.
        if (!k.text.isEmpty())
            QTest::sendKeyEvent(QTest::Click, target, k.key, k.text, k.modifiers);
        else
            QTest::keyClick(target, k.key, k.modifiers);
        return std::string("key ") + k.name + " to " + target->objectName().toStdString();
    }

    std::string pasteText()
    {
        QWidget* target = focusTarget(m_world);
        if (!target)
            return "paste: nothing focused";
        const QString text = m_world.pick(randomTexts());
        // Pasted into whatever has focus, not only entry fields.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        return "Ctrl+V of " + std::to_string(text.size()) + " characters to " + target->objectName().toStdString();
    }

    std::string clickButton()
    {
        const std::vector<Screen*> screens = visibleScreens();
        std::vector<QAbstractButton*> buttons;
        for (QAbstractButton* b : enabledChildren<QAbstractButton>(screens))
            buttons.push_back(b);
        if (buttons.empty())
            return "click: no button";
        QAbstractButton* b = m_world.pick(buttons);
        // The name is taken before the click, because the click may close the window or the
        // button.
        const std::string name = b->objectName().toStdString() + " on " + b->window()->objectName().toStdString();
        if (qobject_cast<QRadioButton*>(b))
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
        else
            QTest::mouseClick(b, Qt::LeftButton);
        return "click " + name;
    }

    std::string moveFocus()
    {
        const std::vector<EntryField*> fields = enabledChildren<EntryField>(visibleScreens());
        if (fields.empty())
            return "focus: no field";
        EntryField* f = m_world.pick(fields);
        // Activating the window first lets the field take the application's focus, so later keys
        // and pastes find it.
        QApplication::setActiveWindow(f->window());
        f->setFocus(Qt::MouseFocusReason);
        return "focus " + f->objectName().toStdString();
    }

    std::string closeScreen()
    {
        const std::vector<Screen*> screens = visibleScreens();
        if (screens.empty())
            return "close: none open";
        Screen* s = m_world.pick(screens);
        const std::string name = s->objectName().toStdString();
        // Closes as the window's close box would. Closing the main screen ends the set.
        s->close();
        return "close box of " + name;
    }

    std::string typeText()
    {
        const std::vector<EntryField*> fields = enabledChildren<EntryField>(visibleScreens());
        if (fields.empty())
            return "type: no field";
        EntryField* f = m_world.pick(fields);
        const QString text = m_world.pick(randomTexts());
        QApplication::setActiveWindow(f->window());
        f->setFocus(Qt::MouseFocusReason);
        // Selecting everything makes the typed text replace the field's old text.
        f->selectAll();
        if (text.size() > 40) {
            f->insert(text);  // as a paste would put it: typing it key by key takes too long
        } else {
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // Half the time the entry is confirmed with Enter; otherwise it stays as typed.
        if (m_world.chance(50))
            QTest::keyClick(f, Qt::Key_Return);
        return "type " + std::to_string(text.size()) + " characters into " + f->objectName().toStdString();
    }

    std::string openFile()
    {
        // Opens without a chooser, so the missing file and the folder are opened directly too.
        const QString path = m_world.lensFiles.at(m_world.below(static_cast<int>(m_world.lensFiles.size())));
        m_set->openLensFile(path);
        return "open " + QFileInfo(path).fileName().toStdString();
    }

    std::string saveFile()
    {
        // The choosers too, so sheets and graphs are written in every picture format.
        switch (m_world.below(4)) {
        case 0:
            Zumen_Frm->Button3Click();
            return "save the sheet through the chooser";
        case 1:
            Graph_Frm->ChooseAndSave();
            return "save the graphs through the chooser";
        case 2:
            ChooseAndSaveLensFile();
            return "save a lens file through the chooser";
        default:
            break;
        }
        const QString path = m_world.folder + QStringLiteral("/saved%1.siravox").arg(m_world.below(3));
        // Recorded before saving, so the next check reads the file if it was written.
        m_world.savedFiles.insert(path);
        m_set->saveLensFile(path);
        return "save " + QFileInfo(path).fileName().toStdString();
    }

    std::string showDrawing()
    {
        // Zero, negative, blank, huge, tiny and non-numeric scales alongside ordinary ones.
        static const std::vector<QString> scales{QStringLiteral("3"), QStringLiteral("0"), QStringLiteral(" "),
                                                 QStringLiteral("-5"), QStringLiteral("1e6"), QStringLiteral("0.01"),
                                                 QStringLiteral("abc"), QStringLiteral("40")};
        const QString scale = m_world.pick(scales);
        // The scale is set even when no drawing screen is shown. The drawing's own button is
        // pressed if it is visible, otherwise the main screen's Button1, otherwise nothing.
        Zumen_Frm->Ed_Bairitu->setText(scale);
        if (Zumen_Frm->isVisible())
            QTest::mouseClick(Zumen_Frm->Button1, Qt::LeftButton);
        else if (MainFrm->isVisible())
            QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
        return "drawing at " + scale.toStdString();
    }

    World& m_world;
    RandomDialogs m_dialogs;
    QString m_configHome;
    std::unique_ptr<ScreenSet> m_set;
    bool m_ended = false;
};

} // namespace

int main(int argc, char** argv)
{
    uint64_t seed = 1;
    long long actions = 1000;
    double seconds = 0;  // 0: no time box
    std::string plant;
    bool list = false;  // every action on standard output, to compare two runs of one seed
    // A first pass finds --list anywhere, since it takes no value.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--list")
            list = true;
    // On --list, i is stepped back by one so the next pass starts at the following argument. For
    // example, with "--list --seed 7", i goes 1 → 0 → 2 and reads 7 as the seed.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--list") {
            --i;
            continue;
        }
        const std::string option = argv[i];
        if (option == "--seed")
            seed = std::stoull(argv[i + 1]);
        else if (option == "--actions")
            actions = std::stoll(argv[i + 1]);
        else if (option == "--seconds")
            seconds = std::stod(argv[i + 1]);
        else if (option == "--plant")
            plant = argv[i + 1];
    }
    // A store of its own for every run, set before Qt opens one.
    QTemporaryDir configHome;
    // The user-scope INI store now lands in the temporary folder, where storeFile and checkStore
    // look for it.
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // Runs without a display unless the environment chooses a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Silences every Qt message, so standard error carries only the monkey's own reports.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    // Closing windows is one of the actions and the loop is driven by processEvents, not exec, so
    // the last window closing must not quit.
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir scratch;
    World world(seed);
    world.folder = scratch.path();
    world.lensFiles = makeLensFiles(world.folder);
    journal.seed = seed;
    // Crash handlers are installed only once the seed is known and the files exist.
    reportCrashes();

    Watchdog watchdog(std::chrono::seconds(5));
    Monkey monkey(world, configHome.path());
    monkey.build();
    const auto start = Clock::now();
    long long done = 0;
    for (; done < actions; ++done) {
        if (seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() > seconds)
            break;
        // Set before the action, so a hang or crash during it reports this action's number.
        journal.number = done;
        watchdog.begin();
        // The plant replaces action 20 and draws nothing from the generator at that point.
        const std::string action = !plant.empty() && done == 20 ? monkey.plant(plant) : monkey.act();
        journal.add(action);
        if (list)
            std::printf("%lld: %s\n", done, action.c_str());
        // Queued events run while the watchdog is still timing, so work that an action queues
        // counts toward its five seconds.
        QApplication::processEvents();
        watchdog.end();
        // The checks run after the watchdog stops, so their own time is never counted against an
        // action.
        checkNoModalWindow();
        checkStore(configHome.path(), scratch.path());
        checkSavedFiles(world);
        // Runs last, after the checks have seen the ended set's state.
        monkey.closeIfEnded();
    }
    // The screen set goes before the QApplication on the stack.
    monkey.destroy();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The 1e-9 floor keeps the rate finite when almost no time has passed.
    std::printf("monkey: seed %llu, %lld actions in %.1f s (%.0f actions/s)\n", static_cast<unsigned long long>(seed),
                done, elapsed, done / std::max(elapsed, 1e-9));
    return 0;
}
