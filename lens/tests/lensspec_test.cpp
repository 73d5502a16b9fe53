// Conversion of the main screen's texts into LensSpec.
#include "lens/lensspec.h"

#include "platform/numbers.h"

#include <gtest/gtest.h>

namespace {

// The texts in SpecField order. Yukoukei is larger than LensSize here, which conversion accepts;
// only the range check judges it.
SpecTexts initialTexts()
{
    SpecTexts t;
    t.text = {"10.600", "18.601", "0.03", "2.25", "0.05", "150", "1", "2", "2.5", "1.9", "3", "4", "5", "-2.7"};
    t.lensFormIndex = 2;
    return t;
}

TEST(ConvertSpec, ConvertsEveryMemberWithASource)
{
    LensSpec spec;
    // Set beforehand so the test can see ConvertSpec leaves them alone.
    spec.LeftMode = 4;
    spec.RightMode = 7;
    ConvertSpec(initialTexts(), spec);
    EXPECT_EQ(spec.LensSize, 10.6);
    EXPECT_EQ(spec.Yukoukei, 18.601);
    EXPECT_EQ(spec.LensSeido, 0.03);
    EXPECT_EQ(spec.LensForm, 2);
    EXPECT_EQ(spec.Thickness, 2.25);
    EXPECT_EQ(spec.ThicknessSeido, 0.05);
    EXPECT_EQ(spec.Koujiku, 150);
    EXPECT_EQ(spec.LeftAsu, 1);
    EXPECT_EQ(spec.LeftKuse, 2);
    EXPECT_EQ(spec.LeftNt, 2.5);
    EXPECT_EQ(spec.LeftPV, 1);  // truncated toward zero
    EXPECT_EQ(spec.RightAsu, 3);
    EXPECT_EQ(spec.RightKuse, 4);
    EXPECT_EQ(spec.RightNt, 5.0);
    EXPECT_EQ(spec.RightPV, -2);
    EXPECT_EQ(spec.LeftMode, 4);  // no source: untouched
    EXPECT_EQ(spec.RightMode, 7);
}

TEST(ConvertSpec, StopsAtTheFirstTextThatDoesNotConvert)
{
    SpecTexts texts = initialTexts();
    // Koujiku comes before LeftAsu in declaration order, so the throw here must leave LeftAsu's 99
    // in place.
    texts[SpecField::Koujiku] = "1.5";  // a point in a whole-number field
    texts[SpecField::LeftAsu] = "7";
    LensSpec spec;
    spec.LeftAsu = 99;
    try {
        ConvertSpec(texts, spec);
        FAIL() << "converted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.text(), "1.5");
        EXPECT_EQ(e.kind(), ConversionError::Kind::Integer);
    }
    EXPECT_EQ(spec.ThicknessSeido, 0.05);  // earlier members refreshed
    // Koujiku is never written, so it keeps the LensSpec default of 0.
    EXPECT_EQ(spec.Koujiku, 0);
    EXPECT_EQ(spec.LeftAsu, 99);  // later ones as they were
}

TEST(ConvertSpec, TheSpaceLeftByClearingDoesNotConvert)
{
    SpecTexts texts = initialTexts();
    // The presence check takes a space as filled; conversion is what refuses it.
    texts[SpecField::LensSize] = " ";
    LensSpec spec;
    EXPECT_THROW(ConvertSpec(texts, spec), ConversionError);
    EXPECT_EQ(spec.LensSize, 0.0);
}

} // namespace
