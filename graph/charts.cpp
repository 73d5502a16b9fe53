// The analysis graphs, drawn from the recorded series, the band counts and the run's results.
#include "graph/charts.h"

#include "platform/files.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// What both sides share: the height axis and each chart's value range.
struct Scales {
    double height = 1;
    double angleMin = 0, angleMax = 65;
    double sagMin = 0, sagMax = 0.1;
    double movesMax = 10;
};

Scales scalesOf(const SideSeries& left, const SideSeries& right)
{
    Scales s;
    bool first = true;
    for (const SideSeries* side : {&left, &right}) {
        if (!side->analysed)
            continue;
        const double h = side->lensSize * 0.5;
        s.height = first ? h : std::max(s.height, h);
        first = false;
        for (int32_t i = 0; i < side->count; ++i) {
            const SeriesPoint& p = side->points[static_cast<size_t>(i)];
            if (std::isfinite(p.angle)) {
                s.angleMin = std::min(s.angleMin, p.angle);
                s.angleMax = std::max(s.angleMax, p.angle);
            }
            if (std::isfinite(p.Z)) {
                s.sagMin = std::min(s.sagMin, p.Z);
                s.sagMax = std::max(s.sagMax, p.Z);
            }
        }
        for (const int32_t c : side->bands)
            s.movesMax = std::max(s.movesMax, static_cast<double>(c));
    }
    if (!(s.height > 0) || !std::isfinite(s.height))
        s.height = 1;
    // Padding only where the curve goes: a sag that is never negative starts at 0.
    const double sagPad = (s.sagMax - s.sagMin) * 0.05;
    if (s.sagMin < 0)
        s.sagMin -= sagPad;
    s.sagMax += sagPad;
    s.angleMax = std::ceil(s.angleMax / 5) * 5;
    s.angleMin = std::floor(s.angleMin / 5) * 5;
    s.movesMax = std::ceil(s.movesMax * 1.1);
    return s;
}

QString number(double v)
{
    return QString::fromStdString(FloatToStr(v));
}

// Axis texts are read off a printed page too: never below 10 pt.
QFont axisFont()
{
    QFont f = QApplication::font();
    f.setPointSizeF(std::max(10.0, f.pointSizeF()));
    return f;
}

QValueAxis* axis(const QString& title, double min, double max)
{
    auto* a = new QValueAxis;
    a->setTitleText(title);
    a->setRange(min, max);
    a->setTickCount(6);
    a->applyNiceNumbers();  // round ticks: 0, 10, 20 … rather than 47.5 or 0.736
    a->setLabelFormat(QStringLiteral("%g"));
    a->setTitleFont(axisFont());
    a->setLabelsFont(axisFont());
    return a;
}

// A round step giving about five intervals over the span: 1, 2 or 5 × 10^n.
double roundStep(double span)
{
    const double raw = span / 5;
    const double unit = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * unit)
            return m * unit;
    return 10 * unit;
}

// The radial height from the axis to the rim exactly (or to `end`), ticks at round heights.
QValueAxis* heightAxis(double rim, double end = 0)
{
    auto* a = new QValueAxis;
    a->setTitleText(QStringLiteral("半径方向の高さ Y（mm）"));
    a->setRange(0, std::max(rim, end));
    a->setTickType(QValueAxis::TicksDynamic);
    a->setTickAnchor(0);
    a->setTickInterval(roundStep(rim));
    a->setLabelFormat(QStringLiteral("%g"));
    a->setTitleFont(axisFont());
    a->setLabelsFont(axisFont());
    return a;
}

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont f = QApplication::font();
    f.setBold(true);
    chart->setTitleFont(f);
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    return chart;
}

