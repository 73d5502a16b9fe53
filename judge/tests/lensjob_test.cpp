// One lens through both finishes, as the command-line analysis runs it.
#include "judge/lensjob.h"

#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

// The sag profiles AnalyseLens fills, one per side, held on the heap.
struct Profiles {
    std::unique_ptr<SagProfile> left = std::make_unique<SagProfile>();
    std::unique_ptr<SagProfile> right = std::make_unique<SagProfile>();
};

// Ø20, thickness 5, with both radii 50. Each rim sag is 50 − √(2500 − 100) ≈ 1.0102051, which the
// tests below check.
LensJob biconvexSpheres()
{
    LensJob job;
    job.lensSize = 20;
    job.lensForm = LensForm::Biconvex;
    job.thickness = 5;
    job.left.Radius = 50;
    job.right = SurfacePrescription{};
    job.right->Radius = 50;
    return job;
}

TEST(AnalyseLens, BiconvexSpheres)
{
    Profiles p;
    const LensReport r = AnalyseLens(biconvexSpheres(), *p.left, *p.right);
    EXPECT_DOUBLE_EQ(r.left.rimSag, 1.0102051443364382);
    // The edge sag is the rim sag truncated to four decimals, 1.0102.
    EXPECT_EQ(r.left.edgeSag, 10102 * 0.0001);
    EXPECT_EQ(r.left.finalAngleShown, 115 * 0.1);
    EXPECT_FALSE(r.left.inflection);
    ASSERT_TRUE(r.right);
    EXPECT_EQ(r.right->moves, r.left.moves);
    // The moves are the sum of the band moves, and the left profile's Count matches them.
    EXPECT_EQ(std::accumulate(r.left.bandMoves.begin(), r.left.bandMoves.end(), 0), r.left.moves);
    EXPECT_EQ(p.left->Count, r.left.moves);
    // Edge thickness is the centre thickness less both end sags, truncated to four decimals.
    EXPECT_EQ(r.edgeThickness, TruncStep(5 - r.left.endSag - r.right->endSag, 4));
    EXPECT_TRUE(r.notes.empty());
}

TEST(AnalyseLens, PlanoConvexSkipsTheRight)
{
    LensJob job = biconvexSpheres();
    job.lensForm = LensForm::PlanoConvex;
    job.right.reset();
    job.thickness = 1.5;  // edge 1.5 − 1.0102… ≤ 1
    Profiles p;
    const LensReport r = AnalyseLens(job, *p.left, *p.right);
    EXPECT_FALSE(r.right);
    EXPECT_EQ(r.edgeThickness, TruncStep(1.5 - r.left.endSag, 4));
    EXPECT_EQ(r.notes, std::vector<SheetNote>{SheetNote::EdgeThickness});
}

TEST(AnalyseLens, SteepSurfaceGivesTheFinalAngleNote)
{
    LensJob job = biconvexSpheres();
    job.lensSize = 36;
    // A 18.5 mm radius on a Ø36 lens reaches the rim at 18 of 18.5 mm, so the left final angle is
    // at least 60° and is the only note.
    job.thickness = 25;
    job.left.Radius = 18.5;
    Profiles p;
    const LensReport r = AnalyseLens(job, *p.left, *p.right);
    EXPECT_GE(r.left.finalAngleShown, 60.0);
    EXPECT_EQ(r.notes, std::vector<SheetNote>{SheetNote::LeftFinalAngle});
}

TEST(AnalyseLens, RefusesWhatTheScreensRefuse)
{
    const struct {
        const char* name;
        void (*change)(LensJob&);
        const char* message;
    } cases[] = {
        {"size above 100", [](LensJob& j) { j.lensSize = 101; }, "　レンズの大きさは１０から１００の間です"},
        {"thickness 30", [](LensJob& j) { j.thickness = 30; }, "　レンズの中心厚に３０ミリ以上の数値が指定されています。"},
        {"negative rim sag on the right", [](LensJob& j) { j.right->A[1] = -20; j.right->E[1] = 2; },
         "右側: 　     Sag量は０以上になるようにして下さい"},
        {"radius zero", [](LensJob& j) { j.left.Radius = 0; }, "左側: 　     Sag量は０以上になるようにして下さい"},
        {"no right surface", [](LensJob& j) { j.right.reset(); }, "Right がありません（平凸以外は右側の面も必要です）"},
        {"form out of range", [](LensJob& j) { j.lensForm = FormOf(4); }, "LensForm は 0 から 3 の整数です"},
    };
    // Each change goes onto a fresh biconvex job, and the LensJobError text must match the message
    // exactly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LensJob job = biconvexSpheres();
        c.change(job);
        Profiles p;
        try {
            AnalyseLens(job, *p.left, *p.right);
            ADD_FAILURE() << "accepted";
        } catch (const LensJobError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

} // namespace
