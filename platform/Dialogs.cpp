// Message-box and scripted implementations of the dialog seam.
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

// The box is built with no standard buttons so that only the two labelled buttons appear, and the
// Yes-role button is the default for Enter. The result compares the clicked button with that
// button, so any other way of closing the box returns false.
bool MessageBoxDialogs::ask(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, nullptr);
    QPushButton* yesButton = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(yesButton);
    box.exec();
    return box.clickedButton() == yesButton;
}

void MessageBoxDialogs::reportError(const QString& message)
{
    // There is a single accept-role button and no owner window; exec blocks until the box is
    // dismissed, and nothing is returned.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("シラヴォクス"), message, QMessageBox::NoButton, nullptr);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

QString MessageBoxDialogs::openFileName(const QString& title, const QString& filter)
{
    // The empty folder argument leaves the starting folder to the dialog; a cancel returns an
    // empty string.
    return QFileDialog::getOpenFileName(nullptr, title, QString(), filter);
}

QStringList MessageBoxDialogs::openFileNames(const QString& title, const QString& filter)
{
    // This overrides the base default, which splits one name on newlines, so the real chooser
    // returns Qt's own multi-selection list.
    return QFileDialog::getOpenFileNames(nullptr, title, QString(), filter);
}

QString MessageBoxDialogs::saveFileName(const QString& title, const QString& suggestedName, const QString& filter,
                                        const QString& defaultSuffix)
{
    // The dialog is built by hand rather than through the static getter, so the name filter and
    // default suffix can be set before it opens.
    QFileDialog dialog(nullptr, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The filter of the suggested name's suffix: a PDF suggested is not offered as PNG.
    const QString initial = InitialNameFilter(filter, suggestedName, defaultSuffix);
    dialog.selectNameFilter(initial);
    // This is static so that the lambda below can use it without a capture. It captures the
    // extension of the first "*.ext" pattern: for "PDF 文書 (*.pdf)" it captures "pdf".
    static const QRegularExpression firstPattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch initialSuffix = firstPattern.match(initial);
    // Example: filters "PNG 画像 (*.png);;PDF 文書 (*.pdf)" and suggestion "lens.pdf" start on the PDF
    // filter, so the default suffix is "pdf". A starting filter with no "*.ext" pattern falls back
    // to defaultSuffix.
    dialog.setDefaultSuffix(initialSuffix.hasMatch() ? initialSuffix.captured(1) : defaultSuffix);
    // Typing "lens" with "PDF 文書 (*.pdf)" chosen means lens.pdf, and the dialog's own
    // replace question then names the file that will really be written.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        // A filter with no "*.ext" pattern leaves the previous default suffix in place.
        const QRegularExpressionMatch m = firstPattern.match(chosen);
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
    });
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    // AnyFile mode in save mode yields one name, so only the first selected file is used; a cancel
    // and an empty selection both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

int MessageBoxDialogs::chooseItem(const QString& title, const QStringList& items)
{
    // The title serves as both the window title and the label.
    QInputDialog box;
    box.setWindowTitle(title);
    box.setLabelText(title);
    box.setComboBoxItems(items);
    box.setComboBoxEditable(false);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("キャンセル"));
    if (box.exec() != QDialog::Accepted)
        return -1;
    // The combo box is not editable, so the text is one of the items and indexOf maps it back.
    // With duplicate texts the first match wins: choosing the second "A" of ["A","A"] returns 0.
    return static_cast<int>(items.indexOf(box.textValue()));
}

bool MessageBoxDialogs::choosePrinter(QPrinter& printer)
{
    // The dialog edits the caller's printer in place, so on accept that printer holds the chosen
    // settings.
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    return dialog.exec() == QDialog::Accepted;
}

