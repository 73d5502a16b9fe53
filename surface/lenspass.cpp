// Both sides of a lens walked together, on the walks themselves.
#include "surface/lenspass.h"

#include "platform/numbers.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <emmintrin.h>
#define SIRAVOX_SSE2 1
#endif

namespace {

constexpr int B = FastEvaluator::Block;
static_assert(B == 8, "the block tests below take eight samples");

// What the watch asks of every whole block, four pairs at a time where the vector unit allows:
// a block costs the walk a few hundred cycles, and a chain of eight scalar comparisons would
// add a tenth to it. No number never counts, as in a scalar comparison.

// Bit k set where v[k] ≥ bound (AtLeast), or where v[k] ≤ bound.
template <bool AtLeast>
unsigned compared(const double* v, double bound)
{
    unsigned bits = 0;
#ifdef SIRAVOX_SSE2
    const __m128d b = _mm_set1_pd(bound);
    for (int j = 0; j < B / 2; ++j) {
        const __m128d x = _mm_loadu_pd(v + 2 * j);
        const __m128d test = AtLeast ? _mm_cmpge_pd(x, b) : _mm_cmple_pd(x, b);
        bits |= static_cast<unsigned>(_mm_movemask_pd(test)) << (2 * j);
    }
#else
    for (int k = 0; k < B; ++k)
        bits |= static_cast<unsigned>(AtLeast ? v[k] >= bound : v[k] <= bound) << k;
#endif
    return bits;
}

unsigned atLeast(const double* v, double bound)
{
    return compared<true>(v, bound);
}

unsigned atMost(const double* v, double bound)
{
    return compared<false>(v, bound);
}

// The smallest of v[0 … 6] (inner) and of v[0 … 7] (low), +∞ where none is a number.
void lowest(const double* v, double& inner, double& low)
{
#ifdef SIRAVOX_SSE2
    const __m128d inf = _mm_set1_pd(std::numeric_limits<double>::infinity());
    auto numbers = [&](__m128d x) {
        const __m128d ordered = _mm_cmpord_pd(x, x);
        return _mm_or_pd(_mm_and_pd(ordered, x), _mm_andnot_pd(ordered, inf));
    };
    const __m128d p0 = numbers(_mm_loadu_pd(v)), p1 = numbers(_mm_loadu_pd(v + 2));
    const __m128d p2 = numbers(_mm_loadu_pd(v + 4)), p3 = numbers(_mm_loadu_pd(v + 6));
    __m128d m = _mm_min_pd(_mm_min_pd(p0, p1), _mm_min_pd(p2, _mm_unpacklo_pd(p3, inf)));
    m = _mm_min_pd(m, _mm_unpackhi_pd(m, m));
    inner = _mm_cvtsd_f64(m);
    const double last = _mm_cvtsd_f64(_mm_unpackhi_pd(p3, p3));
    low = last < inner ? last : inner;
#else
    inner = std::numeric_limits<double>::infinity();
    for (int k = 0; k < B - 1; ++k)
        inner = v[k] < inner ? v[k] : inner;
    low = v[B - 1] < inner ? v[B - 1] : inner;
#endif
}

int firstBit(unsigned bits)
{
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctz(bits);
#else
    int k = 0;
    while (!(bits & 1u)) {
        bits >>= 1;
        ++k;
    }
    return k;
#endif
}

// Sags computed in a different order differ by an ulp or two; thicknesses closer than this are one.
constexpr double ThicknessNoise = 1e-9;  // mm

// Grids given back when their lens is done, for the next lens: a fresh grid faults its pages in
// anew (4 MB for a lens of 100 mm), which costs as much as a good part of the walk itself.
struct Grid {
    std::unique_ptr<double[]> values;
    size_t size = 0;
};

class KeptGrids {
public:
    KeptGrids() { m_kept.reserve(Kept); }  // giving back never allocates

    Grid take(size_t n)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            auto best = m_kept.end();
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
                if (it->size >= n && (best == m_kept.end() || it->size < best->size))
                    best = it;
            if (best != m_kept.end()) {
                Grid grid = std::move(*best);
                m_kept.erase(best);
                return grid;
            }
        }
        // Uninitialised: every index read is written first.
        return {std::make_unique_for_overwrite<double[]>(n), n};
    }

    void give(Grid grid)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_kept.size() < Kept) {
            m_kept.push_back(std::move(grid));
            return;
        }
        // Keep the larger: a larger grid serves every smaller lens.
        const auto smallest =
            std::min_element(m_kept.begin(), m_kept.end(), [](const Grid& a, const Grid& b) { return a.size < b.size; });
        if (smallest->size < grid.size)
            std::swap(*smallest, grid);
    }

