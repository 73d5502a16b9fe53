// 設計の判定: the table of every element's verdict, judged off the screens' thread.
#include "screens/files/thantei_frm.h"

#include "files/design.h"
#include "platform/Dialogs.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/numericfilter.h"
#include "platform/ui/guard.h"
#include "platform/ui/widgets.h"
#include "screens/lensfilehost.h"

#include <QFile>
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPrinter>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <system_error>

// The screen's single instance, null until it is created. AddDesignReportAction's handler
// dereferences it when several files are picked.
THantei_Frm* Hantei_Frm = nullptr;

namespace {

// The order must match the cells rowCells returns. The table's column count comes from this list,
// and markChanged takes the last entry as the file column.
const QStringList Columns{
    QStringLiteral("要素"),   QStringLiteral("面"),     QStringLiteral("硝材"),       QStringLiteral("外径"),
    QStringLiteral("中心厚"), QStringLiteral("形状"),   QStringLiteral("判定"),       QStringLiteral("理由"),
    QStringLiteral("注記"),   QStringLiteral("改善案"), QStringLiteral("コバ厚"),     QStringLiteral("最薄部"),
    QStringLiteral("左 最終角度"), QStringLiteral("右 最終角度"), QStringLiteral("偏曲点"),
    QStringLiteral("最小局所曲率半径"), QStringLiteral("ファイル")};
// The 判定 column's index within Columns.
constexpr int VerdictColumn = 6;
constexpr int FirstTextColumn = 7;  // reasons, remarks and remedies: long texts with tooltips
constexpr int LastTextColumn = 9;

// Sorts by the number a cell holds where it holds one, else by its text.
class SortItem : public QTableWidgetItem {
public:
    // key is the number the cell sorts by. Without a key the text is used.
    SortItem(const QString& text, std::optional<double> key) : QTableWidgetItem(text), m_key(key) {}
    // Cells that both hold numbers compare by number, so 9 comes before 10 where text order would
    // put "10" first. A keyed cell sorts before an empty one. Anything else, including an item
    // that is not a SortItem, falls back to the text. In a descending sort Qt reverses this, so
    // empty cells come first.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const auto* o = dynamic_cast<const SortItem*>(&other);
        if (o && m_key && o->m_key)
            return *m_key < *o->m_key;
        if (o && (m_key || o->m_key))
            return m_key.has_value();  // numbers before empty cells
        return QTableWidgetItem::operator<(other);
    }

private:
    std::optional<double> m_key;
};

// The same colour as #c06000 used for printing (192 = 0xc0, 96 = 0x60).
const QColor ConditionalColour(192, 96, 0);

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString optionalNumber(const std::optional<double>& v)
{
    return v ? q(ShownDecimal(*v, LengthDecimals)) : QString();
}

// A cell: its text and, for a number, the number it sorts by.
struct Cell {
    QString text;
    std::optional<double> key;
};

// A missing or non-finite value gives an empty cell with no key, so NaN or infinity never enters
// the sort.
Cell number(const std::optional<double>& v, int decimals = LengthDecimals)
{
    return v && std::isfinite(*v) ? Cell{q(ShownDecimal(*v, decimals)), *v} : Cell{};
}

