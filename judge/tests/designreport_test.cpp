// Judging every element of a design: the verdicts and their reasons, the order whatever the
// threads, and the table for a spreadsheet.
#include "judge/designreport.h"

#include "judge/lensreport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One element of each kind, separated by air: surfaces 2k−1 and 2k are element k.
const char* const Elements = R"(SO 0 1e10
S 50 5 NBK7_SCHOTT
CIR 9
S -50 2
CIR 9
S 30 1 NBK7_SCHOTT
CIR 9
S -30 2
CIR 9
S 100 5 NBK7_SCHOTT
CIR 3.5
S -100 2
CIR 3.5
S 11 12 NBK7_SCHOTT
CIR 9 ; CIR EDG 10
S -200 2
CIR 9 ; CIR EDG 10
S 50 8 NBK7_SCHOTT
CIR 15
A -1e-5
S -50 2
CIR 15
S 50 5 NBK7_SCHOTT
DIF DOE
CIR 9
S -50 2
CIR 9
S 0 5 NBK7_SCHOTT
CIR 9
S 30 2
CIR 9
S 50 -5 NBK7_SCHOTT
CIR 9
S -50 2
CIR 9
S 50 5 517.642
S -50 2
SI 0 0
)";

// Each test writes its files into a temporary folder that is removed with the fixture. write
// returns the full path and fails the test if the file cannot be opened.
class DesignReport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path.toStdString();
    }
};

TEST_F(DesignReport, EveryKindOfVerdict)
{
    const std::string design = write("kinds.seq", Elements);
    // Two threads judge the nine elements. expected lists them in element order, so the results
    // must come back in that order.
    const std::vector<ElementJudgement> judged = JudgeTasks(ReadElementTasks(design), 2);
    const struct {
        Verdict verdict;
        const char* reason;  // the start of the first reason; "" for none
    } expected[] = {
        {Verdict::Ok, ""},
        {Verdict::Ng, "このレンズはコバ厚が１ｍｍ以下です。"},
        {Verdict::Ng, "　レンズの大きさは１０から１００の間です"},
        {Verdict::Conditional, "左側レンズは最終角度が６０度以上あるため"},  // PV 1 µm: a condition unmet
        {Verdict::Conditional, "左側レンズには偏曲点があります。"},
        {Verdict::Ok, ""},  // a diffractive structure on its substrate, which is judged
        {Verdict::Ok, ""},  // plano-concave
        {Verdict::Unreadable, "面 15 の厚さが負です（-5）"},
        {Verdict::Unreadable, "レンズの大きさ（面の半径）がファイルにありません"},
    };
    // This is asserted first so that the loop below can index expected by each result's position.
    ASSERT_EQ(judged.size(), std::size(expected));
    for (size_t i = 0; i < judged.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i + 1));
        const ElementJudgement& j = judged[i];
        EXPECT_EQ(j.file, design);
        EXPECT_EQ(j.element, static_cast<int>(i) + 1);
        // Element k covers surfaces 2k−1 and 2k; for example, element 3 is surfaces 5 and 6.
        EXPECT_EQ(j.surfaces, (std::vector<int>{2 * static_cast<int>(i) + 1, 2 * static_cast<int>(i) + 2}));
        EXPECT_EQ(j.verdict, expected[i].verdict);
        if (*expected[i].reason == '\0') {
            EXPECT_TRUE(j.reasons.empty());
        } else {
            ASSERT_FALSE(j.reasons.empty());
            // rfind with position 0 checks that the first reason starts with the expected text.
            EXPECT_EQ(j.reasons.front().text.rfind(expected[i].reason, 0), 0u) << j.reasons.front().text;
        }
        // Analysed exactly when it passes the range check and its finishes.
        EXPECT_EQ(j.judged && j.judged->report, i <= 1 || (i >= 3 && i <= 6));
        // Only an unreadable element lacks a form.
        EXPECT_EQ(j.form.has_value(), j.verdict != Verdict::Unreadable);
        // Every reason must be a single line.
        for (const JudgedReason& reason : j.reasons)
            EXPECT_EQ(reason.text.find('\n'), std::string::npos);
    }
    EXPECT_EQ(judged[0].glass, "NBK7_SCHOTT");
    EXPECT_EQ(judged[0].lensSize, 20.0);  // the clear Ø18 and the 2 mm margin
    EXPECT_EQ(judged[0].thickness, 5.0);
    EXPECT_EQ(judged[8].glass, "");  // a glass code
    // Element 9 has no CIR line, so no lens size is known.
    EXPECT_FALSE(judged[8].lensSize);
}

