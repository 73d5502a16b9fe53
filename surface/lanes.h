// A few samples side by side in the compiler's own vectors: written out, the walk's arithmetic
// stays in registers, where the compiler left to itself spills it sample by sample.
//
// Included inside an unnamed namespace, once per instruction set: a file built for a wider set
// must not share an inline function with the others, or the linker may keep its copy for all.
// SIRAVOX_LANE_COUNT: doubles per vector, 2 unless the includer says otherwise.
// NOLINTBEGIN(readability-identifier-naming)
#ifndef SIRAVOX_LANE_COUNT
#define SIRAVOX_LANE_COUNT 2
#endif

using Lanes = double __attribute__((vector_size(SIRAVOX_LANE_COUNT * sizeof(double))));
using LaneMask = decltype(Lanes{} < Lanes{});  // comparisons: every bit of a lane or none
constexpr int LaneCount = SIRAVOX_LANE_COUNT;

[[gnu::always_inline]] inline Lanes Load(const double* p)
{
    Lanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(double* p, Lanes v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline LaneMask LoadMask(const long long* p)
{
    LaneMask v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void StoreMask(long long* p, LaneMask v)
{
    __builtin_memcpy(p, &v, sizeof v);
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
        v[k] = __builtin_sqrt(v[k]);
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
// NOLINTEND(readability-identifier-naming)
