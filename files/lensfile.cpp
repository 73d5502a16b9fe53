// Lens files: the checks of the reader and the writer's fixed member order.
#include "files/lensfile.h"

#include "glass/glassrecord.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/utf8.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Every refusal in this file goes through here as a LensFileError. Being [[noreturn]], it lets
// helpers such as textOf end on a refusal without a return value.
[[noreturn]] void refuse(const std::string& message)
{
    throw LensFileError(message);
}

// A member's name as a one-line message can show it: control characters as \uXXXX.
std::string quoted(const std::string& path)
{
    std::string shown;
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            shown += buf;
        } else {
            shown += c;
        }
    }
    return "「" + shown + "」";
}

// Edit distance, letter case aside: how far a misspelt member is from a known one.
size_t distance(const std::string& a, const std::string& b)
{
    // Single-row Levenshtein distance. row[j] holds the cost for a's first i letters against b's
    // first j letters. diagonal carries the previous row's row[j−1] into the substitution case.
    // Example: "Radus" against "Radius" gives 1, one insertion.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Saved before row[0] is overwritten: it is the previous row's value at column 0, needed
        // for the substitution at j = 1.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Refuses the first member that is not among the known ones, with the nearest known name.
void checkMembers(const QJsonObject& object, const std::vector<std::string>& known, const std::string& prefix)
{
    // Keys come in the order QJsonObject lists them, so with several unknown members the first in
    // that order is the one reported.
    for (const QString& key : object.keys()) {
        const std::string name = key.toStdString();
        if (std::find(known.begin(), known.end(), name) != known.end())
            continue;
        std::string nearest;
        // A name shorter than 4 letters gets a suggestion only within distance 1, a longer one
        // within 2. "Kid" suggests "Kind" (distance 1), while "Xy" against "K" (distance 2) gets
        // no suggestion.
        size_t best = name.size() < 4 ? 1 : 2;
        for (const std::string& k : known) {
            const size_t d = distance(name, k);
            // The first known name within reach is taken. A later one replaces it only when
            // strictly closer, so ties keep the earlier name in the known list.
            if (d <= best && (nearest.empty() || d < best)) {
                nearest = k;
                best = d;
            }
        }
        refuse(quoted(prefix + name) + "は知らない項目です" + (nearest.empty() ? "" : "（" + prefix + nearest + "？）"));
    }
}

// A string stays as written. A JSON number keeps both its text, via FloatToStr, and its double, so
// jsonValue can write back the same double. null, bool, array and object are refused with the
// member's path.
FileText textOf(const QJsonValue& value, const std::string& path)
{
    if (value.isString())
        return FileText(value.toString().toStdString());
    if (value.isDouble()) {
        FileText t(FloatToStr(value.toDouble()));
        t.number = value.toDouble();
        return t;
    }
    refuse(quoted(path) + "は数値か文字列でなければなりません");
}

// Only an absent member gives nothing. An explicit null reaches textOf and is refused there.
std::optional<FileText> optionalText(const QJsonObject& object, const char* key, const std::string& prefix)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (v.isUndefined())
        return std::nullopt;
    return textOf(v, prefix + key);
}

// A whole number from a number or a text; nothing when it is neither.
std::optional<int64_t> wholeNumber(const QJsonValue& value)
{
    double v = 0;
    if (value.isDouble()) {
        v = value.toDouble();
    } else if (value.isString()) {
        try {
            return StrToInt(value.toString().toStdString());
        } catch (const ConversionError&) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!(v >= -1e15 && v <= 1e15) || std::trunc(v) != v)
        return std::nullopt;
    return static_cast<int64_t>(v);
}

int selection(const QJsonValue& value, const std::string& path)
{
    const std::optional<int64_t> n = wholeNumber(value);
    if (!n || *n < 0 || *n > 3)
        refuse(quoted(path) + "は 0 から 3 の整数です");
    return static_cast<int>(*n);
}