TEST_F(DesignReport, FilesThatCannotBeReadAreOneLineEach)
{
    // The explicit length of 9 keeps the NUL byte and the byte after it in the file.
    const std::string binary = write("binary.zmx", QByteArray("SURF 0\n\0\x01", 9));
    // none is a path that is never written.
    const std::string none = dir.filePath(QStringLiteral("none.seq")).toStdString();
    // empty holds only the object and image surfaces, so it has no element.
    const std::string empty = write("empty.seq", "SO 0 1e10\nSI 0 0\n");
    const std::string text = write("notes.txt", "some notes\n");
    const std::string folder = dir.path().toStdString();
    for (const auto& [file, reason] :
         {std::pair{binary, "テキストファイルではありません"}, std::pair{none, "ファイルがありません"},
          std::pair{empty, "レンズの要素がありません"}, std::pair{folder, "フォルダーです"},
          std::pair{text, "設計ファイル（.zmx、.seq）でもレンズファイル（.siravox、.json）でもありません"}}) {
        SCOPED_TRACE(file);
        // Each bad file yields exactly one judgement, with no element number and a single
        // unreadable reason.
        const std::vector<ElementJudgement> judged = JudgeTasks(ReadElementTasks(file), 1);
        ASSERT_EQ(judged.size(), 1u);
        EXPECT_FALSE(judged[0].element);
        EXPECT_EQ(judged[0].verdict, Verdict::Unreadable);
        ASSERT_EQ(judged[0].reasons.size(), 1u);
        EXPECT_EQ(judged[0].reasons[0], (JudgedReason{Reason::Unreadable, reason}));
        // In the JSON line, every field besides file, verdict and reasons is null or an empty
        // list.
        EXPECT_EQ(JudgementJsonLine(judged[0]),
                  "{\"file\": " + JsonString(file) + ", \"element\": null, \"surfaces\": null, \"glass\": null, "
                  "\"lens_size\": null, \"form\": null, \"verdict\": \"unreadable\", \"reasons\": [{\"key\": "
                  "\"unreadable\", \"text\": \"" + reason + "\"}], \"remarks\": [], \"remedies\": [], \"result\": null}\n");
    }
}

TEST_F(DesignReport, ResultsAreWhatOneElementsAnalysisPrintsInOrderWhateverTheThreads)
{
    const std::string design = write("kinds.seq", Elements);
    std::vector<ElementTask> tasks = ReadElementTasks(design);
    // The same file twice, and a lens file of one element.
    const std::vector<ElementTask> again = ReadElementTasks(design);
    tasks.insert(tasks.end(), again.begin(), again.end());
    const std::vector<ElementTask> lens = ReadElementTasks(SIRAVOX_EXAMPLES "/meniscus.siravox");
    tasks.insert(tasks.end(), lens.begin(), lens.end());
    // One thread gives the reference lines that every other thread count must reproduce.
    std::string one;
    for (const ElementJudgement& j : JudgeTasks(tasks, 1))
        one += JudgementJsonLine(j);
    std::string two;
    // Progress rises by one each time and ends at the total; the lines come as soon as ready, in order.
    for (const int jobs : {2, 4, 100}) {
        SCOPED_TRACE(jobs);
        std::vector<size_t> told;
        std::string streamed;
        two.clear();
        // The callbacks are progress, no cancel flag, and a sink that receives each judgement as
        // it becomes ready.
        for (const ElementJudgement& j :
             JudgeTasks(tasks, jobs, [&](size_t done) { told.push_back(done); }, nullptr,
                        [&](const ElementJudgement& ready) { streamed += JudgementJsonLine(ready); }))
            two += JudgementJsonLine(j);
        EXPECT_EQ(one, two);
        EXPECT_EQ(streamed, one);
        // There is one progress call per task, counting 1, 2, … up to the total.
        ASSERT_EQ(told.size(), tasks.size());
        for (size_t i = 0; i < told.size(); ++i)
            EXPECT_EQ(told[i], i + 1);
    }

    // Element 1's result is the report of that element as a lens file.
    const ElementJudgement first = JudgeElement(tasks[0]);
    auto left = std::make_unique<SagProfile>();
    auto right = std::make_unique<SagProfile>();
    const AnalyseOutcome outcome =
        AnalyseLensFile(QByteArray::fromStdString(WriteLensFile(*tasks[0].lens)), *left, *right);
    ASSERT_TRUE(outcome.ok);
    const std::string line = JudgementJsonLine(first);
    std::string flat = outcome.report;
    // The multi-line report is folded to one line: "{\n  " becomes "{", ",\n  " becomes ", " and
    // "\n}\n" becomes "}". This is the form the result takes inside the judgement line.
    for (const char* from : {"{\n  ", ",\n  ", "\n}\n"})
        for (size_t at; (at = flat.find(from)) != std::string::npos;)
            flat.replace(at, std::string(from).size(), std::string(from) == ",\n  " ? ", " : std::string(from) == "{\n  " ? "{" : "}");
    // The result is the last member, so its text is followed directly by the line's closing brace
    // and newline.
    EXPECT_NE(line.find("\"result\": " + flat + "}\n"), std::string::npos) << line;
    // The lens file's single element is element 1, with surfaces 1 and 2.
    EXPECT_EQ(tasks.back().judgement.element, 1);
    EXPECT_EQ(tasks.back().judgement.surfaces, (std::vector<int>{1, 2}));

    // A cancelled run hands out nothing more.
    const std::atomic<bool> cancelled{true};
    // A flag that is already set before the start yields no judgements at all.
    EXPECT_TRUE(JudgeTasks(tasks, 2, {}, &cancelled).empty());
}

