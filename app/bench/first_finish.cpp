// A timed run, not a test: the first and a later finish of a 100 mm lens's left surface, as a
// user pressing 入力完了 meets them (screen set, store and analysis included).
#include "screentest.h"
#include "screens/surface/tleft_frm.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/terrorfrm.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestScreens screens;
    screens.createStarted();
    const std::pair<SpecField, const char*> texts[] = {
        {SpecField::LensSize, "100"}, {SpecField::Yukoukei, "90"}, {SpecField::LensSeido, "0.05"},
        {SpecField::Thickness, "25"}, {SpecField::ThicknessSeido, "0.05"}, {SpecField::Koujiku, "150"},
    };
    for (const auto& [field, text] : texts)
        MainFrm->specField(field)->setText(QString::fromLatin1(text));
    screens.dialogs.no(3);
    MainFrm->RG_LensForm->setItemIndex(0);
    MainFrm->Rg_LensLeft->setItemIndex(0);
    MainFrm->Rg_LensRight->setItemIndex(1);
    // If the spec check fails, the run ends with status 1 before anything is timed.
    if (!MainFrm->CheckSpec())
        return 1;
    // Every run shows the left screen again and enters the same values. The runs therefore differ
    // only in what earlier finishes left behind.
    for (int run = 1; run <= 3; ++run) {
        Left_Frm->showScreen();
        Left_Frm->Ed_LeftRadius->setText(QStringLiteral("120"));
        Left_Frm->Ed_LeftK->setText(QStringLiteral("-0.9"));
        Left_Frm->Rg_LeftHosei->setItemIndex(1);
        // The twenty A and E fields are numbered 1 to 20. All are zeroed before only the fourth
        // pair is given values.
        for (int i = 1; i <= 20; ++i) {
            Left_Frm->Ed_LeftA[i]->setText(QStringLiteral("0"));
            Left_Frm->Ed_LeftE[i]->setText(QStringLiteral("0"));
        }
        Left_Frm->Ed_LeftA[4]->setText(QStringLiteral("2.5"));
        Left_Frm->Ed_LeftE[4]->setText(QStringLiteral("8"));
        QElapsedTimer timer;
        // Only Finish is timed, not the entry of the values.
        timer.start();
        Left_Frm->Finish();
        // A screen still visible after Finish counts as a refusal, and the error screen's text is
        // printed with the time.
        std::printf("finish %d of a 100 mm lens: %.1f ms%s\n", run, timer.nsecsElapsed() / 1e6,
                    Left_Frm->isVisible() ? qPrintable(QStringLiteral(" (refused: %1)").arg(ErrorFrm->Lb_Error->text())) : "");
    }
    screens.destroy();
    return 0;
}
