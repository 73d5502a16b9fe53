// Guided entry: Enter in each main field confirms its value and asks for the next input.
// The values shown are LensSpec as last converted, not the text just typed.
#include "screens/lens/tmainfrm.h"

#include "platform/Dialogs.h"
#include "platform/numericfilter.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The double and int32_t overloads are chosen by the type of the lensSpec field shown.
QString num(double v)
{
    return generalText(v);
}

QString num(int32_t v)
{
    return QString::number(v);
}

// A false answer ends the guided step, so focus and labels stay as they are.
bool ask(const char* text, const char* title)
{
    return appDialogs().ask(QString::fromUtf8(text), QString::fromUtf8(title));
}

// These are two ideographic spaces, written into the Lb_Kuse labels to blank them where a PV value
// replaces クセ.
const QString TwoWideSpaces = QStringLiteral("　　");

} // namespace

// A rejected key is zeroed and gives false. Only an accepted Enter (13) gives true; other accepted
// keys also give false, so the handler stops and the key goes into the field.
bool TMainFrm::enterAccepted(EntryField* field, char& key)
{
    if (!IsNumericKeyAllowed(static_cast<unsigned char>(key), field->text().toStdString())) {
        key = 0;
        return false;
    }
    return key == 13;
}

void TMainFrm::Ed_LensSizeKeyPress(char& key)
{
    if (!enterAccepted(Ed_LensSize, key))
        return;
    Lb_LensSize->setText(num(lensSpec.LensSize));
    // The 表示 buttons are enabled only after this question is answered yes.
    if (!ask("有効径はレンズサイズより２ｍｍ以上小さくして下さい", "大きさの精度"))
        return;
    Button_LeftHyouji->setEnabled(true);
    Button_RightHyouji->setEnabled(true);
    focusTo(Ed_Yukoukei);
}

void TMainFrm::Ed_YukoukeiKeyPress(char& key)
{
    if (!enterAccepted(Ed_Yukoukei, key))
        return;
    Lb_Yukoukei->setText(num(lensSpec.Yukoukei));
    if (ask("レンズの大きさの精度を入力して下さい", "大きさの精度"))
        focusTo(Ed_LensSeido);
}

void TMainFrm::Ed_LensSeidoKeyPress(char& key)
{
    if (!enterAccepted(Ed_LensSeido, key))
        return;
    Lb_LensSizeSeido->setText(num(lensSpec.LensSeido));
    // The focus stays here: the user goes on in RG_LensForm.
    if (ask("レンズの形状を選択して下さい", "レンズの形状を選択"))
        focusTo(Ed_LensSeido);
}

void TMainFrm::Ed_ThicknessKeyPress(char& key)
{
    if (!enterAccepted(Ed_Thickness, key))
        return;
    Lb_Thickness->setText(num(lensSpec.Thickness));
    if (ask("レンズの中心厚の精度を入力して下さい", "レンズの中心厚の精度を入力"))
        focusTo(Ed_ThicknessSeido);
}

void TMainFrm::Ed_ThicknessSeidoKeyPress(char& key)
{
    if (!enterAccepted(Ed_ThicknessSeido, key))
        return;
    Lb_ThicknessSeido->setText(num(lensSpec.ThicknessSeido));
    if (ask("光軸を入力して下さい", "光軸を入力"))
        focusTo(Ed_Koujiku);
}

void TMainFrm::Ed_KoujikuKeyPress(char& key)
{
    if (!enterAccepted(Ed_Koujiku, key))
        return;
    Lb_Koujiku->setText(num(lensSpec.Koujiku));
    // LeftMode 4 leads to the PV field instead of アス, クセ and ニュートン.
    if (lensSpec.LeftMode == 4) {
        if (ask("PV値±を入力して下さい", "PV値±を入力"))
            focusTo(Ed_LeftPV);
    } else if (ask("アスを入力して下さい", "アスを入力")) {
        focusTo(Ed_LeftAsu);
    }
}

void TMainFrm::Ed_LeftAsuKeyPress(char& key)
{
    if (!enterAccepted(Ed_LeftAsu, key))
        return;
    // The labels are filled only on a yes, unlike the ニュートン fields, which fill theirs before
    // asking.
    if (!ask("レンズ左側クセを入力して下さい", "レンズ左側クセを入力"))
        return;
    focusTo(Ed_LeftKuse);
    // Lb_Asu, Lb_Kuse and Lb_Nyuton use slots 1 to 3 for the left side and 4 to 6 for the right.
    Lb_Asu[1]->setText(QStringLiteral("アス＝"));
    Lb_Asu[2]->setText(num(lensSpec.LeftAsu));
    Lb_Asu[3]->setText(QStringLiteral("本"));
}

