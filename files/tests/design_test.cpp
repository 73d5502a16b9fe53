// Design files to lenses: the readers, the element rules and the digit-for-digit coefficients.
#include "files/design.h"
#include "platform/numbers.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Reads the bytes, lists the design's elements and converts the one numbered from 1, so element 1
// is elements[0]. A number past the last element throws the same LensFileError the readers throw,
// so refusal() reports both cases alike.
ImportedLens import(const QByteArray& bytes, DesignFormat format, int element = 1)
{
    const Design design = ReadDesign(bytes, format);
    const std::vector<DesignElement> elements = Elements(design);
    if (element > static_cast<int>(elements.size()))
        throw LensFileError("no such element");
    return ElementLens(design, elements[static_cast<size_t>(element - 1)]);
}

// Runs import and returns the LensFileError text, or "accepted" when nothing is thrown. Other
// exception types are not caught here, so they fail the test instead of being compared as
// messages.
std::string refusal(const QByteArray& bytes, DesignFormat format, int element = 1)
{
    try {
        import(bytes, format, element);
    } catch (const LensFileError& e) {
        return e.what();
    }
    return "accepted";
}

// Encodes the text as UTF-16 in the chosen byte order and writes a byte-order mark first, so the
// mark is all the reader has to tell the encoding and the byte order.
QByteArray utf16(const char* text, bool littleEndian)
{
    QStringEncoder encode(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                          QStringEncoder::Flag::WriteBom);
    return encode(QString::fromUtf8(text));
}

// A ZMX design of one element on surfaces 1 and 2. Surface 1 has curvature 0.05, so its radius is
// 1 / 0.05 = 20, and it carries a conic and two even asphere terms. DIAM 5.5 is the semi-aperture
// and MEMA 5.95 the mechanical semi-diameter.
const char* const PlanoConvexAsphere = R"(VERS 190513 80 123457 L123457
MODE SEQ
NAME plano-convex asphere
UNIT MM X W X CM MR CPMM
GCAT OHARA SCHOTT
SURF 0
  TYPE STANDARD
  CURV 0.0 0 0 0 0 ""
  DISZ INFINITY
SURF 1
  TYPE EVENASPH
  CURV 5.000000000000E-002 0 0 0 0 ""
  CONI -0.6301
  PARM 1 0
  PARM 2 3.69067205091E-5
  PARM 3 -0.1581980090969e-7
  DISZ 5
  GLAS N-BK7 0 0 1.5168 64.17 0 0 0 0 0 0
  DIAM 5.5 1 0 0 1 ""
  MEMA 5.95 0 0 0 1 ""
SURF 2
  TYPE STANDARD
  CURV 0.0 0 0 0 0 ""
  DISZ 20
  DIAM 5.5 1 0 0 1 ""
  MEMA 5.95 0 0 0 1 ""
SURF 3
  TYPE STANDARD
  CURV 0.0
  DISZ 0
)";

// The exact text WriteLensFile must give for element 1 of that design. Yukoukei 11 = 2 × 5.5 and
// LensSize 11.9 = 2 × 5.95. Each term is split as A × 10^−E, so PARM 2 3.69067205091E-5 becomes A
// "3.69067205091" with E "5" in the fourth place, and PARM 3 -0.1581980090969e-7 becomes
// "-1.581980090969" with "8" in the sixth. Only Left is written, and File is empty because import
// passes no source name.
std::string expectedPlanoConvex()
{
    return R"({
  "Format": "siravox-lens",
  "Version": 2,
  "LensSize": "11.9",
  "Yukoukei": "11",
  "LeftYukoukei": "11",
  "RightYukoukei": "11",
  "LensForm": 1,
  "Thickness": "5",
  "Left": {
    "Kind": "aspheric",
    "Radius": "20",
    "K": "-0.6301",
    "Hosei": 1,
    "A": ["0", "0", "0", "3.69067205091", "0", "-1.581980090969", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"],
    "E": ["0", "0", "0", "5", "0", "8", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"]
  },
  "Glass": {
    "Maker": "SCHOTT",
    "Name": "N-BK7",
    "Nd": "1.5168",
    "Vd": "64.17"
  },
  "Source": {
    "File": "",
    "Element": 1,
    "LeftSurface": 1,
    "RightSurface": 2,
    "Reversed": false
  }
}
)";
}

