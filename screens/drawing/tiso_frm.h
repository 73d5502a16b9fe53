// The ISO 10110 codes of the current lens: material 0/ to 2/, each side's 3/ to 6/, coating and
// chamfer, and the drawing number. An empty field takes the lens's default, shown in grey.
#pragma once

#include "files/lensfile.h"
#include "lens/isocodes.h"
#include "platform/ui/screen.h"

#include <array>
#include <functional>

class EntryField;
class QLabel;
class QPushButton;

class TIso_Frm : public Screen {
    Q_OBJECT
public:
    TIso_Frm();

    // The lens the screens hold now, whose defaults the empty fields show; and what is told of
    // each accepted edit (the drawn lens's sheet shows it at once). Both set by the road.
    std::function<LensFile()> lensNow;
    std::function<void()> onCodesChanged;

    EntryField* Ed_IsoZuban;
    EntryField* Ed_IsoStress;
    EntryField* Ed_IsoBubbles;
    EntryField* Ed_IsoInhomogeneity;
    // Left then right: 3/, 4/, 5/, 6/, coating, chamfer.
    std::array<EntryField*, 6> Ed_IsoLeft{};
    std::array<EntryField*, 6> Ed_IsoRight{};
    QLabel* Lb_IsoDefaults;  // where each default came from
    QPushButton* Btn_IsoClose;

    // The codes the fields hold; a text not in its code's form is left out (it never reaches a
    // file or a sheet), the field showing it in red until mended.
    IsoCodes codes() const;
    void setCodes(const IsoCodes& codes);
    // The defaults of the lens the screens hold now, as grey texts in the empty fields.
    void refreshDefaults();
    // Refuses a text not in its code's form with a message that shows an example; true when it is.
    bool checkField(EntryField* field);

protected:
    void FormShow() override;

private:
    IsoCode codeOf(const EntryField* field) const;
};

extern TIso_Frm* Iso_Frm;
