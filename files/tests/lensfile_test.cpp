// Lens files: what comes back after writing, what is refused and what is derived.
#include "files/lensfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A lens chosen to be hard to write: a blank and an empty text, full-width characters, an exponent
// form, quotes, a backslash, a tab and a newline in K, and control characters in a[20]. It also
// has a customer with one entry absent and one empty, and a flat right side. With no ISO codes
// set, it writes as version 1.
LensFile awkwardLens()
{
    LensFile lens;
    lens[SpecField::LensSize] = FileText("20");
    lens[SpecField::Yukoukei] = FileText(" ");
    lens[SpecField::LensSeido] = FileText("");
    lens[SpecField::Koujiku] = FileText("１５０秒");
    lens[SpecField::Thickness] = FileText("1e-6");
    lens.lensForm = LensForm::Meniscus;
    LensFileSurface left;
    left.kind = SurfaceKind::Aspheric;
    left.radius = FileText("-0.05");
    left.k = FileText("\"quoted\" \\ back\tslash\n");
    left.hosei = 3;
    left.a[4] = FileText("-2.1");
    left.e[4] = FileText("6");
    left.a[20] = FileText("\x01\x7f");
    lens.left = left;
    LensFileSurface right;
    right.kind = SurfaceKind::Flat;
    right.hosei = 0;
    lens.right = right;
    lens.customer = {std::string("試験商事"), std::nullopt, std::string("")};
    lens.glass = {std::string("SCHOTT"), std::string("N-BK7"), std::string("1.517"), std::string("64.2")};
    lens.magnification = "2.5";
    return lens;
}

TEST(LensFile, WrittenLensReadsBackCharacterForCharacter)
{
    const LensFile lens = awkwardLens();
    const std::string text = WriteLensFile(lens);
    // The text must open with Format and then Version, each on its own line with a two-space
    // indent.
    EXPECT_EQ(text.rfind("{\n  \"Format\": \"siravox-lens\",\n  \"Version\": 1,\n", 0), 0u) << text;
    const LensFile back = ParseLensFile(QByteArray::fromStdString(text));
    // Equality after parsing shows that every text survives, including absent and empty entries,
    // and the rewrite must give the same bytes.
    EXPECT_EQ(back, lens);
    EXPECT_EQ(WriteLensFile(back), text);
}

TEST(LensFile, IsoCodesReadBackAndRaiseTheVersion)
{
    LensFile lens = awkwardLens();
    // Once ISO codes are set, the writer raises Version to 2. The values hold ×, °, a quote and a
    // non-ASCII dash, and the quote must be written escaped.
    lens.iso.drawingNumber = "SV-0001";
    lens.iso.stress = "0/20";
    lens.iso.bubbles = "1/3×0.25";
    lens.iso.inhomogeneity = "2/1;1";
    lens.iso.left = {"3/5(1/0.5)", "4/2'30\"", "5/3×0.16;L1×0.004", "6/5.0@1064nm-10ns", "AR 400–700 nm", "0.2×45°"};
    lens.iso.right.coating = "なし";
    const std::string text = WriteLensFile(lens);
    EXPECT_NE(text.find("\"Version\": 2,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Centring\": \"4/2'30\\\"\""), std::string::npos) << text;
    const LensFile back = ParseLensFile(QByteArray::fromStdString(text));
    EXPECT_EQ(back.iso, lens.iso);
    EXPECT_EQ(WriteLensFile(back), text);
    // Without codes the file stays version 1, for a program that knows no codes; a version 2
    // file without them opens too.
    EXPECT_NE(WriteLensFile(awkwardLens()).find("\"Version\": 1,"), std::string::npos);
    // A version 2 file with no Iso member parses with every code empty.
    EXPECT_TRUE(ParseLensFile(R"({"Version": 2, "LensSize": 20})").iso.empty());
    // An x for × is read as ×.
    EXPECT_EQ(ParseLensFile(R"({"Iso": {"Left": {"Imperfections": "5/3x0.16"}}})").iso.left.imperfections, "5/3×0.16");
}

