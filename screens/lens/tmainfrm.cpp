// Reactions of the main screen: show sequence, radio groups, buttons, clearing and closing.
#include "screens/lens/tmainfrm.h"
#include "lens/lensform.h"

#include "platform/Dialogs.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/widgets.h"
#include "screens/store.h"

#include <QLabel>
#include <QPushButton>

// Global handle to the main screen; it starts null and nothing in this file assigns it.
TMainFrm* MainFrm = nullptr;

namespace {
// Written over confirmation labels that do not apply to the chosen surface kind, so they show as
// blank.
const QString TwoSpaces = QStringLiteral("  ");
} // namespace

// The screen is registered under the name MainFrm with its title, then built and wired.
TMainFrm::TMainFrm()
    : Screen(QStringLiteral("MainFrm"), QStringLiteral("MainFrm　Ｖｅｒｓｉｏｎ1.1"))
{
    buildLayout();
    // This must run after buildLayout: it dereferences every widget pointer and m_specFields,
    // which buildLayout fills last.
    connectReactions();
}

// Each reaction is a lambda capturing this, stored on the widget's callback or hooked through
// onClicked, so every handler runs as a member of this screen.
void TMainFrm::connectReactions()
{
    RG_LensForm->onClick = [this] { RG_LensFormClick(); };
    Rg_LensLeft->onClick = [this] { Rg_LensLeftClick(); };
    Rg_LensRight->onClick = [this] { Rg_LensRightClick(); };

    onClicked(Button_LeftHyouji, this, [this] { Button_LeftHyoujiClick(); });
    onClicked(Button_RightHyouji, this, [this] { Button_RightHyoujiClick(); });
    onClicked(Button1, this, [this] { Button1Click(); });
    onClicked(Kentou_Btn, this, [this] { Kentou_BtnClick(); });
    onClicked(Close_Btn, this, [this] { Close_BtnClick(); });
    onClicked(ClearButton, this, [this] { ClearButtonClick(); });

    Ed_Syamei->onFocusGained = [this] { Ed_SyameiEnter(); };
    Ed_Tantou->onFocusGained = [this] { Ed_TantouEnter(); };
    Ed_Tel->onFocusGained = [this] { Ed_TelEnter(); };
    Ed_Syamei->onFocusLost = [this] { Ed_SyameiExit(); };
    Ed_Tantou->onFocusLost = [this] { Ed_TantouExit(); };
    Ed_Tel->onFocusLost = [this] { Ed_TelExit(); };
    Ed_Syamei->onKeyPress = [this](char& key) { Ed_SyameiKeyPress(key); };
    Ed_Tantou->onKeyPress = [this](char& key) { Ed_TantouKeyPress(key); };
    Ed_Tel->onKeyPress = [this](char& key) { Ed_TelKeyPress(key); };

    // Typed characters only: an input method would commit text past the key filter.
    for (EntryField* f : m_specFields)
        f->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The key reaches each handler by reference, so a handler can rewrite it before the field sees
    // it.
    Ed_LensSize->onKeyPress = [this](char& key) { Ed_LensSizeKeyPress(key); };
    Ed_Yukoukei->onKeyPress = [this](char& key) { Ed_YukoukeiKeyPress(key); };
    Ed_LensSeido->onKeyPress = [this](char& key) { Ed_LensSeidoKeyPress(key); };
    Ed_Thickness->onKeyPress = [this](char& key) { Ed_ThicknessKeyPress(key); };
    Ed_ThicknessSeido->onKeyPress = [this](char& key) { Ed_ThicknessSeidoKeyPress(key); };
    Ed_Koujiku->onKeyPress = [this](char& key) { Ed_KoujikuKeyPress(key); };
    Ed_LeftAsu->onKeyPress = [this](char& key) { Ed_LeftAsuKeyPress(key); };
    Ed_LeftKuse->onKeyPress = [this](char& key) { Ed_LeftKuseKeyPress(key); };
    Ed_LeftNt->onKeyPress = [this](char& key) { Ed_LeftNtKeyPress(key); };
    Ed_LeftPV->onKeyPress = [this](char& key) { Ed_LeftPVKeyPress(key); };
    Ed_RightAsu->onKeyPress = [this](char& key) { Ed_RightAsuKeyPress(key); };
    Ed_RightKuse->onKeyPress = [this](char& key) { Ed_RightKuseKeyPress(key); };
    Ed_RightNt->onKeyPress = [this](char& key) { Ed_RightNtKeyPress(key); };
    Ed_RightPV->onKeyPress = [this](char& key) { Ed_RightPVKeyPress(key); };
}

