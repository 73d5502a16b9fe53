// Conversion of the main screen's texts into LensSpec.
#include "lens/lensspec.h"

#include "platform/numbers.h"

// Each member is written as soon as its text converts, so the order of these lines decides which
// members a ConversionError leaves refreshed and which it leaves untouched.
void ConvertSpec(const SpecTexts& t, LensSpec& spec)
{
    using F = SpecField;
    spec.LensSize = StrToFloat(t[F::LensSize]);
    spec.Yukoukei = StrToFloat(t[F::Yukoukei]);
    spec.LensSeido = StrToFloat(t[F::LensSeido]);
    // The selection is copied as it stands, so −1 (none chosen) reaches the spec unchecked.
    spec.LensForm = t.lensFormIndex;
    spec.Thickness = StrToFloat(t[F::Thickness]);
    spec.ThicknessSeido = StrToFloat(t[F::ThicknessSeido]);
    // An integer field: a text with a point, such as "1.5", throws here.
    spec.Koujiku = StrToInt(t[F::Koujiku]);
    spec.LeftAsu = StrToInt(t[F::LeftAsu]);
    spec.LeftKuse = StrToInt(t[F::LeftKuse]);
    spec.LeftNt = StrToFloat(t[F::LeftNt]);
    // The PV fields drop the fraction toward zero: "1.9" gives 1, "-2.7" gives −2.
    spec.LeftPV = StrToFloatTruncated(t[F::LeftPV]);
    spec.RightAsu = StrToInt(t[F::RightAsu]);
    spec.RightKuse = StrToInt(t[F::RightKuse]);
    spec.RightNt = StrToFloat(t[F::RightNt]);
    spec.RightPV = StrToFloatTruncated(t[F::RightPV]);
}
