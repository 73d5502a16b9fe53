// The surface entry screen shared by the left and right twins.
#pragma once

#include "lens/lensspec.h"
#include "platform/ui/screen.h"
#include "surface/prescription.h"

#include <array>
#include <functional>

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

    // The main screen's lens as the road passes it.
    std::function<const LensSpec&()> lens;
    // Told when the prescription has been read, before its rim sag is judged; then when the
    // surface passed, before the screen saves and closes: the road analyses and publishes it.
    std::function<void(Side, const SurfacePrescription&)> onPrescriptionRead;
    std::function<void(Side, const SurfacePrescription&)> onFinished;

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
    // 入力完了: true when the surface passed and the screen closed.
    bool Finish();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void buildLayout();
    void enterKey(EntryField* field, char& key);
    void focusMantissa(int n);
    void clearTerms(size_t first);  // the mantissas and exponents first, first + 2, … 20 := "0"
    int surfaceMode() const;  // LeftMode or RightMode
    const LensSpec& spec() const;
    QString sideName() const;
};
