// X-axis move counting and profile recording.
#include "surface/movecount.h"

#include <cmath>

SagProfile::SagProfile()
    : m_y(new double[Capacity + 1]), m_z(new double[Capacity + 1])
{
}

void SagProfile::record(int32_t n, double y, double z)
{
    // Points outside 1 … Capacity are dropped and Count stays as it was. The arrays hold Capacity
    // + 1 entries, so index Capacity is valid and index 0 is never written.
    if (n < 1 || n > Capacity)
        return;
    Count = n;
    m_y[static_cast<size_t>(n)] = y;
    m_z[static_cast<size_t>(n)] = z;
}

void TallyBandMove(BandMoveCounts& bands, int32_t /*n*/, double Y)
{
    // This also drops a Y that is no number.
    if (!(Y < 50.0))
        return;
    // Heights below 1 go to band 0. For example, Y = 12.7 truncates to band 12.
    const int band = Y < 1.0 ? 0 : static_cast<int>(Y);
    ++bands[static_cast<size_t>(band)];
}

void RecordProfilePoint(SagProfile& profile, int32_t n, double Y, double Z)
{
    profile.record(n, Y, Z);
}

bool MoveCounter::test(double Z, double theta)
{
    const double w = (ContactRadius + Z) - std::cos(theta) * ContactRadius;
    // A w that is no number never reaches the threshold, so it counts no move.
    if (!(w >= threshold))
        return false;
    threshold += MoveStep;
    ++moves;
    return true;
}
