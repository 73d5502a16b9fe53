// The analysis graph screen.
#include "screens/graph/tgraph_frm.h"

#include "graph/charts.h"
#include "platform/ui/guard.h"
#include "platform/ui/widgets.h"
#include "screens/lens/tmainfrm.h"

#include <QAction>
#include <QScrollArea>
#include <QVBoxLayout>

TGraph_Frm* Graph_Frm = nullptr;

TGraph_Frm::TGraph_Frm()
    : Screen(QStringLiteral("Graph_Frm"), QStringLiteral("解析グラフ"))
{
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_graphs = new QWidget;
    m_graphs->setObjectName(QStringLiteral("Graphs"));
    m_graphs->setAutoFillBackground(true);
    m_scroll->setWidget(m_graphs);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_scroll);
    resize(1000, 830);

    auto* save = new QAction(QStringLiteral("グラフを保存…"), this);
    save->setObjectName(QStringLiteral("GraphSave"));
    connect(save, &QAction::triggered, this, [this] { runGuarded([this] { ChooseAndSave(); }); });
    addAction(save);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TGraph_Frm::FormShow()
{
    Redraw();
}

void TGraph_Frm::Redraw()
{
    BuildAnalysisGraphs(m_graphs, MainFrm->LeftSeries, MainFrm->RightSeries, MainFrm->lensSpec.LensForm == 1);
    // Every chart passes the right click on to the screen's menu.
    for (QWidget* w : m_graphs->findChildren<QWidget*>())
        w->setContextMenuPolicy(Qt::NoContextMenu);
}

bool TGraph_Frm::SaveGraphs(const QString& path, QString* error)
{
    return WriteAnalysisGraphs(m_graphs, path, error);
}

void TGraph_Frm::ChooseAndSave()
{
    SavePictureThroughChooser(QStringLiteral("グラフを保存"), QStringLiteral("解析グラフ.png"),
                              [this](const QString& path, QString* error) { return SaveGraphs(path, error); });
}

void AddGraphAction(QWidget* screen)
{
    auto* action = new QAction(QStringLiteral("解析グラフ…"), screen);
    action->setObjectName(QStringLiteral("GraphShow"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, screen, [] { runGuarded([] { Graph_Frm->showScreen(); }); });
    screen->addAction(action);
}
