// Lens files of siravox-analyse: reading, the JSON report, the profile, the sheet and the glass list.
#include "app/cli/lensfile.h"

#include "drawing/sheet.h"
#include "glass/catalogue.h"
#include "glass/glassrecord.h"
#include "lens/lensspec.h"
#include "platform/numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <string>

namespace {



// Accepts a JSON number or a string that StrToFloat can read. A missing or null value is reported
// as absent, and anything else (a bool, an array, an unreadable string) as not a number. The path
// names the field in either message, for example "Left.Radius".
double number(const QJsonValue& value, const QString& path)
{
    if (value.isUndefined() || value.isNull())
        throw InputError(path.toStdString() + " がありません");
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        try {
            return StrToFloat(value.toString().toStdString());
        } catch (const ConversionError&) {
        }
    }
    throw InputError(path.toStdString() + " は数値ではありません");
}

// A string goes straight to StrToInt, so the string "3.0" is refused even though the JSON number
// 3.0 is accepted through number().
int32_t wholeNumber(const QJsonValue& value, const QString& path)
{
    if (value.isString()) {
        try {
            return StrToInt(value.toString().toStdString());
        } catch (const ConversionError&) {
            throw InputError(path.toStdString() + " は整数ではありません");
        }
    }
    const double v = number(value, path);
    // The negated form also refuses NaN. Values past the int32 range are refused, so 2147483648.0
    // fails. A fraction fails the trunc test: 1.5 truncates to 1, which differs from 1.5.
    if (!(v >= -2147483648.0 && v <= 2147483647.0) || std::trunc(v) != v)
        throw InputError(path.toStdString() + " は整数ではありません");
    return static_cast<int32_t>(v);
}

// A missing key leaves out untouched. List element i is stored at out[i + 1], so slot 0 is never
// written and a full list of 20 ends at out[20], the last of the 21 slots.
void terms(const QJsonObject& side, const char* key, const QString& path, std::array<double, 21>& out)
{
    const QJsonValue value = side.value(QLatin1String(key));
    if (value.isUndefined())
        return;
    if (!value.isArray())
        throw InputError((path + QLatin1Char('.') + QLatin1String(key)).toStdString() + " は配列ではありません");
    const QJsonArray list = value.toArray();
    if (list.size() > 20)
        throw InputError((path + QLatin1Char('.') + QLatin1String(key)).toStdString() + " は 20 個までです");
    for (qsizetype i = 0; i < list.size(); ++i)
        out[static_cast<size_t>(i + 1)] =
            number(list.at(i), QStringLiteral("%1.%2[%3]").arg(path, QLatin1String(key)).arg(i));
}

// Radius and K must be present; the A and E term lists are optional.
SurfaceInput surface(const QJsonObject& lens, const char* key)
{
    const QString path = QLatin1String(key);
    const QJsonValue value = lens.value(path);
    if (!value.isObject())
        throw InputError(path.toStdString() + " がありません");
    const QJsonObject side = value.toObject();
    SurfaceInput s;
    s.radius = number(side.value(QLatin1String("Radius")), path + QStringLiteral(".Radius"));
    s.K = number(side.value(QLatin1String("K")), path + QStringLiteral(".K"));
    terms(side, "A", path, s.A);
    terms(side, "E", path, s.E);
    return s;
}

} // namespace

// A parse failure reports Qt's message with the byte offset. Valid JSON whose top level is an
// array or scalar is still refused.
QJsonObject ReadLensObject(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw InputError("JSON として読めません: " + error.errorString().toStdString() + "（位置 " +
                         std::to_string(error.offset) + "）");
    if (!document.isObject())
        throw InputError("JSON のオブジェクトではありません");
    return document.object();
}

// Size, form and thickness are required numbers, and the form must be a whole number.
LensJob ReadLensJob(const QJsonObject& lens)
{
    LensJob job;
    job.lensSize = number(lens.value(QLatin1String("LensSize")), QStringLiteral("LensSize"));
    job.lensForm = wholeNumber(lens.value(QLatin1String("LensForm")), QStringLiteral("LensForm"));
    job.thickness = number(lens.value(QLatin1String("Thickness")), QStringLiteral("Thickness"));
    job.left = surface(lens, "Left");
    // Only LensForm 1 skips the right surface; every other form value makes a missing "Right" an
    // error.
    if (job.lensForm != 1)
        job.right = surface(lens, "Right");
    return job;
}

