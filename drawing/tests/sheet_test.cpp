// The sheet's display list: lens section, dimensions, tables, title block and notes.
#include "drawing/sheet.h"

#include "surface/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Kind = SheetOp::Kind;

// A lens of two spheres analysed as the surface screens would, left then right.
struct Lens {
    // PaintSheet reads this input; its profile pointers view the two profiles below. Because those
    // are held by unique_ptr, their addresses stay the same when a Lens is moved, but in must not
    // be painted after its Lens is gone.
    SheetInput in;
    std::unique_ptr<SagProfile> left = std::make_unique<SagProfile>();
    std::unique_ptr<SagProfile> right = std::make_unique<SagProfile>();

    // The spec is filled first because analyse reads LensSize, LensForm and Thickness from
    // in.spec. Both sides share one AnalysisState, and its EdgeThickness is read only after both
    // have run.
    Lens(double leftRadius, double rightRadius, double size, double thickness, int32_t form, double magnification)
    {
        in.magnification = magnification;
        in.spec.LensSize = size;
        in.spec.Thickness = thickness;
        in.spec.LensForm = form;
        AnalysisState state;
        analyse(state, 1, leftRadius, *left);
        // Form 1 (平凸) analyses no right side, so its right profile stays empty with a Count of 0.
        if (form != 1)
            analyse(state, 2, rightRadius, *right);
        in.edgeThickness = state.EdgeThickness;
        in.left.profile = left.get();
        in.right.profile = right.get();
        // The radii go into both prescriptions whatever the form, so the tables have values for
        // both sides.
        in.left.prescription.Radius = leftRadius;
        in.right.prescription.Radius = rightRadius;
    }

    void analyse(AnalysisState& state, int32_t side, double radius, SagProfile& profile)
    {
        AnalysisInput a;
        a.side = side;
        a.radius = radius;
        a.lensSize = in.spec.LensSize;
        a.lensForm = FormOf(in.spec.LensForm);
        a.thickness = in.spec.Thickness;
        AnalyseSurface(state, a, profile);
    }
};

// Red pixels are the plotted section points; paint order is kept so the tests can index the vertex
// pair and the rim pair.
std::vector<SheetOp> redPixels(const DisplayList& ops)
{
    std::vector<SheetOp> out;
    for (const SheetOp& op : ops)
        if (op.kind == Kind::Pixel && op.colour == Red)
            out.push_back(op);
    return out;
}

// The lines drawn while the pen had the given colour and style.
std::vector<SheetOp> lines(const DisplayList& ops, Rgb colour, PenStyle style)
{
    std::vector<SheetOp> out;
    // The starting pen has SheetOp's defaults, colour {0,0,0} (Black) and Solid, so lines painted
    // before any Pen op count as black solid lines.
    SheetOp pen{Kind::Pen};
    for (const SheetOp& op : ops) {
        if (op.kind == Kind::Pen)
            pen = op;
        else if (op.kind == Kind::Line && pen.colour == colour && pen.style == style)
            out.push_back(op);
    }
    return out;
}

// Every text op with this text, in paint order.
std::vector<SheetOp> texts(const DisplayList& ops, const std::string& text)
{
    std::vector<SheetOp> out;
    for (const SheetOp& op : ops)
        if (op.kind == Kind::Text && op.text == text)
            out.push_back(op);
    return out;
}

// The text painted last with its top-left corner at (x, y).
std::string textAt(const DisplayList& ops, int x, int y)
{
    // An empty result also means that no text stands there, so an expected "" passes when the spot
    // is blank. When texts overlap, the one painted last wins, as on the canvas.
    std::string found;
    for (const SheetOp& op : ops)
        if (op.kind == Kind::Text && op.x1 == x && op.y1 == y)
            found = op.text;
    return found;
}

