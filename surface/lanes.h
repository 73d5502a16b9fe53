// A few samples side by side in the compiler's own vectors: written out, the walk's arithmetic
// stays in registers, where the compiler left to itself spills it sample by sample.
#pragma once

#include <cmath>
#include <cstring>

// As wide as the baseline instruction set goes, so that a lane group is one register.
using Lanes = double __attribute__((vector_size(2 * sizeof(double))));
using LaneMask = decltype(Lanes{} < Lanes{});  // comparisons: every bit of a lane or none
inline constexpr int LaneCount = 2;

[[gnu::always_inline]] inline Lanes Load(const double* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(double* p, Lanes v)
{
    std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline Lanes Broadcast(double x)
{
    Lanes v;
    for (int k = 0; k < LaneCount; ++k)
        v[k] = x;
    return v;
}

[[gnu::always_inline]] inline Lanes SquareRoot(Lanes v)
{
    for (int k = 0; k < LaneCount; ++k)
        v[k] = std::sqrt(v[k]);
    return v;
}

// b where the mask is set, c elsewhere.
[[gnu::always_inline]] inline Lanes Choose(LaneMask mask, Lanes b, Lanes c)
{
    return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(b) & mask) | (reinterpret_cast<LaneMask>(c) & ~mask));
}

[[gnu::always_inline]] inline Lanes Absolute(Lanes v)
{
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & ~reinterpret_cast<LaneMask>(Broadcast(-0.0)));
}

[[gnu::always_inline]] inline bool Any(LaneMask mask)
{
    auto any = mask[0];
    for (int k = 1; k < LaneCount; ++k)
        any |= mask[k];
    return any != 0;
}
