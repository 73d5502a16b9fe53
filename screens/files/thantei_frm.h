// 設計の判定: every element of a design file judged at once, in a table.
#pragma once

#include "judge/designreport.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/screen.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

class THantei_Frm : public Screen {
    Q_OBJECT
public:
    THantei_Frm();
    ~THantei_Frm() override;

    // The tool radius to judge with (mm; none: the tool is not judged), the graph screen's as
    // the road passes it when judging starts.
    std::function<double()> toolRadius;

    QLabel* Lb_Hantei;
    QTableWidget* Tb_Hantei;
    QComboBox* Cb_Hantei;  // which verdicts the table shows
    // Ø over Øe of an element whose design gives no size (mm, 2 at least): the table's and the
    // opened element's.
    EntryField* Ed_Yoyuu;

    // Reads the file, shows the screen and judges its elements off this thread; false when
    // the file cannot be read at all (told once, the screen stays as it was).
    bool judge(const QString& path);
    // Several files, or folders standing for the design and lens files in them: rows grouped by
    // file in the order given. "再判定" (F5) judges the same again.
    bool judge(const QStringList& paths);
    // Whether a judging run is still going.
    bool judging() const { return m_worker.joinable(); }
    // The row's element down the lens road, as choosing it when opening the file does.
    void openRow(int row);
    // "改善案を入れて開く" (Ctrl+Enter): the same with the element's combined change in its fields.
    void openRowWithRemedy(int row);
    // "表を保存…" and "表を印刷…".
    void saveTable();
    void printTable();

    const std::vector<ElementJudgement>& judgements() const { return m_judged; }

signals:
    // From the judging thread, delivered on the screens' thread; `run` tells stale ones apart.
    void progressed(quint64 run, quint64 done);
    void judgedAll(quint64 run);

protected:
    void FormClose() override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void stop();
    void progress(quint64 run, quint64 done);
    void finished(quint64 run);
    void fillTable();
    void applyFilter();
    void markChanged();  // rows whose file changed on disk since judging
    int judgementOfRow(int row) const;  // the row's index in judgements(), sorted or not
    std::optional<double> margin();     // Ed_Yoyuu's, told when it is none
    void openJudgement(int index, bool withRemedy);

    QString m_path;       // what the label names: the file, or how many
    QStringList m_paths;  // as chosen, for judging again
    double m_judgedMargin = 2;  // the margin the table was judged with, which its rows open with
    std::vector<ElementTask> m_tasks;
    std::vector<ElementJudgement> m_judged;
    std::vector<ElementJudgement> m_result;  // the worker's, taken once it has been joined
    std::atomic<bool> m_cancel{false};
    quint64 m_run = 0;
    std::thread m_worker;
};

extern THantei_Frm* Hantei_Frm;

// "設計ファイルを判定…" with Ctrl+J on a screen: a file chooser, then the judgement.
void AddDesignReportAction(QWidget* screen);
