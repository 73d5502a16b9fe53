// Prescription conversion and the rim sag.
#include "surface/prescription.h"

#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Only the radius is set, so every other field keeps its default.
SurfacePrescription sphere(double radius)
{
    SurfacePrescription p;
    p.Radius = radius;
    return p;
}

TEST(RimSag, SphereOnA20mmLens)
{
    SurfacePrescription p = sphere(50);
    const double z = ComputeEdgeSag(p, 20);
    EXPECT_DOUBLE_EQ(z, 1.0102051443364382);
    // EdgeSag is stored in whole 0.0001 steps: 1.0102051… becomes 10102 × 0.0001, while the
    // returned value keeps full precision.
    EXPECT_EQ(p.EdgeSag, 10102 * 0.0001);
    EXPECT_EQ(FloatToStr(p.EdgeSag), "1.0102");
}

TEST(RimSag, ParaboloidHasItsClosedForm)
{
    SurfacePrescription p = sphere(40);
    p.K = -1;
    // With K = −1 the sag is h²/2R, which is 225/80 = 2.8125.
    EXPECT_DOUBLE_EQ(RimSag(p, 15), 15.0 * 15.0 / (2 * 40));
}

TEST(RimSag, FirstOrderTermCountsAtTheRim)
{
    SurfacePrescription p = sphere(50);
    p.A[1] = -0.1585502565845;
    p.E[1] = 2;
    // effective(i) is A[i]·10^(−E[i]): here −0.1585… × 10^−2.
    EXPECT_DOUBLE_EQ(p.effective(1), -0.001585502565845);
    // RimSag takes the semi-diameter, so 10 here matches ComputeEdgeSag on a 20 mm lens; the
    // first-order term adds −0.001585… × 10.
    EXPECT_DOUBLE_EQ(RimSag(p, 10), 1.0102051443364382 - 0.01585502565845);
}

TEST(RimSag, SmallNegativeSagTruncatesToZeroButStaysNegative)
{
    SurfacePrescription p = sphere(1e12);  // flat: only the first-order term counts
    p.A[1] = -0.00001;
    p.E[1] = 0;
    const double z = ComputeEdgeSag(p, 10);  // h = 5: −0.00005
    EXPECT_LT(z, 0);
    EXPECT_EQ(p.EdgeSag, 0.0);
}

TEST(RimSag, NoNumberForRadiusZeroOrOutsideTheConic)
{
    // A zero radius and a semi-diameter beyond the sphere's reach both give NaN instead of a sag.
    EXPECT_TRUE(std::isnan(RimSag(sphere(0), 10)));
    EXPECT_TRUE(std::isnan(RimSag(sphere(8), 10)));  // h beyond the sphere
    SurfacePrescription p = sphere(0);
    ComputeEdgeSag(p, 20);
    EXPECT_TRUE(std::isnan(p.EdgeSag));
}

TEST(Effective, ExponentAsTyped)
{
    SurfacePrescription p;
    p.A[3] = 2;
    p.E[3] = -3;
    p.A[4] = 5;
    p.E[4] = 0.5;
    EXPECT_DOUBLE_EQ(p.effective(3), 2000);
    EXPECT_DOUBLE_EQ(p.effective(4), 5 / std::sqrt(10.0));
}

TEST(ReadPrescription, ConvertsInOrderAndStopsAtTheFirstBadText)
{
    PrescriptionTexts t;
    t.radius = "55.235668";
    t.k = "-0.15855025";
    t.hosei = 3;
    for (size_t i = 1; i <= 20; ++i) {
        t.a[i] = "0";
        t.e[i] = "2";
    }
    t.a[7] = "1.5";
    SurfacePrescription p;
    ReadPrescription(t, p);
    EXPECT_EQ(p.Radius, 55.235668);
    EXPECT_EQ(p.K, -0.15855025);
    EXPECT_EQ(p.Hosei, 3);
    EXPECT_EQ(p.A[7], 1.5);
    EXPECT_EQ(p.E[20], 2);

    t.e[7] = "";  // an empty exponent is a conversion error
    t.a[20] = "9";
    // Setting E[1] shows that exponents before the bad index 7 are still converted.
    t.e[1] = "4";
    SurfacePrescription q;
    EXPECT_THROW(ReadPrescription(t, q), ConversionError);
    EXPECT_EQ(q.A[20], 9);  // every mantissa was read before the exponents
    EXPECT_EQ(q.E[1], 4);
    EXPECT_EQ(q.E[8], 0);   // later exponents untouched
}

} // namespace