// Worked numbers: at magnification 3 the left vertex sits at (490, 185). A radius-50 sphere with a
// 20 mm size has a rim height of 10 mm and a sag of 50 − √(2500 − 100) ≈ 1.0102 mm. That puts the
// rim at x = 490 + 3.03 → 493 and y = 185 ∓ 30, which is 155 and 215.
TEST(SheetSection, SphericalBiconvexAtMagnificationThree)
{
    const Lens lens(50, 50, 20, 5, 0, 3);
    const DisplayList ops = PaintSheet(lens.in);
    const auto red = redPixels(ops);
    // Vertex pair first, then two pixels per recorded point of each side.
    ASSERT_EQ(red.size(), 2u * (1 + lens.left->Count) + 2u * (1 + lens.right->Count));
    EXPECT_EQ(red[0].x1, 490);
    EXPECT_EQ(red[0].y1, 185);
    // The vertex pair comes first, so index 2 × Count is the left side's last pair. The assertions
    // below expect that pair at the rim.
    const SheetOp& rimUpper = red[2 * static_cast<size_t>(lens.left->Count)];
    const SheetOp& rimLower = red[2 * static_cast<size_t>(lens.left->Count) + 1];
    EXPECT_EQ(rimUpper.x1, 493);  // sag about 1.01 mm
    EXPECT_NEAR(rimUpper.y1, 155, 1);
    EXPECT_NEAR(rimLower.y1, 215, 1);
    // The right surface: from its own vertex at 490 + 3 × 5, bending to the left.
    const SheetOp& rightVertex = red[2 * static_cast<size_t>(lens.left->Count) + 2];
    EXPECT_EQ(rightVertex.x1, 505);
    EXPECT_LT(red.back().x1, 505);

    // The edge lines are red and solid and start at the left rim. Their length is about 3 × (5 − 2
    // × 1.0102) ≈ 8.9 pixels, so the edge is the centre thickness less both sags.
    const auto edge = lines(ops, Red, PenStyle::Solid);
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_EQ(edge[0].x1, 493);
    EXPECT_NEAR(edge[0].x2 - edge[0].x1, 9, 1);
    EXPECT_EQ(edge[0].y1, rimUpper.y1);
    EXPECT_EQ(edge[1].y1, rimLower.y1);

    const auto extension = lines(ops, Black, PenStyle::DashDotDot);
    ASSERT_EQ(extension.size(), 2u);
    // 393 is the rim x of 493 less 100. The mirrored case below checks the same 100-pixel offset.
    EXPECT_EQ(extension[0].x2, 393);
    const auto dimension = texts(ops, "20");
    ASSERT_FALSE(dimension.empty());
    EXPECT_EQ(dimension[0].x1, 373);
    EXPECT_EQ(dimension[0].y1, 180);
    const auto thickness = texts(ops, "5");
    ASSERT_FALSE(thickness.empty());
    EXPECT_EQ(thickness[0].x1, 510);
    // The thickness figure stands 45 pixels below the lower rim pixel, whatever the lens height.
    EXPECT_EQ(thickness[0].y1, rimLower.y1 + 45);
}