TEST(DesignFile, Utf16ZmxPlanoConvexAsphere)
{
    // Both byte orders must give the same lens text, and it must match the UTF-8 form checked
    // below.
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "UTF-16 LE" : "UTF-16 BE");
        const ImportedLens imported = import(utf16(PlanoConvexAsphere, little), DesignFormat::Zmx);
        EXPECT_EQ(WriteLensFile(imported.lens), expectedPlanoConvex());
        // The design's mechanical size leaves less than 2 mm: its sizes stand, for the check to tell.
        EXPECT_TRUE(imported.notes.empty()) << imported.notes.front();
    }
    // The same file as UTF-8 with a byte-order mark, with CRLF line ends.
    QByteArray crlf = QByteArray("\xef\xbb\xbf") + PlanoConvexAsphere;
    // Every LF becomes CRLF, including those inside the raw string; equal output shows that no CR
    // ends up in a value.
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(WriteLensFile(import(crlf, DesignFormat::Zmx).lens), expectedPlanoConvex());
}

TEST(DesignFile, Latin1ZmxBiconvexWithAPrivateGlass)
{
    // The NOTE line holds 0xE9 bytes, which are not valid UTF-8, and the file must still import.
    const QByteArray zmx = "NOTE 0 Lentille d'essai \xe9t\xe9\n"
                           "UNIT CM\n"
                           "SURF 0\n DISZ INFINITY\n"
                           "SURF 1\n CURV 0.2\n DISZ 0.5\n GLAS B270\n DIAM 1\n"
                           "SURF 2\n CURV -0.2\n DISZ 3\n DIAM 1\n"
                           "SURF 3\n";
    // UNIT CM scales every length by 10. CURV 0.2 per cm gives radius 5 cm = 50 mm, DIAM 1 gives Ø
    // 20 mm and DISZ 0.5 gives 5 mm. With no MEMA the outer size is Ø 20 + 2 = 22.
    const ImportedLens imported = import(zmx, DesignFormat::Zmx);
    const LensFile& lens = imported.lens;
    EXPECT_EQ(lens.lensForm, FormOf(0));
    EXPECT_EQ(lens[SpecField::Yukoukei]->text, "20");  // centimetres to millimetres
    EXPECT_EQ(lens[SpecField::LensSize]->text, "22");  // no mechanical size: the margin
    EXPECT_EQ(lens[SpecField::Thickness]->text, "5");
    EXPECT_EQ(lens.left->radius->text, "50");
    EXPECT_EQ(lens.right->radius->text, "50");
    EXPECT_EQ(lens.left->kind, SurfaceKind::Spherical);
    EXPECT_EQ(lens.right->hosei, 0);
    // B270 is not in the catalogue, so glassFound is false and the last note names it, yet the
    // import still succeeds.
    EXPECT_FALSE(imported.glassFound);
    // The name as the file writes it, nothing invented for the rest.
    EXPECT_EQ(lens.glass, (std::array<std::optional<std::string>, 4>{"", "B270", "", ""}));
    EXPECT_EQ(imported.notes.back(), "硝材「B270」はカタログにありません");
}