// Indexes m_specFields by the enum's value, so it relies on buildLayout listing the fields in
// SpecField order.
EntryField* TMainFrm::specField(SpecField field) const
{
    return m_specFields[static_cast<size_t>(field)];
}

// Takes a snapshot of all SpecFieldCount field texts as std::string, plus the form item. That item
// is -1 whenever the group has no choice, as after FormShow or a clear.
SpecTexts TMainFrm::specTexts() const
{
    SpecTexts texts;
    for (int i = 0; i < SpecFieldCount; ++i)
        texts.text[static_cast<size_t>(i)] = m_specFields[static_cast<size_t>(i)]->text().toStdString();
    texts.lensFormIndex = RG_LensForm->itemIndex();
    return texts;
}

// The leading :: selects the free function, not this member, so the call does not recurse; the
// free function fills lensSpec from a fresh snapshot.
void TMainFrm::ConvertSpec()
{
    ::ConvertSpec(specTexts(), lensSpec);
}

void TMainFrm::FormShow()
{
    // While ShowDone is 0, the three radio-group reactions return at once, so anything LoadAll
    // changes does not trigger their prompts or resets.
    ShowDone = 0;
    LoadAll();
    ShowDone = 1;

    // The lens form and the surface kinds are chosen anew at every show.
    RG_LensForm->setItemIndex(-1);
    Rg_LensLeft->setItemIndex(-1);
    Rg_LensRight->setItemIndex(-1);

    // All six side accuracy fields are enabled again, undoing any disabling left by an earlier
    // aspheric choice; both surface buttons start disabled.
    for (EntryField* f : {Ed_LeftAsu, Ed_LeftKuse, Ed_LeftPV, Ed_RightAsu, Ed_RightKuse, Ed_RightPV})
        f->setEnabled(true);
    Button_LeftHyouji->setEnabled(false);
    Button_RightHyouji->setEnabled(false);

    // The side accuracies and the analysis results are zeroed before ConvertSpec reads the loaded
    // texts back into lensSpec.
    lensSpec.LeftAsu = lensSpec.LeftKuse = lensSpec.LeftPV = 0;
    lensSpec.RightAsu = lensSpec.RightKuse = lensSpec.RightPV = 0;
    lensSpec.LeftNt = lensSpec.RightNt = 0;
    analysis.LeftEndZ = analysis.RightEndZ = analysis.EdgeThickness = 0;

    Lb_KakudoLeft->setText(QStringLiteral("0"));
    Lb_KakudoRight->setText(QStringLiteral("0"));
    for (QLabel* label : {Lb_LeftRadius, Lb_LeftK, Lb_RightRadius, Lb_RightK})
        label->setText(QStringLiteral("0"));
    // Runs from 1 to 20 because the term arrays use indices 1–20 and leave index 0 unused.
    for (int i = 1; i <= 20; ++i)
        for (QLabel* label : {Lb_LeftA[i], Lb_LeftE[i], Lb_RightA[i], Lb_RightE[i]})
            label->setText(QStringLiteral("0"));

    ConvertSpec();

    // ask returns true on an affirmative answer; only then does focus move to the lens size field.
    if (appDialogs().ask(QStringLiteral("１０mmから９０ｍｍまでの間でレンズサイズを入力して下さい　　"),
                         QStringLiteral("レンズサイズ")))
        focusTo(Ed_LensSize);
}

void TMainFrm::FormClose()
{
    // Closing saves the inputs, and afterClose then ends the application.
    SaveAll();
}

void TMainFrm::afterClose()
{
    EndApplication();
}