TEST(SheetSection, FormsAndScales)
{
    {
        SCOPED_TRACE("平凸: a plane line, no right profile");
        // Form 1 paints only the left profile. It has a third red solid line: a vertical plane
        // edge joining the right ends of the two edge lines.
        const Lens lens(50, 50, 20, 5, 1, 3);
        const DisplayList ops = PaintSheet(lens.in);
        EXPECT_EQ(redPixels(ops).size(), 2u * (1 + lens.left->Count));
        const auto red = lines(ops, Red, PenStyle::Solid);
        ASSERT_EQ(red.size(), 3u);
        EXPECT_EQ(red[2].x1, red[0].x2);  // joins the ends of the edge lines
        EXPECT_EQ(red[2].x1, red[2].x2);
        EXPECT_EQ(red[2].y1, red[0].y1);
        EXPECT_EQ(red[2].y2, red[1].y1);
    }
    {
        SCOPED_TRACE("両凹: the left profile runs left of the vertex");
        // Form 3 (両凹): every left pixel stays at or left of the vertex x of 490, and the extension
        // line ends left of 390, more than 100 pixels left of the vertex.
        const Lens lens(50, 50, 20, 5, 3, 3);
        const DisplayList ops = PaintSheet(lens.in);
        const auto red = redPixels(ops);
        for (size_t i = 0; i < 2u * (1 + lens.left->Count); ++i)
            ASSERT_LE(red[i].x1, 490);
        EXPECT_LT(lines(ops, Black, PenStyle::DashDotDot)[0].x2, 390);
    }
    {
        SCOPED_TRACE("negative magnification: mirrored, the dimensions keep their directions");
        const Lens lens(50, 50, 20, 5, 0, -3);
        const DisplayList ops = PaintSheet(lens.in);
        const auto red = redPixels(ops);
        const SheetOp& rim = red[2 * static_cast<size_t>(lens.left->Count)];
        // With magnification −3 the rim moves left: 490 − 3.03 = 486.97, which becomes 486 because
        // of truncation toward zero rather than rounding.
        EXPECT_EQ(rim.x1, 486);  // 490 − 3.03, truncated toward zero
        const auto extension = lines(ops, Black, PenStyle::DashDotDot);
        EXPECT_EQ(extension[0].x2, rim.x1 - 100);
        const SheetOp& lower = red[2 * static_cast<size_t>(lens.left->Count) + 1];
        const auto solid = lines(ops, Black, PenStyle::Solid);
        EXPECT_TRUE(std::any_of(solid.begin(), solid.end(), [&](const SheetOp& l) {
            // The dimension line below the lens still starts at x 490, 35 pixels under the lower
            // rim, so mirroring does not flip the dimensions.
            return l.y1 == lower.y1 + 35 && l.y2 == lower.y1 + 35 && l.x1 == 490;
        }));
    }
    {
        SCOPED_TRACE("magnification 10: a 10 mm lens is 100 pixels high");
        const Lens lens(50, 50, 10, 5, 0, 10);
        const auto red = redPixels(PaintSheet(lens.in));
        const size_t rim = 2 * static_cast<size_t>(lens.left->Count);
        // A 10 mm lens is ±5 mm, and at 10 pixels per mm the rim pixels end up 100 pixels apart.
        EXPECT_NEAR(red[rim + 1].y1 - red[rim].y1, 100, 1);
    }
    {
        SCOPED_TRACE("an empty profile plots the vertex only; edge lines start there");
        // A default SheetInput has null profiles, so only the vertex pair is plotted. Its edge of
        // 2 mm at the default magnification of 3 gives 6 pixels, from 490 to 496.
        SheetInput in;
        in.spec.LensForm = 1;
        in.edgeThickness = 2;
        const DisplayList ops = PaintSheet(in);
        const auto red = redPixels(ops);
        ASSERT_EQ(red.size(), 2u);
        EXPECT_EQ(red[0].x1, 490);
        EXPECT_EQ(red[1].y1, 185);
        const auto edge = lines(ops, Red, PenStyle::Solid);
        EXPECT_EQ(edge[0].x1, 490);
        EXPECT_EQ(edge[0].x2, 496);
    }
}

TEST(SheetSection, CoordinatesThatDoNotFitStayDefined)
{
    SheetInput in;
    // A magnification of 1e300 and an edge that is not a number must still paint a list rather
    // than overflow the int coordinates.
    in.magnification = 1e300;
    in.spec.Thickness = 5;
    in.edgeThickness = std::numeric_limits<double>::quiet_NaN();
    const DisplayList ops = PaintSheet(in);
    EXPECT_FALSE(ops.empty());
    // Everything beyond the canvas's reach is held at one far-off pixel, so 1e300 and 1e12 give
    // the same value.
    EXPECT_EQ(SheetPixel(1e300), SheetPixel(1e12));
    // Truncation goes toward zero and not down: −2.7 gives −2, not −3.
    EXPECT_EQ(SheetPixel(-2.7), -2);
    EXPECT_EQ(SheetPixel(493.9), 493);
}