private:
    static constexpr size_t Kept = 8;
    std::mutex m_mutex;
    std::vector<Grid> m_kept;
};

KeptGrids& keptGrids()
{
    // Never destroyed: a grid may come back while the program ends.
    static auto* grids = new KeptGrids;
    return *grids;
}

// Gives a grid back rather than freeing it.
struct GiveBack {
    size_t size;
    void operator()(double* values) const { keptGrids().give({std::unique_ptr<double[]>(values), size}); }
};

std::shared_ptr<double[]> takeGrid(size_t n)
{
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): owned by `grid`, then by the deleter's pointer
    Grid grid = keptGrids().take(n);
    std::unique_ptr<double[], GiveBack> owned(grid.values.release(), GiveBack{grid.size});
    return owned;
}

} // namespace

LensPassWatch::LensPassWatch(LensForm form, double lensSize, double toolRadius, bool sides)
    : m_form(form), m_h(lensSize * 0.5), m_bar(toolRadius > 0 && std::isfinite(toolRadius) ? 1.0 / toolRadius : NAN),
      m_sides(sides),
      m_sL(OutwardSign(form, LensSide::Left)), m_sR(OutwardSign(form, LensSide::Right))
{
    if (!(m_h > 0) || !std::isfinite(m_h) || m_h > 1e6)
        return;
    m_size = static_cast<size_t>(std::floor(m_h * 10000.0)) + 3;
    m_grid = takeGrid(m_size);
    m_grid[0] = 0;  // the vertex
}

void LensPassWatch::watchSide(LensSide side, int watched, int inside, const double (&Y)[FastEvaluator::Block],
                              const double (&slope)[FastEvaluator::Block], const double (&second)[FastEvaluator::Block])
{
    LensPassSide& out = side == LensSide::Left ? m_out.left : m_out.right;
    // Each is looked for sample by sample only where the whole block's test says it may lie.
    if (std::isnan(out.first60)) {
        for (unsigned steep = atLeast(slope, 1.7320) & ((1u << watched) - 1); steep; steep &= steep - 1) {
            const int k = firstBit(steep);
            if (ReachesSlopeLimit(slope[k])) {
                out.first60 = Y[k];
                break;
            }
        }
    }
    if (std::isnan(out.firstBelowTool) && !std::isnan(m_bar)) {
        // κ = sign·Z″·cos³θ where the side is locally concave, as the walk's figures take it;
        // cos³θ ≤ 1, so only a sample whose −sign·Z″ reaches 1 / tool radius may be tighter.
        const double sign = -OutwardSign(m_form, side);
        double x[B];
        for (int k = 0; k < B; ++k)
            x[k] = sign * second[k];
        for (unsigned tight = atLeast(x, m_bar) & ((1u << inside) - 1); tight; tight &= tight - 1) {
            const int k = firstBit(tight);
            const double cosine = 1.0 / std::sqrt(1.0 + slope[k] * slope[k]);
            if (x[k] * (cosine * cosine * cosine) > m_bar) {
                out.firstBelowTool = Y[k];
                break;
            }
        }
    }
}

template <typename Count>
void LensPassWatch::fold(size_t first, Count n)
{
    constexpr bool whole = std::is_same_v<Count, std::integral_constant<int, B>>;
    const double* o = m_grid.get();
    const size_t last = first + static_cast<size_t>(n) - 1;
    // The interior is every sample but the vertex and the last one: the last of a block joins it
    // once the next block comes.
    if (!std::isnan(m_pending) && !(m_pending >= m_out.interior))
        m_out.interior = m_pending;
    constexpr double none = std::numeric_limits<double>::infinity();
    double inner = none, low = none;
    if constexpr (whole) {
        lowest(o + first, inner, low);
    } else {
        for (size_t i = first; i < last; ++i)
            inner = o[i] < inner ? o[i] : inner;  // no number never is
        low = o[last] < inner ? o[last] : inner;
    }
    if (inner != none && !(inner >= m_out.interior))
        m_out.interior = inner;
    if (first == 1)  // the block of the first sample brings the vertex
        low = o[0] < low ? o[0] : low;
    m_pending = o[last];
    m_out.rim = o[last];
    m_out.rimHeight = static_cast<double>(last) * 0.0001;
    m_out.count = last + 1;
    if (low != none && (std::isnan(m_out.smallest) || low < m_out.smallest)) {
        const double within = low + ThicknessNoise;
        // Where the smallest before lay beyond the noise of the new one, so did every offset
        // before this block: the first height within it lies in the block.
        if (whole && first > 1 && !(m_out.smallest <= within)) {
            m_candidate = first + static_cast<size_t>(firstBit(atMost(o + first, within)));
        } else {
            while (!(o[m_candidate] <= within))
                ++m_candidate;
        }
        m_out.smallest = low;
    }
}

