// The analysis graph screen: opened by menu and key, following every finish, read from the
// recorded series only, and saved as PNG, PDF or SVG.
#include "graph/charts.h"
#include "platform/ui/radiogroup.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/graph/tgraph_frm.h"
#include "platform/ui/entryfield.h"
#include "screens/store.h"
#include "screens/surface/tleft_frm.h"
#include "screentest.h"

#include <QAction>
#include <QAreaSeries>
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QXmlStreamReader>

#include <cmath>

namespace {

QString example()
{
    return QStringLiteral(SIRAVOX_EXAMPLES "/meniscus.siravox");
}

// The example lens with some of its text replaced, as a file of the test's own.
QString exampleWith(const QTemporaryDir& dir, const char* name, std::initializer_list<std::pair<const char*, const char*>> edits)
{
    QFile in(example());
    if (!in.open(QIODevice::ReadOnly))
        qFatal("no example");
    QByteArray lens = in.readAll();
    for (const auto& [from, to] : edits)
        lens.replace(from, to);
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(lens) != lens.size())
        qFatal("cannot write %s", name);
    return path;
}

template <class T>
T* seriesIn(const char* chart, const char* name)
{
    auto* view = Graph_Frm->findChild<QChartView*>(QLatin1String(chart));
    if (!view)
        return nullptr;
    for (QAbstractSeries* s : view->chart()->series())
        if (s->objectName() == QLatin1String(name))
            return qobject_cast<T*>(s);
    return nullptr;
}

QString labelText(const char* name)
{
    auto* label = Graph_Frm->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

} // namespace

class TestGraph : public QObject {
    Q_OBJECT
    TestScreens screens;
    QTemporaryDir dir;

private slots:
    void init() { screens.createStarted(); }
    void cleanup() { screens.destroyChecked(); }

    void openedByMenuAndCtrlG()
    {
        for (QWidget* screen : {static_cast<QWidget*>(MainFrm), static_cast<QWidget*>(Zumen_Frm)})
            QCOMPARE(child<QAction>(screen, "GraphShow")->text(), QStringLiteral("解析グラフ…"));
        QApplication::setActiveWindow(MainFrm);
        QVERIFY(QTest::qWaitForWindowActive(MainFrm));
        QTest::keyClick(MainFrm, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Graph_Frm->isVisible());
        QCOMPARE(Graph_Frm->windowTitle(), QStringLiteral("解析グラフ"));
        QCOMPARE(labelText("LeftNotAnalysed"), QStringLiteral("左側はまだ解析されていません"));
        QCOMPARE(labelText("RightNotAnalysed"), QStringLiteral("右側はまだ解析されていません"));
        Graph_Frm->closeScreen();
        child<QAction>(Zumen_Frm, "GraphShow")->trigger();
        QVERIFY(Graph_Frm->isVisible());
    }

    void chartsReadTheSeriesAndFollowEveryFinish()
    {
        child<QAction>(MainFrm, "GraphShow")->trigger();
        QVERIFY(screens.set().openLensFile(example()));
        const SideSeries& left = MainFrm->LeftSeries;
        QVERIFY(left.analysed);
        auto* angle = seriesIn<QLineSeries>("LeftAngleChart", "angle");
        QVERIFY(angle);
        QCOMPARE(angle->count(), left.count);
        QCOMPARE(angle->points().last(), QPointF(left.points[static_cast<size_t>(left.count - 1)].Y, left.finalAngle));
        auto* limit = seriesIn<QLineSeries>("LeftAngleChart", "limit");
        QCOMPARE(limit->points().first().y(), 60.0);
        QCOMPARE(limit->pen().style(), Qt::DashLine);
        QCOMPARE(limit->pen().color(), QColor(Qt::red));
        auto* sag = seriesIn<QLineSeries>("RightSagChart", "sag");
        QCOMPARE(sag->points().last().y(), MainFrm->RightSeries.endZ);
        // The bars stand at the fifty band counts of the results screen.
        auto* bars = seriesIn<QAreaSeries>("LeftBandChart", "bands");
        const QList<QPointF> tops = bars->upperSeries()->points();
        for (int k = 0; k < 10; ++k)
            QCOMPARE(tops[k * 4 + 1].y(), double(left.bands[static_cast<size_t>(k)]));
        QVERIFY(!seriesIn<QScatterSeries>("LeftAngleChart", "inflection"));  // none on this lens

        // A second finish of the left side redraws it.
        const double before = sag->points().last().y();
        Left_Frm->showScreen();
        Left_Frm->Ed_LeftRadius->setText(QStringLiteral("25"));
        Left_Frm->Finish();
        auto* redrawn = seriesIn<QLineSeries>("LeftSagChart", "sag");
        QVERIFY(redrawn);
        QVERIFY(redrawn->points().last().y() != before);
        QCOMPARE(redrawn->points().last().y(), MainFrm->LeftSeries.endZ);
    }

