// The surface entry screen shared by the left and right twins.
#pragma once

#include "platform/ui/screen.h"
#include "surface/prescription.h"

#include <array>

class EntryField;
class QGroupBox;
class QLabel;
class QPushButton;
class RadioGroup;

enum class Side { Left = 1, Right = 2 };

class TSurfaceFrm : public Screen {
    Q_OBJECT
public:
    TSurfaceFrm(Side side, const QString& name, const QString& title);

    const Side side;
    SurfacePrescription prescription;

    EntryField* EdRadius;
    QGroupBox* AspPanel;
    EntryField* EdK;
    QLabel* LbZ;
    RadioGroup* RgHosei;
    QPushButton* ClearButton;
    QGroupBox* Hosei_Kisuu;  // odd orders
    QGroupBox* Hosei_Guusu;  // even orders
    std::array<EntryField*, 21> EdA{};  // mantissas 1–20
    std::array<EntryField*, 21> EdE{};  // exponents 1–20
    QPushButton* EndButton;

    bool CheckPrescription();
    void ReadPrescription();
    bool LoadPrescription();
    void ClearOddTerms();
    void ClearEvenTerms();
    // Rim sag of a lens of the given size (mm); sets EdgeSag and the Z label, returns the untruncated sag.
    double ComputeEdgeSag(double lensSize);

    void HoseiClick();
    void ClearClick();
    void Finish();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildLayout();
    void enterKey(EntryField* field, char& key);
    void focusMantissa(int n);
    void clearTerms(size_t first);  // the mantissas and exponents first, first + 2, … 20 := "0"
    int surfaceMode() const;  // LeftMode or RightMode
    QString sideName() const;
};