void attach(QChart* chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y)
{
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QChartView* view(QChart* chart, const QString& name)
{
    auto* v = new QChartView(chart);
    v->setObjectName(name);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(440, 220);
    return v;
}

// Hovering a curve tells the recorded point nearest the pointer: its height and value as the
// results screen shows them (truncated to 0.1 mm, and to `decimals` places).
void tellOnHover(QXYSeries* series, const QString& quantity, const QString& unit, int decimals)
{
    QObject::connect(series, &QXYSeries::hovered, series,
                     [series, quantity, unit, decimals](const QPointF& at, bool entering) {
        const QList<QPointF> points = series->points();
        if (!entering || points.isEmpty()) {
            QToolTip::hideText();
            return;
        }
        auto after = std::lower_bound(points.begin(), points.end(), at.x(),
                                      [](const QPointF& p, double x) { return p.x() < x; });
        if (after == points.end() || (after != points.begin() && at.x() - (after - 1)->x() < after->x() - at.x()))
            --after;
        QToolTip::showText(QCursor::pos(), HoverText(*after, quantity, unit, decimals));
    });
}

QScatterSeries* marker(const char* name, const SeriesPoint& p, const QColor& colour, const QString& label)
{
    auto* m = new QScatterSeries;
    m->setObjectName(QLatin1String(name));
    m->setMarkerSize(10);
    m->setColor(colour);
    m->append(p.Y, std::isfinite(p.angle) ? p.angle : 0);
    m->setPointLabelsFormat(label);
    m->setPointLabelsVisible(true);
    m->setPointLabelsClipping(false);
    return m;
}

QChartView* angleChart(const SideSeries& side, const Scales& s, const QString& prefix)
{
    QChart* chart = newChart(QStringLiteral("傾斜角"));
    QValueAxis* x = heightAxis(s.height);
    QValueAxis* y = axis(QStringLiteral("傾斜角（度）"), s.angleMin, s.angleMax);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    auto* angle = new QLineSeries;
    angle->setObjectName(QStringLiteral("angle"));
    for (int32_t i = 0; i < side.count; ++i) {
        const SeriesPoint& p = side.points[static_cast<size_t>(i)];
        if (std::isfinite(p.angle) && std::isfinite(p.Y))
            angle->append(p.Y, p.angle);
    }
    attach(chart, angle, x, y);
    tellOnHover(angle, QStringLiteral("傾斜角"), QStringLiteral("度"), 1);

    auto* limit = new QLineSeries;
    limit->setObjectName(QStringLiteral("limit"));
    limit->append(0, 60);
    limit->append(s.height, 60);
    QPen red(Qt::red);
    red.setStyle(Qt::DashLine);
    red.setWidth(2);
    limit->setPen(red);
    attach(chart, limit, x, y);

    // Heights as the results screen shows them: truncated to 0.1 mm.
    if (side.inflection)
        attach(chart,
               marker("inflection", side.inflectionPoint, QColor(255, 140, 0),
                      QStringLiteral("偏曲点 %1 mm").arg(number(TruncStep(side.inflectionPoint.Y, 1)))),
               x, y);
    if (side.reachesLimit)
        attach(chart,
               marker("slopeLimit", side.limitPoint, Qt::red,
                      QStringLiteral("60° 到達 %1 mm").arg(number(TruncStep(side.limitPoint.Y, 1)))),
               x, y);
    return view(chart, prefix + QStringLiteral("AngleChart"));
}

QChartView* sagChart(const SideSeries& side, const Scales& s, const QString& prefix)
{
    QChart* chart = newChart(QStringLiteral("サグ量"));
    QValueAxis* x = heightAxis(s.height);
    QValueAxis* y = axis(QStringLiteral("サグ量 Z（mm）"), s.sagMin, s.sagMax);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto* sag = new QLineSeries;
    sag->setObjectName(QStringLiteral("sag"));
    for (int32_t i = 0; i < side.count; ++i) {
        const SeriesPoint& p = side.points[static_cast<size_t>(i)];
        if (std::isfinite(p.Z) && std::isfinite(p.Y))
            sag->append(p.Y, p.Z);
    }
    attach(chart, sag, x, y);
    tellOnHover(sag, QStringLiteral("サグ量"), QStringLiteral("mm"), 4);
    return view(chart, prefix + QStringLiteral("SagChart"));
}

// The local radius of curvature where the side is locally concave, on a logarithmic axis;
// the tool radius as a dashed line when one is set.
QChartView* rhoChart(const SideSeries& side, const Scales& s, const QString& prefix, double toolRadius)
{
    auto* rho = new QLineSeries;
    rho->setObjectName(QStringLiteral("rho"));
    double low = HUGE_VAL, high = 0;
    for (int32_t i = 0; i < side.count; ++i) {
        const SeriesPoint& p = side.points[static_cast<size_t>(i)];
        if (p.rho > 0 && std::isfinite(p.rho) && p.Y <= side.lensSize / 2) {
            rho->append(p.Y, p.rho);
            low = std::min(low, p.rho);
            high = std::max(high, p.rho);
        }
    }
    const bool tool = toolRadius > 0 && std::isfinite(toolRadius);
    if (tool) {
        low = std::min(low, toolRadius);
        high = std::max(high, toolRadius);
    }
    QChart* chart = newChart(rho->count() ? QStringLiteral("局所曲率半径（局所的に凹の部分）")
                                          : QStringLiteral("局所曲率半径（局所的に凹の部分はありません）"));
    QValueAxis* x = heightAxis(s.height);
    auto* y = new QLogValueAxis;
    y->setTitleText(QStringLiteral("ρ（mm）"));
    y->setBase(10);
    y->setLabelFormat(QStringLiteral("%g"));
    y->setTitleFont(axisFont());
    y->setLabelsFont(axisFont());
    if (!(high > 0)) {
        low = 1;
        high = 1000;
    }
    // What matters is near the smallest radius and the tool: three decades from there at most.
    // A flat-based asphere's radius grows without bound towards the centre; past the top the
    // curve leaves the chart rather than squeezing thirty decades of unreadable ticks.
    const double bottom = std::floor(std::log10(low));
    const double top = std::clamp(std::ceil(std::log10(high * 1.0001)), bottom + 1, bottom + 3);
    y->setRange(std::pow(10.0, bottom), std::pow(10.0, top));
    y->setMinorTickCount(8);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addSeries(rho);
    rho->attachAxis(x);
    rho->attachAxis(y);
    tellOnHover(rho, QStringLiteral("ρ"), QStringLiteral("mm"), 1);
    if (tool) {
        auto* line = new QLineSeries;
        line->setObjectName(QStringLiteral("toolRadius"));
        line->append(0, toolRadius);
        line->append(s.height, toolRadius);
        QPen pen(QColor(200, 0, 200));
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        line->setPen(pen);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    return view(chart, prefix + QStringLiteral("RhoChart"));
}

// The departure from the best-fit sphere in µm, with that sphere's radius and the PV.
QChartView* departureChart(const SideSeries& side, const Scales& s, const QString& prefix)
{
    auto* departure = new QLineSeries;
    departure->setObjectName(QStringLiteral("departure"));
    double low = 0, high = 0;
    for (int32_t i = 0; i < side.count; ++i) {
        const SeriesPoint& p = side.points[static_cast<size_t>(i)];
        if (std::isfinite(p.departure) && p.Y <= side.lensSize / 2) {
            departure->append(p.Y, p.departure);
            low = std::min(low, p.departure);
            high = std::max(high, p.departure);
        }
    }
    const SideFigures& f = side.figures;
    // Rounded to the digits shown, as the sag table shows it: a sphere of R 13.83 reads 13.83.
    const QString radius =
        std::isfinite(f.bfsRadius) ? QString::fromStdString(ShownDecimal(f.bfsRadius, LengthDecimals)) : QStringLiteral("―");
    const QString pv = std::isfinite(f.departurePv) ? QString::fromStdString(FormatFixed(f.departurePv, 3))
                                                    : QStringLiteral("―");
    QChart* chart = newChart(QStringLiteral("最適球面からのずれ（R %1 mm、PV %2 µm）").arg(radius, pv));
    const double pad = std::max((high - low) * 0.05, 1e-3);
    QValueAxis* x = heightAxis(s.height);
    QValueAxis* y = axis(QStringLiteral("ずれ D（µm）"), low < 0 ? low - pad : 0, high + pad);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, departure, x, y);
    tellOnHover(departure, QStringLiteral("ずれ"), QStringLiteral("µm"), 4);
    return view(chart, prefix + QStringLiteral("DepartureChart"));
}

// The fifty band counts as bars standing on the same height axis: band k spans [k, k+1) mm.
QChartView* bandChart(const SideSeries& side, const Scales& s, const QString& prefix)
{
    QChart* chart = newChart(QStringLiteral("X軸移動回数（1 mm ごと）"));
    // Up to the rim, and past it to the last band the walk counted (samples beyond the rim).
    int bands = std::clamp(static_cast<int>(std::ceil(s.height)), 1, static_cast<int>(side.bands.size()));
    for (int k = bands; k < static_cast<int>(side.bands.size()); ++k)
        if (side.bands[static_cast<size_t>(k)] > 0)
            bands = k + 1;
    QValueAxis* x = heightAxis(s.height, bands);
    QValueAxis* y = axis(QStringLiteral("移動回数（回）"), 0, s.movesMax);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    auto* top = new QLineSeries;
    for (int k = 0; k < bands; ++k) {
        const double c = side.bands[static_cast<size_t>(k)];
        top->append(k + 0.08, 0);
        top->append(k + 0.08, c);
        top->append(k + 0.92, c);
        top->append(k + 0.92, 0);
    }
    auto* bars = new QAreaSeries(top);
    top->setParent(bars);  // an area series does not own its line
    bars->setObjectName(QStringLiteral("bands"));
    bars->setColor(QColor(70, 110, 190));
    bars->setBorderColor(QColor(40, 70, 140));
    attach(chart, bars, x, y);
    const BandMoveCounts counts = side.bands;
    QObject::connect(bars, &QAreaSeries::hovered, bars, [counts](const QPointF& at, bool entering) {
        const int k = static_cast<int>(std::floor(at.x()));
        if (!entering || k < 0 || k >= static_cast<int>(counts.size())) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), QStringLiteral("Y＝%1〜%2 mm\n移動回数＝%3 回").arg(k).arg(k + 1).arg(counts[static_cast<size_t>(k)]));
    });
    return view(chart, prefix + QStringLiteral("BandChart"));
}