// JSON entry i lands in out[i + 1], so the array's first entry is the order-1 term and out[0] is
// never set. Entries past the array's length keep the "0" the LensFileSurface constructor put
// there.
void terms(const QJsonObject& side, const char* key, const std::string& prefix, std::array<FileText, 21>& out)
{
    const QJsonValue value = side.value(QLatin1String(key));
    if (value.isUndefined())
        return;
    const std::string path = prefix + key;
    if (!value.isArray())
        refuse(quoted(path) + "は 20 個までの数値か文字列の配列です");
    const QJsonArray list = value.toArray();
    if (list.size() > 20)
        refuse(quoted(path) + "は 20 個までです（" + std::to_string(list.size()) + " 個あります）");
    for (qsizetype i = 0; i < list.size(); ++i)
        out[static_cast<size_t>(i + 1)] = textOf(list.at(i), path + "[" + std::to_string(i) + "]");
}

// Radius, K and the terms are read before Kind and Hosei, because the derived kind and Hosei look
// at the coefficients. "flat" is accepted only for the right side.
LensFileSurface surface(const QJsonValue& value, const std::string& name, bool right, const std::optional<LensForm>& form)
{
    if (!value.isObject())
        refuse(quoted(name) + "はオブジェクトではありません");
    const QJsonObject side = value.toObject();
    const std::string prefix = name + ".";
    checkMembers(side, {"Kind", "Radius", "K", "Hosei", "A", "E"}, prefix);
    LensFileSurface s;
    s.radius = optionalText(side, "Radius", prefix);
    if (auto k = optionalText(side, "K", prefix))
        s.k = *k;
    terms(side, "A", prefix, s.a);
    terms(side, "E", prefix, s.e);

    const QJsonValue kind = side.value(QLatin1String("Kind"));
    if (kind.isUndefined()) {
        // With no Kind, the right side of a plano-convex lens is flat. Any other side is aspheric
        // when K or an A term is non-zero, else spherical.
        s.kind = right && form == LensForm::PlanoConvex ? SurfaceKind::Flat : DerivedKind(s);
    } else {
        const QString k = kind.toString();
        if (kind.isString() && k == QLatin1String("aspheric"))
            s.kind = SurfaceKind::Aspheric;
        else if (kind.isString() && k == QLatin1String("spherical"))
            s.kind = SurfaceKind::Spherical;
        else if (right && kind.isString() && k == QLatin1String("flat"))
            s.kind = SurfaceKind::Flat;
        else
            refuse(quoted(prefix + "Kind") + (right ? "は aspheric、spherical、flat のどれかです"
                                                    : "は aspheric か spherical です"));
    }
    const QJsonValue hosei = side.value(QLatin1String("Hosei"));
    // An explicit Hosei must be 0 to 3. Otherwise it is derived from which A terms are set.
    s.hosei = hosei.isUndefined() ? DerivedHosei(s) : selection(hosei, prefix + "Hosei");
    return s;
}

// Reads an optional group of string members named by names into out by position. An unknown
// member, a non-object or a non-text value is refused. A value given as a number keeps only its
// text.
template <size_t N>
void texts(const QJsonObject& lens, const char* key, const std::array<const char*, N>& names,
           std::array<std::optional<std::string>, N>& out)
{
    const QJsonValue value = lens.value(QLatin1String(key));
    if (value.isUndefined())
        return;
    if (!value.isObject())
        refuse(quoted(key) + "はオブジェクトではありません");
    const QJsonObject object = value.toObject();
    checkMembers(object, std::vector<std::string>(names.begin(), names.end()), std::string(key) + ".");
    for (size_t i = 0; i < N; ++i)
        if (auto t = optionalText(object, names[i], std::string(key) + ".")) {
            // Printed on the sheets, such a character would turn the text after it round.
            if (const std::optional<std::string> format = FormatCharacterIn(t->text))
                refuse(quoted(std::string(key) + "." + names[i]) + "に書式の制御文字（" + *format + "）は使えません");
            out[i] = t->text;
        }
}

// A text that does not parse counts as non-zero, so HasCoefficients treats such a coefficient as
// present.
bool isZero(const FileText& t)
{
    // A text that is no number is for the finish to report.
    const std::optional<double> v = NumberOf(t);
    return v && *v == 0;
}

// An absent member gives the empty string, and WriteLensFile omits empty codes, so empty means
// absent on both sides. A present code must be a string that IsoCodeError accepts, and it is
// stored in its NormalIsoCode form.
std::string isoText(const QJsonObject& object, const IsoMember& member, const std::string& prefix)
{
    const QJsonValue v = object.value(QLatin1String(member.name));
    if (v.isUndefined())
        return {};
    const std::string path = prefix + member.name;
    if (!v.isString())
        refuse(quoted(path) + "は文字列でなければなりません");
    const std::string text = v.toString().toStdString();
    if (const auto error = IsoCodeError(member.code, text))
        refuse(quoted(path) + "：" + *error);
    return NormalIsoCode(member.code, text);
}