// The row's cells, in the table's columns.
std::vector<Cell> rowCells(const ElementJudgement& j)
{
    // Null when there is no judged result or no report, and then every report column is empty.
    // right is null when the report has no right side.
    const LensReport* r = j.judged && j.judged->report ? &*j.judged->report : nullptr;
    const SideReport* right = r && r->right ? &*r->right : nullptr;
    auto angle = [](const SideReport* s) { return s ? number(s->finalAngleShown, 1) : Cell{}; };
    QStringList inflections;
    if (r && r->left.inflection)
        inflections << QStringLiteral("左 %1 mm").arg(q(FormatFixed(r->left.inflectionHeight, 1)));
    if (right && right->inflection)
        inflections << QStringLiteral("右 %1 mm").arg(q(FormatFixed(right->inflectionHeight, 1)));
    // The smaller local radius of the sides that have a finite one. HUGE_VAL seeds the first
    // comparison. If neither side is finite, rho stays empty and so does its cell.
    std::optional<double> rho;
    for (const SideReport* s : {r ? &r->left : nullptr, right})
        if (s && std::isfinite(s->figures.localRadiusMin))
            rho = std::min(rho.value_or(HUGE_VAL), s->figures.localRadiusMin);
    // Sizes the trace gave, not the file: marked where they are read.
    Cell size = number(j.lensSize);
    // The mark is added only to a shown size. The key stays the number, so sorting is unaffected.
    if (j.traced && !size.text.isEmpty())
        size.text += QStringLiteral("（追跡）");
    Cell thinnest;
    // Shows the thinnest thickness with 3 decimals and its height with 1, and sorts by the
    // thickness.
    if (j.judged && j.judged->thinnest)
        thinnest = {QStringLiteral("%1 mm（%2 mm）").arg(q(FormatFixed(*j.judged->thinnest, 3)),
                                                      q(FormatFixed(j.judged->thinnestHeight, 1))),
                    *j.judged->thinnest};
    // One cell per entry of Columns, in the same order. The verdict cell's key is the enum value,
    // so sorting by it groups verdicts in Verdict order. The form shows formName when it is set,
    // else the text of form.
    return {{j.element ? QString::number(*j.element) : QString(), j.element ? std::optional<double>(*j.element) : std::nullopt},
            {q(SurfacesText(j.surfaces)), {}},
            {q(j.glass.value_or("")), {}},
            size,
            number(j.thickness),
            {!j.formName.empty() ? q(j.formName) : j.form ? q(FormText(*j.form)) : QString(), {}},
            {q(VerdictText(j.verdict)), static_cast<double>(j.verdict)},
            {q(ReasonsText(j.reasons)), {}},
            {j.judged ? q(ReasonsText(j.judged->remarks)) : QString(), {}},
            {j.judged ? q(RemediesText(j.judged->remedies)) : QString(), {}},
            number(r ? std::optional<double>(r->edgeThickness) : std::nullopt),
            thinnest,
            angle(r ? &r->left : nullptr),
            angle(right),
            {inflections.join(QStringLiteral("、")), {}},
            number(rho, 2),
            {QFileInfo(QFile::decodeName(QByteArray::fromStdString(j.file))).fileName(), {}}};
}

// The cell texts alone, for printing.
QStringList rowTexts(const ElementJudgement& j)
{
    QStringList texts;
    for (const Cell& c : rowCells(j))
        texts << c.text;
    return texts;
}

// Each Verdict value indexes one of the four counters, in the order the text lists them.
QString countsText(const std::vector<ElementJudgement>& judged)
{
    int counts[4] = {0, 0, 0, 0};
    for (const ElementJudgement& j : judged)
        ++counts[static_cast<int>(j.verdict)];
    return QStringLiteral("%1 要素：製作可 %2、条件付き %3、製作不可 %4、判定できません %5")
        .arg(judged.size())
        .arg(counts[0])
        .arg(counts[1])
        .arg(counts[2])
        .arg(counts[3]);
}

} // namespace

