// The codes' forms, scanned left to right without backtracking.
#include "lens/isocodes.h"

#include "platform/numbers.h"
#include "platform/utf8.h"

#include <cctype>
#include <cstdio>
#include <cmath>
#include <string_view>

namespace {

// A cursor over a code's text; every step either takes what it names or leaves the cursor.
class Scan {
public:
    // The cursor position m_at always stays between 0 and the text's size, since each step
    // advances only over what it has checked is there.
    explicit Scan(std::string_view text) : m_text(text) {}

    bool done() const { return m_at == m_text.size(); }
    // substr clamps at the text's end, so a token longer than what is left simply fails to match
    // and the cursor stays put.
    bool take(std::string_view s)
    {
        if (m_text.substr(m_at, s.size()) != s)
            return false;
        m_at += s.size();
        return true;
    }
    bool takeAny(std::initializer_list<std::string_view> options)
    {
        for (std::string_view s : options)
            if (take(s))
                return true;
        return false;
    }
    // Digits, optionally a point and more digits: 3, 0.16, 10.
    bool number()
    {
        const size_t start = m_at;
        if (!digits())
            return false;
        // A point with no digits after it fails the whole number and rewinds to its start, so "3."
        // is rejected rather than read as 3.
        if (take(".") && !digits()) {
            m_at = start;
            return false;
        }
        return true;
    }
    // A dash stands for a value left unspecified, as in "3/-(0.5)".
    bool numberOrDash() { return take("-") || number(); }
    void spaces()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }
    bool times() { return takeAny({"×", "x", "X"}); }
    // N×A: a count and a grade.
    bool countTimesGrade()
    {
        // Resets the cursor when any of the three parts is missing, so "3×" leaves nothing taken.
        const size_t start = m_at;
        if (number() && times() && number())
            return true;
        m_at = start;
        return false;
    }

private:
    bool digits()
    {
        const size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > start;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// 1/N×A and 5/N×A, with the optional ;CN×A, ;LN×A and ;EA that follow in that order.
bool imperfections(Scan& s)
{
    if (!s.countTimesGrade())
        return false;
    for (const char* part : {"C", "L"}) {
        // Copying the Scan saves the cursor. If ";" is followed by something other than this
        // pass's letter, the cursor goes back, so the L pass can still take ";L…" after the C pass
        // declined it. In "5/3×0.16;L1×0.004" the C pass rewinds and the L pass takes ";L1×0.004".
        // A ";C" or ";L" without a count and grade fails the whole code.
        Scan keep = s;
        s.spaces();
        if (s.take(";")) {
            s.spaces();
            if (s.take(part)) {
                if (!s.countTimesGrade())
                    return false;
                continue;
            }
        }
        s = keep;
    }
    // Once a third ";" is taken, it must be followed by E and a number. Otherwise the code fails,
    // so a dangling ";" or an unknown letter after it is never silently left over.
    Scan keep = s;
    s.spaces();
    if (s.take(";")) {
        s.spaces();
        if (!(s.take("E") && s.number()))
            return false;
    } else {
        s = keep;
    }
    return true;
}

// Accepts 2'30", 2', 30" and a bare 0.01. A second number after the minute mark needs a seconds
// mark, so 2'30 is rejected.
bool angle(Scan& s)
{
    const std::initializer_list<std::string_view> minute{"'", "′"};
    const std::initializer_list<std::string_view> second{"\"", "″"};
    if (!s.number())
        return false;
    if (s.takeAny(minute)) {
        Scan keep = s;
        if (s.number()) {
            if (!s.takeAny(second))
                return false;
        } else {
            s = keep;
        }
        return true;
    }
    // A number alone is a tolerance in mm (4/0.01); with ″ it is seconds.
    s.takeAny(second);
    return true;
}

// An optional wavelength after a form code: ;λ=633nm or λ = 633 nm.
bool wavelength(Scan& s)
{
    // With no λ the cursor rewinds and the step succeeds only if no ";" was seen. "3/5;" fails,
    // while "3/5" and "3/5;λ=633nm" pass.
    Scan keep = s;
    s.spaces();
    const bool separated = s.take(";");
    s.spaces();
    if (!s.take("λ")) {
        s = keep;
        return !separated;
    }
    s.spaces();
    if (!s.take("="))
        return false;
    s.spaces();
    if (!s.number())
        return false;
    s.spaces();
    return s.take("nm");
}

// Each case takes its prefix and body. done() then requires the whole text to be used, so trailing
// characters reject the code. Coating and drawing numbers are free text and accept anything.
bool matches(IsoCode code, std::string_view text)
{
    Scan s(text);
    bool ok = false;
    switch (code) {
    case IsoCode::Stress:
        ok = s.take("0/") && s.number();
        break;
    case IsoCode::Bubbles:
        ok = s.take("1/") && imperfections(s);
        break;
    case IsoCode::Inhomogeneity:
        // Classes beyond 0 … 5 and 1 … 5 are of the right form; the warnings tell of them.
        ok = s.take("2/") && s.number();
        // The second class is optional, so both "2/1" and "2/1;1" match.
        if (ok && s.take(";"))
            ok = s.number();
        break;
    case IsoCode::Form:
        ok = s.take("3/") && s.numberOrDash();
        // The parenthesised part is optional, and its "/C" half is optional within it. "3/5",
        // "3/5(1)", "3/5(1/0.5)" and "3/-(0.5)" all match.
        if (ok && s.take("(")) {
            ok = s.numberOrDash();
            if (ok && s.take("/"))
                ok = s.numberOrDash();
            ok = ok && s.take(")");
        }
        ok = ok && wavelength(s);
        break;
    case IsoCode::Centring:
        ok = s.take("4/") && angle(s);
        break;
    case IsoCode::Imperfections:
        ok = s.take("5/") && imperfections(s);
        break;
    case IsoCode::Laser:
        // The pulse length after "-" is optional, as in "6/5.0@1064nm" or "6/5.0@1064nm-10ns".
        ok = s.take("6/") && s.number() && s.take("@") && s.number() && s.take("nm");
        if (ok && s.take("-"))
            ok = s.number() && s.takeAny({"ns", "ps", "fs", "µs", "ms"});
        break;
    case IsoCode::Chamfer:
        // A chamfer has no numeric prefix. It is a width alone, as in "0.2", or a width with an
        // angle, as in "0.2×45°".
        ok = s.number();
        if (ok && s.times())
            ok = s.number() && s.takeAny({"°", "度"});
        break;
    case IsoCode::Coating:
    case IsoCode::DrawingNumber:
        return true;
    }
    return ok && s.done();
}

bool oneLine(const std::string& text)
{
    // The unsigned cast keeps UTF-8 lead and continuation bytes (0x80 and up) from counting as
    // control characters. Only bytes below 0x20 and DEL reject the text.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// More than any code or coating note needs; the sheet has a cell for each (characters).
constexpr size_t MaxCodeLength = 200;

// The numbers of a code in order (3/5(1/0.5) → 3, 5, 1, 0.5): what the warnings weigh.
std::vector<double> numbersIn(std::string_view text)
{
    // Reads each run of digits and points as one number, ignoring every other character including
    // a minus sign. "5(1/0.5)" gives 5, 1, 0.5. A run that StrToFloat rejects is dropped without a
    // trace.
    std::vector<double> out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
            ++end;
        try {
            out.push_back(StrToFloat(text.substr(i, end - i)));
        } catch (const ConversionError&) {
        }
        i = end;
    }
    return out;
}

// 3/A(B/C): B and C where the code gives them as numbers.
std::optional<std::pair<double, double>> irregularity(std::string_view text)
{
    const size_t open = text.find('(');
    // The slash and the closing parenthesis are searched for from the opening one, so the "/" of
    // the "3/" prefix is not taken as the B/C separator.
    const size_t slash = text.find('/', open == std::string_view::npos ? 0 : open);
    const size_t close = text.find(')', open == std::string_view::npos ? 0 : open);
    // "3/5(1)" has no slash inside the parentheses, so it gives no pair and no C ≤ B check.
    if (open == std::string_view::npos || slash == std::string_view::npos || close == std::string_view::npos || slash > close)
        return std::nullopt;
    try {
        return std::pair{StrToFloat(text.substr(open + 1, slash - open - 1)), StrToFloat(text.substr(slash + 1, close - slash - 1))};
    } catch (const ConversionError&) {
        return std::nullopt;  // a dash: not specified
    }
}

} // namespace

std::string IsoCodeTitle(IsoCode code)
{
    switch (code) {
    case IsoCode::Stress: return "0/ 応力複屈折";
    case IsoCode::Bubbles: return "1/ 泡と異物";
    case IsoCode::Inhomogeneity: return "2/ 不均質と脈理";
    case IsoCode::Form: return "3/ 面形状";
    case IsoCode::Centring: return "4/ 偏心";
    case IsoCode::Imperfections: return "5/ キズ";
    case IsoCode::Laser: return "6/ レーザー耐力";
    case IsoCode::Coating: return "コーティング";
    case IsoCode::Chamfer: return "面取り";
    case IsoCode::DrawingNumber: return "図番";
    }
    return {};
}

std::string IsoCodeExample(IsoCode code)
{
    switch (code) {
    case IsoCode::Stress: return "0/20";
    case IsoCode::Bubbles: return "1/3×0.25";
    case IsoCode::Inhomogeneity: return "2/1;1";
    case IsoCode::Form: return "3/5(1/0.5)";
    case IsoCode::Centring: return "4/2'30\"";
    case IsoCode::Imperfections: return "5/3×0.16;L1×0.004";
    case IsoCode::Laser: return "6/5.0@1064nm-10ns";
    case IsoCode::Chamfer: return "0.2×45°";
    case IsoCode::Coating: return "AR 400-700nm Rave<0.5%";
    case IsoCode::DrawingNumber: return "SV-0001";
    }
    return {};
}

std::optional<std::string> IsoCodeError(IsoCode code, const std::string& text)
{
    // An empty field means the code is not given, which is not an error.
    if (text.empty())
        return std::nullopt;
    const std::string title = IsoCodeTitle(code);
    // The length is counted in code points, not bytes, so "×" and Japanese characters each count
    // as one of the 200.
    if (Utf8CodePoints(text).size() > MaxCodeLength)
        return title + " が長すぎます（" + std::to_string(MaxCodeLength) + " 文字まで）";
    if (!oneLine(text))
        return title + " に改行や制御文字は使えません";
    if (const std::optional<std::string> format = FormatCharacterIn(text))
        return title + " に書式の制御文字（" + *format + "）は使えません";
    if (!matches(code, text))
        return title + " の書き方ではありません（例：" + IsoCodeExample(code) + "）";
    // For "3/5(0.5/1)", C is 1 and B is 0.5, so this error is returned even though the form
    // matched.
    if (code == IsoCode::Form)
        if (const auto bc = irregularity(text); bc && bc->second > bc->first)
            return title + " の回転対称な部分 C（" + ShownDecimal(bc->second, 2) + "）が不規則性 B（" +
                   ShownDecimal(bc->first, 2) + "）を超えています（3/A(B/C) は C ≤ B）";
    return std::nullopt;
}

std::vector<std::string> IsoCodeWarnings(IsoCode code, const std::string& text)
{
    // Only codes that pass IsoCodeError are weighed, so one text never shows both an error and
    // warnings.
    if (text.empty() || IsoCodeError(code, text))
        return {};
    // Dropping the first two characters skips the "N/" prefix, so its digit is not taken as a
    // value. The chamfer, which has no prefix, is never weighed.
    const std::vector<double> n = numbersIn(text.substr(2));
    const std::string title = IsoCodeTitle(code) + " " + text;
    std::vector<std::string> out;
    // what: 「等級 」; unit: 「 nm/cm」 → 「等級 6 が 5 を超えています」
    auto over = [&](double value, double bound, const std::string& what, const std::string& unit = "") {
        if (value > bound)
            out.push_back(title + "：" + what + ShownDecimal(value, 4) + unit + " が " + ShownDecimal(bound, 4) + unit +
                          " を超えています（ISO 10110 と製作の目安）");
    };
    switch (code) {
    case IsoCode::Stress:
        if (!n.empty())
            over(n[0], 20, "", " nm/cm");
        break;
    case IsoCode::Bubbles:
        // Only the first count and grade are weighed; the numbers of ;C, ;L and ;E are ignored.
        if (n.size() >= 2) {
            over(n[0], 100, "個数 ");
            over(n[1], 1.6, "等級 ");
        }
        break;
    case IsoCode::Inhomogeneity:
        for (const double c : n)
            over(c, 5, "等級 ");
        break;
    case IsoCode::Form:
        // The break ends the loop at the first number above 20, so the code gets at most one
        // fringe warning however many values exceed it.
        for (const double f : n)
            if (f > 20) {
                over(f, 20, "干渉縞 ", " 本");
                break;
            }
        break;
    case IsoCode::Centring: {
        const bool minutes = text.find('\'') != std::string::npos || text.find("′") != std::string::npos;
        const bool seconds = text.find('"') != std::string::npos || text.find("″") != std::string::npos;
        if (minutes || seconds) {
            // The angle forms guarantee n has at least one number here. "4/2'30\"" gives 2 + 30/60
            // = 2.5′, and "4/30\"" gives 30/60 = 0.5′. Each is weighed against 60′.
            const double arcMinutes = minutes ? n[0] + (n.size() > 1 ? n[1] / 60 : 0) : n[0] / 60;
            over(arcMinutes, 60, "", "′");
        } else if (!n.empty()) {
            // With no angle mark, the number is a tolerance in mm and is weighed against 1 mm.
            over(n[0], 1, "", " mm");
        }
        break;
    }
    case IsoCode::Imperfections:
        if (n.size() >= 2)
            over(n[1], 1.6, "等級 ");
        break;
    case IsoCode::Laser:
        if (!n.empty() && n[0] == 0)
            out.push_back(title + "：しきい値が 0 です");
        break;
    case IsoCode::Coating:
    case IsoCode::Chamfer:
    case IsoCode::DrawingNumber:
        break;
    }
    return out;
}

std::string NormalIsoCode(IsoCode code, const std::string& text)
{
    // Only the codes with N×A counts and grades, and the chamfer, get this change; every other
    // text is returned as given.
    if (code != IsoCode::Bubbles && code != IsoCode::Imperfections && code != IsoCode::Chamfer)
        return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An x or X counts only with a digit or point on each side, so "3x0.25" becomes "3×0.25".
        // An x at either end, or next to a letter, stays as it is.
        const bool between = i > 0 && i + 1 < text.size() && (text[i] == 'x' || text[i] == 'X') &&
                             (std::isdigit(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '.') &&
                             (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '.');
        out += between ? std::string("×") : std::string(1, text[i]);
    }
    return out;
}

std::optional<double> ChamferWidth(const std::string& chamfer)
{
    if (chamfer.empty() || !matches(IsoCode::Chamfer, chamfer))
        return std::nullopt;
    // After a successful match, the text begins with the width, so the leading run of digits and
    // points is it. "0.2×45°" gives 0.2.
    size_t end = 0;
    while (end < chamfer.size() && (std::isdigit(static_cast<unsigned char>(chamfer[end])) || chamfer[end] == '.'))
        ++end;
    try {
        return StrToFloat(chamfer.substr(0, end));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::optional<IsoDefault> CentringDefault(int32_t koujiku)
{
    if (koujiku <= 0)
        return std::nullopt;
    // The value is in arc seconds. 150 gives "4/2'30\"", 120 gives "4/2'", and 45 gives "4/45\"".
    const int32_t minutes = koujiku / 60;
    const int32_t seconds = koujiku % 60;
    std::string code = "4/";
    if (minutes > 0)
        code += std::to_string(minutes) + "'";
    if (seconds > 0 || minutes == 0)
        code += std::to_string(seconds) + "\"";
    return IsoDefault{code, "光軸 " + std::to_string(koujiku) + "″ から"};
}

std::optional<IsoDefault> FormDefault(double newton, int32_t asu, int32_t kuse)
{
    // All-zero fringe counts give no default, since such a code would specify nothing.
    if (!std::isfinite(newton) || newton < 0 || asu < 0 || kuse < 0 || (newton == 0 && asu == 0 && kuse == 0))
        return std::nullopt;
    const std::string a = ShownDecimal(newton, 2);
    // B is the sum of asu and kuse, and C is kuse alone, so the generated code always has C ≤ B as
    // IsoCodeError requires. Asu 1 and kuse 1 give "(2/1)".
    return IsoDefault{"3/" + a + "(" + std::to_string(asu + kuse) + "/" + std::to_string(kuse) + ")",
                      "ニュートン " + a + "・アス " + std::to_string(asu) + "・クセ " + std::to_string(kuse) +
                          " 本から（λ 546.07 nm）"};
}

std::optional<IsoDefault> AsphereFormDefault(int32_t pv)
{
    if (pv <= 0)
        return std::nullopt;
    constexpr double HalfWavelength = 0.54607 / 2;  // µm: a fringe is λ/2 of form
    // B is 2·PV divided by half the wavelength, rounded up to a tenth. For PV 1 µm, 2/0.273035 =
    // 7.325, so B is 7.4. The 1e-9 keeps a product that is already an exact tenth from rounding up
    // through float error.
    const double b = std::ceil(2.0 * pv / HalfWavelength * 10.0 - 1e-9) / 10.0;
    return IsoDefault{"3/-(" + ShownDecimal(b, 1) + ")",
                      "形状の許容差 PV ±" + std::to_string(pv) + " µm から（2·PV ÷ (λ/2)、λ 546.07 nm）"};
}

// A default is filled in only where the field is empty, so codes given in the file are kept. One
// Koujiku value sets the centring of both sides. Spherical sides take their form default from
// fringe counts, and aspheric sides take it from the PV tolerance.
IsoCodes WithIsoDefaults(const IsoCodes& codes, const LensSpec& spec, bool leftSpherical, bool rightSpherical)
{
    IsoCodes out = codes;
    if (const auto tilt = CentringDefault(spec.Koujiku))
        for (IsoSideCodes* side : {&out.left, &out.right})
            if (side->centring.empty())
                side->centring = tilt->code;
    if (leftSpherical && out.left.form.empty())
        if (const auto form = FormDefault(spec.LeftNt, spec.LeftAsu, spec.LeftKuse))
            out.left.form = form->code;
    if (rightSpherical && out.right.form.empty())
        if (const auto form = FormDefault(spec.RightNt, spec.RightAsu, spec.RightKuse))
            out.right.form = form->code;
    if (!leftSpherical && out.left.form.empty())
        if (const auto form = AsphereFormDefault(spec.LeftPV))
            out.left.form = form->code;
    if (!rightSpherical && out.right.form.empty())
        if (const auto form = AsphereFormDefault(spec.RightPV))
            out.right.form = form->code;
    return out;
}