TEST(LensFile, NumbersKeepTheirDoubleAndShowInTheGeneralFormat)
{
    // JSON numbers keep their double and show as text of up to 15 significant digits. For example,
    // 10.600 shows as 10.6 and 0.1234567890123456789 as 0.123456789012346.
    const LensFile lens = ParseLensFile(R"({"LensSize": 10.600, "Thickness": 0.1234567890123456789,
        "Left": {"Radius": 50, "A": [0, 0, 0, -2.1], "E": [0, 0, 0, 6]}})");
    EXPECT_EQ(lens[SpecField::LensSize]->text, "10.6");
    EXPECT_EQ(*lens[SpecField::Thickness]->number, 0.1234567890123456789);
    EXPECT_EQ(lens[SpecField::Thickness]->text, "0.123456789012346");
    // Written back as the same double, not as the shortened text.
    const LensFile back = ParseLensFile(QByteArray::fromStdString(WriteLensFile(lens)));
    EXPECT_EQ(*back[SpecField::Thickness]->number, 0.1234567890123456789);
    // A and E arrays shorter than 20 leave the remaining places at 0, and an absent K reads as 0,
    // while an absent LensForm or Right stays unset.
    EXPECT_EQ(lens.left->a[4].text, "-2.1");
    EXPECT_EQ(lens.left->a[5].text, "0");
    EXPECT_EQ(lens.left->k.text, "0");
    EXPECT_FALSE(lens.lensForm);
    EXPECT_FALSE(lens.right);
}

TEST(LensFile, KindAndCorrectionAreDerivedWhenAbsent)
{
    // When the file gives no Kind or Hosei, both are derived: a non-zero K or A entry makes the
    // side aspheric, and Hosei follows which A entries are non-zero. Values the file gives win
    // over derived ones.
    const struct {
        const char* surface;
        SurfaceKind kind;
        int hosei;
    } rows[] = {
        {R"({"Radius": 50})", SurfaceKind::Spherical, 0},
        {R"({"Radius": 50, "K": "-0.5"})", SurfaceKind::Aspheric, 0},
        {R"({"Radius": 50, "A": [0, "0.0", 0, "1"]})", SurfaceKind::Aspheric, 1},
        {R"({"Radius": 50, "A": [0, 0, 3]})", SurfaceKind::Aspheric, 2},
        {R"({"Radius": 50, "A": [1, 2]})", SurfaceKind::Aspheric, 3},
        {R"({"Radius": 50, "A": [0, 0, 0, 1], "Kind": "spherical", "Hosei": "0"})", SurfaceKind::Spherical, 0},
        {R"({"Radius": 50, "A": ["abc"]})", SurfaceKind::Aspheric, 2},  // the finish reports the text
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.surface);
        const LensFile lens = ParseLensFile(QByteArray("{\"Left\": ") + row.surface + "}");
        EXPECT_EQ(lens.left->kind, row.kind);
        EXPECT_EQ(lens.left->hosei, row.hosei);
    }
    // A plano-convex lens's right side without a kind is the plane.
    EXPECT_EQ(ParseLensFile(R"({"LensForm": 1, "Right": {"Radius": 50}})").right->kind, SurfaceKind::Flat);
    EXPECT_EQ(ParseLensFile(R"({"LensForm": 0, "Right": {"Radius": 50}})").right->kind, SurfaceKind::Spherical);
}

