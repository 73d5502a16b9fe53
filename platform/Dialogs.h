// The one seam for every window that waits for an answer: Yes/No questions, the default
// error report, file choosers and choices from a list.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

#include <deque>
#include <vector>

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal Yes/No question; true when the answer is "はい".
    virtual bool ask(const QString& text, const QString& title) = 0;
    // The default error report: a modal box with the message.
    virtual void reportError(const QString& message) = 0;
    // File choosers; an empty result means cancelled. The save chooser completes a typed name
    // without suffix with defaultSuffix (or the chosen filter's) and asks before replacing.
    virtual QString openFileName(const QString& title, const QString& filter) = 0;
    // Several files at once; by default the one chooser above (a scripted name may hold several,
    // one a line).
    virtual QStringList openFileNames(const QString& title, const QString& filter)
    {
        const QString names = openFileName(title, filter);
        return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'));
    }
    virtual QString saveFileName(const QString& title, const QString& suggestedName, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // One item of the list; −1 when cancelled.
    virtual int chooseItem(const QString& title, const QStringList& items) = 0;
    // The print dialog for this printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
};

// Real message boxes: no icon, no owner window, buttons "はい" / "いいえ".
class MessageBoxDialogs : public Dialogs {
public:
    bool ask(const QString& text, const QString& title) override;
    void reportError(const QString& message) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QStringList openFileNames(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggestedName, const QString& filter,
                         const QString& defaultSuffix) override;
    int chooseItem(const QString& title, const QStringList& items) override;
    bool choosePrinter(QPrinter& printer) override;
};

// Answers questions, file choosers and choices from queues and logs every box, for tests.
// A question nobody scripted is answered No (a chooser: cancelled) and logged as
// unscripted, so a test can fail on it instead of hanging on a real modal box.
class ScriptedDialogs : public Dialogs {
public:
    struct Entry {
        enum class Kind { Question, Error, OpenFile, SaveFile, Choice, Printer } kind;
        QString text;   // the question, the message, the suggested name or the items joined by "\n"
        QString title;  // empty for error reports
        QString filter; // a save chooser's: the filter it starts with
        bool answer = false;
        bool scripted = true;
    };

    ScriptedDialogs& yes(int times = 1);
    ScriptedDialogs& no(int times = 1);
    ScriptedDialogs& answers(std::initializer_list<bool> list);
    // The next file chooser answers with this name ("" cancels).
    ScriptedDialogs& fileName(const QString& name);
    // The next choice from a list answers with this index (−1 cancels).
    ScriptedDialogs& choice(int index);
    // The next print dialog prints into this PDF file ("" cancels).
    ScriptedDialogs& printTo(const QString& pdfPath);

    bool ask(const QString& text, const QString& title) override;
    void reportError(const QString& message) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggestedName, const QString& filter,
                         const QString& defaultSuffix) override;
    int chooseItem(const QString& title, const QStringList& items) override;
    bool choosePrinter(QPrinter& printer) override;

    const std::vector<Entry>& log() const { return m_log; }
    QStringList questions() const;  // texts of the questions asked, in order
    QStringList titles() const;     // their titles, in order
    QStringList errors() const;     // messages of the error reports, in order
    QStringList choosers() const;   // titles of the file choosers and choices, in order
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    bool sawUnscripted() const;
    void clear();

private:
    std::deque<bool> m_answers;
    std::deque<QString> m_fileNames;
    std::deque<int> m_choices;
    std::deque<QString> m_printFiles;
    std::vector<Entry> m_log;
};

// Of the filters ("PNG 画像 (*.png);;PDF 文書 (*.pdf)"), the one a save chooser starts with for
// the suggested name: the one of its suffix, else of defaultSuffix, else the first.
QString InitialNameFilter(const QString& filters, const QString& suggestedName, const QString& defaultSuffix);

// The save chooser of the running dialogs, then our own completion: a name without suffix
// gets defaultSuffix, and when that completed name already exists the user is asked
// before it is replaced. Empty when cancelled or declined.
QString ChooseSavePath(const QString& title, const QString& suggestedName, const QString& filter,
                       const QString& defaultSuffix);

// The dialogs of the running screen set; the screen set installs them.
Dialogs& appDialogs();
void setAppDialogs(Dialogs* dialogs);

// While one lives, every question is answered No without being shown; error reports,
// file choosers and choices still reach the installed dialogs. For what the program
// does by itself on the user's behalf, such as opening a lens file.
class QuietQuestions {
public:
    QuietQuestions();
    ~QuietQuestions();
    QuietQuestions(const QuietQuestions&) = delete;
    QuietQuestions& operator=(const QuietQuestions&) = delete;
};