// Only the note inputs are set; everything else keeps SheetInput's defaults, including null
// profiles.
SheetInput withNotes(double edge, int32_t li, double la, int32_t ri, double ra)
{
    SheetInput in;
    in.edgeThickness = edge;
    in.leftInflection = li;
    in.leftFinalAngle = la;
    in.rightInflection = ri;
    in.rightFinalAngle = ra;
    return in;
}

TEST(SheetNotesPainted, Branches)
{
    {
        SCOPED_TRACE("an edge of exactly 1 mm: the edge note alone");
        // Every other note would trigger here too, yet only one heading is painted and the right
        // column at x 785 stays empty.
        const DisplayList ops = PaintSheet(withNotes(1.0, 1, 70, 1, 70));
        EXPECT_EQ(texts(ops, "注意事項").size(), 1u);
        EXPECT_EQ(textAt(ops, 255, 205), "このレンズはコバ厚");
        EXPECT_EQ(textAt(ops, 255, 285), "お願いいたします。");
        EXPECT_EQ(textAt(ops, 785, 205), "");
    }
    {
        SCOPED_TRACE("60.0 degrees draws the left note, 59.9 does not");
        EXPECT_EQ(textAt(PaintSheet(withNotes(1.0001, 0, 60.0, 0, 0)), 255, 205), "左側レンズは最終角度が");
        EXPECT_TRUE(texts(PaintSheet(withNotes(1.0001, 0, 59.9, 0, 0)), "注意事項").empty());
    }
    {
        SCOPED_TRACE("both left notes: the inflection note's last line stays under the angle note");
        // The angle note comes first. The inflection note's last line goes to y 285, under the
        // angle note's last line at 265, so the same text appears twice.
        const DisplayList ops = PaintSheet(withNotes(2, 1, 61, 0, 0));
        EXPECT_EQ(textAt(ops, 255, 205), "左側レンズは最終角度が");
        EXPECT_EQ(textAt(ops, 255, 265), "製作できません。");
        EXPECT_EQ(textAt(ops, 255, 285), "製作できません。");
        EXPECT_EQ(texts(ops, "製作できません。").size(), 2u);
    }
    {
        SCOPED_TRACE("right notes stand at 785");
        // The right heading stands at x 805 and the right text at 785.
        const DisplayList ops = PaintSheet(withNotes(2, 0, 0, 1, 60));
        EXPECT_EQ(textAt(ops, 805, 185), "注意事項");
        EXPECT_EQ(textAt(ops, 785, 265), "以上でしか製作できま");
        EXPECT_EQ(textAt(ops, 785, 285), "せん。");
    }
}

