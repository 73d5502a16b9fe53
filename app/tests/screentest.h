// Helpers for the screen tests: a fresh screen set on scripted dialogs, typing and lookup.
#pragma once

#include "screens/lens/tmainfrm.h"
#include "platform/Dialogs.h"
#include "platform/ui/entryfield.h"
#include "app/ScreenSet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The settings store of the tests: a folder of their own, never the user's store.
// Set before the first store is opened, since QSettings keeps the path it found first.
inline QString testConfigHome()
{
    static QTemporaryDir dir;
    static const bool set = qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    Q_UNUSED(set);
    return dir.path();
}

// The INI file of the store, as the program finds it.
inline QString testStoreFile()
{
    return testConfigHome() + QStringLiteral("/Velduna/Siravox.ini");
}

// The store as the program opens it.
inline std::unique_ptr<QSettings> openTestStore()
{
    testConfigHome();
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velduna"),
                                       QStringLiteral("Siravox"));
}

// Stores the given values as an earlier run would have.
inline void seedStore(std::initializer_list<std::pair<const char*, const char*>> values)
{
    auto store = openTestStore();
    for (const auto& [name, text] : values)
        store->setValue(QString::fromUtf8(name), QString::fromUtf8(text));
    store->sync();
}

// Removes everything stored: the next start is a first start.
inline void clearTestStore()
{
    QDir(testConfigHome() + QStringLiteral("/Velduna")).removeRecursively();
}

// One screen set per test, with every box scripted and the end of the program counted.
class TestScreens {
public:
    ScriptedDialogs dialogs;
    int ended = 0;

    // Starts from an empty store unless told to keep what an earlier run stored. An empty
    // store still holds one value no screen loads, so that the run is no first start.
    void create(bool keepStore = false)
    {
        if (!keepStore) {
            clearTestStore();
            seedStore({{"Zumen_Frm->Bairitu", "3"}});
        }
        dialogs.clear();
        ended = 0;
        m_set = std::make_unique<ScreenSet>(dialogs);
        m_set->setEndHandler([this] { ++ended; });
    }
    // Starts with the lens-size question answered as given.
    void start(bool answerLensSizeQuestion = false)
    {
        dialogs.answers({answerLensSizeQuestion});
        m_set->start();
    }
    // A first start: no store at all.
    void createFirstStart()
    {
        clearTestStore();
        create(true);
    }
    void destroy() { m_set.reset(); }
    ScreenSet& set() { return *m_set; }

    // init(): a started screen set whose start-up question was answered No, log cleared.
    void createStarted()
    {
        create();
        start();
        dialogs.clear();
    }
    // cleanup(): removes the screens, failing the test if a question nobody scripted was asked.
    void destroyChecked()
    {
        const bool unscripted = dialogs.sawUnscripted();
        destroy();
        QVERIFY2(!unscripted, "a question nobody scripted was asked");
    }

private:
    std::unique_ptr<ScreenSet> m_set;
};

// The six always-examined fields of the main screen filled with a lens that passes the check.
inline void fillPassingLens()
{
    const std::pair<SpecField, const char*> texts[] = {
        {SpecField::LensSize, "20"}, {SpecField::Yukoukei, "18"}, {SpecField::LensSeido, "0.05"},
        {SpecField::Thickness, "5"}, {SpecField::ThicknessSeido, "0.05"}, {SpecField::Koujiku, "150"},
    };
    for (const auto& [field, text] : texts)
        MainFrm->specField(field)->setText(QString::fromLatin1(text));
}

template <class T>
T* child(QWidget* screen, const char* name)
{
    T* found = screen->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

inline QString labelText(QWidget* screen, const char* name)
{
    return child<QLabel>(screen, name)->text();
}

// Replaces a field's text by typing, so that the key filter runs.
inline void retype(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

inline void pressEnter(QWidget* field)
{
    QTest::keyClick(field, Qt::Key_Return);
}

// The field that holds (or will hold, once its window is active) the focus.
inline QWidget* focusedIn(QWidget* screen)
{
    return screen->focusWidget();
}

// A file's bytes; empty when it cannot be read (a missing file compares unequal to any content).
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The user's click on a radio item, on its indicator (a wide item does not take clicks past its text).
inline void clickItem(QAbstractButton* item)
{
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(6, item->height() / 2));
}
