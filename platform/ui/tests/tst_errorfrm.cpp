// The shared error screen.
#include "platform/ui/terrorfrm.h"
#include "screentest.h"

#include <QPushButton>

class TestErrorFrm : public QObject {
    Q_OBJECT
    TestScreens screens;

private slots:
    // QtTest runs init before each slot and cleanup after it, so each slot starts from screens
    // freshly created, with ErrorFrm hidden.
    void init() { screens.create(); }
    void cleanup() { screens.destroy(); }

    void layoutAsCreated()
    {
        QCOMPARE(ErrorFrm->objectName(), QStringLiteral("ErrorFrm"));
        QCOMPARE(ErrorFrm->windowTitle(), QStringLiteral("エラー表示"));
        QVERIFY(!ErrorFrm->isVisible());
        QCOMPARE(ErrorFrm->Lb_Error->font().pixelSize(), 35);
        QCOMPARE(ErrorFrm->Button1->text(), QStringLiteral("閉じる"));
        QVERIFY(ErrorFrm->Button1->font().bold());
    }

    void lastMessageStandsAndCloseOnlyHides()
    {
        ShowError(QStringLiteral("　一つ目"));
        QVERIFY(ErrorFrm->isVisible());
        // A second message replaces the first while the window stays up.
        ShowError(QStringLiteral("　レンズの中心厚の精度に０．０５ミリ以下の数値が指定されています。"));
        QVERIFY(ErrorFrm->isVisible());
        QCOMPARE(labelText(ErrorFrm, "Lb_Error"),
                 QStringLiteral("　レンズの中心厚の精度に０．０５ミリ以下の数値が指定されています。"));
        // The whole message fits on the screen.
        QVERIFY(ErrorFrm->Lb_Error->width() >= ErrorFrm->Lb_Error->sizeHint().width());

        // Closing only hides: the label keeps its text, and the next ShowError shows the window
        // again with the new text.
        QTest::mouseClick(ErrorFrm->Button1, Qt::LeftButton);
        QVERIFY(!ErrorFrm->isVisible());
        QCOMPARE(labelText(ErrorFrm, "Lb_Error"),
                 QStringLiteral("　レンズの中心厚の精度に０．０５ミリ以下の数値が指定されています。"));

        ShowError(QStringLiteral("　次"));
        QVERIFY(ErrorFrm->isVisible());
        QCOMPARE(labelText(ErrorFrm, "Lb_Error"), QStringLiteral("　次"));
        // The dialogs log must stay empty through every step above.
        QVERIFY(screens.dialogs.log().empty());
    }
};

QTEST_MAIN(TestErrorFrm)
#include "tst_errorfrm.moc"
