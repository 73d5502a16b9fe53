// The one seam for every Yes/No question and for the default error report.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal Yes/No question; true when the answer is "はい".
    virtual bool ask(const QString& text, const QString& title) = 0;
    // The default error report: a modal box with the message.
    virtual void reportError(const QString& message) = 0;
};

// Real message boxes: no icon, no owner window, buttons "はい" / "いいえ".
class MessageBoxDialogs : public Dialogs {
public:
    bool ask(const QString& text, const QString& title) override;
    void reportError(const QString& message) override;
};

// Answers questions from a queue and logs every box, for tests. A question
// nobody scripted is answered No and logged as unscripted, so a test can fail
// on it instead of hanging on a real modal box.
class ScriptedDialogs : public Dialogs {
public:
    struct Entry {
        enum class Kind { Question, Error } kind;
        QString text;
        QString title;  // empty for error reports
        bool answer = false;
        bool scripted = true;
    };

    ScriptedDialogs& yes(int times = 1);
    ScriptedDialogs& no(int times = 1);
    ScriptedDialogs& answers(std::initializer_list<bool> list);

    bool ask(const QString& text, const QString& title) override;
    void reportError(const QString& message) override;

    const std::vector<Entry>& log() const { return m_log; }
    QStringList questions() const;  // texts of the questions asked, in order
    QStringList titles() const;     // their titles, in order
    QStringList errors() const;     // messages of the error reports, in order
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    bool sawUnscripted() const;
    void clear();

private:
    std::deque<bool> m_answers;
    std::vector<Entry> m_log;
};

// The dialogs of the running screen set; the screen set installs them.
Dialogs& appDialogs();
void setAppDialogs(Dialogs* dialogs);