// Qt Charts paints a curve one segment at a time, and the SVG generator wraps each paint in a
// group of its own: thousands of two-point polylines. Groups that hold nothing go, a group
// that repeats the one just closed continues it, and polylines that continue one another
// become one path: the same picture at a fraction of the size.
QByteArray compactSvg(const QByteArray& svg)
{
    static const QByteArray polylineStart = "<polyline fill=\"none\" vector-effect=\"none\" points=\"";
    QByteArray out;
    out.reserve(svg.size() / 4);
    QList<QByteArray> open;      // headers of the groups open in the output
    QByteArray closedHeader;     // the group just closed, when nothing has followed it yet
    QByteArray pendingGroup;     // an opened group not yet written: it may stay empty
    QList<QByteArray> chain;     // points of the polylines being joined
    // A hundredth of a pixel is finer than any output shows; points that then coincide go.
    auto shortPoint = [](const QByteArray& point) {
        const qsizetype comma = point.indexOf(',');
        bool okX = false, okY = false;
        const double x = point.left(comma).toDouble(&okX);
        const double y = point.mid(comma + 1).toDouble(&okY);
        if (comma < 0 || !okX || !okY)
            return point;
        auto number = [](double v) {
            QByteArray t = QByteArray::number(std::round(v * 100) / 100, 'f', 2);
            while (t.endsWith('0'))
                t.chop(1);
            if (t.endsWith('.'))
                t.chop(1);
            return t == "-0" ? QByteArray("0") : t;
        };
        return number(x) + ',' + number(y);
    };
    auto flushChain = [&] {
        if (chain.isEmpty())
            return;
        out += "<path fill=\"none\" vector-effect=\"none\" d=\"M";
        QByteArray previous;
        int written = 0;
        for (const QByteArray& raw : chain) {
            const QByteArray point = shortPoint(raw);
            if (written > 0 && point == previous)
                continue;
            out += (written == 1 ? " L" : " ") + point;
            previous = point;
            ++written;
        }
        out += "\"/>\n";
        chain.clear();
    };
    auto flushGroup = [&] {
        if (pendingGroup.isEmpty())
            return;
        if (!closedHeader.isEmpty() && closedHeader == pendingGroup) {
            out.chop(5);  // "</g>\n": the same group goes on
        } else {
            out += pendingGroup;
        }
        open << pendingGroup;
        pendingGroup.clear();
        closedHeader.clear();
    };
    qsizetype i = 0;
    while (i < svg.size()) {
        if (svg.at(i) == '\n' || svg.at(i) == ' ') {
            ++i;
            continue;
        }
        const QByteArrayView rest = QByteArrayView(svg).sliced(i);
        if (rest.startsWith("<g ") || rest.startsWith("<g\n")) {
            const qsizetype end = svg.indexOf('>', i);
            if (end < 0)
                return svg;
            flushChain();
            flushGroup();
            pendingGroup = svg.mid(i, end + 1 - i) + '\n';
            i = end + 1;
            continue;
        }
        if (rest.startsWith("</g>")) {
            flushChain();
            if (!pendingGroup.isEmpty()) {
                pendingGroup.clear();  // nothing in it
            } else if (!open.isEmpty()) {
                out += "</g>\n";
                closedHeader = open.takeLast();
            } else {
                return svg;  // not the generator's shape: leave it as it is
            }
            i += 4;
            continue;
        }
        if (rest.startsWith(polylineStart)) {
            const qsizetype from = i + polylineStart.size();
            const qsizetype quote = svg.indexOf('"', from);
            const qsizetype end = svg.indexOf("/>", quote);
            if (quote < 0 || end < 0)
                return svg;
            flushGroup();
            const QList<QByteArray> points = svg.mid(from, quote - from).simplified().split(' ');
            if (!chain.isEmpty() && !points.isEmpty() && chain.last() == points.first())
                chain += points.mid(1);
            else {
                flushChain();
                chain = points;
            }
            i = end + 2;
            continue;
        }
        // Anything else is copied up to the end of its element or line.
        flushChain();
        flushGroup();
        closedHeader.clear();
        qsizetype end = svg.indexOf('\n', i);
        end = end < 0 ? svg.size() : end + 1;
        out += svg.mid(i, end - i);
        if (!out.endsWith('\n'))
            out += '\n';
        i = end;
    }
    return out;
}