TEST(SheetTables, ValuesAndBoxes)
{
    SheetInput in;
    in.spec.LeftAsu = 12;
    in.spec.Koujiku = 150;
    in.spec.Yukoukei = 18;
    in.spec.LensSeido = 0.03;
    in.left.prescription.Radius = 55.235668;
    in.left.prescription.A[4] = -2.1;
    in.left.prescription.E[4] = 6;
    in.left.prescription.EdgeSag = 1.0102;
    // The selection screen's placeholder passes through to all four glass cells unchanged, as the
    // loop below checks.
    in.glass = {"\"  \"", "\"  \"", "\"  \"", "\"  \""};
    in.customer = {"テスト商事", "佐藤", ""};
    in.maker = MakerDetails();
    const DisplayList ops = PaintSheet(in);

    EXPECT_EQ(textAt(ops, 320, 110), "12");
    EXPECT_EQ(texts(ops, "本").size(), 6u);
    EXPECT_EQ(textAt(ops, 117, 50), "55.235668");
    // Row A4 is the fifth row: 50 + 15 × 5 = 125. A12 at y 245 is row 13 and starts at x 75
    // instead of 79.
    EXPECT_EQ(textAt(ops, 79, 125), "Ａ４");  // row i + 1 at y = 50 + 15 × row
    EXPECT_EQ(textAt(ops, 75, 245), "Ａ１２");
    EXPECT_EQ(textAt(ops, 117, 125), "-2.1");
    EXPECT_EQ(textAt(ops, 200, 125), "Ｅ－");
    EXPECT_EQ(textAt(ops, 220, 125), "6");
    EXPECT_EQ(textAt(ops, 312, 65), "1.0102");
    EXPECT_EQ(textAt(ops, 450, 504), "150");
    EXPECT_EQ(textAt(ops, 475, 524), "0.03");
    EXPECT_EQ(textAt(ops, 460, 524), "±");
    EXPECT_EQ(textAt(ops, 440, 484), "18");
    for (auto [x, y] : {std::pair{430, 404}, {497, 404}, {430, 424}, {430, 444}})
        EXPECT_EQ(textAt(ops, x, y), "\"  \"");
    // The whole lens thinner than 1 mm inside: in the edge note's place, below it when both show.
    SheetInput thin = in;
    // The thickness note's position of 6.6332 is printed as "6.6 mm" and its thickness of 0.9 as
    // "0.9000 mm".
    thin.thicknessNote = ThicknessNote{false, 6.6332, 0.9};
    thin.edgeThickness = 2;
    const DisplayList thinOps = PaintSheet(thin);
    EXPECT_EQ(textAt(thinOps, 255, 205), "このレンズは中心から");
    EXPECT_EQ(textAt(thinOps, 255, 225), "6.6 mm の所で厚さが");
    EXPECT_EQ(textAt(thinOps, 255, 245), "0.9000 mm です。");
    thin.edgeThickness = 0.5;
    // With an edge of 0.5 both notes show: the edge note keeps y 205 and the thickness note moves
    // down to 325.
    const DisplayList bothOps = PaintSheet(thin);
    EXPECT_EQ(textAt(bothOps, 255, 205), "このレンズはコバ厚");
    EXPECT_EQ(textAt(bothOps, 255, 325), "このレンズは中心から");
    // The thickness comes back as 0.9, not 0.90009. A position equal to the third argument gives
    // no note, a position of 0 gives none, and a finite fourth argument gives a crossing note.
    EXPECT_EQ(ThicknessNoteOf(0.90009, 6.6332, 10, NAN)->thickness, 0.9);
    EXPECT_FALSE(ThicknessNoteOf(0.9, 10, 10, NAN));       // at the rim the edge note stands
    EXPECT_FALSE(ThicknessNoteOf(0.9, 0, 10, NAN));        // nor is the centre judged
    EXPECT_TRUE(ThicknessNoteOf(1.5, 0, 10, 3.2)->crossing);
    // A model glass from a design file has nd and νd but no name.
    SheetInput model = in;
    // A model glass has no maker and no name, only nd and νd. The sheet shows the name cell as
    // "モデル硝材" and prints nd as it is given.
    model.glass = {"", "", "1.620", "36.4"};
    const DisplayList modelOps = PaintSheet(model);
    EXPECT_EQ(textAt(modelOps, 497, 404), "モデル硝材");
    EXPECT_EQ(textAt(modelOps, 430, 424), "1.620");
    EXPECT_EQ(textAt(ops, 733, 404), "テスト商事");
    // The empty telephone leaves no text at its cell, so textAt finds "".
    EXPECT_EQ(textAt(ops, 733, 444), "");  // an empty telephone prints nothing
    const auto cells = lines(ops, Black, PenStyle::Solid);
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                            [](const SheetOp& l) { return l.x1 == 650 && l.y1 == 460 && l.x2 == 890; }));
    // The title block's line at 480 is drawn twice.
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(),
                            [](const SheetOp& l) { return l.x1 == 300 && l.y1 == 480 && l.y2 == 480; }),
              2);
}

