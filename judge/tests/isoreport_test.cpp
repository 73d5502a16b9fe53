// The ISO drawing of a lens: what the completeness check finds, and a sheet that keeps its parts
// on the paper and apart from one another.
#include "judge/isoreport.h"

#include "judge/lensreport.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Every ISO test starts from the meniscus example file, so the texts and numbers the sheet tests
// expect (Øe 18, N-BK7, the A4 and A6 terms) come from that file as it is read here.
LensFile example()
{
    return ReadLensFile(SIRAVOX_EXAMPLES "/meniscus.siravox");
}

// Sets each ISO code the check asks for, so a test can take away one thing and expect exactly one
// error or warning. The right side gets no 3/ code of its own; LensIsoCodes derives it from the
// fringe counts.
LensFile complete()
{
    LensFile lens = example();
    lens.iso.drawingNumber = "SV-0001";
    lens.iso.stress = "0/20";
    lens.iso.bubbles = "1/3×0.25";
    lens.iso.inhomogeneity = "2/1;1";
    // Both sides get the same imperfection and coating codes by going through pointers to each
    // side in turn.
    for (IsoSideCodes* side : {&lens.iso.left, &lens.iso.right}) {
        side->imperfections = "5/3×0.16";
        side->coating = "AR 400–700 nm";
    }
    lens.iso.left.form = "3/-(0.5)";
    return lens;
}