TEST(LensFile, RefusedFiles)
{
    // Builds a JSON array of 21 zeros, one more than the 20 coefficients allowed.
    std::string twentyOne = "[0";
    for (int i = 1; i < 21; ++i)
        twentyOne += ",0";
    twentyOne += "]";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;  // the beginning of the one line
    } rows[] = {
        {"not JSON", "LensSize = 20", "JSON として読めません"},
        {"truncated", R"({"LensSize": "20", "Left": {"Radius": )", "JSON として読めません"},
        {"an array", "[1, 2]", "JSON のオブジェクトではありません"},
        {"unknown member", R"({"Yukokei": "18"})", "「Yukokei」は知らない項目です（Yukoukei？）"},
        {"unknown member, nothing near", R"({"Colour": "red"})", "「Colour」は知らない項目です"},
        {"a name with a line break", QByteArray("{\"Le\\n\\u0000ns\": 1}"), "「Le\\u000a\\u0000ns」は知らない項目です"},
        {"unknown member in a surface", R"({"Left": {"Radus": 5}})", "「Left.Radus」は知らない項目です（Left.Radius？）"},
        {"unknown member in the glass", R"({"Glass": {"nd": 1.5}})", "「Glass.nd」は知らない項目です（Glass.Nd？）"},
        {"21 coefficients", QByteArray::fromStdString(R"({"Left": {"A": )" + twentyOne + "}}"),
         "「Left.A」は 20 個までです（21 個あります）"},
        {"coefficients not an array", R"({"Left": {"E": "2"}})", "「Left.E」は 20 個までの数値か文字列の配列です"},
        {"a coefficient of the wrong type", R"({"Left": {"A": [true]}})", "「Left.A[0]」は数値か文字列でなければなりません"},
        {"a text of the wrong type", R"({"LensSize": null})", "「LensSize」は数値か文字列でなければなりません"},
        {"a surface that is no object", R"({"Right": 5})", "「Right」はオブジェクトではありません"},
        {"a newer version", R"({"Version": 3})", "新しい版のレンズファイルです（版 3）"},
        {"a code in a wrong form", R"({"Iso": {"Left": {"Form": "3/5(1"}}})",
         "「Iso.Left.Form」：3/ 面形状 の書き方ではありません（例：3/5(1/0.5)）"},
        {"an unknown code", R"({"Iso": {"Stres": "0/20"}})", "「Iso.Stres」は知らない項目です（Iso.Stress？）"},
        {"a code that is a number", R"({"Iso": {"Stress": 20}})", "「Iso.Stress」は文字列でなければなりません"},
        // A format character would print the text after it reversed.
        {"a coating turned round", R"({"Iso": {"Left": {"Coating": "AR \u202e400"}}})",
         "「Iso.Left.Coating」：コーティング に書式の制御文字（U+202E）は使えません"},
        {"a customer turned round", R"({"Customer": {"Syamei": "\u2067ABC"}})",
         "「Customer.Syamei」に書式の制御文字（U+2067）は使えません"},
        {"a glass name with a line separator", R"({"Glass": {"Name": "N-BK7\u2028"}})",
         "「Glass.Name」に書式の制御文字（U+2028）は使えません"},
        {"C beyond B", R"j({"Iso": {"Right": {"Form": "3/3(0/2)"}}})j", "「Iso.Right.Form」：3/ 面形状 の回転対称な部分 C"},
        {"version zero", R"({"Version": 0})", "「Version」は 1 以上の整数です"},
        {"another format", R"({"Format": "zemax"})", "「Format」が siravox-lens ではありません"},
        {"a form outside its set", R"({"LensForm": 4})", "「LensForm」は 0 から 3 の整数です"},
        {"a form with a point", R"({"LensForm": "1.0"})", "「LensForm」は 0 から 3 の整数です"},
        {"Hosei outside its set", R"({"Left": {"Hosei": 4}})", "「Left.Hosei」は 0 から 3 の整数です"},
        {"a flat left side", R"({"Left": {"Kind": "flat"}})", "「Left.Kind」は aspheric か spherical です"},
        {"an unknown right kind", R"({"Right": {"Kind": "toric"}})", "「Right.Kind」は aspheric、spherical、flat のどれかです"},
        {"UTF-16 text", QByteArray("\xff\xfe{\0}\0", 6), "JSON として読めません"},
        {"binary bytes", QByteArray("\x00\x01\x02\xff\xfe", 5), "JSON として読めません"},
        {"5 MB", QByteArray(5 * 1024 * 1024, ' '), "入力が大きすぎます（4 MiB まで）"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ParseLensFile(row.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const LensFileError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(row.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

TEST(LensFile, FilesOnDisk)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The message is checked inside the block and then rethrown, so EXPECT_THROW still sees a
    // LensFileError.
    EXPECT_THROW(
        {
            try {
                ReadLensFile(folder);
            } catch (const LensFileError& e) {
                EXPECT_STREQ(e.what(), "フォルダーです");
                throw;
            }
        },
        LensFileError);
    EXPECT_THROW(ReadLensFile(folder + "/none.siravox"), LensFileError);

    const std::string path = folder + "/lens.siravox";
    // The lens is saved and read back from disk and must come back equal.
    SaveTextFile(path, WriteLensFile(awkwardLens()));
    EXPECT_EQ(ReadLensFile(path), awkwardLens());
    // A file that cannot be written leaves nothing behind.
    EXPECT_THROW(SaveTextFile(folder + "/none/lens.siravox", "{}"), LensFileError);
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/none")).exists());
}

} // namespace