TEST_F(DesignReport, TheTableForASpreadsheet)
{
    const std::string design = write("kinds.seq", Elements);
    const std::string csv = JudgementCsv(JudgeTasks(ReadElementTasks(design), 2));
    // The table starts with the three-byte UTF-8 byte order mark, and its rows end in CRLF.
    ASSERT_EQ(csv.rfind("\xef\xbb\xbf", 0), 0u);
    std::vector<std::string> rows;
    // Splitting starts after those three bytes, so rows[0] is the header.
    for (size_t at = 3, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
        rows.push_back(csv.substr(at, end - at));
    // The ten rows are the header and the nine elements.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "ファイル,要素,面,硝材,外径,中心厚,形状,判定,理由,左 最終角度,左 偏曲点,左 移動回数,"
                       "右 最終角度,右 偏曲点,右 移動回数,コバ厚,"
                       "注記,改善案,最薄部,最薄部の高さ,左 最小局所曲率半径,右 最小局所曲率半径,左 PV,右 PV");
    for (const std::string& row : rows)
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), 23) << row;
    // substr skips the file cell, whose length is the path's. Element 1 shows surfaces 1–2, size
    // 20, thickness 5, 両凸 and 製作可, with an empty reason.
    EXPECT_EQ(rows[1].substr(design.size()).rfind(",1,1–2,NBK7_SCHOTT,20,5,両凸,製作可,,", 0), 0u) << rows[1];
    EXPECT_NE(rows[6].find(",両凸,製作可,"), std::string::npos) << rows[6];
    // Element 6's remark about its diffractive surface appears in the reason column.
    EXPECT_NE(rows[6].find(",面 11 の回折構造は判定していません（基板の非球面を判定しました）,"), std::string::npos) << rows[6];
    EXPECT_NE(rows[7].find(",平凹,製作可,"), std::string::npos) << rows[7];
}

// Text from outside never becomes a live formula or invalid UTF-8 in a spreadsheet; numbers stay numbers.
TEST(JudgementTable, TextCellsAreInert)
{
    ElementJudgement j;
    // 0xFF is not valid UTF-8, and it comes out as EF BF BD, the replacement character.
    j.file = "\xff@lens.zmx";
    j.element = 1;
    j.glass = "=HYPERLINK(\"http://x\",\"y\")";
    j.lensSize = -20;
    j.thickness = 2.5;
    j.form = 0;
    j.verdict = Verdict::Unreadable;
    j.reasons = {JudgedReason{Reason::Unreadable, "+1"}, JudgedReason{Reason::Unreadable, "x"}};
    const std::string csv = JudgementCsv({j});
    const std::string row = csv.substr(csv.find("\r\n") + 2);
    // The formula gets a leading apostrophe and, because it holds quotes and commas, is quoted
    // with its quotes doubled. The two reasons join with ／ and the leading + gets an apostrophe.
    // -20 stays a plain number, and form 0 prints as 両凸.
    EXPECT_EQ(row, "\xef\xbf\xbd@lens.zmx,1,,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",-20,2.5,両凸,判定できません,'+1／x,,,,,,,,,,,,,,,\r\n");
    // Each of these first characters also gets the apostrophe prefix.
    for (const char* first : {"-", "@", "\t", "\r"}) {
        j.glass = std::string(first) + "1";
        EXPECT_NE(JudgementCsv({j}).find("'" + j.glass.value()), std::string::npos) << first;
    }
}

} // namespace
