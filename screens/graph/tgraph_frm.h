// The analysis graph screen: slope, sag and machining moves of each analysed side.
#pragma once

#include "judge/drawnlens.h"
#include "platform/ui/screen.h"

#include <QString>

#include <functional>
#include <utility>

class EntryField;
struct SideSeries;

// The walks the charts show, as the road passes them.
struct GraphSeries {
    const SideSeries* left = nullptr;
    const SideSeries* right = nullptr;
    bool planoConvex = false;
};

class QLabel;
class QScrollArea;

class TGraph_Frm : public Screen {
    Q_OBJECT
public:
    TGraph_Frm();

    // What the graphs read of the other screens, passed by the road: each side's walk, the
    // names of the file last opened (base, source) and the lens of the sheet last painted.
    std::function<GraphSeries()> seriesNow;
    std::function<std::pair<QString, QString>()> namesNow;
    std::function<const LensDrawing*()> drawnLens;

    // The charts of what the main screen holds now; the screen follows every finish.
    void Redraw();
    // The graphs as PNG, PDF or SVG by the file's extension; false with a message otherwise.
    bool SaveGraphs(const QString& path, QString* error);
    // "グラフを保存…": the chooser, then the file.
    void ChooseAndSave();
    QWidget* graphs() const { return m_graphs; }
    // "サグ表を保存…": the chooser, then the table of the lens the screens hold (.csv or .pdf).
    void ChooseAndSaveSagTable();

    EntryField* Ed_KouguHankei;  // the tool radius (mm), stored; empty: none
    EntryField* Ed_SagStep;      // the sag table's step (mm); empty: the default rule
    QLabel* Lb_KouguNote;        // where the tool does not fit, above the charts

protected:
    void FormShow() override;

private:
    QScrollArea* m_scroll;
    QWidget* m_graphs;
    QString m_appliedToolRadius;  // the field's text the charts were last drawn with
};

extern TGraph_Frm* Graph_Frm;

// "解析グラフ…" with Ctrl+G on a screen: shows the graph screen.
void AddGraphAction(QWidget* screen);
// "サグ表を保存…" (SagTableSave) on a screen's right-click menu.
void AddSagTableAction(QWidget* screen);
// The tool radius the graph screen holds; no number when empty or not a positive number.
double ToolRadius();
