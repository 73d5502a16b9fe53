// The settings store as the screens use it: every value kept, carried between screens, and a store
// that cannot be used.
#include "screens/drawing/tzumen_frm.h"
#include "screens/lens/tmainfrm.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/terrorfrm.h"
#include "screentest.h"
#include "screens/store.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QFile>
#include <QPushButton>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString stored(const char* name)
{
    return openTestStore()->value(QString::fromUtf8(name)).toString();
}

QByteArray storeBytes()
{
    QFile f(testStoreFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


// Makes every file write of this process fail past a few bytes, as a full disk would.
class FullDisk {
public:
    FullDisk()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
    TestScreens screens;

    // A new run of the program on whatever the store holds now.
    void restart()
    {
        screens.destroy();
        screens.dialogs.clear();
        screens.create(true);
    }

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    void valuesNeverStoredKeepTheLayoutTexts()
    {
        // createStarted began with a store holding only the magnification, which is never loaded.
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("10.600"));
        QCOMPARE(MainFrm->Ed_LensSeido->text(), QStringLiteral("0.03"));
        QCOMPARE(MainFrm->Ed_Koujiku->text(), QStringLiteral("150"));
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), -1);
        QCOMPARE(MainFrm->ShowDone, 1);
        QCOMPARE(Left_Frm->Ed_LeftA[1]->text(), QStringLiteral("-0.1585502565845"));
        QCOMPARE(Zumen_Frm->Ed_Bairitu->text(), QStringLiteral("3"));
        QCOMPARE(screens.dialogs.errors(), QStringList());
        QCOMPARE(openTestStore()->allKeys(), QStringList{QStringLiteral("Zumen_Frm->Bairitu")});  // loading writes nothing
    }

    void firstStartBeginsWithALensThatPassesTheCheck()
    {
        screens.destroy();
        screens.createFirstStart();
        screens.start();
        screens.dialogs.clear();
        QVERIFY(!QFile::exists(testStoreFile()));  // loading writes nothing
        QCOMPARE(MainFrm->Ed_LensSeido->text(), QStringLiteral("0.05"));
        QCOMPARE(MainFrm->Ed_Yukoukei->text(), QStringLiteral("8.6"));
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("10.600"));
        for (TSurfaceFrm* screen : {static_cast<TSurfaceFrm*>(Left_Frm), static_cast<TSurfaceFrm*>(Right_Frm)}) {
            QCOMPARE(screen->EdRadius->text(), QString());
            QCOMPARE(screen->EdK->text(), QString());
            QCOMPARE(screen->RgHosei->itemIndex(), 0);
            QCOMPARE(screen->EdA[1]->text(), QStringLiteral("0"));
            QCOMPARE(screen->EdE[20]->text(), QStringLiteral("0"));
        }
        screens.dialogs.no(3);
        MainFrm->RG_LensForm->setItemIndex(0);
        MainFrm->Rg_LensLeft->setItemIndex(0);
        MainFrm->Rg_LensRight->setItemIndex(1);
        QVERIFY(MainFrm->CheckSpec());
        // The untyped surface opens without a message; its finish still asks for R.
        QTest::mouseClick(MainFrm->Button_LeftHyouji, Qt::LeftButton);
        QVERIFY(!MainFrm->Button_LeftHyouji->isEnabled());  // the guided entry enables it
        MainFrm->Button_LeftHyoujiClick();
        QVERIFY(Left_Frm->isVisible());
        QVERIFY(!ErrorFrm->isVisible());
        Left_Frm->Finish();
        QVERIFY(ErrorFrm->isVisible());
        QCOMPARE(ErrorFrm->Lb_Error->text(), QStringLiteral("　半径R（Radius)が入力されてません。"));
    }

    void everyValueSurvivesARestart()
    {
        screens.dialogs.no(3);
        clickItem(MainFrm->RG_LensForm->item(2));
        clickItem(MainFrm->Rg_LensLeft->item(1));
        MainFrm->Ed_Thickness->setText(QStringLiteral("4.5"));
        Left_Frm->Ed_LeftA[7]->setText(QStringLiteral("1.25"));
        Right_Frm->Ed_RightE[20]->setText(QStringLiteral("9"));
        Right_Frm->Rg_RightHosei->setItemIndex(3);
        MainFrm->Ed_Syamei->setText(QStringLiteral("別の会社"));
        screens.dialogs.yes();
        QTest::mouseClick(MainFrm->Close_Btn, Qt::LeftButton);
        QCOMPARE(screens.ended, 1);
        QCOMPARE(stored("LensForm"), QStringLiteral("2"));
        QCOMPARE(stored("RgLensRight"), QStringLiteral("1"));  // the メニスカス reaction chose 凹面
        QCOMPARE(stored("Right_Frm->RgRightHosei"), QStringLiteral("3"));
        QCOMPARE(stored("Zumen_Frm->Bairitu"), QStringLiteral("3"));

        restart();
        // The show loads everything, then clears the three groups of the main screen.
        screens.start();
        QCOMPARE(MainFrm->Ed_Thickness->text(), QStringLiteral("4.5"));
        QCOMPARE(MainFrm->lensSpec.Thickness, 4.5);
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), -1);
        QCOMPARE(Left_Frm->Ed_LeftA[7]->text(), QStringLiteral("1.25"));
        QCOMPARE(Right_Frm->Ed_RightE[20]->text(), QStringLiteral("9"));
        QCOMPARE(Right_Frm->Rg_RightHosei->itemIndex(), 3);
        QCOMPARE(MainFrm->Ed_Syamei->text(), QStringLiteral("㈱柚森製作所"));  // never kept
        QCOMPARE(screens.dialogs.questions().size(), 1);  // only the lens-size question: no reaction ran
    }

    void noLensFormIsStoredAsMinusOne()
    {
        SaveAll();
        QCOMPARE(stored("LensForm"), QStringLiteral("-1"));
        QCOMPARE(stored("Left_Frm->RgLeftHosei"), QStringLiteral("-1"));
        screens.dialogs.clear();
        LoadAll();
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), -1);
        QCOMPARE(screens.dialogs.questions(), QStringList());
    }

    void clearedValuesAreStoredAsOneSpace()
    {
        screens.dialogs.yes();
        QTest::mouseClick(MainFrm->ClearButton, Qt::LeftButton);
        SaveAll();
        for (const char* name : {"LensSize", "Koujiku", "RightPV"})
            QCOMPARE(stored(name), QStringLiteral(" "));
    }

    void magnificationIsSavedButEveryShowSetsThree()
    {
        fillPassingLens();
        QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
        QVERIFY(Zumen_Frm->isVisible());
        retype(Zumen_Frm->Ed_Bairitu, QStringLiteral("5"));
        QTest::mouseClick(Zumen_Frm->Button2, Qt::LeftButton);
        QVERIFY(!Zumen_Frm->isVisible());
        QCOMPARE(stored("Zumen_Frm->Bairitu"), QStringLiteral("5"));
        QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
        QCOMPARE(Zumen_Frm->Ed_Bairitu->text(), QStringLiteral("3"));
        QCOMPARE(Zumen_Frm->Bairitu, 3.0);
    }

    void textsComeBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* t : {"", " ", "  ", "abc", "1e-6", "=", "a;b", "#x", "[General]", "x\\y", "日本語",
                              " 1.5 ", "a,b", "@Variant(x)", "\"q\"", "a\nb"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }

    void textsComeBackExactly()
    {
        QFETCH(QString, text);
        MainFrm->Ed_Yukoukei->setText(text);
        Left_Frm->Ed_LeftE[3]->setText(text);
        SaveAll();
        MainFrm->Ed_Yukoukei->setText(QStringLiteral("other"));
        Left_Frm->Ed_LeftE[3]->setText(QStringLiteral("other"));
        restart();
        LoadAll();
        QCOMPARE(MainFrm->Ed_Yukoukei->text(), text);
        QCOMPARE(Left_Frm->Ed_LeftE[3]->text(), text);
        QCOMPARE(screens.dialogs.errors(), QStringList());
    }

    void storedNonsenseIsLoadedAsItStands()
    {
        seedStore({{"LensSize", "abc"}, {"LensForm", "x"}, {"RgLensLeft", "7"}, {"Left_Frm->RgLeftHosei", "-9"}});
        restart();
        screens.start();  // the conversion error of "abc" ends the show before the question
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("abc"));
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("「abc」は有効な数値ではありません。")});
        QCOMPARE(screens.dialogs.questions(), QStringList());
        QCOMPARE(MainFrm->ShowDone, 1);
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), -1);
        // One past the last item selects the last; the show then clears the main groups.
        screens.dialogs.clear();
        MainFrm->ShowDone = 0;
        LoadAll();
        QCOMPARE(MainFrm->Rg_LensLeft->itemIndex(), 1);
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), -1);
        MainFrm->ShowDone = 1;
    }

    void aLoadedSurfaceSelectionRunsItsReaction()
    {
        seedStore({{"Left_Frm->RgLeftHosei", "2"}});
        MainFrm->lensSpec.LeftMode = 4;
        Left_Frm->showScreen();
        QCOMPARE(Left_Frm->Rg_LeftHosei->itemIndex(), 2);
        QCOMPARE(Left_Frm->prescription.Hosei, 2);
        QCOMPARE(Left_Frm->Ed_LeftA[2]->text(), QStringLiteral("0"));  // even terms cleared
        QCOMPARE(Left_Frm->Ed_LeftA[1]->text(), QStringLiteral("-0.1585502565845"));
        QVERIFY(Left_Frm->Hosei_Guusu->isEnabled());  // the show enables both panels again
    }

    // The right button saves nothing: the right screen's load brings the stored form back.
    void theRightScreenPutsTheStoredLensFormBack()
    {
        seedStore({{"LensForm", "0"}});
        fillPassingLens();
        screens.dialogs.no(2);
        clickItem(MainFrm->RG_LensForm->item(2));  // メニスカス: two questions
        MainFrm->lensSpec.RightMode = 6;
        MainFrm->Button_RightHyouji->setEnabled(true);
        screens.dialogs.clear();
        screens.dialogs.no();
        QTest::mouseClick(MainFrm->Button_RightHyouji, Qt::LeftButton);
        QVERIFY(Right_Frm->isVisible());
        QCOMPARE(MainFrm->RG_LensForm->itemIndex(), 0);
        QCOMPARE(MainFrm->lensSpec.LensForm, 0);
        QCOMPARE(screens.dialogs.questions(), QStringList{QStringLiteral("レンズの左側を選択して下さい")});
    }

    void theDrawingLoadReplacesAnEditedLensSize()
    {
        fillPassingLens();
        SaveAll();
        MainFrm->Ed_LensSize->setText(QStringLiteral("30"));
        MainFrm->Ed_Yukoukei->setText(QStringLiteral("20"));
        QTest::mouseClick(MainFrm->Button1, Qt::LeftButton);
        QVERIFY(Zumen_Frm->isVisible());
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("20"));
        QCOMPARE(MainFrm->lensSpec.LensSize, 30.0);
    }

    // Two copies closing one after the other: the store holds the last one's values, whole.
    void theLastSaveWinsWhole()
    {
        auto first = openTestStore();
        auto second = openTestStore();
        for (int i = 0; i < 104; ++i)
            first->setValue(QStringLiteral("v%1").arg(i), QStringLiteral("first"));
        for (int i = 0; i < 104; ++i)
            second->setValue(QStringLiteral("v%1").arg(i), QStringLiteral("second"));
        first->sync();
        second->sync();
        auto check = openTestStore();
        for (int i = 0; i < 104; ++i)
            QCOMPARE(check->value(QStringLiteral("v%1").arg(i)).toString(), QStringLiteral("second"));
        // And through the screens: every value of the last save.
        MainFrm->Ed_LensSize->setText(QStringLiteral("44"));
        SaveAll();
        QCOMPARE(stored("LensSize"), QStringLiteral("44"));
        QCOMPARE(stored("v0"), QStringLiteral("second"));
    }

    void aStoreThatCannotBeWrittenIsToldOnceAndKeptWhole()
    {
        MainFrm->Ed_LensSize->setText(QStringLiteral("12"));
        SaveAll();
        const QByteArray before = storeBytes();
        QVERIFY(before.contains("LensSize=12"));
        MainFrm->Ed_LensSize->setText(QStringLiteral("13"));
        {
            FullDisk full;
            SaveAll();
            SaveAll();
        }
        QCOMPARE(storeBytes(), before);  // the earlier store, whole
        const QStringList errors = screens.dialogs.errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(testStoreFile()));
        // The screens go on: the main screen still closes and ends the program.
        MainFrm->close();
        QCOMPARE(screens.ended, 1);
        QCOMPARE(screens.dialogs.errors().size(), 1);
    }

    void aFolderWhereTheStoreShouldBe()
    {
        clearTestStore();
        QVERIFY(QDir().mkpath(testStoreFile()));
        restart();
        screens.start();  // loads; the show goes on to its question
        QCOMPARE(screens.dialogs.questions().size(), 1);
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("10.600"));
        // Told at the load, before anything is typed; the save adds nothing.
        QCOMPARE(screens.dialogs.errors().size(), 1);
        QVERIFY(screens.dialogs.errors()[0].contains(QStringLiteral("読み書きできません")));
        QVERIFY(screens.dialogs.errors()[0].contains(testStoreFile()));
        SaveAll();
        QCOMPARE(screens.dialogs.errors().size(), 1);
        clearTestStore();
    }

    // A section header without "]": every value still loads and the save writes the file
    // anew, so nothing is said of a store that cannot be read or written.
    void aMalformedLineLosesNothing()
    {
        seedStore({{"LensSize", "21"}});
        {
            QFile file(testStoreFile());
            QVERIFY(file.open(QIODevice::Append));
            file.write("[broken\nThickness=7\n");
        }
        restart();
        screens.start();
        QCOMPARE(MainFrm->Ed_LensSize->text(), QStringLiteral("21"));
        SaveAll();
        for (const QString& error : screens.dialogs.errors())
            QVERIFY2(!error.contains(QStringLiteral("読み書きできません")), qPrintable(error));
        QVERIFY(storeBytes().contains("LensSize=21"));
        QVERIFY(!storeBytes().contains("[broken\n"));
    }

    void noValuesFromOtherFiles()
    {
        // Qt would read a value Siravox.ini lacks from Velduna.ini beside it.
        {
            QSettings other(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velduna"));
            other.setValue(QStringLiteral("Thickness"), QStringLiteral("9.9"));
        }
        restart();
        screens.start();
        QCOMPARE(MainFrm->Ed_Thickness->text(), QStringLiteral("2.25"));
        QFile::remove(testConfigHome() + QStringLiteral("/Velduna.ini"));
    }

    void aReadOnlyFolder()
    {
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser; the full-disk case covers the failed write");
        SaveAll();
        const QByteArray before = storeBytes();
        const QString folder = testConfigHome() + QStringLiteral("/Velduna");
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        MainFrm->Ed_LensSize->setText(QStringLiteral("13"));
        SaveAll();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(storeBytes(), before);
        QCOMPARE(screens.dialogs.errors().size(), 1);
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
