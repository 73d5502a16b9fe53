// Lens elements of a design and their conversion into a lens: form, sides, texts and glass.
#include "files/design.h"

#include "files/designread.h"
#include "glass/catalogue.h"
#include "glass/glassrecord.h"
#include "platform/numbers.h"
#include "platform/utf8.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// [[noreturn]] lets refuse stand where a value would otherwise be returned, as in DesignNumber's
// catch.
[[noreturn]] void refuse(const std::string& message)
{
    throw LensFileError(message);
}

} // namespace

// ---- reading text -------------------------------------------------------------------------

std::string DecodeDesignText(const QByteArray& bytes)
{
    QString text;
    const auto u = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // FF FE selects UTF-16LE and FE FF UTF-16BE. An odd byte count cannot be whole 16-bit units,
    // so the file is taken as cut short.
    if (bytes.size() >= 2 && ((u(0) == 0xff && u(1) == 0xfe) || (u(0) == 0xfe && u(1) == 0xff))) {
        if (bytes.size() % 2 != 0)
            refuse("ファイルが途中で終わっています");
        QStringDecoder decode(u(0) == 0xff ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        // The two byte-order-mark bytes are skipped before decoding.
        text = decode(bytes.mid(2));
        if (decode.hasError())
            refuse("ファイルが途中で終わっています");
        // Only design programs write UTF-16, and they end every line: a last line without
        // its end is a file cut short, which would otherwise read as fewer surfaces.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
            refuse("ファイルが途中で終わっています（最後の行が終わっていません）");
    } else {
        // A UTF-8 byte order mark is dropped. Bytes that are not valid UTF-8 are read as Latin-1
        // instead, which accepts every byte.
        const QByteArray body = bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes;
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(body);
        if (utf8.hasError())
            text = QString::fromLatin1(body);
    }
    // Any control character below 0x20 other than LF, CR, tab and form feed, such as a NUL, makes
    // the file count as not text.
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t') &&
            c != QLatin1Char('\f'))
            refuse("テキストファイルではありません");
    return text.toStdString();
}

// Each LF ends a line and each CR is dropped wherever it stands, so CRLF files read as LF files.
// Blank lines in the middle are kept as empty strings, and a last line without an LF is kept only
// when it is not empty.
std::vector<std::string> DesignLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Tokens are split on whitespace. A single quote starts a token that runs to the next quote,
// spaces included: 'N SK16' 1 gives "N SK16" and "1". An unclosed quote takes the rest of the
// line, and '' gives an empty token.
std::vector<std::string> DesignTokens(std::string_view line)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        std::string token;
        if (c == '\'') {
            const size_t end = line.find('\'', i + 1);
            token = std::string(line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                token += line[i++];
        }
        tokens.push_back(token);
    }
    return tokens;
}

double DesignNumber(const std::string& text, size_t line)
{
    double v = 0;
    try {
        v = StrToFloat(text);
    } catch (const ConversionError&) {
        // The message quotes the text and its 1-based line number as the caller passes it.
        refuse("「" + text + "」は数値として読めません（" + std::to_string(line) + " 行目）");
    }
    return v;
}

int DesignWhole(const std::string& text, size_t line)
{
    const double v = DesignNumber(text, line);
    // Not a number fails both comparisons and is refused. For example, "3.0" gives 3 and "2.5" is
    // refused.
    if (!(v >= -2147483648.0 && v <= 2147483647.0) || std::trunc(v) != v)
        refuse("「" + text + "」は整数として読めません（" + std::to_string(line) + " 行目）");
    return static_cast<int>(v);
}

