// The results screen: X-axis moves per 1 mm band and the inflection result of each surface.
#pragma once

#include "platform/ui/screen.h"
#include "surface/movecount.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

class TKentou_Frm : public Screen {
    Q_OBJECT
public:
    TKentou_Frm();

    QGroupBox* Panel1;
    QGroupBox* Panel2;
    std::array<QLabel*, 51> Lb_Left{};   // 1–50: bands 0–49
    std::array<QLabel*, 51> Lb_Right{};
    QLabel* Lb_Henkyoku;
    QLabel* Lb_ok;
    QLabel* Lb_HenkyokuRight;
    QLabel* Lb_okRight;
    QPushButton* Button1;

    // side 1 writes the left labels, any other the right ones; the other side's stay.
    void ShowBandCounts(int side, const BandMoveCounts& counts);
    // found: "偏曲点あり。" and the height Y (mm) truncated to 0.1; otherwise "偏曲点はありません。", "ＯＫ！".
    void ShowInflection(int side, bool found, double Y);
    void Button1Click();
};

extern TKentou_Frm* Kentou_Frm;
