// The main screen: lens specification, confirmation panel and customer fields.
#pragma once

#include "platform/ui/screen.h"
#include "lens/lensspec.h"
#include "surface/analysis.h"

#include <array>
#include <functional>

class EntryField;
class QGridLayout;
class QLayout;
class QLabel;
class QPushButton;
class RadioGroup;

class TMainFrm : public Screen {
    Q_OBJECT
public:
    TMainFrm();

    // Main entry fields, each through the numeric key filter.
    EntryField* Ed_LensSize;
    EntryField* Ed_Yukoukei;
    EntryField* Ed_LensSeido;
    EntryField* Ed_Thickness;
    EntryField* Ed_ThicknessSeido;
    EntryField* Ed_Koujiku;
    EntryField* Ed_LeftAsu;
    EntryField* Ed_LeftKuse;
    EntryField* Ed_LeftNt;
    EntryField* Ed_LeftPV;
    EntryField* Ed_RightAsu;
    EntryField* Ed_RightKuse;
    EntryField* Ed_RightNt;
    EntryField* Ed_RightPV;

    RadioGroup* RG_LensForm;
    RadioGroup* Rg_LensLeft;
    RadioGroup* Rg_LensRight;

    // Side panels.
    QLabel* Lbleft;
    QLabel* Lbright;
    QLabel* LbLeftAS;
    QLabel* LbrightAS;

    // Confirmation panel. Numbered families are indexed by their number (index 0 unused).
    QLabel* Lb_LensSize;
    QLabel* Lb_Yukoukei;
    QLabel* Lb_LensSizeSeido;
    QLabel* Lb_Keijou;
    QLabel* Lb_Thickness;
    QLabel* Lb_ThicknessSeido;
    QLabel* Lb_Koujiku;
    QLabel* Lb_LeftLens;
    QLabel* Lb_LensRight;
    QLabel* Lb_KakudoLeft;
    QLabel* Lb_KakudoRight;
    std::array<QLabel*, 7> Lb_Asu{};     // 1–3 left, 4–6 right
    std::array<QLabel*, 7> Lb_Kuse{};
    std::array<QLabel*, 7> Lb_Nyuton{};
    QLabel* Lb_AsuPV;
    QLabel* Lb_AsuPV2;
    QLabel* Lb_Tani;
    QLabel* Lb_AsuPV4;
    QLabel* Lb_AsuPV5;
    QLabel* Lb_Tani2;
    QLabel* Lb_LeftRadius;
    QLabel* Lb_LeftK;
    std::array<QLabel*, 21> Lb_LeftA{};  // 1–20
    std::array<QLabel*, 21> Lb_LeftE{};
    QLabel* Lb_RightRadius;
    QLabel* Lb_RightK;
    std::array<QLabel*, 21> Lb_RightA{};
    std::array<QLabel*, 21> Lb_RightE{};
    QPushButton* Button_LeftHyouji;
    QPushButton* Button_RightHyouji;

    // Customer fields: free text, not stored.
    EntryField* Ed_Syamei;
    EntryField* Ed_Tantou;
    EntryField* Ed_Tel;

    QPushButton* Button1;
    QPushButton* Close_Btn;
    QPushButton* ClearButton;
    QPushButton* Kentou_Btn;

    LensSpec lensSpec;
    // 0 while the show-time load runs: the radio-group reactions then do nothing.
    int ShowDone = 0;
    // The surface analysis: its state, the coefficients of the surface being analysed,
    // the move counts of the latest run and each side's recorded profile.
    AnalysisState analysis;
    ActiveCoefficients activeCoefficients;
    BandMoveCounts bandMoveCounts{};
    SagProfile LeftProfile;
    SagProfile RightProfile;
    // Each side's walk as the analysis graphs draw it; empty until the side is analysed.
    SideSeries LeftSeries;
    SideSeries RightSeries;
    // Told when a form change has cleared them: whoever draws them redraws.
    std::function<void()> onSeriesChanged;
    // What the buttons open once the check has passed, answered by the road.
    std::function<void()> onLeftSurface;   // 左側
    std::function<void()> onRightSurface;  // 右側
    std::function<void()> onDrawing;       // 図面表示
    std::function<void()> onStudy;         // the results screen

    EntryField* specField(SpecField field) const;
    SpecTexts specTexts() const;

    void ConvertSpec();
    bool CheckSpec();

    void RG_LensFormClick();
    void Rg_LensLeftClick();
    void Rg_LensRightClick();
    void Button_LeftHyoujiClick();
    void Button_RightHyoujiClick();
    void Button1Click();
    void Kentou_BtnClick();
    void Close_BtnClick();
    void ClearButtonClick();

    void Ed_SyameiEnter();
    void Ed_TantouEnter();
    void Ed_TelEnter();
    void Ed_SyameiExit();
    void Ed_TantouExit();
    void Ed_TelExit();
    void Ed_SyameiKeyPress(char& key);
    void Ed_TantouKeyPress(char& key);
    void Ed_TelKeyPress(char& key);

    // Guided entry: Enter in each main field fills the confirmation panel and asks for the next input.
    void Ed_LensSizeKeyPress(char& key);
    void Ed_YukoukeiKeyPress(char& key);
    void Ed_LensSeidoKeyPress(char& key);
    void Ed_ThicknessKeyPress(char& key);
    void Ed_ThicknessSeidoKeyPress(char& key);
    void Ed_KoujikuKeyPress(char& key);
    void Ed_LeftAsuKeyPress(char& key);
    void Ed_LeftKuseKeyPress(char& key);
    void Ed_LeftNtKeyPress(char& key);
    void Ed_LeftPVKeyPress(char& key);
    void Ed_RightAsuKeyPress(char& key);
    void Ed_RightKuseKeyPress(char& key);
    void Ed_RightNtKeyPress(char& key);
    void Ed_RightPVKeyPress(char& key);

protected:
    void FormShow() override;
    void FormClose() override;
    void afterClose() override;

private:
    void buildLayout();
    QWidget* specPanel();
    QWidget* customerPanel();
    QLayout* buttonRow();
    QWidget* confirmationPanel();
    QGridLayout* summaryGrid();
    void connectReactions();
    bool checkPresence();
    bool checkRanges();
    // The numeric filter for a main field; true when the key is an accepted Enter.
    static bool enterAccepted(EntryField* field, char& key);
    void askForRightSide();

    std::array<EntryField*, SpecFieldCount> m_specFields{};
};

extern TMainFrm* MainFrm;