namespace {

// A text of the lens file as a field would hold it: strings as they stand, numbers in the
// general form; anything else is refused as "<path> <what>".
std::string textOf(const QJsonValue& value, const std::string& path, const char* what)
{
    // Booleans, null, arrays and objects fall through to the error, which reads "<path> <what>".
    if (value.isString())
        return value.toString().toStdString();
    if (value.isDouble())
        return FloatToStr(value.toDouble());
    throw InputError(path + " " + what);
}

// The optional texts of one object of the lens file, defaults where missing.
template <size_t N>
std::array<std::string, N> texts(const QJsonObject& lens, const char* key, const std::array<const char*, N>& names,
                                 const std::array<const char*, N>& defaults)
{
    std::array<std::string, N> out;
    const QJsonValue value = lens.value(QLatin1String(key));
    // An absent key gives an empty object through toObject(), so every name takes its default. A
    // key that is present but not an object is refused.
    if (!value.isUndefined() && !value.isObject())
        throw InputError(std::string(key) + " はオブジェクトではありません");
    const QJsonObject object = value.toObject();
    for (size_t i = 0; i < N; ++i) {
        const QJsonValue v = object.value(QLatin1String(names[i]));
        // The error path joins the object and field names, for example "Customer.Tel".
        out[i] = v.isUndefined() ? defaults[i] : textOf(v, std::string(key) + "." + names[i], "は文字列ではありません");
    }
    return out;
}

} // namespace

// The sheet of the analysed lens, with what the lens file adds for it.
SheetInput LensSheet(const QJsonObject& lens, const LensJob& job, const LensReport& report, const SagProfile& left,
                     const SagProfile& right, double magnification)
{
    SpecTexts fields;
    // Each spec field missing from the file takes its layout text. A present one must be a string
    // or a number, because ConvertSpec reads the texts as numbers.
    for (int i = 0; i < SpecFieldCount; ++i) {
        const QJsonValue v = lens.value(QLatin1String(SpecFieldNames[static_cast<size_t>(i)]));
        fields.text[static_cast<size_t>(i)] =
            v.isUndefined() ? SpecLayoutTexts[static_cast<size_t>(i)] : textOf(v, SpecFieldNames[static_cast<size_t>(i)], "は数値ではありません");
    }
    SheetInput in;
    in.magnification = magnification;
    try {
        // A text ConvertSpec cannot read is reported with that text quoted.
        ConvertSpec(fields, in.spec);
    } catch (const ConversionError& e) {
        throw InputError("「" + e.text() + "」は有効な数値ではありません");
    }
    // These are set after ConvertSpec so that the job's size, thickness and form replace whatever
    // the spec texts gave.
    in.spec.LensSize = job.lensSize;
    in.spec.Thickness = job.thickness;
    in.spec.LensForm = job.lensForm;

    auto prescription = [](const SurfaceInput& s, double edgeSag) {
        SurfacePrescription p;
        p.Radius = s.radius;
        p.K = s.K;
        p.A = s.A;
        p.E = s.E;
        p.EdgeSag = edgeSag;
        return p;
    };
    in.left = {prescription(job.left, report.left.edgeSag), &left};
    // A right surface without a right report is drawn with edge sag 0 and no profile.
    if (job.right)
        in.right = {prescription(*job.right, report.right ? report.right->edgeSag : 0), report.right ? &right : nullptr};
    in.edgeThickness = report.edgeThickness;
    in.leftFinalAngle = report.left.finalAngleShown;
    // The sheet takes inflection as 1 or 0, not as a bool.
    in.leftInflection = report.left.inflection ? 1 : 0;
    if (report.right) {
        in.rightFinalAngle = report.right->finalAngleShown;
        in.rightInflection = report.right->inflection ? 1 : 0;
    }
    in.customer = texts(lens, "Customer", std::array<const char*, 3>{"Syamei", "Tantou", "Tel"}, CustomerLayoutTexts);
    in.glass = texts(lens, "Glass", GlassRecordKeys,
                     std::array<const char*, 4>{GlassPlaceholder, GlassPlaceholder, GlassPlaceholder, GlassPlaceholder});
    // A catalogue glass named by maker and name brings its nd and vd where the file has none.
    const QJsonObject glass = lens.value(QLatin1String("Glass")).toObject();
    // Both keys must be in the file itself, not just filled in by the placeholders. The lookup
    // uses the first two texts read.
    if (glass.contains(QLatin1String("Maker")) && glass.contains(QLatin1String("Name")))
        if (const GlassEntry* g = FindGlass(in.glass[0], in.glass[1])) {
            // Only the figures the file leaves out are taken from the catalogue; a given Nd or Vd
            // is kept.
            if (!glass.contains(QLatin1String("Nd")))
                in.glass[2] = NdText(*g);
            if (!glass.contains(QLatin1String("Vd")))
                in.glass[3] = VdText(*g);
        }
    in.maker = MakerDetails();
    return in;
}

namespace {

// Seventeen significant digits read back to the same double; JSON has no NaN, so null.
std::string real(double v)
{
    // NaN and both infinities become null.
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    // With precision 17 in general format, 0.1 is written as 0.10000000000000001, which reads back
    // exactly.
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, result.ptr);
}