TEST(DesignFile, SeqWithContinuationSemicolonsAndCommentsInCurvatureMode)
{
    // RDM N puts the file in curvature mode, so S 0.025 gives radius 40 and s -0.01 gives radius
    // 100. A ';' separates commands and '!' starts a comment, but neither counts inside quotes. A
    // '&' joins the next line, so B on the following line still belongs to surface 1's ASP.
    const QByteArray seq = "RDM N\n"
                           "TITLE 'Test; lens!' ! the title keeps its semicolon\n"
                           "DIM M ; WL 587.56\n"
                           "SO 0 1E10 ! object\n"
                           "S 0.025 4 'NBK7_SCHOTT'\n"
                           "  CIR 6 ; CIR EDG 6.5\n"
                           "  ASP ; K -1.2 ; A 1.50E-6 &\n"
                           "  B -2.0E-9 ! continued\n"
                           "s -0.01 30\n"
                           "  cir 6\n"
                           "SI 0 0\n"
                           "GO\n";
    // CIR 6 gives Yukoukei 12 and CIR EDG 6.5 gives LensSize 13. A 1.50E-6 splits into 1.5 and 6,
    // and B -2.0E-9 into -2 and 9. Lower-case s and cir read the same as upper case.
    const ImportedLens imported = import(seq, DesignFormat::Seq);
    const LensFile& lens = imported.lens;
    EXPECT_EQ(lens.lensForm, FormOf(0));
    EXPECT_EQ(lens[SpecField::LensSize]->text, "13");  // CIR EDG
    EXPECT_EQ(lens[SpecField::Yukoukei]->text, "12");
    EXPECT_EQ(lens.left->radius->text, "40");
    EXPECT_EQ(lens.left->k.text, "-1.2");
    EXPECT_EQ(lens.left->a[4].text, "1.5");
    EXPECT_EQ(lens.left->e[4].text, "6");
    EXPECT_EQ(lens.left->a[6].text, "-2");
    EXPECT_EQ(lens.left->e[6].text, "9");
    EXPECT_EQ(lens.right->radius->text, "100");
    EXPECT_EQ(lens.right->kind, SurfaceKind::Spherical);
    // The catalogue form NBK7_SCHOTT is written under the glass name N-BK7.
    EXPECT_EQ(lens.glass[1], "N-BK7");
}

// Surface 2 is shared: it closes the NBK7 element and opens the SF2 one, so Elements gives two
// overlapping elements. CIR 10 on each surface is the semi-aperture, shown as Ø20.
const char* const CementedDoublet = "SO 0 1e10\n"
                                    "S 50 5 NBK7_SCHOTT\n CIR 10\n"
                                    "S -40 2 SF2_SCHOTT\n CIR 10\n"
                                    "S -200 40\n CIR 10\n"
                                    "SI 0 0\n";

TEST(DesignFile, CementedDoubletGivesTwoElementsTheSecondTurnedRound)
{
    const Design design = ReadSeq(CementedDoublet);
    const std::vector<DesignElement> elements = Elements(design);
    ASSERT_EQ(elements.size(), 2u);
    // The item text is the 1-based element number, its surface range, the glass as the file writes
    // it and the clear diameter. ElementJson gives the same facts as JSON, with both
    // semi-apertures.
    EXPECT_EQ(ElementItem(design, elements[0]), "1: 面 1–2　NBK7_SCHOTT　Ø20");
    EXPECT_EQ(ElementItem(design, elements[1]), "2: 面 2–3　SF2_SCHOTT　Ø20");
    EXPECT_EQ(ElementJson(design, elements[1]),
              R"({"element": 2, "surfaces": [2, 3], "glass": "SF2_SCHOTT", "semi_apertures": [10, 10]})");

    // Radii 50 and -40 bulge outward on both sides, so the element keeps its order and the right
    // radius is written as the magnitude 40.
    const LensFile first = ElementLens(design, elements[0]).lens;
    EXPECT_EQ(first.lensForm, FormOf(0));
    EXPECT_EQ(first.left->radius->text, "50");
    EXPECT_EQ(first.right->radius->text, "40");

    // Concave side first: entered turned round as a meniscus, every rim sag not below zero.
    const LensFile second = ElementLens(design, elements[1]).lens;
    EXPECT_EQ(second.lensForm, FormOf(2));
    EXPECT_EQ(second.left->radius->text, "200");
    EXPECT_EQ(second.right->radius->text, "40");
    // The thickness is the 2 from surface 2's line, and the glass name drops the _SCHOTT suffix.
    EXPECT_EQ(second[SpecField::Thickness]->text, "2");
    EXPECT_EQ(second.glass[1], "SF2");
}