void TMainFrm::RG_LensFormClick()
{
    // Ignored during the show-time load; see ShowDone.
    if (ShowDone == 0)
        return;
    struct FormRow {
        const char* keijou;
        const char* left;
        const char* right;
        int rightItem;  // item of Rg_LensRight selected with the form, −1 for none
    };
    // Rows follow the radio items' order in specPanel. For example, choosing 平凸 (index 1) labels
    // the sides 凸面 and 平面 and selects item 2, the plane, on Rg_LensRight.
    static const FormRow rows[] = {
        {"両凸", "凸面", "凸面", -1},
        {"平凸", "凸面", "平面", 2},
        {"メニスカス", "凸面", "凹面", 1},
        {"両凹", "凹面", "凹面", -1},
    };
    const int index = RG_LensForm->itemIndex();
    const FormRow& form = rows[index];
    // Both walks depend on the form: the graphs show only sides of the lens as it now stands.
    if (index != lensSpec.LensForm) {
        LeftSeries.clear();
        RightSeries.clear();
    }
    lensSpec.LensForm = index;
    Lb_Keijou->setText(QString::fromUtf8(form.keijou));
    Lbleft->setText(QString::fromUtf8(form.left));
    Lbright->setText(QString::fromUtf8(form.right));
    if (form.rightItem >= 0)
        Rg_LensRight->setItemIndex(form.rightItem);
    // The callback may be unset, so it is checked before the call.
    if (onSeriesChanged)
        onSeriesChanged();
    if (appDialogs().ask(QStringLiteral("レンズの左側を選択して下さい"), QStringLiteral("レンズの左側を選択")))
        focusTo(Ed_LensSeido);
}

void TMainFrm::Rg_LensLeftClick()
{
    if (ShowDone == 0)
        return;
    // Item 0 is aspheric: the spherical accuracy fields are zeroed and locked, and only PV stays
    // editable. Indices 1–3 of each accuracy family are the left side's caption, value and unit
    // labels.
    if (Rg_LensLeft->itemIndex() == 0) {
        lensSpec.LeftMode = 4;
        Lb_LeftLens->setText(QStringLiteral("非球面"));
        LbLeftAS->setText(QStringLiteral("非球面"));
        for (EntryField* f : {Ed_LeftAsu, Ed_LeftKuse, Ed_LeftNt}) {
            f->setText(QStringLiteral("0"));
            f->setEnabled(false);
        }
        Ed_LeftPV->setEnabled(true);
        for (int i = 1; i <= 3; ++i)
            for (QLabel* label : {Lb_Asu[i], Lb_Kuse[i], Lb_Nyuton[i]})
                label->setText(TwoSpaces);
    } else {
        // Spherical is the reverse: the three accuracy fields are enabled, PV is locked, and the
        // left PV labels are blanked. Labels blanked by the other branch are not rewritten here.
        lensSpec.LeftMode = 5;
        Lb_LeftLens->setText(QStringLiteral("球面"));
        LbLeftAS->setText(QStringLiteral("球面"));
        for (EntryField* f : {Ed_LeftAsu, Ed_LeftKuse, Ed_LeftNt})
            f->setEnabled(true);
        Ed_LeftPV->setEnabled(false);
        for (QLabel* label : {Lb_AsuPV, Lb_AsuPV2, Lb_Tani})
            label->setText(TwoSpaces);
    }
    // A plano-convex lens has a fixed plane on the right, so the right group is set for the user
    // and the prompt skips straight to thickness.
    if (FormOf(lensSpec.LensForm) == LensForm::PlanoConvex) {
        Rg_LensRight->setItemIndex(2);
        Lb_LensRight->setText(QStringLiteral("平面"));
        LbrightAS->setText(QStringLiteral("平面"));
        if (appDialogs().ask(QStringLiteral("レンズの中心厚を入力して下さい"), QStringLiteral("レンズの中心厚を選択")))
            focusTo(Ed_Thickness);
    } else {
        appDialogs().ask(QStringLiteral("レンズの右側を選択して下さい"), QStringLiteral("レンズの右側を選択"));
    }
}