void clear(QWidget* into)
{
    delete into->layout();
    // Deleting one child may take others with it: each is deleted only while it still stands.
    QList<QPointer<QWidget>> children;
    for (QWidget* child : into->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        children << child;
    for (const QPointer<QWidget>& child : children)
        delete child.data();
}

} // namespace

QString HoverText(const QPointF& point, const QString& quantity, const QString& unit, int decimals)
{
    return QStringLiteral("Y＝%1 mm\n%2＝%3 %4")
        .arg(number(TruncStep(point.x(), 1)), quantity, number(TruncStep(point.y(), decimals)), unit);
}

QString SideHeading(bool left)
{
    return left ? QStringLiteral("左側（Ｒ１側）") : QStringLiteral("右側（Ｒ２側）");
}

QString NotAnalysedText(bool left)
{
    return left ? QStringLiteral("左側はまだ解析されていません") : QStringLiteral("右側はまだ解析されていません");
}

int32_t MissingPoints(const SideSeries& series, double SeriesPoint::*value)
{
    int32_t missing = 0;
    for (int32_t i = 0; i < series.count; ++i)
        if (!std::isfinite(series.points[static_cast<size_t>(i)].*value))
            ++missing;
    return missing;
}

QString ToolRadiusNote(bool left, const SideFigures& figures, double toolRadius)
{
    if (!(figures.localRadiusMin < toolRadius))
        return QString();
    return QStringLiteral("%1の局所曲率半径 %2 mm（中心から %3 mm）が工具半径 %4 mm より小さい部分があります")
        .arg(left ? QStringLiteral("左側") : QStringLiteral("右側"),
             QString::fromStdString(FormatFixed(figures.localRadiusMin, 2)),
             QString::fromStdString(FormatFixed(figures.localRadiusHeight, 1)),
             QString::fromStdString(ShownDecimal(toolRadius, LengthDecimals)));
}

