// Message-box and scripted implementations of the dialog seam.
#include "platform/Dialogs.h"

#include <QMessageBox>
#include <QPushButton>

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
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("シラヴォクス"), message, QMessageBox::NoButton, nullptr);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

ScriptedDialogs& ScriptedDialogs::yes(int times)
{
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
    m_answers.insert(m_answers.end(), list.begin(), list.end());
    return *this;
}

bool ScriptedDialogs::ask(const QString& text, const QString& title)
{
    Entry entry{Entry::Kind::Question, text, title};
    if (m_answers.empty()) {
        entry.scripted = false;
    } else {
        entry.answer = m_answers.front();
        m_answers.pop_front();
    }
    m_log.push_back(entry);
    return entry.answer;
}

void ScriptedDialogs::reportError(const QString& message)
{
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

bool ScriptedDialogs::sawUnscripted() const
{
    for (const Entry& e : m_log)
        if (!e.scripted)
            return true;
    return false;
}

void ScriptedDialogs::clear()
{
    m_answers.clear();
    m_log.clear();
}

namespace {
MessageBoxDialogs fallbackDialogs;
Dialogs* currentDialogs = nullptr;
} // namespace

Dialogs& appDialogs()
{
    return currentDialogs ? *currentDialogs : fallbackDialogs;
}

void setAppDialogs(Dialogs* dialogs)
{
    currentDialogs = dialogs;
}
