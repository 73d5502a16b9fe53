// The results screen.
#include "screens/surface/tkentou_frm.h"

#include "platform/numbers.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Defined null here; this file never assigns it.
TKentou_Frm* Kentou_Frm = nullptr;

namespace {

// Fifty band rows in two columns of twenty-five, then the inflection result.
QGroupBox* bandPanel(const QString& name, const QString& heading, const QString& side,
                     std::array<QLabel*, 51>& counts, QLabel*& henkyoku, QLabel*& ok, const QString& henkyokuName,
                     const QString& okName)
{
    auto* panel = new QGroupBox(heading);
    panel->setObjectName(name);
    auto* v = new QVBoxLayout(panel);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    g->setHorizontalSpacing(6);
    // Bands k = 0…49 fill the first column top to bottom, then the second: k = 27 gives row 27 %
    // 25 = 2 and grid column (27 / 25) · 4 = 4. Each band takes three grid columns (range, count,
    // 回), so grid column 3 stays empty as a gap between the halves.
    for (int k = 0; k < 50; ++k) {
        const int row = k % 25;
        const int col = (k / 25) * 4;
        // The labels are named Lb_<side>1 to Lb_<side>50, and this text stands until
        // ShowBandCounts writes real counts.
        auto* count = namedLabel(QStringLiteral("Lb_%1%2").arg(side).arg(k + 1), QStringLiteral("2200"));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setMinimumWidth(56);
        // Slot k + 1 holds band k, so slot 0 of the caller's array is never set here.
        counts[static_cast<size_t>(k) + 1] = count;
        g->addWidget(new QLabel(QStringLiteral("%1～%2ｍｍ").arg(k).arg(k + 1)), row, col);
        g->addWidget(count, row, col + 1);
        g->addWidget(new QLabel(QStringLiteral("回")), row, col + 2);
    }
    // Gives the empty column 3 a width, so the two halves stay apart.
    g->setColumnMinimumWidth(3, 18);
    v->addLayout(g);
    // henkyoku and ok are references to the caller's pointers, so these calls fill the screen's
    // result-label members directly. Their texts are the same not-found state that ShowInflection
    // restores.
    henkyoku = namedLabel(henkyokuName, QStringLiteral("偏曲点はありません。"));
    ok = namedLabel(okName, QStringLiteral("ＯＫ！"));
    auto* result = new QHBoxLayout;
    result->addWidget(henkyoku);
    result->addWidget(ok);
    result->addStretch(1);
    v->addSpacing(6);
    v->addLayout(result);
    return panel;
}

} // namespace

TKentou_Frm::TKentou_Frm()
    : Screen(QStringLiteral("Kentou_Frm"), QStringLiteral("検討フォーム"))
{
    // The side string names the count labels, so Panel1's labels are Lb_Left1… and go into
    // Lb_Left, which ShowBandCounts picks for side 1.
    Panel1 = bandPanel(QStringLiteral("Panel1"), QStringLiteral("左側面Ｘ軸移動回数"), QStringLiteral("Left"), Lb_Left,
                       Lb_Henkyoku, Lb_ok, QStringLiteral("Lb_Henkyoku"), QStringLiteral("Lb_ok"));
    Panel2 = bandPanel(QStringLiteral("Panel2"), QStringLiteral("右側面Ｘ軸移動回数"), QStringLiteral("Right"),
                       Lb_Right, Lb_HenkyokuRight, Lb_okRight, QStringLiteral("Lb_HenkyokuRight"),
                       QStringLiteral("Lb_okRight"));
    Button1 = namedButton(QStringLiteral("Button1"), QStringLiteral("閉じる"));
    Button1->setMinimumWidth(120);

    auto* panels = new QHBoxLayout;
    panels->addWidget(Panel1);
    panels->addWidget(Panel2);
    auto* top = new QVBoxLayout(this);
    top->addLayout(panels);
    top->addWidget(Button1, 0, Qt::AlignRight);

    onClicked(Button1, this, [this] { Button1Click(); });
}

void TKentou_Frm::ShowBandCounts(int side, const BandMoveCounts& counts)
{
    // Any side other than 1 selects the right labels. counts[k] lands in labels[k + 1], so counts
    // must hold at least 50 entries.
    auto& labels = side == 1 ? Lb_Left : Lb_Right;
    for (size_t k = 0; k < 50; ++k)
        labels[k + 1]->setText(QString::number(counts[k]));
}

void TKentou_Frm::ShowInflection(int side, bool found, double Y)
{
    QLabel* henkyoku = side == 1 ? Lb_Henkyoku : Lb_HenkyokuRight;
    QLabel* ok = side == 1 ? Lb_ok : Lb_okRight;
    if (found) {
        henkyoku->setText(QStringLiteral("偏曲点あり。"));
        ok->setText(generalText(TruncStep(Y, 1)));
    } else {
        // Puts back the initial texts, so a found result from an earlier call does not linger.
        henkyoku->setText(QStringLiteral("偏曲点はありません。"));
        ok->setText(QStringLiteral("ＯＫ！"));
    }
}

void TKentou_Frm::Button1Click()
{
    closeScreen();
}