TEST(DesignFile, FlatBaseAsphereAndNegatedCoefficients)
{
    // Surface 2 is EVENASPH on a flat base (CURV 0) and is the element's right side.
    const QByteArray zmx = "SURF 0\n DISZ INFINITY\n"
                           "SURF 1\n TYPE STANDARD\n CURV 0.02\n DISZ 3\n GLAS S-BSL7_OHARA\n DIAM 8\n"
                           "SURF 2\n TYPE EVENASPH\n CURV 0\n PARM 2 -1.0E-3\n PARM 3 +2.5e-6\n DISZ 10\n DIAM 8\n"
                           "SURF 3\n";
    const LensFile lens = import(zmx, DesignFormat::Zmx).lens;
    EXPECT_EQ(lens.lensForm, FormOf(0));
    // A flat base is written as a radius of magnitude 1E30, here with a minus sign.
    EXPECT_EQ(lens.right->radius->text, "-1E30");
    EXPECT_EQ(lens.right->a[4].text, "1");   // −z2 entered: the sign flipped, "-1.0" written as "1"
    EXPECT_EQ(lens.right->e[4].text, "3");
    // PARM 3 +2.5e-6 is flipped in the same way, giving -2.5 with exponent 6.
    EXPECT_EQ(lens.right->a[6].text, "-2.5");
    EXPECT_EQ(lens.right->e[6].text, "6");
    EXPECT_EQ(lens.right->kind, SurfaceKind::Aspheric);
    // The _OHARA suffix gives the maker, written in Japanese, and is dropped from the name.
    EXPECT_EQ(lens.glass[0], "オハラ");
    EXPECT_EQ(lens.glass[1], "S-BSL7");
}

TEST(DesignFile, GlassCodesAndModelGlasses)
{
    const struct {
        const char* glass;
        const char* nd;
        const char* vd;
    } rows[] = {{"517000.520000", "1.517", "52"}, {"500.700", "1.5", "70"}, {"1.5168:64.17", "1.5168", "64.17"},
                {"517642.641", "1.517642", "64.1"}};  // as the file gives them, not as the screens round them
    for (const auto& row : rows) {
        SCOPED_TRACE(row.glass);
        const QByteArray seq = QByteArray("SO 0 1e10\nS 50 5 ") + row.glass + "\n CIR 10\nS -50 40\n CIR 10\nSI 0 0\n";
        const ImportedLens imported = import(seq, DesignFormat::Seq);
        // A code counts as a found glass with no maker, and the name field keeps the code text.
        EXPECT_TRUE(imported.glassFound);
        EXPECT_EQ(imported.lens.glass[0], "");
        EXPECT_EQ(imported.lens.glass[1], row.glass);
        EXPECT_EQ(imported.lens.glass[2], row.nd);
        EXPECT_EQ(imported.lens.glass[3], row.vd);
    }
    // A GLAS ___BLANK line with a fixed index, where nd 1.62 and vd 36.37 come from the numbers on
    // the GLAS line.
    const QByteArray zmx = "SURF 0\nSURF 1\n CURV 0.02\n DISZ 5\n GLAS ___BLANK 1 0 1.62 36.37 0 0 0 0 0 0\n DIAM 10\n"
                           "SURF 2\n CURV -0.02\n DIAM 10\nSURF 3\n";
    const ImportedLens model = import(zmx, DesignFormat::Zmx);
    EXPECT_EQ(model.lens.glass[1], "");  // not ___BLANK: a model glass has no name
    EXPECT_EQ(model.lens.glass[2], "1.62");
    EXPECT_EQ(model.lens.glass[3], "36.37");
    // GCAT order picks the maker of a name both makers have; a suffix would win over it.
    const QByteArray gcat = "GCAT HOYA\nSURF 0\nSURF 1\n CURV 0.02\n DISZ 5\n GLAS BSC7\n DIAM 10\n"
                            "SURF 2\n CURV -0.02\n DIAM 10\nSURF 3\n";
    EXPECT_EQ(import(gcat, DesignFormat::Zmx).lens.glass[0], "ＨＯＹＡ");

    // A byte order mark inside a name is dropped (found by the fuzzer: a JSON reader drops a leading one).
    const QByteArray bom = "SO 0 1e10\nS 50 5 \xEF\xBB\xBFSH2_X\n CIR 10\nS -50 40\n CIR 10\nSI 0 0\n";
    EXPECT_EQ(import(bom, DesignFormat::Seq).lens.glass[1], "SH2_X");

    // Not codes: the forms are held exactly, and a glass name of a megabyte is just a name.
    for (const std::string& glass : {std::string("12.345"), std::string("517.5"), std::string("1.5:"), std::string("1.5:6e"),
                                    std::string(1 << 20, '1') + ".52", std::string(1 << 20, '1') + ":5",
                                    std::string(1 << 20, 'G')}) {
        SCOPED_TRACE(glass.substr(0, 12));
        const QByteArray seq = QByteArray("SO 0 1e10\nS 50 5 ") + glass.c_str() + "\n CIR 10\nS -50 40\n CIR 10\nSI 0 0\n";
        const ImportedLens imported = import(seq, DesignFormat::Seq);
        // Each of these must import without a refusal, including names of over a million
        // characters, and nd must never come out as 1.123.
        EXPECT_NE(imported.lens.glass[2], "1.123");
    }
}