// Material members sit directly under Iso. Left and Right are nested objects of side members. Each
// member is stored through its pointer-to-member, so the IsoMember tables decide both the names
// and the fields.
IsoCodes isoCodes(const QJsonValue& value)
{
    if (!value.isObject())
        refuse(quoted("Iso") + "はオブジェクトではありません");
    const QJsonObject iso = value.toObject();
    std::vector<std::string> known{"Left", "Right"};
    for (const IsoMember& m : IsoMaterialMembers)
        known.emplace_back(m.name);
    checkMembers(iso, known, "Iso.");
    IsoCodes out;
    for (const IsoMember& m : IsoMaterialMembers)
        out.*m.material = isoText(iso, m, "Iso.");
    for (const auto& [name, side] : {std::pair{"Left", &out.left}, std::pair{"Right", &out.right}}) {
        const QJsonValue v = iso.value(QLatin1String(name));
        if (v.isUndefined())
            continue;
        const std::string prefix = std::string("Iso.") + name + ".";
        if (!v.isObject())
            refuse(quoted(std::string("Iso.") + name) + "はオブジェクトではありません");
        std::vector<std::string> sideKnown;
        for (const IsoMember& m : IsoSideMembers)
            sideKnown.emplace_back(m.name);
        checkMembers(v.toObject(), sideKnown, prefix);
        for (const IsoMember& m : IsoSideMembers)
            (*side).*m.side = isoText(v.toObject(), m, prefix);
    }
    return out;
}

} // namespace

// Slots 1 to 20 of A and E start as "0". Slot 0 is not used by the reader or the writer.
LensFileSurface::LensFileSurface()
{
    for (size_t i = 1; i <= 20; ++i)
        a[i] = e[i] = FileText("0");
}

// Only K and the A terms count. E terms never make a surface aspheric here.
bool HasCoefficients(const LensFileSurface& s)
{
    if (!isZero(s.k))
        return true;
    for (size_t i = 1; i <= 20; ++i)
        if (!isZero(s.a[i]))
            return true;
    return false;
}

SurfaceKind DerivedKind(const LensFileSurface& s)
{
    return HasCoefficients(s) ? SurfaceKind::Aspheric : SurfaceKind::Spherical;
}

// Bit value 1 marks a non-zero even-index A term, 2 a non-zero odd-index one. A[1] and A[4] set
// give 3, only A[2] gives 1, none gives 0.
int DerivedHosei(const LensFileSurface& s)
{
    bool odd = false;
    bool even = false;
    for (size_t i = 1; i <= 20; ++i)
        if (!isZero(s.a[i]))
            (i % 2 ? odd : even) = true;
    return (even ? 1 : 0) + (odd ? 2 : 0);
}

