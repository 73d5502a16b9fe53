// The ISO drawing of a lens: what the completeness check finds, and a sheet that keeps its parts
// on the paper and apart from one another.
#include "judge/isoreport.h"

#include "judge/lensreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

LensFile example()
{
    return ReadLensFile(SIRAVOX_EXAMPLES "/meniscus.siravox");
}

LensFile complete()
{
    LensFile lens = example();
    lens.iso.drawingNumber = "SV-0001";
    lens.iso.stress = "0/20";
    lens.iso.bubbles = "1/3×0.25";
    lens.iso.inhomogeneity = "2/1;1";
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
    EXPECT_TRUE(whole.errors.empty()) << whole.errors.front();
    EXPECT_TRUE(whole.warnings.empty()) << whole.warnings.front();

    LensFile noGlass = complete();
    noGlass.glass = {};
    EXPECT_EQ(CheckIsoLens(noGlass).errors, std::vector<std::string>{"硝材がありません（硝材名か nd と νd を入れて下さい）"});
    // A model glass (nd and νd, no name) is a glass.
    noGlass.glass[2] = "1.5";
    noGlass.glass[3] = "60";
    EXPECT_TRUE(CheckIsoLens(noGlass).errors.empty());

    const struct {
        const char* name;
        void (*change)(LensFile&);
        const char* error;
        const char* warning;
    } cases[] = {
        {"aspheric without coefficients",
         [](LensFile& l) {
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
        {"Øe beyond Ø", [](LensFile& l) { l[SpecField::Yukoukei] = FileText("22"); }, nullptr,
         "有効径 Øe 22 が外径 Ø20 より大きくなっています"},
        {"a chamfer wider than the edge", [](LensFile& l) { l.iso.right.chamfer = "1.5×45°"; }, nullptr,
         "右面の面取り 1.5 mm が縁の幅 1 mm（(Ø − Øe)/2）より広くなっています"},
        {"no drawing number", [](LensFile& l) { l.iso.drawingNumber.clear(); }, nullptr, "図番がありません"},
        {"no 3/ on an asphere", [](LensFile& l) { l.iso.left.form.clear(); }, nullptr, "左面の 3/（面形状）がありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LensFile lens = complete();
        c.change(lens);
        const IsoCheck check = CheckIsoLens(lens);
        EXPECT_EQ(check.errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(check.warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
    EXPECT_EQ(IsoCheckJson(CheckIsoLens(noGlass)), "{\"errors\": [], \"warnings\": []}\n");
}

TEST(IsoCheck, DefaultsFromTheLensFillOnlyWhatItLacks)
{
    const IsoCodes codes = LensIsoCodes(example());
    EXPECT_EQ(codes.left.centring, "4/2'30\"");
    EXPECT_EQ(codes.right.centring, "4/2'30\"");
    EXPECT_EQ(codes.right.form, "3/1(2/1)");  // the spherical side's ニュートン, アス, クセ
    EXPECT_EQ(codes.left.form, "");           // the asphere's form is not its fringes
    LensFile own = example();
    own.iso.right.form = "3/2(0.5)";
    EXPECT_EQ(LensIsoCodes(own).right.form, "3/2(0.5)");
}

// The box a text takes on paper, with the layout's own estimate of its width.
struct Box {
    double x1, y1, x2, y2;
};

Box boxOf(const PaperItem& t)
{
    double w = 0;
    for (size_t i = 0; i < t.text.size();) {
        const auto c = static_cast<unsigned char>(t.text[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += (n == 1 ? 0.55 : 1.0) * t.height;
        i += n;
    }
    const double start = t.anchor == PaperItem::Anchor::Left ? 0 : t.anchor == PaperItem::Anchor::Centre ? -w / 2 : -w;
    const PaperPoint p = t.points[0];
    if (t.vertical)
        return {p.x - 0.8 * t.height, p.y - start - w, p.x + 0.2 * t.height, p.y - start};
    return {p.x + start, p.y - 0.8 * t.height, p.x + start + w, p.y + 0.2 * t.height};
}

struct Analysed {
    std::unique_ptr<SagProfile> left = std::make_unique<SagProfile>();
    std::unique_ptr<SagProfile> right = std::make_unique<SagProfile>();
    AnalyseOutcome outcome;
    IsoDrawing drawing;

    explicit Analysed(const LensFile& lens)
    {
        outcome = AnalyseLensFile(QByteArray::fromStdString(WriteLensFile(lens)), *left, *right);
        EXPECT_TRUE(outcome.ok) << outcome.error;
        drawing = LayoutIsoSheet(LensIsoSheet(outcome.lens, outcome.job, outcome.result, *left, *right,
                                              &outcome.judgement, "meniscus.siravox", "2026-12-13"));
    }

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
    for (size_t i = 4; i <= 20; i += 2) {
        twoAspheres.left->a[i] = twoAspheres.right->a[i] = FileText("1.25");
        twoAspheres.left->e[i] = twoAspheres.right->e[i] = FileText(std::to_string(4 * i));
    }
    twoAspheres.iso.left.coating = std::string(60, 'A');

    const struct {
        const char* name;
        LensFile lens;
        const char* paper;
        const char* scale;
    } cases[] = {
        {"the example", complete(), "A4", "1:1"},
        {"a 100 mm lens", big, "A3", "1:1"},
        {"two aspheres with every even term", twoAspheres, "A3", "1:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Analysed a(c.lens);
        const IsoDrawing& d = a.drawing;
        EXPECT_EQ(d.paper, c.paper);
        EXPECT_EQ(d.scaleText, c.scale);
        std::vector<Box> boxes;
        for (const PaperItem& item : d.items) {
            for (const PaperPoint& p : item.points) {
                EXPECT_GE(p.x, 10 - 1e-9) << item.text;
                EXPECT_LE(p.x, d.width - 10 + 1e-9) << item.text;
                EXPECT_GE(p.y, 10 - 1e-9) << item.text;
                EXPECT_LE(p.y, d.height - 10 + 1e-9) << item.text;
            }
            if (item.kind == PaperItem::Kind::Text) {
                const Box b = boxOf(item);
                EXPECT_GE(b.x1, 10) << item.text;
                EXPECT_LE(b.x2, d.width - 10) << item.text;
                boxes.push_back(b);
            }
        }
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
    const std::string texts = Analysed(complete()).texts();
    for (const char* shown : {"ASPH 30", "A4 = -2.1E-5", "A6 = 3.5E-8", "4/2'30\"", "3/1(2/1)", "N-BK7", "1.517",
                              "Ø20 ±0.05", "4 ±0.05", "(3.1264)", "判定：製作可", "ISO 10110 による",
                              "指示のない公差は ISO 10110-11 による", "SV-0001", "meniscus.siravox", "0.404669"})
        EXPECT_NE(texts.find(shown), std::string::npos) << shown;
}

TEST(IsoSheet, SectionForTheDxf)
{
    LensFile lens = complete();
    lens.iso.left.chamfer = "0.3×45°";
    const Analysed a(lens);
    const DxfLens d = IsoSection(a.outcome.lens, a.outcome.job);
    EXPECT_EQ(d.effectiveDiameter, 18);
    EXPECT_EQ(d.sizeTolerance, 0.05);
    EXPECT_EQ(d.leftChamfer, 0.3);
    EXPECT_TRUE(std::isnan(d.rightChamfer));
    ASSERT_GE(d.table.size(), 3u);
    EXPECT_EQ(d.table[1], "材料：N-BK7  SCHOTT  nd 1.517  νd 64.2  0/20  1/3×0.25  2/1;1");
}

} // namespace