TEST(DesignFile, NoApertureLeavesTheSizeOutAndTheCurvatureDecides)
{
    // Plain RDM leaves the file in radius mode, so S -.05 and S -.08 are radii, written back as
    // the magnitudes 0.05 and 0.08.
    const ImportedLens imported =
        import("RDM\nSO 0 1e10\nS -.05 2 NBK7_SCHOTT\nS -.08 10\nSI 0 0\n", DesignFormat::Seq);
    // Without CIR, both sizes are left unset rather than guessed, and the first note says so.
    EXPECT_FALSE(imported.lens[SpecField::LensSize]);
    EXPECT_FALSE(imported.lens[SpecField::Yukoukei]);
    EXPECT_EQ(imported.notes.front(), "レンズの大きさ（面の半径）がファイルにありません");
    // First concave (c < 0), second convex (c < 0): turned round into a meniscus.
    EXPECT_EQ(imported.lens.lensForm, FormOf(2));
    EXPECT_EQ(imported.lens.left->radius->text, "0.08");
    EXPECT_EQ(imported.lens.right->radius->text, "0.05");
    // Which way it faces is kept: side 1 is the design's surface 2.
    EXPECT_EQ(imported.lens.source, (LensSource{"", 1, 2, 1, true}));
}

TEST(DesignFile, TheLensSizeFromTheClearApertureAndTheMargin)
{
    // Apertures of real elements that are not round: the size read back keeps 2 mm over Øe.
    for (const char* semi : {"9.90535903460298", "7.3333333333333333", "12.123456789012345"}) {
        SCOPED_TRACE(semi);
        const std::string seq = std::string("SO 0 1e10\nS 50 5 NBK7_SCHOTT\nCIR ") + semi + "\nS -50 5\nSI 0 0\n";
        const ImportedLens imported = import(QByteArray::fromStdString(seq), DesignFormat::Seq);
        const double size = std::stod(imported.lens[SpecField::LensSize]->text);
        const double yukoukei = std::stod(imported.lens[SpecField::Yukoukei]->text);
        EXPECT_EQ(yukoukei, 2 * std::stod(semi));
        EXPECT_FALSE(size - 2 < yukoukei);
        // Both sides take the one clear aperture the file gives.
        EXPECT_EQ(imported.lens.leftYukoukei, imported.lens[SpecField::Yukoukei]);
        EXPECT_EQ(imported.lens.rightYukoukei, imported.lens[SpecField::Yukoukei]);
        // The note is compared against ShownDecimal(size, 4) of the size read back, so the note
        // and the field cannot disagree.
        EXPECT_EQ(imported.notes.front(), "外径を有効径より 2 mm 大きい " + ShownDecimal(size, 4) + " mm としました");
    }
    // Each side its own: the lens's Øe is the larger; a wider margin where asked, never a narrower one.
    const QByteArray two = "SO 0 1e10\nS 50 5 NBK7_SCHOTT\nCIR 6.48\nS -50 5\nCIR 5.58\nSI 0 0\n";
    const DesignElement e{1, 1};
    const Design design = ReadDesign(two, DesignFormat::Seq);
    // The braced argument gives a source name and a margin. A margin of 3 gives 12.96 + 3 = 15.96,
    // and the file name is kept in the source.
    const ImportedLens wide = ElementLens(design, e, {"two.seq", 3});
    EXPECT_EQ(wide.lens.leftYukoukei->text, "12.96");
    EXPECT_EQ(wide.lens.rightYukoukei->text, "11.16");
    EXPECT_EQ(wide.lens[SpecField::Yukoukei]->text, "12.96");
    EXPECT_EQ(wide.lens[SpecField::LensSize]->text, "15.96");
    EXPECT_EQ(wide.lens.source, (LensSource{"two.seq", 1, 1, 2, false}));
    // A margin of 1 is below 2 mm, so the size stays 12.96 + 2 = 14.96.
    EXPECT_EQ(ElementLens(design, e, {"two.seq", 1}).lens[SpecField::LensSize]->text, "14.96");
}