TEST(IsoCheck, CompleteLensAndEachLack)
{
    const IsoCheck whole = CheckIsoLens(complete());
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only on a non-empty list.
    EXPECT_TRUE(whole.errors.empty()) << whole.errors.front();
    EXPECT_TRUE(whole.warnings.empty()) << whole.warnings.front();

    LensFile noGlass = complete();
    // Clearing all four glass entries leaves neither a name nor nd and νd, which is the single
    // error expected.
    noGlass.glass = {};
    EXPECT_EQ(CheckIsoLens(noGlass).errors, std::vector<std::string>{"硝材がありません（硝材名か nd と νd を入れて下さい）"});
    // A model glass (nd and νd, no name) is a glass.
    noGlass.glass[2] = "1.5";
    noGlass.glass[3] = "60";
    EXPECT_TRUE(CheckIsoLens(noGlass).errors.empty());

    // Each change is applied to a fresh complete() lens. The check must then give exactly the
    // listed error and warning and nothing more; nullptr stands for an empty list.
    const struct {
        const char* name;
        void (*change)(LensFile&);
        const char* error;
        const char* warning;
    } cases[] = {
        {"aspheric without coefficients",
         [](LensFile& l) {
             // K is set to 0 and the coefficients to those of a default surface. The check still
             // treats the left side as aspheric and reports that the coefficients are missing.
             l.left->k = FileText("0");
             l.left->a = LensFileSurface().a;
         },
         "左面は非球面ですが、係数がありません", nullptr},
        {"no Øe", [](LensFile& l) { l[SpecField::Yukoukei].reset(); }, "有効径（Øe）がありません", nullptr},
        {"no thickness tolerance", [](LensFile& l) { l[SpecField::ThicknessSeido] = FileText(""); },
         "中心厚の公差がありません", nullptr},
        {"Øe that is no number", [](LensFile& l) { l[SpecField::Yukoukei] = FileText("1\n8"); },
         "Yukoukei 「1\\n8」は数値ではありません", nullptr},
        {"no right radius", [](LensFile& l) { l.right->radius.reset(); }, "右面の R がありません", nullptr},
        {"Øe beyond Ø", [](LensFile& l) { l[SpecField::Yukoukei] = FileText("22"); },
         "有効径 Øe 22 が外径 Ø20 より大きくなっています", nullptr},
        {"a glass without indices", [](LensFile& l) { l.glass = {"", "B270", "", ""}; }, "硝材 B270 の nd と νd がわかりません",
         nullptr},
        {"an imported element without tolerances",
         [](LensFile& l) {
             // With both tolerances removed and a source set, the lens only draws a warning about
             // the ±0.05 mm defaults. A lens without a source whose thickness tolerance is empty
             // gets an error instead.
             l[SpecField::LensSeido].reset();
             l[SpecField::ThicknessSeido].reset();
             l.source = LensSource{"a/lens.zmx", 2, 3, 4, false};
         },
         nullptr, "外径と中心厚の公差は既定の ±0.05 mm です"},
        {"a code beyond the classes", [](LensFile& l) { l.iso.stress = "0/25"; }, nullptr,
         "0/ 応力複屈折 0/25：25 nm/cm が 20 nm/cm を超えています（ISO 10110 と製作の目安）"},
        {"a chamfer wider than the edge", [](LensFile& l) { l.iso.right.chamfer = "1.5×45°"; }, nullptr,
         "右面の面取り 1.5 mm が縁の幅 1 mm（(Ø − Øe)/2）より広くなっています"},
        {"no drawing number", [](LensFile& l) { l.iso.drawingNumber.clear(); }, nullptr, "図番がありません"},
        {"no 3/ on a side without fringe counts",
         [](LensFile& l) {
             // With Nt, Asu and Kuse all zero there is nothing to build the right side's 3/ code
             // from, and complete() gave that side none.
             l[SpecField::RightNt] = FileText("0");
             l[SpecField::RightAsu] = FileText("0");
             l[SpecField::RightKuse] = FileText("0");
         },
         nullptr, "右面の 3/（面形状）がありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LensFile lens = complete();
        c.change(lens);
        const IsoCheck check = CheckIsoLens(lens);
        EXPECT_EQ(check.errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(check.warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
    // The JSON form of the model-glass lens's check, with both lists empty and a trailing newline.
    EXPECT_EQ(IsoCheckJson(CheckIsoLens(noGlass)), "{\"errors\": [], \"warnings\": []}\n");
}

TEST(IsoCheck, DefaultsFromTheLensFillOnlyWhatItLacks)
{
    const IsoCodes codes = LensIsoCodes(example());
    EXPECT_EQ(codes.left.centring, "4/2'30\"");
    EXPECT_EQ(codes.right.centring, "4/2'30\"");
    EXPECT_EQ(codes.right.form, "3/1(3/1)");  // the spherical side's ニュートン, アス + クセ, クセ
    EXPECT_EQ(codes.left.form, "3/-(7.4)");   // the asphere's from its PV ±1 µm
    // A form code the file already holds is kept as written; only what is missing is filled from
    // the lens.
    LensFile own = example();
    own.iso.right.form = "3/2(0.5)";
    EXPECT_EQ(LensIsoCodes(own).right.form, "3/2(0.5)");
}

// The box a text takes on paper, with the layout's own estimate of its width.
struct Box {
    // Corners in paper millimetres, with x1 < x2 and y1 < y2.
    double x1, y1, x2, y2;
};

// Counts characters by their UTF-8 lead byte: 1, 2, 3 or 4 bytes. An ASCII character is 0.55 of
// the text height wide and any other is one full height. For example, "Ø20 ±0.05" is 2 × 1.0 + 7 ×
// 0.55 = 5.85 heights, which is 14.625 mm at a 2.5 mm height.
Box boxOf(const PaperItem& t)
{
    double w = 0;
    for (size_t i = 0; i < t.text.size();) {
        const auto c = static_cast<unsigned char>(t.text[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += (n == 1 ? 0.55 : 1.0) * t.height;
        i += n;
    }
    // Where the text starts relative to its point: left-anchored at the point, centred half a
    // width back, otherwise a full width back. A 10 mm centred text at x 50 spans 45 to 55.
    const double start = t.anchor == PaperItem::Anchor::Left ? 0 : t.anchor == PaperItem::Anchor::Centre ? -w / 2 : -w;
    const PaperPoint p = t.points[0];
    // Vertical text runs along y. Across its line the box takes 0.8 of the height on one side of
    // the point and 0.2 on the other, as horizontal text does in y.
    if (t.vertical)
        return {p.x - 0.8 * t.height, p.y - start - w, p.x + 0.2 * t.height, p.y - start};
    return {p.x + start, p.y - 0.8 * t.height, p.x + start + w, p.y + 0.2 * t.height};
}

// Follows the path a saved file takes: write the lens, analyse the written bytes, build the sheet
// and lay it out. The two profiles are filled by the analysis and read by LensIsoSheet, so they
// are members that live as long as the drawing.
struct Analysed {
    std::unique_ptr<SagProfile> left = std::make_unique<SagProfile>();
    std::unique_ptr<SagProfile> right = std::make_unique<SagProfile>();
    AnalyseOutcome outcome;
    IsoDrawing drawing;

    explicit Analysed(const LensFile& lens)
    {
        outcome = AnalyseLensFile(QByteArray::fromStdString(WriteLensFile(lens)), *left, *right);
        EXPECT_TRUE(outcome.ok) << outcome.error;
        // The file name passed here is one of the texts the first sheet test looks for.
        drawing = LayoutIsoSheet(LensIsoSheet(outcome.lens, outcome.job, outcome.result, *left, *right,
                                              &outcome.judgement, "meniscus.siravox", "2026-12-13"));
    }

    // Joins only the text items, one per line, so a search can find each expected string.
    std::string texts() const
    {
        std::string all;
        for (const PaperItem& item : drawing.items)
            if (item.kind == PaperItem::Kind::Text)
                all += item.text + "\n";
        return all;
    }
};

TEST(IsoSheet, PartsStayOnThePaperAndApart)
{
    // A Ø100 lens with Øe 95, expected to fit A4 only at 1:2.
    LensFile big = complete();
    big[SpecField::LensSize] = FileText("100");
    big[SpecField::Yukoukei] = FileText("95");
    big[SpecField::Thickness] = FileText("20");
    big.left->radius = FileText("300");
    big.left->a[4] = FileText("-2.1");
    big.left->e[4] = FileText("9");
    big.left->a[6] = FileText("0");
    big.right->radius = FileText("800");

    LensFile twoAspheres = complete();
    twoAspheres.right = twoAspheres.left;
    twoAspheres.right->radius = FileText("80");
    // Sets all nine even terms, A4 to A20, on both sides, each with exponent 4i; for example, A4
    // gets exponent 16. This makes the longest coefficient lists the sheet must hold.
    for (size_t i = 4; i <= 20; i += 2) {
        twoAspheres.left->a[i] = twoAspheres.right->a[i] = FileText("1.25");
        twoAspheres.left->e[i] = twoAspheres.right->e[i] = FileText(std::to_string(4 * i));
    }
    // The longest coating a code field takes: it wraps rather than shrinking below 2 mm.
    twoAspheres.iso.left.coating.clear();
    for (int i = 0; i < 33; ++i)
        twoAspheres.iso.left.coating += "反射防止膜　";  // 198 characters

    // A small element of a camera lens (Ø12.96, Øe 10.96).
    LensFile small = complete();
    small[SpecField::LensSize] = FileText("12.96");
    small[SpecField::Yukoukei] = FileText("10.96");
    small[SpecField::Thickness] = FileText("3");
    small.left->radius = FileText("15");
    small.left->a[4] = FileText("-1");
    small.left->e[4] = FileText("5");
    small.right->radius = FileText("40");

    // The paper and scale each lens should be laid out at.
    const struct {
        const char* name;
        LensFile lens;
        const char* paper;
        const char* scale;
    } cases[] = {
        {"the example", complete(), "A4", "2:1"},
        {"a 13 mm lens", small, "A4", "2:1"},
        {"a 100 mm lens", big, "A4", "1:2"},
        {"two aspheres with every even term", twoAspheres, "A3", "5:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Analysed a(c.lens);
        const IsoDrawing& d = a.drawing;
        EXPECT_EQ(d.paper, c.paper);
        EXPECT_EQ(d.scaleText, c.scale);
        std::vector<Box> boxes;
        for (const PaperItem& item : d.items) {
            // Every point of every item must stay 10 mm inside the paper's edges, within 1e-9 for
            // rounding.
            for (const PaperPoint& p : item.points) {
                EXPECT_GE(p.x, 10 - 1e-9) << item.text;
                EXPECT_LE(p.x, d.width - 10 + 1e-9) << item.text;
                EXPECT_GE(p.y, 10 - 1e-9) << item.text;
                EXPECT_LE(p.y, d.height - 10 + 1e-9) << item.text;
            }
            if (item.kind == PaperItem::Kind::Text) {
                // No text is shrunk below 2 mm. Text boxes are then checked against the side
                // margins with the estimated width.
                EXPECT_GE(item.height, 2.0 - 1e-9) << item.text;
                const Box b = boxOf(item);
                EXPECT_GE(b.x1, 10) << item.text;
                EXPECT_LE(b.x2, d.width - 10) << item.text;
                boxes.push_back(b);
            }
        }
        // Counts pairs of text boxes that overlap. The inequalities are strict, so boxes that only
        // touch do not count.
        size_t overlaps = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& p = boxes[i];
                const Box& q = boxes[j];
                if (p.x1 < q.x2 && q.x1 < p.x2 && p.y1 < q.y2 && q.y1 < p.y2)
                    ++overlaps;
            }
        EXPECT_EQ(overlaps, 0u);
    }
    // Values the analysis of the example must put on its sheet: codes, glass data, tolerances, the
    // best-fit sphere, the verdict and the file's own name.
    const std::string texts = Analysed(complete()).texts();
    for (const char* shown : {"ASPH 30", "A4 = -2.1E-5", "A6 = 3.5E-8", "4/2'30\"", "3/1(3/1)", "3/-(0.5)", "N-BK7", "1.5168", "64.17",
                              "形状の許容差 PV ±1 µm", "最適球面 R = 33.3603（Øe 18 の縁を通る）", "2:1",
                              "Ø20 ±0.05", "4 ±0.05", "(3.1264)", "判定：製作可", "ISO 10110 による",
                              "指示のない公差は ISO 10110-11 による", "SV-0001", "meniscus.siravox", "0.404669"})
        EXPECT_NE(texts.find(shown), std::string::npos) << shown << texts;
}

// A 1.5 mm element (below what the maker judges, so laid out from its input alone) is drawn
// 10:1; a section of 64 m is drawn at no scale.
TEST(IsoSheet, ATinyElementIsDrawnLarge)
{
    // Built directly, without analysing a file, so the layout works from these inputs alone.
    IsoSheetInput in;
    in.spec.LensSize = 1.5;
    in.spec.Yukoukei = 1.2;
    in.spec.Thickness = 0.8;
    in.left.prescription.Radius = 3;
    in.right.prescription.Radius = 8;
    in.left.effectiveDiameter = in.right.effectiveDiameter = 1.2;
    in.right.outward = 1;
    in.edgeThickness = 0.6;
    const IsoDrawing d = LayoutIsoSheet(in);
    EXPECT_EQ(d.paper, "A4");
    EXPECT_EQ(d.scaleText, "10:1");
    EXPECT_TRUE(d.sectionFits);
    EXPECT_TRUE(IsoSectionFits(in));
    // A section 64 m long fits no scale down to 1:100 on A3.
    in.spec.Thickness = 64575;
    EXPECT_FALSE(IsoSectionFits(in));
    EXPECT_FALSE(LayoutIsoSheet(in).sectionFits);
}

// What the judgement and the layout know of the lens stop its sheet; 条件付き only warns.
TEST(IsoCheck, TheJudgementAndTheScaleStopTheSheet)
{
    // A biconvex lens whose surfaces cross 10.9 mm from the centre, inside its Ø30.
    LensFile crossing = complete();
    // Both sides have R 25 and the centre thickness is 5, so each sag must reach 2.5 for the
    // surfaces to meet. That gives 25 − √(625 − r²) = 2.5, so r² = 118.75 and r ≈ 10.9, inside the
    // Ø30.
    crossing[SpecField::LensSize] = FileText("30");
    crossing[SpecField::Yukoukei] = FileText("28");
    crossing[SpecField::Thickness] = FileText("5");
    crossing.lensForm = LensForm::Biconvex;
    // The left side copies the whole right surface, and both radii are then set to 25.
    crossing.left = crossing.right;
    crossing.left->radius = crossing.right->radius = FileText("25");
    crossing.iso.left.form.clear();
    SagProfile left;
    SagProfile right;
    const AnalyseOutcome outcome = AnalyseLensFile(QByteArray::fromStdString(WriteLensFile(crossing)), left, right);
    ASSERT_EQ(outcome.judgement.verdict, Verdict::Ng);
    // The second argument holds the judgement, a message for when there is none, and whether the
    // section fits. With an Ng verdict every error must begin with 製作不可：; rfind at position 0
    // tests for that prefix.
    const IsoCheck check = CheckIsoLens(crossing, {&outcome.judgement, "", true});
    ASSERT_FALSE(check.errors.empty());
    for (const std::string& e : check.errors)
        EXPECT_EQ(e.rfind("製作不可：", 0), 0u) << e;
    EXPECT_TRUE(CheckIsoLens(crossing).errors.empty());  // unjudged, the file alone is complete

    // A conditional verdict turns each reason into a warning prefixed 条件付き：, with no errors.
    LensJudgement conditional;
    conditional.verdict = Verdict::Conditional;
    conditional.reasons.push_back({Reason::LeftInflection, "変曲点があります"});
    const IsoCheck warned = CheckIsoLens(complete(), {&conditional, "", true});
    EXPECT_TRUE(warned.errors.empty());
    EXPECT_NE(std::find(warned.warnings.begin(), warned.warnings.end(), "条件付き：変曲点があります"), warned.warnings.end());

    // With no judgement, the message given becomes the one error, after 判定できません：.
    EXPECT_EQ(CheckIsoLens(complete(), {nullptr, "工具半径が大きすぎます", true}).errors,
              std::vector<std::string>{"判定できません：工具半径が大きすぎます"});
    // A section that fits no scale is itself the one error.
    EXPECT_EQ(CheckIsoLens(complete(), {nullptr, "", false}).errors,
              std::vector<std::string>{"断面が A3 のどの尺度（1:100 まで）にも収まりません"});
}

TEST(IsoSheet, SectionForTheDxf)
{
    LensFile lens = complete();
    // Only the left side gets a chamfer, so the right chamfer comes out as NaN.
    lens.iso.left.chamfer = "0.3×45°";
    const Analysed a(lens);
    const DxfLens d = IsoSection(a.outcome.lens, a.outcome.job);
    EXPECT_EQ(d.leftEffective, 18);
    EXPECT_EQ(d.rightEffective, 18);
    // The thickness at the rim itself, as the ISO sheet shows it; not the seed's sample beyond it.
    EXPECT_EQ(ShortestText(d.edgeThickness), ShortestText(TruncThickness(RimThickness(a.outcome.job))));
    EXPECT_EQ(d.sizeTolerance, 0.05);
    EXPECT_EQ(d.leftChamfer, 0.3);
    EXPECT_TRUE(std::isnan(d.rightChamfer));
    // Row 1 of the table joins the glass name, catalogue, indices and the 0/, 1/ and 2/ codes set
    // by complete().
    ASSERT_GE(d.table.size(), 3u);
    // The catalogue's indices, which the lens file holds as the screens show them.
    EXPECT_EQ(d.table[1], "材料：N-BK7  SCHOTT  nd 1.5168  νd 64.17  0/20  1/3×0.25  2/1;1");
}

} // namespace