void LensPassWatch::samples(const AnalysisInput& in, int64_t first, const double (&Y)[FastEvaluator::Block],
                            const double (&Z)[FastEvaluator::Block], const double (&slope)[FastEvaluator::Block],
                            const double (&second)[FastEvaluator::Block])
{
    if (m_size == 0 || first < 1)
        return;
    constexpr int B = FastEvaluator::Block;
    const LensSide side = in.side == 1 ? LensSide::Left : LensSide::Right;
    const double a1 = in.coefficients.a(1);
    if (a1 != 0)
        m_out.rimIncluded = true;
    // The samples inside the rim that the grid holds; the watch ends with the first beyond the rim.
    const auto start = static_cast<size_t>(first);
    int n = Y[B - 1] <= m_h && start + B <= m_size ? B : 0;
    while (n < B && Y[n] <= m_h && start + static_cast<size_t>(n) < m_size)
        ++n;
    const bool offGrid = n < B && Y[n] <= m_h;  // no grid holds such a height
    if (m_sides)
        watchSide(side, offGrid || n == B ? n : n + 1, n, Y, slope, second);
    if (n == 0)
        return;
    double* g = m_grid.get() + start;
    if (m_form == LensForm::PlanoConvex && side == LensSide::Right)
        return;
    double z[B];  // the real sags; + 0 × Y leaves a sag as it is but for the sign of a zero
    for (int k = 0; k < B; ++k)
        z[k] = Z[k] + a1 * Y[k];
    if (side == LensSide::Right) {
        m_rightWalked = true;
        // A left walk that ended short left no sag there.
        for (size_t i = std::max(start, m_leftEnd); i < start + static_cast<size_t>(n); ++i)
            m_grid[i] = NAN;
    } else if (m_form != LensForm::PlanoConvex) {
        m_leftEnd = start + static_cast<size_t>(n);
    }
    if (start == 1)
        m_grid[0] = side == LensSide::Left ? 0.0 : -(m_sL * 0.0 + m_sR * 0.0);
    // A whole block, the common case, with a count the compiler knows.
    auto take = [&](auto count) {
        if (side == LensSide::Left && m_form != LensForm::PlanoConvex) {
            for (int k = 0; k < count; ++k)
                g[k] = z[k];
            return;
        }
        if (side == LensSide::Left)
            for (int k = 0; k < count; ++k)
                g[k] = -(m_sL * z[k]);
        else
            for (int k = 0; k < count; ++k)
                g[k] = -(m_sL * g[k] + m_sR * z[k]);
        fold(start, count);
    };
    if (n == B)
        take(std::integral_constant<int, B>{});
    else
        take(n);
}

LensPassOffsets LensPassWatch::result()
{
    m_out.complete = m_out.count > 0 && (m_form == LensForm::PlanoConvex || m_rightWalked);
    if (m_out.count > 0) {
        m_out.smallestHeight = static_cast<double>(m_candidate) * 0.0001;
        m_out.offsets = std::move(m_grid);
    }
    return std::move(m_out);
}

LensPass PassAt(const LensPassOffsets& o, double T)
{
    LensPass p;
    p.left = o.left;
    p.right = o.right;
    p.rimHeight = o.rimHeight;
    p.rimIncluded = o.rimIncluded;
    if (!o.complete)
        return p;
    p.thinnest = T + o.smallest;
    p.thinnestHeight = o.smallestHeight;
    p.interiorOffset = o.interior;
    p.rimThickness = T + o.rim;
    // Judged on the thickness as it is shown, truncated to 0.0001 mm: where even the thinnest
    // stays above 0 nothing crosses, else the first height where it is 0 or less.
    if (TruncThickness(p.thinnest) > 0)
        return p;
    const double* offsets = o.offsets.get();
    for (size_t i = 0; i < o.count; ++i)
        if (!std::isnan(offsets[i]) && !(TruncThickness(T + offsets[i]) > 0)) {
            p.crossingHeight = static_cast<double>(i) * 0.0001;
            break;
        }
    return p;
}