THantei_Frm::THantei_Frm()
    : Screen(QStringLiteral("Hantei_Frm"), QStringLiteral("設計の判定"))
{
    Lb_Hantei = namedLabel(QStringLiteral("Lb_Hantei"), QString());
    Lb_Hantei->setWordWrap(true);
    Lb_Hantei->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAcceptDrops(true);
    // Columns are fixed at construction. Rows are set by fillTable.
    Tb_Hantei = new QTableWidget(0, static_cast<int>(Columns.size()), this);
    Tb_Hantei->setObjectName(QStringLiteral("Tb_Hantei"));
    Tb_Hantei->setHorizontalHeaderLabels(Columns);
    Tb_Hantei->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tb_Hantei->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tb_Hantei->setSelectionMode(QAbstractItemView::SingleSelection);
    Tb_Hantei->verticalHeader()->setVisible(false);
    Tb_Hantei->horizontalHeader()->setStretchLastSection(true);
    Tb_Hantei->setWordWrap(false);
    // Enter and a double click both activate the row.
    connect(Tb_Hantei, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { runGuarded([&] { openRow(index.row()); }); });

    // Item 0 shows all rows. The items after it follow Verdict's order, which applyFilter relies
    // on.
    Cb_Hantei = new QComboBox(this);
    Cb_Hantei->setObjectName(QStringLiteral("Cb_Hantei"));
    Cb_Hantei->addItems({QStringLiteral("すべて"), QStringLiteral("製作可"), QStringLiteral("条件付き"),
                         QStringLiteral("製作不可"), QStringLiteral("判定できません")});
    // Changing the filter only hides or shows rows; it never judges again.
    connect(Cb_Hantei, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { applyFilter(); }); });
    Ed_Yoyuu = new EntryField(QStringLiteral("Ed_Yoyuu"));
    // 2 is also the lowest margin the message in margin() names.
    Ed_Yoyuu->setText(QStringLiteral("2"));
    Ed_Yoyuu->setFixedWidth(60);
    // A key the numeric filter refuses is set to 0 and so dropped. Enter (13) judges the same
    // paths again with the margin as typed, but only once something has been judged.
    Ed_Yoyuu->onKeyPress = [this](char& key) {
        if (!IsNumericKeyAllowed(static_cast<unsigned char>(key), Ed_Yoyuu->text().toStdString()))
            key = 0;
        else if (key == 13 && !m_paths.isEmpty())
            judge(m_paths);
    };
    auto* bar = new QHBoxLayout;
    bar->addWidget(Lb_Hantei, 1);
    bar->addWidget(namedLabel(QStringLiteral("Lb_Yoyuu"), QStringLiteral("外径の余裕")));
    bar->addWidget(Ed_Yoyuu);
    bar->addWidget(new QLabel(QStringLiteral("mm")));
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("表示する判定")));
    bar->addWidget(Cb_Hantei);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(Tb_Hantei);
    resize(1000, 520);

    auto* save = new QAction(QStringLiteral("表を保存…"), this);
    save->setObjectName(QStringLiteral("TableSave"));
    connect(save, &QAction::triggered, this, [this] { runGuarded([this] { saveTable(); }); });
    auto* print = new QAction(QStringLiteral("表を印刷…"), this);
    print->setObjectName(QStringLiteral("TablePrint"));
    connect(print, &QAction::triggered, this, [this] { runGuarded([this] { printTable(); }); });
    // The worker thread emits these signals. The queued connection runs the slots on the screens'
    // thread, and each signal carries its run so that signals from a stopped run can be ignored.
    connect(this, &THantei_Frm::progressed, this, [this](quint64 run, quint64 done) { progress(run, done); },
            Qt::QueuedConnection);
    connect(this, &THantei_Frm::judgedAll, this,
            [this](quint64 run) { runGuarded([&] { finished(run); }); }, Qt::QueuedConnection);
    auto* remedy = new QAction(QStringLiteral("改善案を入れて開く"), this);
    remedy->setObjectName(QStringLiteral("RemedyOpen"));
    // Return and the keypad's Enter both work, but only while the table or one of its children has
    // focus.
    remedy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    remedy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(remedy, &QAction::triggered, this,
            [this] { runGuarded([this] { openRowWithRemedy(Tb_Hantei->currentRow()); }); });
    auto* again = new QAction(QStringLiteral("再判定"), this);
    again->setObjectName(QStringLiteral("Rejudge"));
    // F5 judges the same paths again and works anywhere in the window.
    again->setShortcut(QKeySequence(Qt::Key_F5));
    again->setShortcutContext(Qt::WindowShortcut);
    connect(again, &QAction::triggered, this, [this] {
        runGuarded([this] {
            if (!m_paths.isEmpty())
                judge(m_paths);
        });
    });
    addAction(again);
    // Added to the table as well, so that its right-click menu lists these actions.
    Tb_Hantei->addAction(again);
    Tb_Hantei->addAction(remedy);
    Tb_Hantei->addAction(save);
    Tb_Hantei->addAction(print);
    Tb_Hantei->setContextMenuPolicy(Qt::ActionsContextMenu);
}

THantei_Frm::~THantei_Frm()
{
    // Joins the worker before the members it uses are destroyed.
    stop();
}