TEST(DesignFile, ObscurationsAreNoAperture)
{
    // CIR OBS 1.5 does not replace the clear aperture, so Øe stays 2 × 6 = 12 and the size is 12 +
    // 2 = 14.
    const ImportedLens imported =
        import("SO 0 1e10\nS 50 5 NBK7_SCHOTT\nCIR 6\nCIR OBS 1.5\nS -50 5\nCIR 6\nSI 0 0\n", DesignFormat::Seq);
    EXPECT_EQ(imported.lens[SpecField::Yukoukei]->text, "12");
    EXPECT_EQ(imported.lens[SpecField::LensSize]->text, "14");
}

// Forms the program names none of: the 両凹 form with plane sides stored as planes; a diffractive
// structure left out, its substrate kept.
TEST(DesignFile, PlanesAndDiffractiveSubstrates)
{
    // Builds a one-element ZMX design from the two surface lines, with N-BK7 between them and DIAM
    // 10 on both.
    auto zmx = [](const char* first, const char* second) {
        return QByteArray("SURF 0\nSURF 1\n") + first + "\n DISZ 5\n GLAS N-BK7\n DIAM 10\nSURF 2\n" + second +
               "\n DIAM 10\nSURF 3\n";
    };
    // formName is the form name the import reports. It is empty where the surface pair gets no
    // name, and the stored form is then left unchecked.
    const struct {
        const char* name;
        QByteArray bytes;
        DesignFormat format;
        const char* formName;
        const char* left;
        const char* right;
        std::vector<int> diffractive;
    } rows[] = {
        {"plano-concave, concave side second", zmx(" CURV 0", " CURV 0.05"), DesignFormat::Zmx, "平凹", "20", "1E30", {}},
        {"plano-concave, concave side first", zmx(" CURV -0.05", " CURV 0"), DesignFormat::Zmx, "平凹", "20", "1E30", {}},
        {"a plate", zmx(" CURV 0", " CURV 0"), DesignFormat::Zmx, "平行平板", "1E30", "1E30", {}},
        {"a .seq diffractive asphere", "SO 0 1e10\nS 50 5 NBK7_SCHOTT\n DIF DOE\n HCO C1 1e-3\nCIR 6\nS -50 5\nCIR 6\nSI 0 0\n",
         DesignFormat::Seq, "", "50", "50", {1}},
        {"a .zmx binary surface", zmx(" TYPE BINARY_2\n CURV 0.02\n PARM 2 1e-6", " CURV -0.02"), DesignFormat::Zmx, "", "50",
         "50", {1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Design design = ReadDesign(row.bytes, row.format);
        const ImportedLens imported = ElementLens(design, Elements(design).at(0));
        EXPECT_EQ(imported.formName, row.formName);
        // Every named form in these rows is stored as LensForm::Biconcave, with each plane side
        // written as radius 1E30.
        EXPECT_EQ(imported.lens.lensForm, std::string(row.formName).empty() ? imported.lens.lensForm : LensForm::Biconcave);
        ASSERT_TRUE(imported.lens.left && imported.lens.right);
        EXPECT_EQ(imported.lens.left->radius->text, row.left);
        EXPECT_EQ(imported.lens.right->radius->text, row.right);
        // diffractive lists the design surfaces whose diffractive structure was left out, here
        // surface 1 in both readers. The radii 50 and 50 come from the substrate.
        EXPECT_EQ(imported.lens.source->diffractive, row.diffractive);
        // The source says so when read back.
        EXPECT_EQ(ParseLensFile(QByteArray::fromStdString(WriteLensFile(imported.lens))).source, imported.lens.source);
    }
}

TEST(DesignFile, Refusals)
{
    auto zmx = [](const char* second) {
        return QByteArray("SURF 0\nSURF 1\n CURV 0.02\n DISZ 5\n GLAS N-BK7\n DIAM 10\nSURF 2\n") + second +
               "\n DIAM 10\nSURF 3\n";
    };
    const struct {
        const char* name;
        QByteArray bytes;
        DesignFormat format;
        const char* message;
    } rows[] = {
        {"toroidal", zmx(" TYPE TOROIDAL\n CURV -0.02"), DesignFormat::Zmx, "面 2 の種類 TOROIDAL は扱えません"},
        {"an r¹ term", zmx(" TYPE ODDASPHE\n CURV -0.02\n PARM 1 1e-3"), DesignFormat::Zmx,
         "面 2 に r の 1 次の項があります（扱えません）"},
        {"a glass name turned round", zmx(" CURV -0.02").replace("N-BK7", "N-BK7\u202e"), DesignFormat::Zmx,
         "面 1 の硝材名に書式の制御文字（U+202E）があります"},
        {"a negative thickness", zmx(" CURV -0.02").replace("DISZ 5", "DISZ -1"), DesignFormat::Zmx,
         "面 1 の厚さが負です（-1）"},
        {"a number that does not parse", zmx(" CURV -0.02x"), DesignFormat::Zmx, "「-0.02x」は数値として読めません（8 行目）"},
        {"a command without its number", zmx(" CONI"), DesignFormat::Zmx, "CONI に数値がありません（8 行目）"},
        {"a surface number beyond 32 bits", "SURF 1e15\n", DesignFormat::Zmx, "「1e15」は整数として読めません（1 行目）"},
        {"a parameter number with a point", zmx(" TYPE EVENASPH\n PARM 1.5 0"), DesignFormat::Zmx,
         "「1.5」は整数として読めません（9 行目）"},
        {"binary", QByteArray("SURF 0\n\0\x01\x02", 10), DesignFormat::Zmx, "テキストファイルではありません"},
        {"UTF-16 cut in half a character", utf16("SURF 0\n", true).chopped(1), DesignFormat::Zmx,
         "ファイルが途中で終わっています"},
        {"a continued line at the end", "SO 0 1e10\nS 50 5 &", DesignFormat::Seq,
         "ファイルが途中で終わっています（続きの行がありません）"},
        {"no surfaces", "VERS 1\nMODE SEQ\n", DesignFormat::Zmx, "面がありません"},
        {"a special surface of .seq", "SO 0 1e10\nS 50 5 NBK7_SCHOTT\n SPS ODD\n SCO C1 1e-3\nS -50 5\nSI 0 0\n",
         DesignFormat::Seq, "面 1 の種類 SPS ODD は扱えません"},
        {"UTF-16 cut within a line", utf16(PlanoConvexAsphere, true).left(2 + 2 * 400), DesignFormat::Zmx,
         "ファイルが途中で終わっています（最後の行が終わっていません）"},

        {"5 MB", QByteArray(5 * 1024 * 1024, ' '), DesignFormat::Seq, "入力が大きすぎます（4 MiB まで）"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refusal(row.bytes, row.format), row.message);
    }
    // What only a trace reads does not make a design unreadable where it is no number.
    EXPECT_EQ(refusal("ENPD abc\nFTYP 0 0 x 1\nWAVM one 0.5\nRAIM a b\nENVD t p f\n" + zmx(" CURV -0.02"), DesignFormat::Zmx),
              "accepted");
    EXPECT_EQ(refusal("EPD x\nWL 587 abc\nYAN 0 q\nVUY F1 z\nREF r\nTEM t\nSO 0 1e10\nS 50 5 NBK7_SCHOTT\nCIR 6\nS -50 5\n"
                      "CIR 6\nSI 0 0\n",
                      DesignFormat::Seq),
              "accepted");
    // An unsupported surface elsewhere in the design does not matter.
    const QByteArray elsewhere = zmx(" CURV -0.02") + " TYPE TOROIDAL\nSURF 4\n";
    // The TYPE TOROIDAL line belongs to surface 3, which lies outside element 1's surfaces 1 and
    // 2.
    EXPECT_EQ(refusal(elsewhere, DesignFormat::Zmx), "accepted");
}

TEST(DesignFile, MantissaAndExponentDigitForDigit)
{
    // The coefficient is split into a mantissa with one non-zero digit before the point and E, the
    // negated power of ten, so value = mantissa × 10^−E. For example, 123.45 = 1.2345 × 10^2 gives
    // E -2, and .5e+3 = 500 gives 5 and -2. Trailing zeros go, any zero becomes an unsigned 0 and
    // 0, and 21 digits are kept as written.
    const struct {
        const char* text;
        const char* mantissa;
        const char* exponent;
    } rows[] = {
        {"3.69067205091E-5", "3.69067205091", "5"},
        {"-0.1581980090969e-4", "-1.581980090969", "5"},
        {"1.50E-6", "1.5", "6"},
        {"+2.5", "2.5", "0"},
        {"0", "0", "0"},
        {"-0.000", "0", "0"},
        {"0.00012300", "1.23", "4"},
        {"123.45", "1.2345", "-2"},
        {"7", "7", "0"},
        {"5.", "5", "0"},
        {".5e+3", "5", "-2"},
        {"1E30", "1", "-30"},
        {"-9.99999999999999999999e-300", "-9.99999999999999999999", "300"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SplitCoefficient(row.text), (MantissaExponent{row.mantissa, row.exponent}));
    }
    // Refused: empty text, an exponent with no mantissa, an exponent out of range, a comma, a
    // doubled sign and hex.
    for (const char* bad : {"", "e5", "1e999", "1,5", "--1", "0x10"})
        EXPECT_FALSE(SplitCoefficient(bad)) << bad;
    // Exponents are written with an upper-case E and no padding, while 2 × 5.95 comes out as 11.9.
    EXPECT_EQ(ShortestText(1e30), "1E30");
    EXPECT_EQ(ShortestText(-0.05), "-0.05");
    EXPECT_EQ(ShortestText(2 * 5.95), "11.9");
    EXPECT_EQ(ShortestText(1e-7), "1E-7");
}

TEST(DesignFile, FormatByExtension)
{
    // The format comes from the extension of the last path part, in any letter case. A directory
    // named .zmx does not count, and an unknown extension gives nullopt.
    EXPECT_EQ(DesignFormatOf("a/b.ZMX"), DesignFormat::Zmx);
    EXPECT_EQ(DesignFormatOf("lens.seq"), DesignFormat::Seq);
    EXPECT_EQ(DesignFormatOf("lens.siravox"), std::nullopt);
    EXPECT_EQ(DesignFormatOf("dir.zmx/lens"), std::nullopt);
}

} // namespace
