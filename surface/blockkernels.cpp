// The block kernels for the baseline instruction set, and the choice between the builds.
#include "surface/blockkernels.h"

namespace BaselineKernels {
#include "surface/blockkernels.inc"
} // namespace BaselineKernels

// Without SIRAVOX_AVX_KERNELS this is always false, so both dispatchers below always run the
// baseline build.
bool KernelsUseAvx()
{
#if defined(SIRAVOX_AVX_KERNELS)
    // The processor is asked once, on the first call; the static keeps the answer for every later
    // block.
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
#else
    return false;
#endif
}

void EvaluateBlock(const EvaluatorTerms& terms, const double* Y, double* Z, double* slope, double* second)
{
#if defined(SIRAVOX_AVX_KERNELS)
    // The AVX build runs only when it was compiled in and the processor supports it. Either way
    // the header promises the same bits, so the choice changes speed, not results.
    if (KernelsUseAvx())
        return AvxKernels::EvaluateBlock(terms, Y, Z, slope, second);
#endif
    BaselineKernels::EvaluateBlock(terms, Y, Z, slope, second);
}

bool PrepareFigures(const FigureTerms& terms, double bar, FigureExtremes& extremes, const double* Y, const double* Z,
                    const double* slope, const double* second, double* departure)
{
#if defined(SIRAVOX_AVX_KERNELS)
    if (KernelsUseAvx())
        return AvxKernels::PrepareFigures(terms, bar, extremes, Y, Z, slope, second, departure);
#endif
    return BaselineKernels::PrepareFigures(terms, bar, extremes, Y, Z, slope, second, departure);
}