// Sets the flag the worker's JudgeTasks is given, waits for it to end, and clears the flag for the
// next run. Bumping m_run makes any queued signal from the stopped run stale: if run 3 is stopped,
// its late judgedAll(3) arrives when m_run is 4 and is dropped.
void THantei_Frm::stop()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    m_cancel = false;
    ++m_run;  // what the stopped run still has on its way is stale
}

bool THantei_Frm::judge(const QString& path)
{
    return judge(QStringList{path});
}

bool THantei_Frm::judge(const QStringList& chosen)
{
    // A folder stands for the design and lens files in it, in name order.
    QStringList files;
    // A folder is read one level deep, files only, in name order. Other paths are taken as they
    // are, even if missing.
    for (const QString& path : chosen) {
        if (QFileInfo(path).isDir()) {
            const QDir folder(path);
            for (const QString& name : folder.entryList({QStringLiteral("*.zmx"), QStringLiteral("*.ZMX"), QStringLiteral("*.seq"),
                                                         QStringLiteral("*.SEQ"), QStringLiteral("*.siravox"), QStringLiteral("*.json")},
                                                        QDir::Files, QDir::Name))
                files << folder.filePath(name);
        } else {
            files << path;
        }
    }
    // Nothing to judge: only the error, and the current run and table stay.
    if (files.isEmpty()) {
        appDialogs().reportError(QStringLiteral("「%1」には設計ファイルもレンズファイルもありません").arg(chosen.join(QStringLiteral("、"))));
        return false;
    }
    // A bad margin is reported by margin() before any file is read.
    const std::optional<double> yoyuu = margin();
    if (!yoyuu)
        return false;
    std::vector<ElementTask> tasks;
    for (const QString& file : files) {
        // Every file is read with the same margin. Its tasks are appended in file order, and a
        // file that cannot be read comes back as a task with no element.
        std::vector<ElementTask> more = ReadElementTasks(QFile::encodeName(file).toStdString(), true, *yoyuu);
        tasks.insert(tasks.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    // One file that cannot be read at all is told; among several it is a row of its own.
    if (files.size() == 1 && tasks.size() == 1 && !tasks.front().judgement.element) {
        appDialogs().reportError(QStringLiteral("設計ファイル「%1」を判定できません：%2")
                                     .arg(files.front(), q(ReasonsText(tasks.front().judgement.reasons))));
        return false;
    }
    // Reached only after every refusal above, so a refused judge leaves the earlier run and its
    // table alone.
    stop();
    std::vector<RunInput> inputs;
    for (const QString& file : files)
        inputs.push_back({QFile::encodeName(file).toStdString(), false});
    // The judged files are inputs: the table's CSV or an element's outputs never replace them.
    SetRunInputs(this, std::move(inputs));
    m_paths = chosen;
    m_judgedMargin = *yoyuu;
    // The label's heading. With three files it reads "3 ファイル（<first path> ほか）".
    m_path = files.size() == 1 ? files.front() : QStringLiteral("%1 ファイル（%2 ほか）").arg(files.size()).arg(files.front());
    m_tasks = std::move(tasks);
    m_judged.clear();
    // The table stays empty while the run goes on.
    Tb_Hantei->setRowCount(0);
    Lb_Hantei->setText(QStringLiteral("%1\n判定しています… 0/%2 要素").arg(m_path).arg(m_tasks.size()));
    showScreen();
    // The m_run just bumped by stop. This run's signals carry it.
    const quint64 run = m_run;
    // The graph screen's tool radius, as it stands when judging starts.
    const double tool = toolRadius ? toolRadius() : NAN;
    try {
        // Shares m_tasks, m_result and m_cancel with this thread. The screens' side only reads
        // m_tasks while the worker runs, and replaces m_tasks or m_result only after a join.
        // hardware_concurrency can return 0, hence the floor of 1.
        m_worker = std::thread([this, run, tool] {
            m_result = JudgeTasks(
                m_tasks, std::max(1, static_cast<int>(std::thread::hardware_concurrency())),
                [this, run](size_t done) { emit progressed(run, done); }, &m_cancel, {}, JudgeOptions{tool, true});
            // A cancelled run emits nothing at the end.
            if (!m_cancel)
                emit judgedAll(run);
        });
    } catch (const std::system_error&) {
        // No thread to be had (a process limit): told, and the screens go on.
        Lb_Hantei->setText(m_path + QStringLiteral("\n判定を始められません（スレッドを作れません）"));
        appDialogs().reportError(QStringLiteral("設計ファイル「%1」を判定できません：スレッドを作れません").arg(m_path));
        return false;
    }
    return true;
}

void THantei_Frm::progress(quint64 run, quint64 done)
{
    // Progress from a stopped run is dropped.
    if (run != m_run)
        return;
    Lb_Hantei->setText(QStringLiteral("%1\n判定しています… %2/%3 要素").arg(m_path).arg(done).arg(m_tasks.size()));
}

void THantei_Frm::finished(quint64 run)
{
    if (run != m_run)
        return;
    // The worker has emitted its last signal, so the join is short and makes m_result safe to
    // move.
    if (m_worker.joinable())
        m_worker.join();
    m_judged = std::move(m_result);
    m_result.clear();
    Lb_Hantei->setText(m_path + QLatin1Char('\n') + countsText(m_judged));
    fillTable();
}

void THantei_Frm::fillTable()
{
    // Sorting is switched off while filling, since with it on, rows would move as their items are
    // set.
    const bool sorted = Tb_Hantei->isSortingEnabled();
    Tb_Hantei->setSortingEnabled(false);
    Tb_Hantei->setRowCount(static_cast<int>(m_judged.size()));
    for (int row = 0; row < static_cast<int>(m_judged.size()); ++row) {
        const ElementJudgement& j = m_judged[static_cast<size_t>(row)];
        const std::vector<Cell> cells = rowCells(j);
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            // The element column sorts in file order: files stay grouped.
            auto* item = new SortItem(cells[column].text, column == 0 ? std::optional<double>(row) : cells[column].key);
            if (j.verdict == Verdict::Ng)
                item->setForeground(MarkRed);
            else if (j.verdict == Verdict::Conditional)
                item->setForeground(ConditionalColour);
            else if (j.verdict == Verdict::Unreadable)
                item->setForeground(Qt::gray);
            if (column >= FirstTextColumn && column <= LastTextColumn)
                item->setToolTip(cells[column].text);
            // Sorted or filtered, a row still knows its element.
            item->setData(Qt::UserRole, row);
            Tb_Hantei->setItem(row, column, item);
        }
    }
    // File order until the user sorts by a column.
    if (!sorted)
        Tb_Hantei->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    Tb_Hantei->setSortingEnabled(true);
    Tb_Hantei->resizeColumnsToContents();
    // After fitting to contents, the long text columns are capped at 320 pixels. Their tooltips
    // show the full text.
    for (int column = FirstTextColumn; column <= LastTextColumn; ++column)
        Tb_Hantei->setColumnWidth(column, std::min(Tb_Hantei->columnWidth(column), 320));
    Tb_Hantei->horizontalHeader()->setStretchLastSection(true);
    applyFilter();
    markChanged();
    // Selects the first row as currently shown, after sorting.
    if (!m_judged.empty())
        Tb_Hantei->setCurrentCell(0, 0);
}

// Marks the file column of every row whose file has changed since it was judged. The row's index
// is used for m_tasks, taking m_judged[i] to be the judgement of m_tasks[i].
void THantei_Frm::markChanged()
{
    // Each file read once: what it holds now against what was judged.
    std::map<std::string, std::optional<size_t>> now;
    for (int row = 0; row < Tb_Hantei->rowCount(); ++row) {
        const int index = judgementOfRow(row);
        if (index < 0 || static_cast<size_t>(index) >= m_tasks.size())
            continue;
        const ElementTask& task = m_tasks[static_cast<size_t>(index)];
        // Tasks without a fingerprint are never marked.
        if (!task.fingerprint)
            continue;
        auto found = now.find(task.judgement.file);
        // One fingerprint per file per call, however many elements that file has.
        if (found == now.end())
            found = now.emplace(task.judgement.file, FileFingerprint(task.judgement.file, true)).first;
        const bool changed = found->second != task.fingerprint;
        QTableWidgetItem* item = Tb_Hantei->item(row, static_cast<int>(Columns.size()) - 1);
        item->setBackground(changed ? QBrush(QColor(255, 240, 160)) : QBrush());
        item->setToolTip(changed ? QStringLiteral("ファイルが判定の後で変わっています（F5 で再判定）") : QString());
    }
}

void THantei_Frm::changeEvent(QEvent* event)
{
    Screen::changeEvent(event);
    // When the window becomes active again, files edited meanwhile are marked. This is skipped
    // while a run is going.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !judging())
        runGuarded([this] { markChanged(); });
}

void THantei_Frm::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URLs are accepted on entering. The drop filters them to local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void THantei_Frm::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // A drop with no local file is left unaccepted and judges nothing.
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    runGuarded([&] { judge(paths); });
}