void TMainFrm::Ed_LeftKuseKeyPress(char& key)
{
    if (!enterAccepted(Ed_LeftKuse, key))
        return;
    if (!ask("レンズ左側ニュートンを入力して下さい", "レンズ左側ニュートンを入力"))
        return;
    focusTo(Ed_LeftNt);
    Lb_Kuse[1]->setText(QStringLiteral("クセ＝"));
    Lb_Kuse[2]->setText(num(lensSpec.LeftKuse));
    Lb_Kuse[3]->setText(QStringLiteral("本"));
}

// The question that leads from the left side's last field to the right side.
void TMainFrm::askForRightSide()
{
    // RightMode 6 leads to the right PV field; any other mode goes to the right アス.
    if (lensSpec.RightMode == 6) {
        if (ask("レンズの右側非球面精度を入力して下さい", "光軸を入力"))
            focusTo(Ed_RightPV);
    } else if (ask("レンズの右側アスを入力して下さい", "レンズの右側アスを入力")) {
        focusTo(Ed_RightAsu);
    }
}

void TMainFrm::Ed_LeftNtKeyPress(char& key)
{
    if (!enterAccepted(Ed_LeftNt, key))
        return;
    Lb_Nyuton[1]->setText(QStringLiteral("ニュトン＝"));
    Lb_Nyuton[2]->setText(num(lensSpec.LeftNt));
    Lb_Nyuton[3]->setText(QStringLiteral("本"));
    askForRightSide();
}

void TMainFrm::Ed_LeftPVKeyPress(char& key)
{
    if (!enterAccepted(Ed_LeftPV, key))
        return;
    Lb_AsuPV->setText(QStringLiteral("PV値±"));
    Lb_AsuPV2->setText(num(lensSpec.LeftPV));
    Lb_Tani->setText(QStringLiteral("μｍ"));
    // With a left PV value, the left クセ slots are blanked.
    for (int i = 1; i <= 3; ++i)
        Lb_Kuse[i]->setText(TwoWideSpaces);
    askForRightSide();
}

void TMainFrm::Ed_RightAsuKeyPress(char& key)
{
    if (!enterAccepted(Ed_RightAsu, key))
        return;
    if (!ask("レンズの右側クセを入力して下さい", "レンズの右側クセを入力"))
        return;
    Lb_Asu[4]->setText(QStringLiteral("アス＝"));
    Lb_Asu[5]->setText(num(lensSpec.RightAsu));
    Lb_Asu[6]->setText(QStringLiteral("本"));
    focusTo(Ed_RightKuse);
}

void TMainFrm::Ed_RightKuseKeyPress(char& key)
{
    if (!enterAccepted(Ed_RightKuse, key))
        return;
    if (!ask("レンズの右側ニュートンを入力して下さい", "レンズの右側ニュートンを入力"))
        return;
    Lb_Kuse[4]->setText(QStringLiteral("クセ＝"));
    Lb_Kuse[5]->setText(num(lensSpec.RightKuse));
    Lb_Kuse[6]->setText(QStringLiteral("本"));
    focusTo(Ed_RightNt);
}

void TMainFrm::Ed_RightNtKeyPress(char& key)
{
    if (!enterAccepted(Ed_RightNt, key))
        return;
    Lb_Nyuton[4]->setText(QStringLiteral("ニュトン＝"));
    Lb_Nyuton[5]->setText(num(lensSpec.RightNt));
    Lb_Nyuton[6]->setText(QStringLiteral("本"));
    // Ending on the ニュートン path sets the right PV field to 0 and blanks the right PV value label.
    Ed_RightPV->setText(QStringLiteral("0"));
    Lb_AsuPV5->setText(QStringLiteral("  "));
    // The answer is ignored and focus does not move; the next step is the left input button.
    ask("レンズ左側入力ボタン押して下さい", "レンズ左側入力ボタンを押す");
}

void TMainFrm::Ed_RightPVKeyPress(char& key)
{
    if (!enterAccepted(Ed_RightPV, key))
        return;
    Lb_AsuPV4->setText(QStringLiteral("PV値±"));
    Lb_AsuPV5->setText(num(lensSpec.RightPV));
    Lb_Tani2->setText(QStringLiteral("μｍ"));
    // With a right PV value, the right クセ slots are blanked.
    for (int i = 4; i <= 6; ++i)
        Lb_Kuse[i]->setText(TwoWideSpaces);
    ask("レンズ左側入力ボタン押して下さい", "レンズ左側入力ボタンを押す");
}