void TMainFrm::Rg_LensRightClick()
{
    // For plano-convex the right side was already fixed to plane, so clicks on this group change
    // nothing.
    if (ShowDone == 0 || FormOf(lensSpec.LensForm) == LensForm::PlanoConvex)
        return;
    if (Rg_LensRight->itemIndex() == 0) {
        lensSpec.RightMode = 6;
        Lb_LensRight->setText(QStringLiteral("非球面"));
        LbrightAS->setText(QStringLiteral("非球面"));
        for (EntryField* f : {Ed_RightAsu, Ed_RightKuse, Ed_RightNt}) {
            f->setText(QStringLiteral("0"));
            f->setEnabled(false);
        }
        Ed_RightPV->setEnabled(true);
        // Indices 4–6 of each accuracy family are the right side's labels, which summaryGrid
        // builds with base 3.
        for (int i = 4; i <= 6; ++i)
            for (QLabel* label : {Lb_Asu[i], Lb_Kuse[i], Lb_Nyuton[i]})
                label->setText(TwoSpaces);
    } else {
        lensSpec.RightMode = 7;
        Lb_LensRight->setText(QStringLiteral("球面"));
        LbrightAS->setText(QStringLiteral("球面"));
        for (EntryField* f : {Ed_RightAsu, Ed_RightKuse, Ed_RightNt})
            f->setEnabled(true);
        Ed_RightPV->setEnabled(false);
        for (QLabel* label : {Lb_AsuPV4, Lb_AsuPV5, Lb_Tani2})
            label->setText(TwoSpaces);
    }
    if (appDialogs().ask(QStringLiteral("レンズの中心厚を入力して下さい"), QStringLiteral("レンズの中心厚を選択")))
        focusTo(Ed_Thickness);
}

void TMainFrm::Button_LeftHyoujiClick()
{
    // Only the left surface button saves before checking; each button opens its callback only when
    // CheckSpec passes and the callback is set.
    SaveAll();
    if (CheckSpec() && onLeftSurface)
        onLeftSurface();
}

void TMainFrm::Button_RightHyoujiClick()
{
    if (CheckSpec() && onRightSurface)
        onRightSurface();
}

void TMainFrm::Button1Click()
{
    if (CheckSpec() && onDrawing)
        onDrawing();
}

// Kentou_Btn stays disabled; the results screen is filled by every analysis all the same.
void TMainFrm::Kentou_BtnClick()
{
    if (CheckSpec() && onStudy)
        onStudy();
}

void TMainFrm::Close_BtnClick()
{
    // The screen closes only on an affirmative answer, which leads on to FormClose.
    if (appDialogs().ask(QStringLiteral("「シラヴォクス」を終了しますか?"), QStringLiteral("終了通知")))
        closeScreen();
}

void TMainFrm::ClearButtonClick()
{
    if (!appDialogs().ask(QStringLiteral("全ての入力値を消去しますか？"), QStringLiteral("入力値消去")))
        return;
    // Fields are set to a single space rather than emptied. lensSpec and the customer fields are
    // left as they are.
    const QString space = QStringLiteral(" ");
    Ed_LensSize->setText(space);
    Ed_Yukoukei->setText(space);
    Ed_LensSeido->setText(space);
    RG_LensForm->setItemIndex(-1);
    Rg_LensLeft->setItemIndex(-1);
    Rg_LensRight->setItemIndex(-1);
    for (EntryField* f : {Ed_Thickness, Ed_ThicknessSeido, Ed_Koujiku, Ed_LeftAsu, Ed_LeftKuse, Ed_LeftNt, Ed_LeftPV,
                          Ed_RightAsu, Ed_RightKuse, Ed_RightNt, Ed_RightPV})
        f->setText(space);
}

// Customer fields: aqua while focused, Enter moves round the three.
void TMainFrm::Ed_SyameiEnter() { Ed_Syamei->setBackgroundColor(Aqua); }
void TMainFrm::Ed_TantouEnter() { Ed_Tantou->setBackgroundColor(Aqua); }
void TMainFrm::Ed_TelEnter() { Ed_Tel->setBackgroundColor(Aqua); }
void TMainFrm::Ed_SyameiExit() { Ed_Syamei->resetBackgroundColor(); }
void TMainFrm::Ed_TantouExit() { Ed_Tantou->resetBackgroundColor(); }
void TMainFrm::Ed_TelExit() { Ed_Tel->resetBackgroundColor(); }

void TMainFrm::Ed_SyameiKeyPress(char& key)
{
    // Key 13 is carriage return, so Enter moves focus round the ring Syamei → Tantou → Tel →
    // Syamei.
    if (key == 13)
        focusTo(Ed_Tantou);
}

void TMainFrm::Ed_TantouKeyPress(char& key)
{
    if (key == 13)
        focusTo(Ed_Tel);
}

void TMainFrm::Ed_TelKeyPress(char& key)
{
    if (key == 13)
        focusTo(Ed_Syamei);
}
