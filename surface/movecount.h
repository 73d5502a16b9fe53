// X-axis move counting per 1 mm band, and the profile points recorded at each move.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

// Rise of the contact height that counts as one move, and the first threshold (mm).
inline constexpr double MoveStep = 0.0005;
// Radius of the circle whose top is the contact height (mm).
inline constexpr double ContactRadius = 20.0;

// Moves of the current run per radial band [k, k+1) mm, k = 0 … 49.
using BandMoveCounts = std::array<int32_t, 50>;

// The lens sizes a run may walk (mm): those the range check admits. A larger one would
// take minutes and overflow the move count, so the surface screens refuse it.
inline constexpr double MinLensSize = 10.0;
inline constexpr double MaxLensSize = 100.0;
inline bool LensSizeWalkable(double lensSize) { return lensSize >= MinLensSize && lensSize <= MaxLensSize; }

// The profile of one surface at the heights where the machine moves; points numbered from 1.
class SagProfile {
public:
    // At most one move per 0.0001 mm sample up to the rim of the largest walkable lens.
    // Moves beyond this are counted but not recorded.
    static constexpr int32_t Capacity = static_cast<int32_t>(MaxLensSize / 2 * 10000) + 1;
    static_assert(Capacity == 500001);

    SagProfile();

    int32_t Count = 0;  // number of the last point recorded
    double Y(int32_t n) const { return m_y[static_cast<size_t>(n)]; }  // radial height (mm)
    double Z(int32_t n) const { return m_z[static_cast<size_t>(n)]; }  // sag (mm)

    void record(int32_t n, double y, double z);

private:
    // Allocated once, left uninitialised so that only the pages written take memory.
    std::unique_ptr<double[]> m_y;
    std::unique_ptr<double[]> m_z;
};

// The band of Y takes one more move; heights of 50 mm and more belong to no band.
void TallyBandMove(BandMoveCounts& bands, int32_t n, double Y);

// Point n of the profile is (Y, Z), and the profile ends there.
void RecordProfilePoint(SagProfile& profile, int32_t n, double Y, double Z);

// The move counter of one run.
struct MoveCounter {
    int32_t moves = 0;
    double threshold = MoveStep;

    void reset()
    {
        moves = 0;
        threshold = MoveStep;
    }

    // w = (20 + Z) − cos θ × 20, the top of a 20 mm circle touching the profile from below.
    // One move at most per sample, counted when w reaches the threshold; true when counted.
    bool test(double Z, double theta);
    // Counts the move a test would count; true.
    bool count()
    {
        threshold += MoveStep;
        ++moves;
        return true;
    }
};
