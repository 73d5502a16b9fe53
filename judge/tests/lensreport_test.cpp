// Bad lens files: every one gives a result or one clear line, never a crash or a hang.
#include "judge/lensoutputs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a lens JSON with LensForm 0, thickness 5 and a fixed Right of R 50, K 0. The size text
// and the Left members come from the caller, and any extra fields are added after Right inside the
// outer object.
std::string lens(const std::string& size, const std::string& left, const std::string& extra = "")
{
    return "{\"LensSize\":" + size + ",\"LensForm\":0,\"Thickness\":5,\"Left\":{" + left +
           "},\"Right\":{\"Radius\":50,\"K\":0}" + extra + "}";
}

TEST(LensFile, BadInputTable)
{
    const struct {
        const char* name;
        std::string input;
        // For each row, the input must either give a report or fail with this text.
        const char* error;  // nullptr: a report
    } rows[] = {
        {"malformed JSON", "{\"LensSize\": 20,", "JSON として読めません"},
        {"a lens as an array", "[20, 0, 5]", "JSON のオブジェクトではありません"},
        {"spaces around a number", lens("\" 20 \"", "\"Radius\":50,\"K\":0"), nullptr},
        {"a space inside a number", lens("\"2 0\"", "\"Radius\":50,\"K\":0"), "LensSize 「2 0」は数値ではありません"},
        {"a comma", lens("20", "\"Radius\":\"1,5\",\"K\":0"), "左面 R 「1,5」は数値ではありません"},
        {"NaN", lens("20", "\"Radius\":\"NaN\",\"K\":0"), "左面 R 「NaN」は数値ではありません"},
        {"Infinity", lens("\"Infinity\"", "\"Radius\":50,\"K\":0"), "LensSize 「Infinity」は数値ではありません"},
        {"1e400", lens("1e400", "\"Radius\":50,\"K\":0"), "JSON として読めません: 読めない数値があります"},
        {"1e400 as text", lens("\"1e400\"", "\"Radius\":50,\"K\":0"), "LensSize 「1e400」は大きすぎます"},
        {"minus zero size", lens("-0", "\"Radius\":50,\"K\":0"), "　レンズの大きさは１０から１００の間です"},
        {"minus zero radius", lens("20", "\"Radius\":-0,\"K\":0"), "左側: 　     Sag量は０以上になるようにして下さい"},
        {"a 21st coefficient", lens("20", "\"Radius\":50,\"K\":0,\"A\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]"),
         "「Left.A」は 20 個までです"},
        {"an exponent of 400", lens("20", "\"Radius\":50,\"K\":0,\"A\":[0,0,0,1],\"E\":[0,0,0,400]"), nullptr},
        {"an exponent of -400", lens("20", "\"Radius\":50,\"K\":0,\"A\":[1],\"E\":[-400]"),
         "左側: 　     Sag量は０以上になるようにして下さい"},
        {"a radius of 0", lens("20", "\"Radius\":0,\"K\":0"), "左側: 　     Sag量は０以上になるようにして下さい"},
        {"a K that leaves no sag", lens("20", "\"Radius\":50,\"K\":30"), "左側: 　     Sag量は０以上になるようにして下さい"},
        {"a lens size of 1e6", lens("1e6", "\"Radius\":50,\"K\":0"), "　レンズの大きさは１０から１００の間です"},
        {"a form out of range", "{\"LensSize\":20,\"LensForm\":7,\"Thickness\":5,\"Left\":{\"Radius\":50,\"K\":0},\"Right\":{\"Radius\":50,\"K\":0}}",
         "「LensForm」は 0 から 3 の整数です"},
        // The surface screens' fields as their finish reads them, named as the screens label them.
        {"an empty mantissa is 0", lens("20", "\"Radius\":50,\"K\":0,\"A\":[\"\",\"\",\"\",\"\"],\"E\":[0,0,0,0]"), nullptr},
        {"an empty exponent", lens("20", "\"Radius\":50,\"K\":0,\"A\":[0,0,0,0,1],\"E\":[0,0,0,0,\"\"]"),
         "左面 E5 「」は数値ではありません"},
        {"a fifth mantissa", lens("20", "\"Radius\":50,\"K\":0,\"A\":[0,0,0,0,\"x\"]"), "左面 A5 「x」は数値ではありません"},
        {"a line break in a number", lens("20", "\"Radius\":\"1\\n2\",\"K\":0"), "左面 R 「1\\n2」は数値ではありません"},
        {"an empty K", lens("20", "\"Radius\":50,\"K\":\"\""), "左面 K 「」は数値ではありません"},
        {"a right radius", "{\"LensSize\":20,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50},\"Right\":{\"Radius\":\"r\"}}",
         "右面 R 「r」は数値ではありません"},
        // Every field the judgement reads, refused in one line with its name; spaces are no number.
        {"a line break in Yukoukei", lens("20", "\"Radius\":50", ",\"Yukoukei\":\"1\\n8\""), "Yukoukei 「1\\n8」は数値ではありません"},
        {"spaces for LensSeido", lens("20", "\"Radius\":50", ",\"LensSeido\":\"  \""), "LensSeido 「  」は数値ではありません"},
        {"a line break in ThicknessSeido", lens("20", "\"Radius\":50", ",\"ThicknessSeido\":\"0\\n1\""),
         "ThicknessSeido 「0\\n1」は数値ではありません"},
        {"a PV too large", lens("20", "\"Radius\":50", ",\"LeftPV\":\"1e999\""), "LeftPV 「1e999」は大きすぎます"},
        {"a PV beyond 32 bits", lens("20", "\"Radius\":50", ",\"RightPV\":\"3e9\""), "RightPV 「3e9」は整数の範囲を超えています"},
        {"a thickness of 1e999", "{\"LensSize\":20,\"LensForm\":1,\"Thickness\":\"1e999\",\"Left\":{\"Radius\":50}}",
         "Thickness 「1e999」は大きすぎます"},
        {"an unterminated string", "{\"LensSize\": \"20", "JSON として読めません: 文字列が閉じていません（位置 "},
        {"a word for a number", "{\"LensSize\": x}", "JSON として読めません: 読めない数値があります（位置 "},
        {"100 MB", std::string(100 * 1024 * 1024, ' '), "入力が大きすぎます（4 MiB まで）"},
        {"nothing", "", "JSON として読めません"},
    };
    // One pair of profiles serves every row, so each row runs on whatever the rows before it left
    // in them.
    auto left = std::make_unique<SagProfile>();
    auto right = std::make_unique<SagProfile>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray input = QByteArray::fromStdString(row.input);
        const AnalyseOutcome out = AnalyseLensFile(input, *left, *right);
        if (!row.error) {
            EXPECT_TRUE(out.ok) << out.error;
            continue;
        }
        EXPECT_FALSE(out.ok);
        // Only a prefix is compared, because some messages go on past the listed text, such as the
        // position after （位置.
        EXPECT_EQ(out.error.rfind(row.error, 0), 0u) << out.error;
        // However bad the input, the error stays on one line.
        EXPECT_EQ(out.error.find('\n'), std::string::npos);
    }
}

} // namespace