// The right-hand tables are the left-hand ones moved 530 pixels to the right.
TEST(SheetTables, RightSideIsTheLeftMoved)
{
    SheetInput in;
    in.left.prescription.Radius = 42;
    in.right.prescription.Radius = 42;
    in.left.prescription.A[7] = 3.5;
    in.right.prescription.A[7] = 3.5;
    // Equal values on both sides make the left and right tables comparable op by op.
    in.spec.LeftPV = in.spec.RightPV = 4;
    in.edgeThickness = 2;  // no note in the way
    const DisplayList ops = PaintSheet(in);
    // The scan starts after the "Ｒ２側" heading, so ops painted before it, such as the frame and the
    // section, are not compared.
    const auto begin = std::find_if(ops.begin(), ops.end(), [](const SheetOp& op) { return op.text == "Ｒ２側"; });
    ASSERT_NE(begin, ops.end());
    // From the first grid line after the headings to the last unit of the right accuracy box.
    std::vector<SheetOp> left, right;
    for (auto it = begin + 1; it != ops.end(); ++it) {
        if (it->kind == Kind::Line || it->kind == Kind::Text) {
            // The windows line up under the shift: 70 + 530 = 600 and 360 + 530 = 890, and both
            // stop above y 390.
            if (it->x1 >= 600 && it->x1 <= 890 && it->y1 < 390)
                right.push_back(*it);
            else if (it->x1 >= 70 && it->x1 <= 360 && it->y1 < 390)
                left.push_back(*it);
        }
    }
    ASSERT_EQ(left.size(), right.size());
    ASSERT_FALSE(left.empty());
    // Pairing by index checks the paint order as well as each op's position after the shift.
    for (size_t i = 0; i < left.size(); ++i) {
        SheetOp moved = left[i];
        moved.x1 += 530;
        if (moved.kind == Kind::Line)
            moved.x2 += 530;
        EXPECT_EQ(moved, right[i]) << i;
    }
}

} // namespace

// A unit painted after its value starts one space after the value's end when the value
// would run under it; short values keep the unit at its place.
TEST(SheetTables, UnitsStandClearOfTheirValues)
{
    SheetInput in;
    // Continuation bytes (10xxxxxx) are not counted, so each UTF-8 character, Japanese or ASCII,
    // measures 9 pixels.
    in.measure = [](const std::string& text, int) {
        int characters = 0;
        for (const char c : text)
            characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
        return 9 * characters;  // every character 9 pixels, a space too
    };
    in.spec.Koujiku = 150;
    in.spec.Yukoukei = 18.601;
    in.edgeThickness = 3.0107;
    in.spec.LeftAsu = 1;
    in.spec.LeftKuse = 12;
    in.spec.LeftPV = 5;
    in.spec.RightPV = 100;
    const DisplayList ops = PaintSheet(in);
    const struct {
        int valueX, y;
        const char* value;
        int unitX;
        const char* unit;
    } rows[] = {
        {450, 504, "150", 450 + 27 + 9, "秒"},  // 475 would cut into "150"
        {440, 484, "18.601", 440 + 54 + 9, "ｍｍ"},
        {431, 564, "3.0107", 431 + 54 + 9, "ｍｍ"},
        {320, 110, "1", 330, "本"},  // short: where it always stood
        {320, 125, "12", 320 + 18 + 9, "本"},
        {320, 155, "5", 335, "μｍ"},
        {850, 155, "100", 850 + 27 + 9, "μｍ"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(textAt(ops, row.valueX, row.y), row.value);
        EXPECT_EQ(textAt(ops, row.unitX, row.y), row.unit);
    }
}

TEST(SheetSection, EdgeThicknessThatIsNoNumberDrawsNoEdge)
{
    // Both the 両凸 and the 平凸 edge paths are tried. With an edge that is not a number, no line may
    // reach a coordinate of 5000 or more.
    for (const int form : {0, 1}) {
        SCOPED_TRACE(form);
        SheetInput in;
        in.spec.LensForm = form;
        in.spec.Thickness = 5;
        in.edgeThickness = std::nan("");
        const DisplayList ops = PaintSheet(in);
        for (const SheetOp& op : ops)
            if (op.kind == SheetOp::Kind::Line)
                EXPECT_LT(std::max(std::abs(op.x1), std::abs(op.x2)), 5000) << op.x1 << " " << op.x2;
    }
}