void BuildAnalysisGraphs(QWidget* into, const SideSeries& left, const SideSeries& right, bool rightIsPlane,
                         double toolRadius)
{
    clear(into);
    auto* grid = new QGridLayout(into);
    grid->setContentsMargins(8, 8, 8, 8);
    static const SideSeries planeSide;
    const SideSeries& shownRight = rightIsPlane ? planeSide : right;
    const Scales scales = scalesOf(left, shownRight);
    int column = 0;
    for (const auto& [side, isLeft] : {std::pair{&left, true}, std::pair{&shownRight, false}}) {
        const QString prefix = isLeft ? QStringLiteral("Left") : QStringLiteral("Right");
        auto* heading = new QLabel(SideHeading(isLeft));
        QFont f = heading->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        heading->setFont(f);
        grid->addWidget(heading, 0, column, Qt::AlignHCenter);
        if (!side->analysed) {
            auto* none = new QLabel(!isLeft && rightIsPlane ? QStringLiteral("右側は平面です（平凸）")
                                                            : NotAnalysedText(isLeft));
            none->setObjectName(prefix + QStringLiteral("NotAnalysed"));
            none->setAlignment(Qt::AlignCenter);
            none->setMinimumSize(440, 220);
            grid->addWidget(none, 1, column, 5, 1);
        } else {
            grid->addWidget(angleChart(*side, scales, prefix), 1, column);
            grid->addWidget(sagChart(*side, scales, prefix), 2, column);
            grid->addWidget(bandChart(*side, scales, prefix), 3, column);
            grid->addWidget(rhoChart(*side, scales, prefix, toolRadius), 4, column);
            grid->addWidget(departureChart(*side, scales, prefix), 5, column);
            // Values that are no number (beyond the conic's reach) are left out and said so.
            QStringList said;
            if (const int32_t n = MissingPoints(*side, &SeriesPoint::angle))
                said << QStringLiteral("傾斜角が数値にならない %1 点は描いていません").arg(n);
            if (const int32_t n = MissingPoints(*side, &SeriesPoint::Z))
                said << QStringLiteral("サグ量が数値にならない %1 点は描いていません").arg(n);
            auto* note = new QLabel(said.join(QLatin1Char('\n')));
            note->setObjectName(prefix + QStringLiteral("Missing"));
            note->setWordWrap(true);
            grid->addWidget(note, 6, column);
            // A tool larger than the surface's smallest concave radius does not fit there.
            auto* tool = new QLabel(ToolRadiusNote(isLeft, side->figures, toolRadius));
            tool->setObjectName(prefix + QStringLiteral("ToolRadius"));
            tool->setWordWrap(true);  // under its own column, never widening it
            QPalette red = tool->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            tool->setPalette(red);
            grid->addWidget(tool, 7, column);
        }
        ++column;
    }
    // Shown now, not when the event loop next runs: a save straight after draws them.
    for (QObject* child : into->children())
        if (child->isWidgetType())
            static_cast<QWidget*>(child)->show();
    grid->activate();
}

