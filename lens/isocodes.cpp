// The codes' forms, scanned left to right without backtracking.
#include "lens/isocodes.h"

#include "platform/numbers.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace {

// A cursor over a code's text; every step either takes what it names or leaves the cursor.
class Scan {
public:
    explicit Scan(std::string_view text) : m_text(text) {}

    bool done() const { return m_at == m_text.size(); }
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
        if (take(".") && !digits()) {
            m_at = start;
            return false;
        }
        return true;
    }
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
        ok = s.take("2/") && (s.takeAny({"0", "1", "2", "3", "4", "5"}));
        if (ok && s.take(";"))
            ok = s.takeAny({"1", "2", "3", "4", "5"});
        break;
    case IsoCode::Form:
        ok = s.take("3/") && s.numberOrDash();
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
        ok = s.take("6/") && s.number() && s.take("@") && s.number() && s.take("nm");
        if (ok && s.take("-"))
            ok = s.number() && s.takeAny({"ns", "ps", "fs", "µs", "ms"});
        break;
    case IsoCode::Chamfer:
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
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// More than any code or coating note needs; the sheet has a cell for each.
constexpr size_t MaxCodeLength = 200;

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
    if (text.empty())
        return std::nullopt;
    const std::string title = IsoCodeTitle(code);
    if (text.size() > MaxCodeLength)
        return title + " が長すぎます（" + std::to_string(MaxCodeLength) + " バイトまで）";
    if (!oneLine(text))
        return title + " に改行や制御文字は使えません";
    if (matches(code, text))
        return std::nullopt;
    return title + " の書き方ではありません（例：" + IsoCodeExample(code) + "）";
}

std::optional<double> ChamferWidth(const std::string& chamfer)
{
    if (chamfer.empty() || !matches(IsoCode::Chamfer, chamfer))
        return std::nullopt;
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
    if (!std::isfinite(newton) || newton < 0 || asu < 0 || kuse < 0 || (newton == 0 && asu == 0 && kuse == 0))
        return std::nullopt;
    const std::string a = ShownDecimal(newton, 2);
    return IsoDefault{"3/" + a + "(" + std::to_string(asu) + "/" + std::to_string(kuse) + ")",
                      "ニュートン " + a + "・アス " + std::to_string(asu) + "・クセ " + std::to_string(kuse) +
                          " 本から（λ 546.07 nm）"};
}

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
    return out;
}
