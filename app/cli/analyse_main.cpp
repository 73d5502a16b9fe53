// siravox-analyse: analyses a lens given as JSON and prints the results as JSON.
#include "app/cli/lensjob.h"
#include "platform/numbers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr const char* Usage = "usage: siravox-analyse [--profile FILE.csv] (LENS.json | -)";

struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
    if (!(v >= -2147483648.0 && v <= 2147483647.0) || std::trunc(v) != v)
        throw InputError(path.toStdString() + " は整数ではありません");
    return static_cast<int32_t>(v);
}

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

LensJob parse(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw InputError("JSON として読めません: " + error.errorString().toStdString() + "（位置 " +
                         std::to_string(error.offset) + "）");
    if (!document.isObject())
        throw InputError("JSON のオブジェクトではありません");
    const QJsonObject lens = document.object();
    LensJob job;
    job.lensSize = number(lens.value(QLatin1String("LensSize")), QStringLiteral("LensSize"));
    job.lensForm = wholeNumber(lens.value(QLatin1String("LensForm")), QStringLiteral("LensForm"));
    job.thickness = number(lens.value(QLatin1String("Thickness")), QStringLiteral("Thickness"));
    job.left = surface(lens, "Left");
    if (job.lensForm != 1)
        job.right = surface(lens, "Right");
    return job;
}

// Seventeen significant digits read back to the same double; JSON has no NaN, so null.
std::string real(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, result.ptr);
}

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

std::string report(const LensReport& r)
{
    static const char* const noteNames[] = {"edge_thickness", "left_inflection", "left_final_angle",
                                            "right_inflection", "right_final_angle"};
    std::string out = "{\n  \"left\": " + side(r.left) + ",\n  \"right\": " + (r.right ? side(*r.right) : "null") +
                      ",\n  \"edge_thickness\": " + real(r.edgeThickness) + ",\n  \"notes\": [";
    for (size_t i = 0; i < r.notes.size(); ++i)
        out += std::string(i ? ", " : "") + "\"" + noteNames[static_cast<int>(r.notes[i])] + "\"";
    return out + "]\n}\n";
}

void writeProfile(const std::string& path, const SagProfile& left, const SagProfile* right)
{
    std::ofstream csv(path);
    if (!csv)
        throw InputError(path + " に書き込めません");
    csv << "side,n,Y,Z\n";
    auto rows = [&](const char* name, const SagProfile& profile) {
        for (int32_t n = 1; n <= profile.Count; ++n)
            csv << name << ',' << n << ',' << real(profile.Y(n)) << ',' << real(profile.Z(n)) << '\n';
    };
    rows("left", left);
    if (right)
        rows("right", *right);
    if (!csv.flush())
        throw InputError(path + " に書き込めません");
}

int fail(const std::string& message)
{
    std::cerr << "siravox-analyse: " << message << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string profilePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--profile" && i + 1 < argc)
            profilePath = argv[++i];
        else if (arg == "-h" || arg == "--help") {
            std::cout << Usage << '\n';
            return 0;
        } else if (input.empty() && (arg == "-" || arg.rfind("--", 0) != 0))
            input = arg;
        else
            return fail(Usage);
    }
    if (input.empty())
        return fail(Usage);

    try {
        QByteArray text;
        if (input == "-") {
            const std::string all{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
            text = QByteArray::fromStdString(all);
        } else {
            QFile file(QString::fromLocal8Bit(input.c_str()));
            if (!file.open(QIODevice::ReadOnly))
                return fail(input + " を開けません");
            text = file.readAll();
        }
        const LensJob job = parse(text);
        auto leftProfile = std::make_unique<SagProfile>();
        auto rightProfile = std::make_unique<SagProfile>();
        const LensReport result = AnalyseLens(job, *leftProfile, *rightProfile);
        if (!profilePath.empty())
            writeProfile(profilePath, *leftProfile, result.right ? rightProfile.get() : nullptr);
        std::cout << report(result);
        return 0;
    } catch (const InputError& e) {
        return fail(e.what());
    } catch (const LensJobError& e) {
        return fail(e.what());
    }
}