// inflection_height is null when there is no inflection. band_moves is written as a list of
// integers.
std::string side(const SideReport& s)
{
    std::string out = "{\"rim_sag\": " + real(s.rimSag) + ", \"edge_sag\": " + real(s.edgeSag) +
                      ", \"end_sag\": " + real(s.endSag) + ", \"final_angle\": " + real(s.finalAngle) +
                      ", \"final_angle_shown\": " + real(s.finalAngleShown) +
                      ", \"inflection\": " + (s.inflection ? "true" : "false") +
                      ", \"inflection_height\": " + (s.inflection ? real(s.inflectionHeight) : "null") +
                      ", \"band_moves\": [";
    for (size_t k = 0; k < s.bandMoves.size(); ++k)
        out += (k ? ", " : "") + std::to_string(s.bandMoves[k]);
    return out + "], \"moves\": " + std::to_string(s.moves) + "}";
}

} // namespace

std::string ReportJson(const LensReport& r)
{
    // Indexed by each note's enum value, so this order must match the enum's.
    static const char* const noteNames[] = {"edge_thickness", "left_inflection", "left_final_angle",
                                            "right_inflection", "right_final_angle"};
    // A lens with no right report gets "right": null.
    std::string out = "{\n  \"left\": " + side(r.left) + ",\n  \"right\": " + (r.right ? side(*r.right) : "null") +
                      ",\n  \"edge_thickness\": " + real(r.edgeThickness) + ",\n  \"notes\": [";
    for (size_t i = 0; i < r.notes.size(); ++i)
        out += std::string(i ? ", " : "") + "\"" + noteNames[static_cast<int>(r.notes[i])] + "\"";
    return out + "]\n}\n";
}

void WriteProfileCsv(const std::string& path, const SagProfile& left, const SagProfile* right)
{
    // Written whole or not at all.
    QSaveFile csv(QString::fromLocal8Bit(path.c_str()));
    if (!csv.open(QIODevice::WriteOnly))
        throw InputError(path + " に書き込めません");
    std::string rows = "side,n,Y,Z\n";
    auto add = [&](const char* name, const SagProfile& profile) {
        // Rows are numbered from 1 to Count. A Count of 0 writes no rows, so the file holds only
        // the header.
        for (int32_t n = 1; n <= profile.Count; ++n)
            rows += std::string(name) + ',' + std::to_string(n) + ',' + real(profile.Y(n)) + ',' + real(profile.Z(n)) + '\n';
    };
    add("left", left);
    if (right)
        add("right", *right);
    // A short write and a failed commit both give the same message.
    if (csv.write(rows.data(), static_cast<qint64>(rows.size())) != static_cast<qint64>(rows.size()) || !csv.commit())
        throw InputError(path + " に書き込めません");
}

namespace {

// The shortest text that reads back to the same double, as the catalogue gives its figures.
std::string shortest(double v)
{
    char buf[40];
    // Without a precision, to_chars gives the shortest text that reads back exactly, so 1.5168
    // stays "1.5168" instead of 17 digits.
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    // Only quote and backslash get a backslash before them; every other byte is copied as it
    // stands.
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

// The catalogue glasses whose name begins with or contains the text, one JSON object a line.
std::string GlassListJson(const std::string& text)
{
    std::string out = "[";
    const std::vector<const GlassEntry*> found = SearchGlass(text);
    for (size_t i = 0; i < found.size(); ++i) {
        const GlassEntry& g = *found[i];
        out += std::string(i ? ",\n " : "\n ") + "{\"maker\": " + jsonString(g.maker) + ", \"name\": " +
               jsonString(g.name) + ", \"nd\": " + shortest(g.nd) + ", \"vd\": " + shortest(g.vd) + "}";
    }
    // No match gives "[]\n". Otherwise each object sits on its own line indented by one space, and
    // the closing bracket has its own line.
    return out + (found.empty() ? "]\n" : "\n]\n");
}

// InputError and LensJobError end in error with ok false, and other exceptions pass through. The
// lens and job read before a failure stay in out. ok is set only once the report text is built.
AnalyseOutcome AnalyseLensFile(const QByteArray& text, SagProfile& left, SagProfile& right)
{
    AnalyseOutcome out;
    try {
        // The size is checked before any parsing. The limit is shown in whole MiB by integer
        // division.
        if (text.size() > MaxLensFileSize)
            throw InputError("入力が大きすぎます（" + std::to_string(MaxLensFileSize / (1024 * 1024)) +
                             " MiB まで）");
        out.lens = ReadLensObject(text);
        out.job = ReadLensJob(out.lens);
        out.result = AnalyseLens(out.job, left, right);
        out.report = ReportJson(out.result);
        out.ok = true;
    } catch (const InputError& e) {
        out.error = e.what();
    } catch (const LensJobError& e) {
        out.error = e.what();
    }
    return out;
}
