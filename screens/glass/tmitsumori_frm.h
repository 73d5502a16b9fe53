// The glass maker selection screen; its four value labels hold the glass record.
#pragma once

#include "platform/ui/screen.h"

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class RadioGroup;

class TMitsumori_Frm : public Screen {
    Q_OBJECT
public:
    TMitsumori_Frm();

    QLabel* Label1;
    RadioGroup* RG_Kiji;
    QLabel* Label3;  // "メーカー名＝"
    QLabel* Label2;  // "生地名＝"
    QLabel* Label4;  // "屈折率＝"
    QLabel* Label5;  // "アッベ数＝"
    QLabel* Label6;  // maker
    QLabel* Label7;  // glass name
    QLabel* Label8;  // nd
    QLabel* Label9;  // vd
    QPushButton* Button1;

    // Closing the selection: the road repaints the sheet with the glass.
    std::function<void()> onClose;

    // 見積書作成 on the drawing: shown, with the question to choose a maker.
    void Open();
    void RG_KijiClick();
    void Button1Click();

    // The glass record: maker, glass name, nd and vd, as the labels hold them.
    std::array<QString, 4> glassRecord() const;
    // A maker's entry screen closing with its glass: the record into the labels.
    void setGlassRecord(const std::array<QString, 4>& record);
};

extern TMitsumori_Frm* Mitsumori_Frm;