// A double kept from the JSON is preferred over re-parsing the text, so a number read from the
// file is exactly the one written.
std::optional<double> NumberOf(const FileText& value)
{
    if (value.number)
        return value.number;
    try {
        return StrToFloat(value.text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// Maps Qt's parse error codes to Japanese messages. NoError and any code not listed fall through
// to a general "unreadable part" message.
std::string JsonErrorText(int parseError)
{
    switch (static_cast<QJsonParseError::ParseError>(parseError)) {
    case QJsonParseError::UnterminatedObject: return "オブジェクトが閉じていません";
    case QJsonParseError::MissingNameSeparator: return "項目名のあとに「:」がありません";
    case QJsonParseError::UnterminatedArray: return "配列が閉じていません";
    case QJsonParseError::MissingValueSeparator: return "値のあいだに「,」がありません";
    case QJsonParseError::IllegalValue: return "読めない値があります";
    case QJsonParseError::TerminationByNumber: return "数値の途中で終わっています";
    case QJsonParseError::IllegalNumber: return "読めない数値があります";
    case QJsonParseError::IllegalEscapeSequence: return "文字列に使えない「\\」の書き方があります";
    case QJsonParseError::IllegalUTF8String: return "UTF-8 として読めない文字があります";
    case QJsonParseError::UnterminatedString: return "文字列が閉じていません";
    case QJsonParseError::MissingObject: return "オブジェクトがありません";
    case QJsonParseError::DeepNesting: return "入れ子が深すぎます";
    case QJsonParseError::DocumentTooLarge: return "大きすぎます";
    case QJsonParseError::GarbageAtEnd: return "終わりのあとに余分な文字があります";
    case QJsonParseError::NoError: break;
    }
    return "読めない箇所があります";
}

namespace {

// Source: the design file, the element and each side's surface, and whether it was turned round.
LensSource sourceOf(const QJsonValue& value)
{
    if (!value.isObject())
        refuse(quoted("Source") + "はオブジェクトではありません");
    const QJsonObject o = value.toObject();
    checkMembers(o, {"File", "Element", "LeftSurface", "RightSurface", "Reversed", "Traced", "Diffractive"}, "Source.");
    LensSource s;
    if (const auto file = optionalText(o, "File", "Source."))
        s.file = file->text;
    auto whole = [&](const char* key, int lowest) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return 0;
        const std::optional<int64_t> n = wholeNumber(v);
        if (!n || *n < lowest || *n > 1000000)
            refuse(quoted(std::string("Source.") + key) + "は " + std::to_string(lowest) + " 以上の整数です");
        return static_cast<int>(*n);
    };
    s.element = whole("Element", 1);
    s.leftSurface = whole("LeftSurface", 0);
    s.rightSurface = whole("RightSurface", 0);
    const QJsonValue reversed = o.value(QLatin1String("Reversed"));
    if (!reversed.isUndefined() && !reversed.isBool())
        refuse(quoted("Source.Reversed") + "は true か false です");
    // toBool(false) turns an absent Reversed into false. The isBool check above has already
    // refused any other type.
    s.reversed = reversed.toBool(false);
    const QJsonValue traced = o.value(QLatin1String("Traced"));
    if (!traced.isUndefined() && !traced.isBool())
        refuse(quoted("Source.Traced") + "は true か false です");
    s.traced = traced.toBool(false);
    const QJsonValue diffractive = o.value(QLatin1String("Diffractive"));
    if (!diffractive.isUndefined()) {
        if (!diffractive.isArray() || diffractive.toArray().size() > 2)
            refuse(quoted("Source.Diffractive") + "は面の番号の配列です");
        for (const QJsonValue& v : diffractive.toArray()) {
            const std::optional<int64_t> n = wholeNumber(v);
            if (!n || *n < 0 || *n > 1000000)
                refuse(quoted("Source.Diffractive") + "は面の番号の配列です");
            s.diffractive.push_back(static_cast<int>(*n));
        }
    }
    return s;
}

} // namespace

// The size limit is checked before parsing, so an oversized input is refused without being parsed.
// Unknown members are checked before any value is read, so a misspelt member is reported before a
// bad value.
LensFile ParseLensFile(const QByteArray& bytes)
{
    if (bytes.size() > MaxLensFileSize)
        refuse("入力が大きすぎます（" + std::to_string(MaxLensFileSize / (1024 * 1024)) + " MiB まで）");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        refuse("JSON として読めません: " + JsonErrorText(error.error) + "（位置 " + std::to_string(error.offset) + "）");
    if (!document.isObject())
        refuse("JSON のオブジェクトではありません");
    const QJsonObject lens = document.object();

    std::vector<std::string> known{"Format",   "Version",       "LensForm",     "Left",        "Right", "Customer",
                                   "Glass",    "Magnification", "Iso",          "LeftYukoukei", "RightYukoukei",
                                   "Source"};
    known.insert(known.end(), SpecFieldNames.begin(), SpecFieldNames.end());
    checkMembers(lens, known, "");

    const QJsonValue format = lens.value(QLatin1String("Format"));
    if (!format.isUndefined() && format.toString() != QLatin1String(LensFileFormat))
        refuse(quoted("Format") + "が " + LensFileFormat + " ではありません");
    const QJsonValue version = lens.value(QLatin1String("Version"));
    if (!version.isUndefined()) {
        const std::optional<int64_t> v = wholeNumber(version);
        if (!v || *v < 1)
            refuse(quoted("Version") + "は 1 以上の整数です");
        // A version above LensFileVersion is refused as a newer file rather than read in part.
        if (*v > LensFileVersion)
            refuse("新しい版のレンズファイルです（版 " + std::to_string(*v) + "）");
    }

    LensFile out;
    for (size_t i = 0; i < SpecFieldCount; ++i)
        out.spec[i] = optionalText(lens, SpecFieldNames[i], "");
    // LensForm is read before Left and Right because surface() needs it to default the right
    // side's Kind.
    const QJsonValue form = lens.value(QLatin1String("LensForm"));
    if (!form.isUndefined())
        out.lensForm = FormOf(selection(form, "LensForm"));
    if (const QJsonValue v = lens.value(QLatin1String("Left")); !v.isUndefined())
        out.left = surface(v, "Left", false, out.lensForm);
    if (const QJsonValue v = lens.value(QLatin1String("Right")); !v.isUndefined())
        out.right = surface(v, "Right", true, out.lensForm);
    texts(lens, "Customer", CustomerKeys, out.customer);
    texts(lens, "Glass", GlassRecordKeys, out.glass);
    if (auto m = optionalText(lens, "Magnification", ""))
        out.magnification = m->text;
    if (const QJsonValue v = lens.value(QLatin1String("Iso")); !v.isUndefined())
        out.iso = isoCodes(v);
    out.leftYukoukei = optionalText(lens, "LeftYukoukei", "");
    out.rightYukoukei = optionalText(lens, "RightYukoukei", "");
    if (const QJsonValue v = lens.value(QLatin1String("Source")); !v.isUndefined())
        out.source = sourceOf(v);
    return out;
}

namespace {

// Reads on until the end or one byte past the limit: a pipe gives what it has at each read.
QByteArray readLimited(QFile& file)
{
    // Asks for at most one byte past the limit, so ParseLensFile's size check can tell an
    // oversized input. Reads repeat because a pipe may return less than requested; an empty chunk
    // ends the loop.
    QByteArray bytes;
    while (bytes.size() <= MaxLensFileSize) {
        const QByteArray chunk = file.read(MaxLensFileSize + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError)
        refuse("読めません");
    return bytes;
}

} // namespace

// FileError is rethrown as LensFileError, so callers catch a single error type.
QByteArray ReadLensFileBytes(const std::string& path, bool regularOnly)
{
    try {
        return QByteArray::fromStdString(ReadFileBytes(path, static_cast<size_t>(MaxLensFileSize), regularOnly));
    } catch (const FileError& e) {
        refuse(e.what());
    }
}

QByteArray ReadLensFileFromStdin()
{
    QFile file;
    if (!file.open(stdin, QIODevice::ReadOnly))
        refuse("標準入力を読めません");
    return readLimited(file);
}

LensFile ReadLensFile(const std::string& path)
{
    return ParseLensFile(ReadLensFileBytes(path));
}

namespace {

// A number the file gave is written back as the same double; a field's text as a string.
std::string jsonValue(const FileText& t)
{
    if (t.number && std::isfinite(*t.number))
        return JsonNumber(*t.number);
    return JsonString(t.text);
}

const char* kindName(SurfaceKind k)
{
    switch (k) {
    case SurfaceKind::Aspheric:
        return "aspheric";
    case SurfaceKind::Flat:
        return "flat";
    case SurfaceKind::Spherical:
        break;
    }
    return "spherical";
}

// Joins "name": value pairs with ",\n" at a fixed indent. With no members, object() gives "{}".
class Members {
public:
    explicit Members(std::string indent) : m_indent(std::move(indent)) {}
    void add(const char* name, const std::string& value)
    {
        m_out += (m_out.empty() ? "" : ",\n") + m_indent + JsonString(name) + ": " + value;
    }
    std::string object(const std::string& closingIndent) const
    {
        return m_out.empty() ? "{}" : "{\n" + m_out + "\n" + closingIndent + "}";
    }

private:
    std::string m_indent;
    std::string m_out;
};

// K and all 20 entries of A and E are always written. Kind, Radius and Hosei are written only when
// set.
std::string surfaceJson(const LensFileSurface& s)
{
    Members m("    ");
    if (s.kind)
        m.add("Kind", JsonString(kindName(*s.kind)));
    if (s.radius)
        m.add("Radius", jsonValue(*s.radius));
    m.add("K", jsonValue(s.k));
    if (s.hosei)
        m.add("Hosei", std::to_string(*s.hosei));
    for (const auto& [name, list] : {std::pair{"A", &s.a}, std::pair{"E", &s.e}}) {
        std::string array = "[";
        for (size_t i = 1; i <= 20; ++i)
            array += (i > 1 ? ", " : "") + jsonValue((*list)[i]);
        m.add(name, array + "]");
    }
    return m.object("  ");
}

} // namespace

// Members go out in a fixed order. LeftYukoukei and RightYukoukei follow the Yukoukei field, and
// LensForm follows LensSeido. Version is 1 unless Iso, a per-side Yukoukei or Source is present.
std::string WriteLensFile(const LensFile& lens)
{
    Members m("  ");
    m.add("Format", JsonString(LensFileFormat));
    const bool newer = !lens.iso.empty() || lens.leftYukoukei || lens.rightYukoukei || lens.source;
    m.add("Version", std::to_string(newer ? LensFileVersion : 1));
    for (size_t i = 0; i < SpecFieldCount; ++i) {
        if (lens.spec[i])
            m.add(SpecFieldNames[i], jsonValue(*lens.spec[i]));
        if (static_cast<SpecField>(i) == SpecField::Yukoukei) {
            if (lens.leftYukoukei)
                m.add("LeftYukoukei", jsonValue(*lens.leftYukoukei));
            if (lens.rightYukoukei)
                m.add("RightYukoukei", jsonValue(*lens.rightYukoukei));
        }
        if (static_cast<SpecField>(i) == SpecField::LensSeido && lens.lensForm)
            m.add("LensForm", std::to_string(static_cast<int>(*lens.lensForm)));
    }
    if (lens.left)
        m.add("Left", surfaceJson(*lens.left));
    if (lens.right)
        m.add("Right", surfaceJson(*lens.right));
    // A group with no member set is left out entirely, so a read of the output leaves it absent as
    // before.
    auto group = [&](const char* name, const auto& keys, const auto& values) {
        Members g("    ");
        bool any = false;
        for (size_t i = 0; i < keys.size(); ++i)
            if (values[i]) {
                g.add(keys[i], JsonString(*values[i]));
                any = true;
            }
        if (any)
            m.add(name, g.object("  "));
    };
    group("Customer", CustomerKeys, lens.customer);
    group("Glass", GlassRecordKeys, lens.glass);
    if (lens.magnification)
        m.add("Magnification", JsonString(*lens.magnification));
    // Traced and Diffractive are written only when they differ from what the reader assumes for an
    // absent member, false and empty. Parsing the output therefore gives an equal LensSource.
    if (lens.source) {
        Members s("    ");
        const LensSource& src = *lens.source;
        s.add("File", JsonString(src.file));
        s.add("Element", std::to_string(src.element));
        s.add("LeftSurface", std::to_string(src.leftSurface));
        s.add("RightSurface", std::to_string(src.rightSurface));
        s.add("Reversed", src.reversed ? "true" : "false");
        if (src.traced)
            s.add("Traced", "true");
        if (!src.diffractive.empty()) {
            std::string list;
            for (const int n : src.diffractive)
                list += (list.empty() ? "" : ", ") + std::to_string(n);
            s.add("Diffractive", "[" + list + "]");
        }
        m.add("Source", s.object("  "));
    }
    // Empty codes and empty sides are skipped, matching isoText, which reads an absent member as
    // empty.
    if (!lens.iso.empty()) {
        Members iso("    ");
        for (const IsoMember& member : IsoMaterialMembers)
            if (!(lens.iso.*member.material).empty())
                iso.add(member.name, JsonString(lens.iso.*member.material));
        for (const auto& [name, side] : {std::pair{"Left", &lens.iso.left}, std::pair{"Right", &lens.iso.right}}) {
            if (side->empty())
                continue;
            Members s("      ");
            for (const IsoMember& member : IsoSideMembers)
                if (!((*side).*member.side).empty())
                    s.add(member.name, JsonString((*side).*member.side));
            iso.add(name, s.object("    "));
        }
        m.add("Iso", iso.object("  "));
    }
    // The output ends with a newline after the closing brace.
    return m.object("") + "\n";
}

// A FileError's reason is rethrown as a LensFileError, like the readers above.
void SaveTextFile(const std::string& path, const std::string& text)
{
    try {
        WriteOutputFile(path, text, OutputRole::LensFile);
    } catch (const FileError& e) {
        refuse(e.reason());
    }
}
