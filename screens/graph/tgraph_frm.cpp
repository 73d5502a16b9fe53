// The analysis graph screen.
#include "screens/graph/tgraph_frm.h"

#include "drawing/render/sagtablefile.h"
#include "graph/charts.h"
#include "judge/lensoutputs.h"
#include "platform/Dialogs.h"
#include "platform/numbers.h"
#include "platform/numericfilter.h"
#include "platform/ui/entryfield.h"
#include "screens/lensfilehost.h"
#include "platform/ui/guard.h"
#include "platform/ui/widgets.h"
#include "surface/analysis.h"

#include <QFile>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

// The screen's one instance as the free functions below reach it; ToolRadius answers no number
// while it is still null, and the two actions' lambdas call through it when triggered.
TGraph_Frm* Graph_Frm = nullptr;

TGraph_Frm::TGraph_Frm()
    : Screen(QStringLiteral("Graph_Frm"), QStringLiteral("解析グラフ"))
{
    // The scroll area resizes m_graphs to its viewport, and Redraw builds the charts into
    // m_graphs.
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_graphs = new QWidget;
    m_graphs->setObjectName(QStringLiteral("Graphs"));
    m_graphs->setAutoFillBackground(true);
    m_scroll->setWidget(m_graphs);

    // The tool radius and the sag table's step above the charts.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 0);
    Ed_KouguHankei = new EntryField(QStringLiteral("Ed_KouguHankei"));
    Ed_SagStep = new EntryField(QStringLiteral("Ed_SagStep"));
    // Both fields share one numeric key filter, so neither accepts a keystroke that
    // IsNumericKeyAllowed rejects for the text already there.
    for (EntryField* field : {Ed_KouguHankei, Ed_SagStep}) {
        field->setFixedWidth(80);
        // Setting key to 0 drops the keystroke. Enter (13) redraws only in the tool radius field;
        // the sag step is read only when a table is saved, so Enter there changes nothing on
        // screen.
        field->onKeyPress = [this, field](char& key) {
            if (!IsNumericKeyAllowed(static_cast<unsigned char>(key), field->text().toStdString()))
                key = 0;
            else if (key == 13 && field == Ed_KouguHankei)
                Redraw();
        };
    }
    // However the field is left (Tab, a click elsewhere), the charts follow it.
    Ed_KouguHankei->onFocusLost = [this] {
        // Leaving the field unchanged does not rebuild the charts, because Redraw records the text
        // it drew with in m_appliedToolRadius.
        if (Ed_KouguHankei->text() != m_appliedToolRadius)
            Redraw();
    };
    // The note is red and starts empty; Redraw fills it and shows or hides it.
    Lb_KouguNote = namedLabel(QStringLiteral("Lb_KouguNote"), QString());
    QPalette red = Lb_KouguNote->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Lb_KouguNote->setPalette(red);
    bar->addWidget(namedLabel(QStringLiteral("Lb_KouguHankei"), QStringLiteral("工具半径")));
    bar->addWidget(Ed_KouguHankei);
    bar->addWidget(new QLabel(QStringLiteral("mm")));
    bar->addSpacing(30);
    bar->addWidget(namedLabel(QStringLiteral("Lb_SagStep"), QStringLiteral("サグ表の間隔")));
    bar->addWidget(Ed_SagStep);
    bar->addWidget(new QLabel(QStringLiteral("mm（空欄は 30 行以内の 0.5、1、2、5 mm）")));
    bar->addStretch();
    // From top to bottom: the entry bar, the red note, then the scrolling charts.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(bar);
    auto* note = new QHBoxLayout;
    note->setContentsMargins(8, 0, 8, 0);
    note->addWidget(Lb_KouguNote);
    v->addLayout(note);
    v->addWidget(m_scroll);
    resize(1000, 860);

    auto* save = new QAction(QStringLiteral("グラフを保存…"), this);
    save->setObjectName(QStringLiteral("GraphSave"));
    // ChooseAndSave runs through runGuarded, as each action in this file does.
    connect(save, &QAction::triggered, this, [this] { runGuarded([this] { ChooseAndSave(); }); });
    addAction(save);
    // This is the same sag table action other screens get, so a right click here offers both
    // saves.
    AddSagTableAction(this);
    // A right click shows this widget's actions as its menu; Redraw turns off the charts' own
    // menus so their clicks reach this one.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TGraph_Frm::FormShow()
{
    // Each showing rebuilds the charts from what seriesNow gives now.
    Redraw();
}

void TGraph_Frm::Redraw()
{
    // The radius is parsed before the text is recorded, and it is NaN when the field is empty or
    // invalid.
    const double tool = ToolRadius();
    m_appliedToolRadius = Ed_KouguHankei->text();
    // A side that is missing, or every side when seriesNow is unset, draws as this empty
    // SideSeries; it is static so the references below stay valid.
    static const SideSeries none;
    const GraphSeries series = seriesNow ? seriesNow() : GraphSeries{};
    const SideSeries& left = series.left ? *series.left : none;
    const SideSeries& right = series.right ? *series.right : none;
    BuildAnalysisGraphs(m_graphs, left, right, series.planoConvex, tool);
    QStringList notes;
    // Only analysed sides get a note, and the right side gets none when planoConvex is set.
    if (left.analysed)
        notes << ToolRadiusNote(true, left.figures, tool);
    if (right.analysed && !series.planoConvex)
        notes << ToolRadiusNote(false, right.figures, tool);
    // Empty notes are dropped so the label hides when no side has one; a left note that is empty
    // and a right note with text leave one line.
    notes.removeAll(QString());
    Lb_KouguNote->setText(notes.join(QLatin1Char('\n')));
    Lb_KouguNote->setVisible(!notes.isEmpty());
    // Every chart passes the right click on to the screen's menu.
    for (QWidget* w : m_graphs->findChildren<QWidget*>())
        w->setContextMenuPolicy(Qt::NoContextMenu);
}

bool TGraph_Frm::SaveGraphs(const QString& path, QString* error)
{
    // The path goes through QFile::encodeName for the writer. The source name is
    // namesNow().second, and it is empty when namesNow is unset.
    return WriteAnalysisGraphs(m_graphs, QFile::encodeName(path).toStdString(), error, namesNow ? namesNow().second : QString());
}

void TGraph_Frm::ChooseAndSave()
{
    // The suggested name is built from the base name, or is empty without namesNow, with "解析グラフ"
    // and png; the chooser then hands the chosen path to SaveGraphs.
    SavePictureThroughChooser(QStringLiteral("グラフを保存"),
                              SuggestedExportName(namesNow ? namesNow().first : QString(), QStringLiteral("解析グラフ"),
                                                  QStringLiteral("png")),
                              [this](const QString& path, QString* error) { return SaveGraphs(path, error); });
}

double ToolRadius()
{
    if (!Graph_Frm)
        return NAN;
    try {
        const double r = StrToFloat(Graph_Frm->Ed_KouguHankei->text().toStdString());
        // Zero, negative, infinite and NaN values all become NaN: "-3" gives NaN and "2.5" gives
        // 2.5.
        return r > 0 && std::isfinite(r) ? r : NAN;
    } catch (const ConversionError&) {
        return NAN;  // empty or no number: no tool to compare with
    }
}

void TGraph_Frm::ChooseAndSaveSagTable()
{
    // The lens on the sheet, judged as the command line judges it; not what the fields hold since.
    const LensDrawing* drawing = drawnLens ? drawnLens() : nullptr;
    // Nothing has been painted yet, so there is no lens to tabulate.
    if (!drawing) {
        appDialogs().reportError(QStringLiteral("サグ表を作れません：図面がまだありません"));
        return;
    }
    // The sheet's own judgement: the lens is not walked again.
    if (!drawing->judgement || !drawing->judgement->report) {
        // The sheet's recorded problem text is the reason shown.
        appDialogs().reportError(QStringLiteral("サグ表を作れません：%1").arg(QString::fromStdString(drawing->problem)));
        return;
    }
    const DrawnLens& drawn = drawing->drawn;
    const LensFile& lens = drawn.texts;
    const LensJob& job = drawn.job;
    const LensReport& report = *drawing->judgement->report;
    // LensSagTable receives 0 for a blank field, which the field's label describes as the default
    // step rule.
    double step = 0;
    // Each failure, whether a bad step, a table that cannot be made or a write error, ends in one
    // dialog; no file is chosen once the table throws.
    try {
        if (!Ed_SagStep->text().trimmed().isEmpty())
            step = StrToFloat(Ed_SagStep->text().toStdString());
        SagTableDocument table = LensSagTable(lens, job, report, step);
        // The table carries the source name of the drawn lens, not that of the fields.
        table.source = drawn.source;
        const QString path = ChooseSavePath(QStringLiteral("サグ表を保存"),
                                            SuggestedExportName(QString::fromStdString(drawn.base), QStringLiteral("サグ表"),
                                                                QStringLiteral("pdf")),
                                            QStringLiteral("PDF 文書 (*.pdf);;CSV (*.csv)"), QStringLiteral("pdf"));
        // Cancelling the chooser gives an empty path: nothing is written and no message appears.
        if (path.isEmpty())
            return;
        QString error;
        if (!WriteSagTable(table, QFile::encodeName(path).toStdString(), &error))
            appDialogs().reportError(error);
    } catch (const ConversionError& e) {
        // e.text() is the rejected text, quoted back to the user.
        appDialogs().reportError(QStringLiteral("サグ表の間隔「%1」は数値ではありません").arg(QString::fromStdString(e.text())));
    } catch (const InputError& e) {
        appDialogs().reportError(QStringLiteral("サグ表を作れません：%1").arg(QString::fromUtf8(e.what())));
    } catch (const LensJobError& e) {
        appDialogs().reportError(QStringLiteral("サグ表を作れません：%1").arg(QString::fromUtf8(e.what())));
    }
}

void AddSagTableAction(QWidget* screen)
{
    auto* action = new QAction(QStringLiteral("サグ表を保存…"), screen);
    action->setObjectName(QStringLiteral("SagTableSave"));
    // Whichever screen hosts the action, the table comes from Graph_Frm and so from its drawnLens.
    QObject::connect(action, &QAction::triggered, screen, [] { runGuarded([] { Graph_Frm->ChooseAndSaveSagTable(); }); });
    screen->addAction(action);
}

void AddGraphAction(QWidget* screen)
{
    auto* action = new QAction(QStringLiteral("解析グラフ…"), screen);
    action->setObjectName(QStringLiteral("GraphShow"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // Ctrl+G works while the host screen's window is active.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, screen, [] { runGuarded([] { Graph_Frm->showScreen(); }); });
    screen->addAction(action);
}
