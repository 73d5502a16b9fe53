// Surface prescription: conversion and the rim sag.
#include "surface/prescription.h"

#include "platform/numbers.h"
#include "surface/sag.h"

#include <cmath>

double SurfacePrescription::effective(int i) const
{
    // E holds a magnitude, so it is negated: A_i = 1.5 with E_i = 5 gives 1.5e-5.
    return std::pow(10.0, -E[static_cast<size_t>(i)]) * A[static_cast<size_t>(i)];
}

void ReadPrescription(const PrescriptionTexts& t, SurfacePrescription& p)
{
    p.Radius = StrToFloat(t.radius);
    p.K = StrToFloat(t.k);
    p.Hosei = t.hosei;
    for (size_t i = 1; i <= 20; ++i)
        p.A[i] = StrToFloat(t.a[i]);
    for (size_t i = 1; i <= 20; ++i)
        p.E[i] = StrToFloat(t.e[i]);
}

double RimSag(const SurfacePrescription& p, double h)
{
    double z = EvaluateConic(1.0 / p.Radius, p.K, h).z;
    // Starting at i = 1 includes the first-order term, which the sampled profile in sag.cpp leaves
    // out.
    for (int i = 1; i <= 20; ++i)
        z += p.effective(i) * std::pow(h, i);
    return z;
}

double ComputeEdgeSag(SurfacePrescription& p, double lensSize)
{
    const double z = RimSag(p, lensSize * 0.5);
    // Only the stored copy is truncated, and the returned sag keeps full precision.
    p.EdgeSag = TruncStep(z, 4);
    return z;
}