    void theInflectionMarkerStandsAtTheWalksHeight()
    {
        // A strong r⁴ term bends the left surface back: an inflection point.
        const QString path = exampleWith(dir, "inflection.siravox",
                                         {{"\"-2.1\", \"0\", \"3.5\"", "\"-1\", \"0\", \"0\""},
                                          {"\"5\", \"0\", \"8\"", "\"4\", \"0\", \"0\""}});
        QVERIFY(screens.set().openLensFile(path));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        QVERIFY(MainFrm->LeftSeries.inflection);
        auto* marker = seriesIn<QScatterSeries>("LeftAngleChart", "inflection");
        QVERIFY(marker);
        QCOMPARE(marker->points().first().x(), MainFrm->LeftSeries.inflectionPoint.Y);
        QVERIFY(marker->pointLabelsFormat().startsWith(QStringLiteral("偏曲点 ")));
    }

    void openingAFileClearsTheGraphsUntilItsFinishesRun()
    {
        QVERIFY(screens.set().openLensFile(example()));
        QVERIFY(MainFrm->LeftSeries.analysed && MainFrm->RightSeries.analysed);
        const QString path = dir.filePath(QStringLiteral("big.siravox"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(R"({"LensSize": "120"})");
        out.close();
        QVERIFY(screens.set().openLensFile(path));  // the check stops the road
        QVERIFY(!MainFrm->LeftSeries.analysed);
        QVERIFY(!MainFrm->RightSeries.analysed);
        child<QAction>(MainFrm, "GraphShow")->trigger();
        QCOMPARE(labelText("LeftNotAnalysed"), QStringLiteral("左側はまだ解析されていません"));
    }

    void aPlanoConvexLensHasAPlaneOnTheRight()
    {
        const QString path = dir.filePath(QStringLiteral("pc.siravox"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(R"({"LensSize": "20", "Yukoukei": "18", "LensSeido": "0.05", "LensForm": 1, "Thickness": "5",
                      "ThicknessSeido": "0.05", "Koujiku": "150", "Left": {"Radius": "50"}})");
        out.close();
        QVERIFY(screens.set().openLensFile(path));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        QVERIFY(Graph_Frm->findChild<QChartView*>(QStringLiteral("LeftAngleChart")));
        QCOMPARE(labelText("RightNotAnalysed"), QStringLiteral("右側は平面です（平凸）"));
    }

    // Hovering tells the recorded point nearest the pointer, as the results screen shows it.
    void hoveringTellsTheNearestRecordedPoint()
    {
        QVERIFY(screens.set().openLensFile(example()));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        auto* sag = seriesIn<QLineSeries>("LeftSagChart", "sag");
        const QList<QPointF> points = sag->points();
        // Between two recorded points, nearer the second.
        const int k = points.size() / 2;
        const QPointF at(points[k - 1].x() * 0.3 + points[k].x() * 0.7, 123.0);
        emit sag->hovered(at, true);
        QCOMPARE(QToolTip::text(), HoverText(points[k], QStringLiteral("サグ量"), QStringLiteral("mm"), 4));
        QCOMPARE(HoverText(QPointF(5.0499, 0.50499999), QStringLiteral("サグ量"), QStringLiteral("mm"), 4),
                 QStringLiteral("Y＝5 mm\nサグ量＝0.5049 mm"));
        QCOMPARE(HoverText(QPointF(9.99, 61.27), QStringLiteral("傾斜角"), QStringLiteral("度"), 1),
                 QStringLiteral("Y＝9.9 mm\n傾斜角＝61.2 度"));
        emit sag->hovered(at, false);
    }

    // The graphs show only the sides of the lens as it stands now.
    void aFormChangeLeavesNoChartsOfTheOldLens()
    {
        QVERIFY(screens.set().openLensFile(example()));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        QVERIFY(Graph_Frm->findChild<QChartView*>(QStringLiteral("RightAngleChart")));
        screens.dialogs.no();
        MainFrm->RG_LensForm->setItemIndex(1);
        QVERIFY(!Graph_Frm->findChild<QChartView*>(QStringLiteral("RightAngleChart")));
        QCOMPARE(labelText("RightNotAnalysed"), QStringLiteral("右側は平面です（平凸）"));
        QCOMPARE(labelText("LeftNotAnalysed"), QStringLiteral("左側はまだ解析されていません"));
        // Back to a meniscus: the right side's old walk does not come back either.
        screens.dialogs.no(2);  // the left side, then the thickness the right side's choice asks for
        MainFrm->RG_LensForm->setItemIndex(2);
        QCOMPARE(labelText("RightNotAnalysed"), QStringLiteral("右側はまだ解析されていません"));
    }

    // A steep sphere (R 11 on a 20 mm lens): the slope passes 60° before the rim.
    void axesMarkersAndBands()
    {
        const QString path = exampleWith(dir, "steep.siravox",
                                         {{"\"Radius\": \"30\",\n    \"K\": \"-0.8\"", "\"Radius\": \"11\",\n    \"K\": \"0\""}});
        QVERIFY(screens.set().openLensFile(path));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        const SideSeries& left = MainFrm->LeftSeries;
        QVERIFY(left.analysed);
        QVERIFY(left.reachesLimit);
        auto* marker = seriesIn<QScatterSeries>("LeftAngleChart", "slopeLimit");
        QVERIFY(marker);
        QCOMPARE(marker->points().first().x(), left.limitPoint.Y);
        QVERIFY2(marker->pointLabelsFormat().startsWith(QStringLiteral("60° 到達 ")), qPrintable(marker->pointLabelsFormat()));
        // The height axis ends at the rim; the sag axis starts at 0; texts of 10 pt or more.
        auto* view = Graph_Frm->findChild<QChartView*>(QStringLiteral("LeftSagChart"));
        auto* height = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).first());
        auto* sagAxis = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).first());
        QCOMPARE(height->max(), left.lensSize / 2);
        QCOMPARE(sagAxis->min(), 0.0);
        QVERIFY(height->labelsFont().pointSizeF() >= 10);
        QVERIFY(sagAxis->titleFont().pointSizeF() >= 10);
        // Every band the walk counted has its bar, the one past the rim too.
        int last = 0;
        for (int k = 0; k < static_cast<int>(left.bands.size()); ++k)
            if (left.bands[static_cast<size_t>(k)] > 0)
                last = k;
        QVERIFY(last >= 10);
        auto* bars = seriesIn<QAreaSeries>("LeftBandChart", "bands");
        const QList<QPointF> tops = bars->upperSeries()->points();
        QCOMPARE(tops.size(), 4 * (last + 1));
        QCOMPARE(tops[last * 4 + 1].y(), double(left.bands[static_cast<size_t>(last)]));
    }

    // The local radius and the departure charted, the tool radius kept and compared with.
    void theMakersFiguresAndTheToolRadius()
    {
        QVERIFY(screens.set().openLensFile(example()));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        QCOMPARE(Graph_Frm->Ed_KouguHankei->text(), QString());  // empty by default
        QCOMPARE(labelText("RightToolRadius"), QString());
        Graph_Frm->Ed_KouguHankei->setText(QStringLiteral("100"));
        QTest::keyClick(Graph_Frm->Ed_KouguHankei, Qt::Key_Return);
        // The meniscus's concave right side is a sphere of R 80: ρ = 80 everywhere.
        auto* rho = seriesIn<QLineSeries>("RightRhoChart", "rho");
        QVERIFY(rho && rho->count() > 100);
        for (const QPointF& p : rho->points())
            QVERIFY(std::fabs(p.y() - 80) < 1e-6);
        QCOMPARE(seriesIn<QLineSeries>("RightRhoChart", "toolRadius")->points().first().y(), 100.0);
        QCOMPARE(seriesIn<QLineSeries>("LeftRhoChart", "rho")->count(), 0);  // convex throughout
        const QString note = QStringLiteral("右側の局所曲率半径 80.00 mm（中心から 0.0 mm）が工具半径 100 mm より小さい部分があります");
        QCOMPARE(labelText("RightToolRadius"), note);
        // Above the charts too, where it shows without scrolling.
        QCOMPARE(Graph_Frm->Lb_KouguNote->text(), note);
        QCOMPARE(labelText("LeftToolRadius"), QString());
        auto* view = Graph_Frm->findChild<QChartView*>(QStringLiteral("LeftDepartureChart"));
        // The sphere through the rim of Øe 18, as makers take it; the departure over Øe.
        QVERIFY2(view->chart()->title().startsWith(QStringLiteral("最適球面からのずれ（R 33.36")),
                 qPrintable(view->chart()->title()));
        QVERIFY2(view->chart()->title().contains(QStringLiteral("PV 31.810 µm")), qPrintable(view->chart()->title()));
        // Kept between runs.
        SaveAll();
        QCOMPARE(openTestStore()->value(QStringLiteral("Graph_Frm->KouguHankei")).toString(), QStringLiteral("100"));
        // Left by Tab, the field applies as Enter does.
        QApplication::setActiveWindow(Graph_Frm);
        QVERIFY(QTest::qWaitForWindowActive(Graph_Frm));
        Graph_Frm->Ed_KouguHankei->setFocus();
        Graph_Frm->Ed_KouguHankei->setText(QStringLiteral("50"));
        QTest::keyClick(Graph_Frm->Ed_KouguHankei, Qt::Key_Tab);
        QCOMPARE(labelText("RightToolRadius"), QString());
        QCOMPARE(Graph_Frm->Lb_KouguNote->text(), QString());
    }

    void theLocalRadiusAxisShowsWhatMatters()
    {
        // A flat-based asphere: its concave radius runs from 6 mm at the rim to 1E30 at the centre.
        auto side = std::make_unique<SideSeries>();
        side->analysed = true;
        side->lensSize = 20;
        for (int i = 0; i < 100; ++i)
            side->points[static_cast<size_t>(side->count++)] = {0.1 * (i + 1), 0, 0, 6 * std::pow(1e30 / 6, (99 - i) / 99.0)};
        auto none = std::make_unique<SideSeries>();
        QWidget graphs;
        BuildAnalysisGraphs(&graphs, *side, *none, false, 10);
        auto* view = graphs.findChild<QChartView*>(QStringLiteral("LeftRhoChart"));
        QVERIFY(view);
        auto* axis = qobject_cast<QLogValueAxis*>(view->chart()->axes(Qt::Vertical).first());
        QVERIFY(axis);
        QCOMPARE(axis->min(), 1.0);      // the decade below the smallest radius
        QCOMPARE(axis->max(), 1000.0);   // three decades, not thirty
        QCOMPARE(axis->minorTickCount(), 8);
    }

    void theBestFitRadiusIsRoundedNotTruncated()
    {
        // A sphere's best fit is itself; 13.83 comes out of the arithmetic as 13.8299999….
        QVERIFY(screens.set().openLensFile(exampleWith(dir, "r1383.siravox", {{"\"80\"", "\"13.83\""}})));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        auto* view = Graph_Frm->findChild<QChartView*>(QStringLiteral("RightDepartureChart"));
        QVERIFY(view->chart()->title().startsWith(QStringLiteral("最適球面からのずれ（R 13.83 mm")));
    }

    void sagTableAndSectionSaved()
    {
        QVERIFY(screens.set().openLensFile(example()));
        for (QWidget* screen : {static_cast<QWidget*>(Graph_Frm), static_cast<QWidget*>(Zumen_Frm)})
            QCOMPARE(child<QAction>(screen, "SagTableSave")->text(), QStringLiteral("サグ表を保存…"));
        const QString csv = dir.filePath(QStringLiteral("sag.csv"));
        screens.dialogs.fileName(csv);
        Graph_Frm->Ed_SagStep->setText(QStringLiteral("2.5"));
        child<QAction>(Graph_Frm, "SagTableSave")->trigger();
        QFile table(csv);
        QVERIFY(table.open(QIODevice::ReadOnly));
        const QByteArray rows = table.readAll();
        QVERIFY(rows.startsWith("\xef\xbb\xbfside,Y_mm,Z_mm,slope_deg,departure_um\r\n"));
        QCOMPARE(rows.count("\r\nleft,"), 5);  // 0, 2.5, 5, 7.5 and the rim 10
        QVERIFY(rows.contains("\r\nright,10.000,0.627461,7.1808,0.000\r\n"));
        // A step that is no number is told, and nothing is asked.
        screens.dialogs.clear();
        Graph_Frm->Ed_SagStep->setText(QStringLiteral("-"));
        child<QAction>(Graph_Frm, "SagTableSave")->trigger();
        QCOMPARE(screens.dialogs.errors(), QStringList{QStringLiteral("サグ表の間隔「-」は数値ではありません")});
        QVERIFY(screens.dialogs.choosers().isEmpty());
        // So is a step that would make millions of rows, before any chooser opens.
        screens.dialogs.clear();
        Graph_Frm->Ed_SagStep->setText(QStringLiteral("1e-7"));
        child<QAction>(Graph_Frm, "SagTableSave")->trigger();
        QCOMPARE(screens.dialogs.errors(),
                 QStringList{QStringLiteral("サグ表を作れません：サグ表の間隔 1E-7 mm では行が多すぎます（片面 10000 行まで）。"
                                            "このレンズでは 0.0011 mm 以上にして下さい")});
        QVERIFY(screens.dialogs.choosers().isEmpty());
        // The drawing screen's DXF: the section on the sheet, whatever the fields say since, named
        // after the file the lens came from.
        screens.dialogs.clear();
        MainFrm->Ed_LensSize->setText(QStringLiteral("22"));
        MainFrm->Ed_Thickness->setText(QStringLiteral("9"));
        QCOMPARE(child<QAction>(Zumen_Frm, "DxfSave")->text(), QStringLiteral("DXF で保存…"));
        const QString dxf = dir.filePath(QStringLiteral("section"));
        screens.dialogs.fileName(dxf);
        child<QAction>(Zumen_Frm, "DxfSave")->trigger();
        QCOMPARE(screens.dialogs.log().front().text, QStringLiteral(SIRAVOX_EXAMPLES "/meniscus 断面.dxf"));
        QFile section(dxf + QStringLiteral(".dxf"));
        QVERIFY(section.open(QIODevice::ReadOnly));
        const QByteArray dxfText = section.readAll();
        QVERIFY(dxfText.contains("PROFILE") && dxfText.trimmed().endsWith("EOF"));
        QVERIFY(dxfText.contains("\nD 20\n") && dxfText.contains("\nT 4\n"));
        QVERIFY(!dxfText.contains("D 22") && !dxfText.contains("T 9"));
        // So is the sag table, from either screen.
        Graph_Frm->Ed_SagStep->setText(QStringLiteral("2.5"));
        screens.dialogs.fileName(csv);
        child<QAction>(Zumen_Frm, "SagTableSave")->trigger();
        QVERIFY(table.seek(0));
        QVERIFY(table.readAll().contains("\r\nright,10.000,0.627461,7.1808,0.000\r\n"));
        QCOMPARE(screens.dialogs.errors(), QStringList());
    }

    void savedAsPngPdfAndSvg()
    {
        QVERIFY(screens.set().openLensFile(example()));
        child<QAction>(MainFrm, "GraphShow")->trigger();
        for (const char* name : {"g.png", "g.pdf", "g.svg"}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            screens.dialogs.fileName(path);
            child<QAction>(Graph_Frm, "GraphSave")->trigger();
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), name);
            const QByteArray bytes = f.readAll();
            QVERIFY2(bytes.size() > 1000, qPrintable(QString::number(bytes.size()) + QLatin1Char(' ') + QString::number(Graph_Frm->graphs()->width())));
            if (path.endsWith(QLatin1String("png")))
                QVERIFY(bytes.startsWith("\x89PNG"));
            else if (path.endsWith(QLatin1String("pdf")))
                QVERIFY(bytes.startsWith("%PDF-"));
            else {
                QXmlStreamReader xml(bytes);
                while (!xml.atEnd())
                    xml.readNext();
                QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
                // Each curve one path, not one polyline a segment.
                QVERIFY2(bytes.size() < 300 * 1024, QByteArray::number(bytes.size()));
                QVERIFY(!bytes.contains("<polyline"));
            }
        }
        QCOMPARE(screens.dialogs.errors(), QStringList());
        // A kind of file the graphs are not written as is refused, nothing left behind.
        const QString odd = dir.filePath(QStringLiteral("g.bmp"));
        screens.dialogs.fileName(odd);
        child<QAction>(Graph_Frm, "GraphSave")->trigger();
        QCOMPARE(screens.dialogs.errors().size(), 1);
        QVERIFY(!QFile::exists(odd));
    }
};

QTEST_MAIN(TestGraph)
#include "tst_graph.moc"
