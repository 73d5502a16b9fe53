// The walk's work on a block of samples side by side, built once per instruction set: for the
// baseline one and, on x86-64, for AVX, whose vectors hold twice the samples. Both give the
// same bits: the same operations in the same order on each sample.
#pragma once

// Samples per block.
inline constexpr int KernelBlock = 8;

// What the fast evaluation needs of a surface.
struct EvaluatorTerms {
    double c;
    double c2;
    double onePlusK;
    double a2;
    double twoA2;
    int last;           // highest order with a non-zero coefficient
    const double* a;    // a_i by order, 0 … 20
    const double* ia;   // i × a_i by order
    const double* iia;  // (i − 1) × i × a_i by order
};

// The figures' constants of one walk.
struct FigureTerms {
    double inverseR;  // 1/R of the best-fit sphere; 0 for a flat one
    double sign;      // −1 on a convex side, +1 on a concave one
    double rim;       // h
};

// The figures' extremes so far, per position in the block, over the samples up to the rim.
struct FigureExtremes {
    double low[KernelBlock];
    double high[KernelBlock];
    double steepest[KernelBlock];
    long long inside[KernelBlock];       // some sample taken (all bits)
    long long noDeparture[KernelBlock];  // samples whose departure is no number
    long long noSlope[KernelBlock];      // samples whose slope departure is not finite
};

// Z, Z′ and Z″ of each sample, each bit for bit what FastEvaluator::operator() gives.
//
// PrepareFigures: the departure of each sample from the best-fit sphere into departure, the
// extremes taken on; true when a sample may be locally more curved than bar (κ = sign·Z″·cos³θ,
// weighed as κ² = Z″²/(1 + Z′²)³ with room for rounding), false only when none can be.
namespace BaselineKernels {
void EvaluateBlock(const EvaluatorTerms& terms, const double* Y, double* Z, double* slope, double* second);
bool PrepareFigures(const FigureTerms& terms, double bar, FigureExtremes& extremes, const double* Y, const double* Z,
                    const double* slope, const double* second, double* departure);
} // namespace BaselineKernels

namespace AvxKernels {
void EvaluateBlock(const EvaluatorTerms& terms, const double* Y, double* Z, double* slope, double* second);
bool PrepareFigures(const FigureTerms& terms, double bar, FigureExtremes& extremes, const double* Y, const double* Z,
                    const double* slope, const double* second, double* departure);
} // namespace AvxKernels

// Whether this processor runs the AVX build.
bool KernelsUseAvx();

// The build this processor runs.
void EvaluateBlock(const EvaluatorTerms& terms, const double* Y, double* Z, double* slope, double* second);
bool PrepareFigures(const FigureTerms& terms, double bar, FigureExtremes& extremes, const double* Y, const double* Z,
                    const double* slope, const double* second, double* departure);