int THantei_Frm::judgementOfRow(int row) const
{
    const QTableWidgetItem* item = Tb_Hantei->item(row, 0);
    // -1 when the row has no item in column 0.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Filter index n shows the verdict with value n − 1: 製作不可, item 3, shows verdict 2. Index 0 and -1
// show every row.
void THantei_Frm::applyFilter()
{
    // 0 every verdict, then one verdict each in the order of Verdict.
    const int shown = Cb_Hantei->currentIndex();
    for (int row = 0; row < Tb_Hantei->rowCount(); ++row) {
        const int index = judgementOfRow(row);
        const bool visible = shown <= 0 || (index >= 0 && static_cast<int>(m_judged[static_cast<size_t>(index)].verdict) == shown - 1);
        Tb_Hantei->setRowHidden(row, !visible);
    }
}

void THantei_Frm::openRow(int row)
{
    openJudgement(judgementOfRow(row), false);
}

void THantei_Frm::openRowWithRemedy(int row)
{
    openJudgement(judgementOfRow(row), true);
}

// Accepts MinimumMargin to 100 inclusive. Text that does not convert and a value out of range both
// end in the same message and nullopt.
std::optional<double> THantei_Frm::margin()
{
    // Design files without a mechanical size get Ø = clear Ø + this; the maker wants 2 mm at least.
    try {
        const double v = StrToFloat(Ed_Yoyuu->text().toStdString());
        if (v >= MinimumMargin && v <= 100)
            return v;
    } catch (const ConversionError&) {
    }
    appDialogs().reportError(QStringLiteral("外径の余裕「%1」は 2 から 100 mm の数値にして下さい（有効径は外径より 2 mm 以上小さくします）")
                                 .arg(Ed_Yoyuu->text()));
    return std::nullopt;
}

void THantei_Frm::openJudgement(int index, bool withRemedy)
{
    // An index outside m_judged, such as -1 for a row without an item, does nothing.
    if (index < 0 || index >= static_cast<int>(m_judged.size()))
        return;
    const size_t row = static_cast<size_t>(index);
    const ElementJudgement& j = m_judged[row];
    // An element the file gives no size for opens all the same: the user is asked for the size.
    const bool sizeMissing = !j.reasons.empty() && j.reasons.front().key == Reason::NoLensSize;
    if (j.verdict == Verdict::Unreadable && !sizeMissing) {
        appDialogs().reportError(QStringLiteral("要素 %1 は開けません：%2")
                                     .arg(j.element ? QString::number(*j.element) : QString(), q(ReasonsText(j.reasons))));
        return;
    }
    // The row opens the element it shows: a file changed since is judged again or left alone.
    if (row >= m_tasks.size())
        return;
    const ElementTask& task = m_tasks[row];
    const QString file = QFile::decodeName(QByteArray::fromStdString(task.judgement.file));
    const std::optional<size_t> now = FileFingerprint(task.judgement.file, true);
    // A file with no fingerprint, or one that changed, is never opened. The user may judge again,
    // and either way this call ends.
    if (!task.fingerprint || now != task.fingerprint) {
        if (appDialogs().ask(QStringLiteral("ファイルが判定の後で変わっています。もう一度判定しますか？"), QStringLiteral("設計の判定")))
            judge(m_paths);
        return;
    }
    // The combined change, else the first that changes something.
    const Remedy* remedy = withRemedy && j.judged ? RemedyToApply(*j.judged) : nullptr;
    // Asked for a remedy where none applies: reported, and nothing opens.
    if (withRemedy && !remedy) {
        appDialogs().reportError(QStringLiteral("要素 %1 には入れられる改善案がありません").arg(*j.element));
        return;
    }
    QStringList remarks;
    // Opens with the margin the element was judged with, not the field's current text, so the
    // opened lens matches its row.
    if (LensFileHost* host = lensFileHost())
        host->openDesignElement(file, *j.element, &remarks, remedy ? &remedy->changes : nullptr, m_judgedMargin);
    // Remarks in passing belong under the table, not in a box to dismiss every time.
    Lb_Hantei->setText(m_path + QLatin1Char('\n') + countsText(m_judged) +
                       (remarks.isEmpty() ? QString()
                                          : QStringLiteral("\n要素 %1：").arg(*j.element) + remarks.join(QStringLiteral("／"))));
}

void THantei_Frm::saveTable()
{
    if (m_judged.empty())
        return;
    // Beside the (first) design file, named after it.
    const QFileInfo design(m_tasks.empty() ? m_path : QFile::decodeName(QByteArray::fromStdString(m_tasks.front().judgement.file)));
    // Beside the first task's file: /d/lens.zmx suggests "/d/lens 判定.csv". With no tasks, m_path
    // stands in for the file.
    const QString suggested = design.path() + QLatin1Char('/') + design.completeBaseName() + QStringLiteral(" 判定.csv");
    const QString path =
        ChooseSavePath(QStringLiteral("判定の表を保存"), suggested, QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    try {
        // Writes every judgement in file order, whatever the table's sort or filter.
        WriteOutputFile(QFile::encodeName(path).toStdString(), JudgementCsv(m_judged));
    } catch (const FileError& e) {
        appDialogs().reportError(q(e.what()));
    }
}

void THantei_Frm::printTable()
{
    // Nothing is printed before a run has finished with results.
    if (m_judged.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // A4 landscape with 12 on each side in QPageLayout's default units.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12)));
    printer.setDocName(QStringLiteral("設計の判定"));
    if (!appDialogs().choosePrinter(printer))
        return;
    QString html = QStringLiteral("<p>%1<br>%2</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>")
                       .arg(m_path.toHtmlEscaped(), countsText(m_judged).toHtmlEscaped());
    for (const QString& c : Columns)
        html += QStringLiteral("<th>%1</th>").arg(c);
    html += QStringLiteral("</tr>");
    // Every judgement in file order, ignoring sort and filter. Each row takes the same colour its
    // table row has.
    for (const ElementJudgement& j : m_judged) {
        const QString colour = j.verdict == Verdict::Ng            ? QStringLiteral("#ff0000")
                               : j.verdict == Verdict::Conditional ? QStringLiteral("#c06000")
                               : j.verdict == Verdict::Unreadable ? QStringLiteral("#808080")
                                                                   : QStringLiteral("#000000");
        html += QStringLiteral("<tr>");
        for (const QString& t : rowTexts(j))
            html += QStringLiteral("<td><font color=\"%1\">%2</font></td>").arg(colour, t.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(html);
    document.print(&printer);
}

void THantei_Frm::FormClose()
{
    // Closing the screen cancels the run: nothing keeps judging unseen.
    stop();
}

// Adds Ctrl+J to the given screen. A single picked file goes through the lens file host. Several
// go straight to this screen, and a cancelled chooser does nothing.
void AddDesignReportAction(QWidget* screen)
{
    auto* action = new QAction(QStringLiteral("設計ファイルを判定…"), screen);
    action->setObjectName(QStringLiteral("DesignReport"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, screen, [] {
        runGuarded([] {
            const QStringList paths = appDialogs().openFileNames(
                QStringLiteral("判定する設計ファイルを開く"),
                QStringLiteral("設計ファイル・レンズファイル (*.zmx *.ZMX *.seq *.SEQ *.siravox *.json);;すべてのファイル (*)"));
            // A single file is judged through the host rather than directly.
            if (paths.size() == 1) {
                if (LensFileHost* host = lensFileHost())
                    host->judgeDesignFile(paths.front());
            } else if (!paths.isEmpty()) {
                Hantei_Frm->judge(paths);
            }
        });
    });
    screen->addAction(action);
}