ScriptedDialogs& ScriptedDialogs::yes(int times)
{
    // A times value of zero or less queues nothing. Each call returns *this, so calls chain, as in
    // yes().no(2).
    for (int i = 0; i < times; ++i)
        m_answers.push_back(true);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::no(int times)
{
    for (int i = 0; i < times; ++i)
        m_answers.push_back(false);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answers(std::initializer_list<bool> list)
{
    // Answers are appended after any already queued and are consumed in list order.
    m_answers.insert(m_answers.end(), list.begin(), list.end());
    return *this;
}

ScriptedDialogs& ScriptedDialogs::fileName(const QString& name)
{
    // Open and save choosers share this one queue and take from it in the order they are called.
    m_fileNames.push_back(name);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::printTo(const QString& pdfPath)
{
    m_printFiles.push_back(pdfPath);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::choice(int index)
{
    m_choices.push_back(index);
    return *this;
}

namespace {

// The next scripted answer, or the fallback with the entry marked unscripted.
template <class T>
T nextAnswer(std::deque<T>& queue, ScriptedDialogs::Entry& entry, T fallback)
{
    if (queue.empty()) {
        entry.scripted = false;
        return fallback;
    }
    T answer = queue.front();
    queue.pop_front();
    return answer;
}

} // namespace

QString ScriptedDialogs::openFileName(const QString& title, const QString&)
{
    // The filter is ignored and the log text stays empty.
    Entry entry{Entry::Kind::OpenFile, QString(), title};
    const QString name = nextAnswer(m_fileNames, entry, QString());
    m_log.push_back(entry);
    return name;
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& suggestedName, const QString& filter,
                                      const QString& defaultSuffix)
{
    Entry entry{Entry::Kind::SaveFile, suggestedName, title};
    // The log records the filter a real chooser would start with, computed by the same function.
    // No suffix completion happens here; ChooseSavePath adds it.
    entry.filter = InitialNameFilter(filter, suggestedName, defaultSuffix);
    const QString name = nextAnswer(m_fileNames, entry, QString());
    m_log.push_back(entry);
    return name;
}

int ScriptedDialogs::chooseItem(const QString& title, const QStringList& items)
{
    // The items are joined by "\n" into the entry's text, so a test can check what was offered.
    Entry entry{Entry::Kind::Choice, items.join(QLatin1Char('\n')), title};
    const int index = nextAnswer(m_choices, entry, -1);
    m_log.push_back(entry);
    return index;
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer)
{
    // The title is fixed to match the real print dialog's window title.
    Entry entry{Entry::Kind::Printer, QString(), QStringLiteral("印刷")};
    const QString file = nextAnswer(m_printFiles, entry, QString());
    m_log.push_back(entry);
    // An empty path, whether queued or unscripted, acts as a cancel and leaves the printer
    // untouched. Otherwise output is redirected to that PDF file.
    if (file.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

bool ScriptedDialogs::ask(const QString& text, const QString& title)
{
    Entry entry{Entry::Kind::Question, text, title};
    // The answer is stored in the entry so the log shows what each question received; an
    // unscripted question gets false.
    entry.answer = nextAnswer(m_answers, entry, false);
    m_log.push_back(entry);
    return entry.answer;
}

void ScriptedDialogs::reportError(const QString& message)
{
    // Error reports take nothing from any queue, so they are always logged as scripted.
    m_log.push_back(Entry{Entry::Kind::Error, message, QString()});
}

QStringList ScriptedDialogs::questions() const
{
    QStringList out;
    for (const Entry& e : m_log)
        if (e.kind == Entry::Kind::Question)
            out << e.text;
    return out;
}

QStringList ScriptedDialogs::titles() const
{
    QStringList out;
    for (const Entry& e : m_log)
        if (e.kind == Entry::Kind::Question)
            out << e.title;
    return out;
}

QStringList ScriptedDialogs::errors() const
{
    QStringList out;
    for (const Entry& e : m_log)
        if (e.kind == Entry::Kind::Error)
            out << e.text;
    return out;
}

QStringList ScriptedDialogs::choosers() const
{
    QStringList out;
    for (const Entry& e : m_log)
        if (e.kind == Entry::Kind::OpenFile || e.kind == Entry::Kind::SaveFile || e.kind == Entry::Kind::Choice ||
            e.kind == Entry::Kind::Printer)
            out << e.title;
    return out;
}

bool ScriptedDialogs::sawUnscripted() const
{
    for (const Entry& e : m_log)
        if (!e.scripted)
            return true;
    return false;
}

void ScriptedDialogs::clear()
{
    // Leftover queued answers are dropped along with the log, so they cannot leak into the next
    // scenario.
    m_answers.clear();
    m_fileNames.clear();
    m_choices.clear();
    m_printFiles.clear();
    m_log.clear();
}

namespace {
// This is used whenever no dialogs are installed, including after setAppDialogs(nullptr).
MessageBoxDialogs fallbackDialogs;
// The pointer is not owned; whoever installs it must keep the object alive while it is installed.
Dialogs* currentDialogs = nullptr;
// This counts the live QuietQuestions guards, so nesting works: with two alive, questions stay
// quiet until both are destroyed.
int quietDepth = 0;

Dialogs& installed()
{
    return currentDialogs ? *currentDialogs : fallbackDialogs;
}

// Questions answered No unseen; everything else passed on.
class QuietDialogs : public Dialogs {
public:
    // The answer is given here without reaching the installed dialogs, so a ScriptedDialogs
    // neither logs the question nor consumes a queued answer.
    bool ask(const QString&, const QString&) override { return false; }
    // Each method looks up installed() at call time, so a later setAppDialogs takes effect even
    // while questions are quiet.
    void reportError(const QString& message) override { installed().reportError(message); }
    QString openFileName(const QString& title, const QString& filter) override
    {
        return installed().openFileName(title, filter);
    }
    QStringList openFileNames(const QString& title, const QString& filter) override
    {
        // This forwards to the installed openFileNames rather than the base default, keeping the
        // real chooser's multi-selection.
        return installed().openFileNames(title, filter);
    }
    QString saveFileName(const QString& title, const QString& suggestedName, const QString& filter,
                         const QString& defaultSuffix) override
    {
        return installed().saveFileName(title, suggestedName, filter, defaultSuffix);
    }
    int chooseItem(const QString& title, const QStringList& items) override
    {
        return installed().chooseItem(title, items);
    }
    bool choosePrinter(QPrinter& printer) override { return installed().choosePrinter(printer); }
};
QuietDialogs quietDialogs;
} // namespace

Dialogs& appDialogs()
{
    // The quiet wrapper is chosen whenever at least one QuietQuestions guard is alive.
    return quietDepth > 0 ? static_cast<Dialogs&>(quietDialogs) : installed();
}

QuietQuestions::QuietQuestions()
{
    ++quietDepth;
}

QuietQuestions::~QuietQuestions()
{
    --quietDepth;
}

QString InitialNameFilter(const QString& filters, const QString& suggestedName, const QString& defaultSuffix)
{
    const QStringList list = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (list.isEmpty())
        return QString();
    // The suggested name's suffix is tried first, then defaultSuffix; empty ones are skipped.
    // Example: "out.PDF" gives pattern "*.pdf".
    for (const QString& suffix : {QFileInfo(suggestedName).suffix(), defaultSuffix}) {
        if (suffix.isEmpty())
            continue;
        const QString pattern = QStringLiteral("*.") + suffix.toLower();
        for (const QString& f : list) {
            const qsizetype open = f.lastIndexOf(QLatin1Char('('));
            // The text after the last "(" loses its ")" and is split on spaces, so "(*.jpg
            // *.jpeg)" yields both patterns, matched without regard to letter case.
            const QStringList patterns = f.mid(open + 1).chopped(f.endsWith(QLatin1Char(')')) ? 1 : 0).split(QLatin1Char(' '));
            // A filter with no "(" is never matched, since mid(0) would otherwise be its whole
            // text.
            if (open >= 0 && patterns.contains(pattern, Qt::CaseInsensitive))
                return f;
        }
    }
    // With no match, the first filter is returned; empty filters returned an empty string earlier.
    return list.constFirst();
}

QString ChooseSavePath(const QString& title, const QString& suggestedName, const QString& filter,
                       const QString& defaultSuffix)
{
    QString path = appDialogs().saveFileName(title, suggestedName, filter, defaultSuffix);
    // An empty path (cancel) and a name that already has a suffix are returned as they are.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // A chooser that left the name as typed: the dialog never asked about the name we write.
    path += QLatin1Char('.') + defaultSuffix;
    const QFileInfo completed(path);
    // The question goes through appDialogs(), so under QuietQuestions an existing completed name
    // is declined and an empty path is returned. Example: "lens" with "pdf" becomes "lens.pdf".
    if (completed.exists() &&
        !appDialogs().ask(QStringLiteral("「%1」は既にあります。置き換えますか？").arg(completed.fileName()), title))
        return QString();
    return path;
}

void setAppDialogs(Dialogs* dialogs)
{
    currentDialogs = dialogs;
}