bool WriteAnalysisGraphs(QWidget* graphs, const std::string& path, QString* error, const QString& source)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    std::string suffix;
    try {
        suffix = CheckDrawingTarget(path, {"png", "pdf", "svg"}, "グラフは .png、.pdf、.svg のいずれかで保存します");
    } catch (const FileError& e) {
        return fail(QString::fromStdString(e.what()));
    }
    // A graph never shown has no layout yet: show it where nobody sees it.
    if (!graphs->isVisible()) {
        graphs->setAttribute(Qt::WA_DontShowOnScreen);
        graphs->show();
        QApplication::processEvents();
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // The file the lens came from heads the graphs, on a strip of its own.
    const int strip = source.isEmpty() ? 0 : 28;
    const QSize size = graphs->size() + QSize(0, strip);
    auto render = [&](QPainter& p) {
        if (strip) {
            p.fillRect(QRect(0, 0, size.width(), strip), Qt::white);
            QFont font = graphs->font();
            font.setPixelSize(14);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRect(8, 0, size.width() - 16, strip), Qt::AlignCenter,
                       QStringLiteral("出典：%1").arg(source));
        }
        graphs->render(&p, QPoint(0, strip));
    };
    bool drawn = false;
    if (suffix == "png") {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        render(p);
        p.end();
        drawn = image.save(&file, "PNG");
    } else if (suffix == "pdf") {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("解析グラフ"));
        pdf.setCreator(QStringLiteral("Siravox"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
        QPainter p;
        if (p.begin(&pdf)) {
            // Centred on the page, as the sheet is.
            const double scale = std::min(pdf.width() / double(size.width()), pdf.height() / double(size.height()));
            p.translate((pdf.width() - scale * size.width()) / 2, (pdf.height() - scale * size.height()) / 2);
            p.scale(scale, scale);
            render(p);
            drawn = p.end();
        }
    } else {
        QBuffer generated;
        generated.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&generated);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("解析グラフ"));
        QPainter p;
        if (p.begin(&svg)) {
            render(p);
            drawn = p.end();
        }
        const QByteArray compact = compactSvg(generated.data());
        drawn = drawn && file.write(compact) == compact.size();
    }
    if (!drawn)
        return fail(QStringLiteral("%1 に書き込めません").arg(QString::fromStdString(ValidUtf8(path))));
    try {
        WriteOutputFile(path, std::string_view(file.data().constData(), static_cast<size_t>(file.data().size())));
    } catch (const FileError& e) {
        return fail(QString::fromStdString(e.what()));
    }
    return true;
}