// The same reading as DesignNumber, but a failure gives nullopt instead of refusing the file.
std::optional<double> TraceNumber(const std::string& text)
{
    try {
        return StrToFloat(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::optional<int> TraceWhole(const std::string& text)
{
    const std::optional<double> v = TraceNumber(text);
    if (!v || !(*v >= -2147483648.0 && *v <= 2147483647.0) || std::trunc(*v) != *v)
        return std::nullopt;
    return static_cast<int>(*v);
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<DesignFormat> DesignFormatOf(std::string_view path)
{
    const size_t dot = path.rfind('.');
    // Only a dot after the last '/' counts, so a dotted directory name is not read as an
    // extension. The match ignores case: "lens.zmx" gives Zmx.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    const std::string ext = Upper(path.substr(dot + 1));
    if (ext == "ZMX")
        return DesignFormat::Zmx;
    if (ext == "SEQ")
        return DesignFormat::Seq;
    return std::nullopt;
}

Design ReadDesign(const QByteArray& bytes, DesignFormat format)
{
    // The size limit is checked before any parsing; the message gives it in MiB.
    if (bytes.size() > MaxLensFileSize)
        refuse("入力が大きすぎます（" + std::to_string(MaxLensFileSize / (1024 * 1024)) + " MiB まで）");
    Design design = format == DesignFormat::Zmx ? ReadZmx(bytes) : ReadSeq(bytes);
    // A file that parses but has no surfaces is refused here, so later code can index surfaces.
    if (design.surfaces.empty())
        refuse("面がありません");
    return design;
}

// ---- numbers as text ----------------------------------------------------------------------


std::optional<MantissaExponent> SplitCoefficient(std::string_view text)
{
    try {
        // Only texts that StrToFloat reads as finite are split. This guarantees a digit after
        // trimming, so text.front() below has a character to read.
        if (!std::isfinite(StrToFloat(text)))
            return std::nullopt;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    long long point = -1;  // digits before the decimal point
    size_t i = 0;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.')
            point = static_cast<long long>(digits.size());
        else
            digits += text[i];
    }
    if (point < 0)
        point = static_cast<long long>(digits.size());
    long long exponent = 0;
    if (i < text.size()) {  // e or E, then a whole number that StrToFloat has accepted
        std::string_view e = text.substr(i + 1);
        const bool minus = !e.empty() && e.front() == '-';
        if (!e.empty() && (e.front() == '-' || e.front() == '+'))
            e.remove_prefix(1);
        for (const char c : e)
            exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
        if (minus)
            exponent = -exponent;
    }
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return MantissaExponent{"0", "0"};
    std::string m = digits.substr(first);
    m.erase(m.find_last_not_of('0') + 1);
    // Worked example for "-0.00123": the digits are "000123", the point is 1, the first nonzero
    // digit is at 3, so scale = 1 − 3 − 1 = −3. That gives mantissa "-1.23" and exponent "3": the
    // value is the mantissa × 10^−exponent.
    const long long scale = point - static_cast<long long>(first) - 1 + exponent;
    std::string mantissa = (negative ? "-" : "") + m.substr(0, 1) + (m.size() > 1 ? "." + m.substr(1) : "");
    return MantissaExponent{mantissa, std::to_string(-scale)};
}

namespace {

std::string negatedText(const std::string& text)
{
    // "0" stays "0"; otherwise a leading '-' is removed or one is added.
    if (text == "0")
        return text;
    return text.front() == '-' ? text.substr(1) : "-" + text;
}

// ---- one side of an element ----------------------------------------------------------------

struct Side {
    // One surface side in mm. Each coefficient is kept as a number for the sag and as text for
    // entry, keyed by power of the height.
    int number = 0;
    double c = 0;                 // 1/mm
    double k = 0;
    std::map<int, double> a;      // mm
    std::string radiusText;
    std::string kText;
    std::map<int, std::string> aText;  // texts to split

    bool flatBase() const { return c == 0; }
    bool plano() const
    {
        // A plane is a zero curvature with every coefficient zero. A flat base with terms is not a
        // plane.
        return c == 0 && std::all_of(a.begin(), a.end(), [](const auto& t) { return t.second == 0; });
    }
    double sag(double h) const
    {
        // For example, c = 1/50, k = 0, h = 10 gives 0.02 × 100 / (1 + √0.96) ≈ 1.0102 mm. Past
        // the conic's reach the square root gives NaN.
        double z = c * h * h / (1 + std::sqrt(1 - (1 + k) * c * c * h * h));
        for (const auto& [order, value] : a)
            z += value * std::pow(h, order);
        return z;
    }
    // The sign of the base: the curvature, or on a flat base the lowest-order coefficient.
    double baseSign() const
    {
        if (c != 0)
            return c;
        // The map is ordered by power, so the first nonzero entry is the lowest-order one.
        for (const auto& [order, value] : a)
            if (value != 0)
                return value;
        return 0;
    }
    void negate()
    {
        c = -c;
        if (!radiusText.empty())  // a plane stays a plane
            radiusText = negatedText(radiusText);
        for (auto& [order, value] : a)
            value = -value;
        // Coefficient texts are negated by editing their sign: "-2.1" becomes "2.1", "+3" becomes
        // "-3" and "3" becomes "-3".
        for (auto& [order, text] : aText)
            if (text.front() == '-')
                text.erase(0, 1);
            else if (text.front() == '+')
                text.front() = '-';
            else
                text.insert(0, "-");
    }
};

// f converts design units to mm. The radius is multiplied by f and a curvature divided by it. The
// term of power n is multiplied by f^(1−n), since z = a·h^n in design units becomes a·f^(1−n)·h^n
// in mm.
Side sideOf(const DesignSurface& s, double f)
{
    Side side;
    side.number = s.number;
    if (!s.unsupported.empty())
        refuse(s.unsupported);
    side.k = StrToFloat(s.conicText);
    side.kText = ShortestText(side.k);
    if (s.radiusText) {
        const double r = StrToFloat(*s.radiusText) * f;
        side.c = r == 0 ? 0 : 1 / r;
        side.radiusText = r == 0 ? "" : ShortestText(r);
    } else {
        side.c = s.curvature / f;
        side.radiusText = side.c == 0 ? "" : ShortestText(1 / side.c);
    }
    for (const auto& [order, text] : s.terms) {
        const double written = StrToFloat(text);
        // With f == 1 the file's own text is kept; otherwise the text is the shortest text of the
        // scaled value.
        const double v = f == 1 ? written : written * std::pow(f, 1 - order);
        // Zero terms are dropped before the power checks, so a zero power-1 or power-30 term is
        // accepted.
        if (v == 0)
            continue;
        if (order == 1)
            refuse("面 " + std::to_string(s.number) + " に r の 1 次の項があります（扱えません）");
        if (order > 20)
            refuse("面 " + std::to_string(s.number) + " に 20 次を超える項があります（" + std::to_string(order) + " 次）");
        side.a[order] = v;
        side.aText[order] = f == 1 ? text : ShortestText(v);
    }
    // A true plane keeps its empty radius text. Only a flat base that carries terms gets "1E30".
    if (side.flatBase() && !side.plano())
        side.radiusText = "1E30";  // its conic part adds nothing in double precision
    return side;
}

// +1 convex, −1 concave, 0 plano, for the element's first or second surface.
int orientation(const Side& s, std::optional<double> rim, bool first)
{
    if (s.plano())
        return 0;
    const double z = rim ? s.sag(*rim) : std::nan("");
    const double sign = std::isfinite(z) && z != 0 ? z : s.baseSign();
    return (sign > 0) == first ? 1 : -1;
}

LensFileSurface entered(const Side& s)
{
    LensFileSurface out;
    // An empty radius text, meaning a plane, is entered as "1E30".
    out.radius = FileText(s.radiusText.empty() ? "1E30" : s.radiusText);
    out.k = FileText(s.kText);
    for (const auto& [order, text] : s.aText) {
        // Each coefficient text is entered as a mantissa and a power of ten, as SplitCoefficient
        // gives them.
        const std::optional<MantissaExponent> split = SplitCoefficient(text);
        out.a[static_cast<size_t>(order)] = FileText(split->mantissa);
        out.e[static_cast<size_t>(order)] = FileText(split->exponent);
    }
    out.kind = DerivedKind(out);
    out.hosei = DerivedHosei(out);
    return out;
}

// ---- glass ---------------------------------------------------------------------------------

std::string normalName(std::string_view name)
{
    // Only letters and digits are kept, in upper case, so "n-sk16" and "N-SK16" both give "NSK16".
    std::string out;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The catalogue's maker for a maker word of a design file.
std::string_view makerOf(std::string_view word)
{
    // A word not listed gives an empty view, which callers treat as no maker.
    const std::string w = Upper(word);
    if (w == "OHARA")
        return "オハラ";
    if (w == "SCHOTT")
        return "SCHOTT";
    if (w == "HOYA")
        return "HOYA";
    return {};
}

// The maker as the maker's glass screen writes it into the record.
std::string recordMaker(std::string_view catalogueMaker)
{
    // Only HOYA is rewritten, in full-width letters; other makers keep the catalogue's text.
    return catalogueMaker == "HOYA" ? "ＨＯＹＡ" : std::string(catalogueMaker);
}

const GlassEntry* lookUp(std::string name, const std::vector<std::string>& catalogues)
{
    std::vector<std::string_view> makers;
    // A maker suffix such as "_SCHOTT" is removed from the name and that maker is tried first. The
    // file's catalogues follow in their order.
    if (const size_t us = name.rfind('_'); us != std::string::npos && !makerOf(name.substr(us + 1)).empty()) {
        makers.push_back(makerOf(name.substr(us + 1)));
        name.erase(us);
    }
    for (const std::string& c : catalogues)
        if (!makerOf(c).empty())
            makers.push_back(makerOf(c));
    const std::string wanted = normalName(name);
    if (wanted.empty())
        return nullptr;
    const GlassEntry* any = nullptr;
    std::vector<const GlassEntry*> found;
    for (const GlassEntry& g : GlassCatalogue())
        if (normalName(g.name) == wanted) {
            found.push_back(&g);
            if (!any)
                any = &g;
        }
    // The first preferred maker that has a matching entry wins. If none has one, the first
    // matching entry in catalogue order is used, and nullptr means no name matched at all.
    for (const std::string_view maker : makers)
        for (const GlassEntry* g : found)
            if (g->maker == maker)
                return g;
    return any;
}

bool allDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// [-+]?[0-9.]+([eE][-+]?[0-9]+)?, the form a figure of "nd:vd" takes.
bool figureForm(std::string_view s)
{
    // Used only on the two halves of an "nd:vd" token before StrToFloat sees them.
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    const size_t e = s.find_first_of("eE");
    std::string_view mantissa = s.substr(0, e);
    if (mantissa.empty() || mantissa.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    if (e == std::string_view::npos)
        return true;
    std::string_view exponent = s.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
        exponent.remove_prefix(1);
    return !exponent.empty() && allDigits(exponent);
}

// nd and vd from a glass code ("517000.520000", "500.700") or "nd:vd". Scanned, not matched
// with a regular expression: those recurse once a character, and a glass name may be long.
std::optional<std::pair<double, double>> glassFigures(const std::string& token)
{
    try {
        const size_t point = token.find('.');
        // A glass code needs at least three digits before the point and two after. "517000.520000"
        // gives nd 1.517000 and vd 52.0000, and "500.700" gives 1.500 and 70.0.
        if (point != std::string::npos && point >= 3 && token.size() - point - 1 >= 2 &&
            allDigits(std::string_view(token).substr(0, point)) && allDigits(std::string_view(token).substr(point + 1))) {
            const std::string vd = token.substr(point + 1);
            return std::pair{StrToFloat("1." + token.substr(0, point)), StrToFloat(vd.substr(0, 2) + "." + vd.substr(2))};
        }
        const size_t colon = token.find(':');
        if (colon != std::string::npos && figureForm(std::string_view(token).substr(0, colon)) &&
            figureForm(std::string_view(token).substr(colon + 1)))
            return std::pair{StrToFloat(token.substr(0, colon)), StrToFloat(token.substr(colon + 1))};
    } catch (const ConversionError&) {
    }
    return std::nullopt;
}

} // namespace

std::vector<DesignElement> Elements(const Design& design)
{
    std::vector<DesignElement> out;
    const auto& s = design.surfaces;
    // Start at 1 and stop where i + 2 reaches the size, so neither surface 0 nor the last surface
    // ever starts an element. Elements are numbered from 1 in the order found.
    for (size_t i = 1; i + 2 < s.size(); ++i)
        if (!s[i].glass.empty() && !s[i].mirror && !s[i + 1].mirror)
            out.push_back({static_cast<int>(out.size()) + 1, i});
    return out;
}

namespace {

double semiAperture(const DesignSurface& s)
{
    // A mechanical semi-aperture is preferred over the clear one.
    return s.mechanical > 0 ? s.mechanical : s.clear;
}

std::optional<double> lensSizeOf(const Design& design, const DesignElement& e)
{
    const double semi = std::max(semiAperture(design.surfaces[e.first]), semiAperture(design.surfaces[e.first + 1]));
    // A semi-aperture that is zero, negative, not a number or infinite gives no size.
    if (!(semi > 0) || !std::isfinite(semi))
        return std::nullopt;
    return 2 * semi * design.toMm;
}


} // namespace

std::string ElementItem(const Design& design, const DesignElement& e)
{
    const DesignSurface& a = design.surfaces[e.first];
    const DesignSurface& b = design.surfaces[e.first + 1];
    const std::optional<double> size = lensSizeOf(design, e);
    return std::to_string(e.number) + ": 面 " + std::to_string(a.number) + "–" + std::to_string(b.number) + "　" +
           a.glass + (size ? "　Ø" + ShortestText(*size) : "");
}

std::string ElementGlassName(const Design& design, const DesignElement& e)
{
    const DesignSurface& first = design.surfaces[e.first];
    // A model glass under a maker's name (optiland writes GLAS N-SK16 1 0 …) keeps the name.
    const bool named = first.glass.find("BLANK") == std::string::npos;
    // The result is empty for a model glass whose name contains "BLANK", and for a name that reads
    // as glass figures. Otherwise the file's name is returned.
    return (first.modelGlass && !named) || glassFigures(first.glass) ? std::string() : first.glass;
}

std::optional<double> ElementLensSize(const Design& design, const DesignElement& e)
{
    return lensSizeOf(design, e);
}

std::string ElementJson(const Design& design, const DesignElement& e)
{
    const DesignSurface& a = design.surfaces[e.first];
    const DesignSurface& b = design.surfaces[e.first + 1];
    // JSON has no infinity: an aperture beyond a double in mm is null.
    const auto real = JsonNumber;
    return "{\"element\": " + std::to_string(e.number) + ", \"surfaces\": [" + std::to_string(a.number) + ", " +
           std::to_string(b.number) + "], \"glass\": " + JsonString(a.glass) + ", \"semi_apertures\": [" +
           real(semiAperture(a) * design.toMm) + ", " + real(semiAperture(b) * design.toMm) + "]}";
}

namespace {

// Each side's clear diameter (mm), the other side's where one has none; the design's mechanical
// size; the lens size and effective diameter from them, with what the user is told.
void apertures(const Design& design, const DesignElement& e, bool reversed, const ImportOptions& options,
               ImportedLens& out)
{
    const double f = design.toMm;
    const DesignSurface& a = design.surfaces[e.first];
    const DesignSurface& b = design.surfaces[e.first + 1];
    double first = 2 * a.clear * f, second = 2 * b.clear * f;
    const auto ta = options.traced.find(a.number), tb = options.traced.find(b.number);
    // Traced apertures are used only when neither side has a clear aperture in the file and both
    // sides were traced.
    const bool traced = !(first > 0) && !(second > 0) && ta != options.traced.end() && tb != options.traced.end();
    if (traced) {
        // Up to the micrometre above: a clear aperture a shop reads, never below the rays'.
        auto up = [](double semi) { return std::ceil(2 * semi * 1000 - 1e-6) / 1000; };
        first = up(ta->second);
        second = up(tb->second);
        out.lens.source->traced = true;
    } else {
        // A traced side larger than the file's own: the designer's aperture cuts rays.
        for (const auto& [s, t] : {std::pair{&a, ta}, std::pair{&b, tb}})
            if (s->clear > 0 && t != options.traced.end() && t->second - s->clear * f > 0.01)
                out.notes.push_back("面 " + std::to_string(s->number) + " の光線追跡の有効径 Ø" +
                                    ShownDecimal(2 * t->second, 2) + " はファイルの Ø" + ShownDecimal(2 * s->clear * f, 2) +
                                    " より大きくなります");
    }
    // A side with no clear aperture takes the other side's, so both are either set or both
    // missing.
    if (!(first > 0))
        first = second;
    if (!(second > 0))
        second = first;
    const double clear = std::max(first, second);
    const double mechanical = 2 * std::max(a.mechanical, b.mechanical) * f;
    LensFile& lens = out.lens;
    double size = NAN;
    // The mechanical size takes precedence. Otherwise the size is the clear diameter plus a margin
    // of at least MinimumMargin, and without either the function stops after a note.
    if (mechanical > 0 && std::isfinite(mechanical)) {
        size = mechanical;
    } else if (clear > 0 && std::isfinite(clear)) {
        const double margin = std::max(options.margin, MinimumMargin);
        size = clear + margin;
        // The check takes 2 mm off the size again: the sum must not round below the clear diameter.
        while (size - MinimumMargin < clear)
            size = std::nextafter(size, HUGE_VAL);
        out.notes.push_back("外径を有効径より " + ShownDecimal(margin, LengthDecimals) + " mm 大きい " +
                            ShownDecimal(size, LengthDecimals) + " mm としました");
    }
    if (!std::isfinite(size)) {
        out.notes.push_back("レンズの大きさ（面の半径）がファイルにありません");
        return;
    }
    lens[SpecField::LensSize] = FileText(ShortestText(size));
    if (clear > 0 && std::isfinite(clear)) {
        // Where the design's own size leaves less than 2 mm, its sizes stand: the check says so.
        lens[SpecField::Yukoukei] = FileText(ShortestText(clear));
        // A turned-round element has swapped sides, so the left and right effective diameters are
        // swapped back to match.
        lens.leftYukoukei = FileText(ShortestText(reversed ? second : first));
        lens.rightYukoukei = FileText(ShortestText(reversed ? first : second));
    } else if (size - 2 > 0) {
        // Exactly size − 2: a rounded text can land above it and fail the check.
        lens[SpecField::Yukoukei] = FileText(ShortestText(size - 2));
        out.notes.push_back("有効径をレンズの大きさより２mm小さい " + ShownDecimal(size - 2, LengthDecimals) + " mm としました");
    } else {
        out.notes.push_back("レンズの大きさ " + ShownDecimal(size, LengthDecimals) +
                            " mm が２mm 以下なので、有効径は決めていません（入力してある値のままです）");
    }
}

} // namespace

ImportedLens ElementLens(const Design& design, const DesignElement& e, const ImportOptions& options)
{
    const double f = design.toMm;
    const DesignSurface& first = design.surfaces[e.first];
    Side s1 = sideOf(first, f);
    Side s2 = sideOf(design.surfaces[e.first + 1], f);
    // The element's thickness is the first surface's thickness converted to mm; it must be finite
    // and not negative.
    const double thickness = first.thickness * f;
    if (!std::isfinite(thickness))
        refuse("面 " + std::to_string(first.number) + " の厚さが有限ではありません");
    if (thickness < 0)
        refuse("面 " + std::to_string(first.number) + " の厚さが負です（" + ShortestText(thickness) + "）");
    // Printed on the sheets, such a character would turn the text after it round.
    if (const std::optional<std::string> format = FormatCharacterIn(first.glass))
        refuse("面 " + std::to_string(first.number) + " の硝材名に書式の制御文字（" + *format + "）があります");

    ImportedLens out;
    const std::optional<double> size = lensSizeOf(design, e);
    const std::optional<double> rim = size ? std::optional<double>(*size / 2) : std::nullopt;
    int o1 = orientation(s1, rim, true);
    int o2 = orientation(s2, rim, false);
    // A plane-concave element is a 両凹 whose right side is a plane (its concave side left, as
    // 平凸 has its plane right); a plate, one whose sides are both planes.
    auto formOf = [](int a, int b) {
        // (1,1) gives 0 (両凸), (1,0) gives 1 (平凸) and (1,−1) gives 2. A concave first side with a
        // second side that is not convex, or two planes, gives 3. Anything else gives −1.
        if (a == 1)
            return b == 1 ? 0 : b == 0 ? 1 : 2;
        return (a == -1 && b != 1) || (a == 0 && b == 0) ? 3 : -1;
    };
    int form = formOf(o1, o2);
    bool reversed = false;
    if (form < 0) {
        // Turned round: z1′ = −z2, z2′ = −z1.
        std::swap(s1, s2);
        s1.negate();
        s2.negate();
        std::swap(o1, o2);
        form = formOf(o1, o2);
        reversed = true;
    }
    if (form < 0)
        refuse("要素 " + std::to_string(e.number) + " の形がわかりません");
    out.formName = o1 == 0 && o2 == 0 ? "平行平板" : form == 3 && o2 == 0 ? "平凹" : "";
    // A concave first side and a convex second side are entered with their signs flipped. For
    // example, R2 = −50 on a 両凸 is entered as 50.
    if (o1 == -1)
        s1.negate();
    if (o2 == 1)
        s2.negate();

    LensFile& lens = out.lens;
    lens.lensForm = FormOf(form);
    lens[SpecField::Thickness] = FileText(ShortestText(thickness));
    lens.left = entered(s1);
    // Only the plane right side of a 平凸 is left unentered.
    if (o2 != 0 || form != 1)
        lens.right = entered(s2);
    // The source records the file, the element number, both surface numbers and whether the
    // element was turned round.
    lens.source = LensSource{options.file, e.number, s1.number, s2.number, reversed};
    // A diffractive structure is left out: its substrate is what is made and judged.
    for (const DesignSurface* s : {&first, &design.surfaces[e.first + 1]})
        if (s->diffractive)
            lens.source->diffractive.push_back(s->number);
    apertures(design, e, reversed, options, out);

    const std::optional<std::pair<double, double>> figures =
        first.modelGlass ? first.modelGlass : glassFigures(first.glass);
    // No maker is invented: a code keeps its text as its name, a model glass has none. A byte
    // order mark inside a name is no part of it (and a JSON reader drops one that leads).
    std::string name = first.glass;
    // Every UTF-8 byte order mark is removed from the name, wherever it stands.
    for (size_t at; (at = name.find("\xEF\xBB\xBF")) != std::string::npos;)
        name.erase(at, 3);
    if (figures) {
        // As the file gives them: a shop reads 1.5168 / 64.17, not 1.517 / 64.2.
        const bool named = first.glass.find("BLANK") == std::string::npos;
        // Figures from a model glass or a glass code give no maker. The name is kept except for a
        // model glass whose name contains "BLANK".
        lens.glass = {std::string(), first.modelGlass && !named ? std::string() : name, ShortestText(figures->first),
                      ShortestText(figures->second)};
        out.glassFound = true;
    } else if (const GlassEntry* g = lookUp(first.glass, design.catalogues)) {
        lens.glass = {recordMaker(g->maker), std::string(g->name), ShortestText(g->nd), ShortestText(g->vd)};
        out.glassFound = true;
    } else {
        // With no figures and no match, the name is kept, nd and vd stay empty, and the user is
        // told.
        lens.glass = {std::string(), name, std::string(), std::string()};
        out.notes.push_back("硝材「" + first.glass + "」はカタログにありません");
    }
    return out;
}
