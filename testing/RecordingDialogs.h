#pragma once
// A Dialogs double for the tests: records every message and answers questions from a script.
#include "kit/Dialogs.h"

#include <QList>
#include <QStringList>

class RecordingDialogs : public Dialogs {
public:
    struct Message {
        QString kind; // "notice", "information", "plain", "question", "choice", "warning", "save", "ask"
        QString text;
        QString caption;
    };
    QList<Message> messages;
    QList<bool> answers;    // consumed by Question in order; No when empty
    QList<Choice> choices;  // consumed by YesNoCancel in order; Cancel when empty
    QStringList savedFiles; // consumed by SaveFileName in order; cancelled when empty
    QStringList typedTexts; // consumed by AskText in order; cancelled when empty
    int beeps = 0;

    void Notice(const QString &text) override { messages.append({QStringLiteral("notice"), text, AppTitle}); }
    void Information(QWidget *, const QString &text, const QString &caption) override
    {
        messages.append({QStringLiteral("information"), text, caption});
    }
    void Plain(QWidget *, const QString &text, const QString &caption) override
    {
        messages.append({QStringLiteral("plain"), text, caption});
    }
    bool Question(QWidget *, const QString &text, const QString &caption) override
    {
        messages.append({QStringLiteral("question"), text, caption});
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    Choice YesNoCancel(QWidget *, const QString &text, const QString &caption) override
    {
        messages.append({QStringLiteral("choice"), text, caption});
        return choices.isEmpty() ? Choice::Cancel : choices.takeFirst();
    }
    void Warning(QWidget *, const QString &text, const QString &caption) override
    {
        messages.append({QStringLiteral("warning"), text, caption});
    }
    void Beep() override { ++beeps; }
    // Records the suggested name as the message's text.
    QString SaveFileName(QWidget *, const QString &caption, const QString &suggestedName, const QString &) override
    {
        messages.append({QStringLiteral("save"), suggestedName, caption});
        return savedFiles.isEmpty() ? QString() : savedFiles.takeFirst();
    }
    std::optional<QString> AskText(QWidget *, const QString &label, const QString &caption) override
    {
        messages.append({QStringLiteral("ask"), label, caption});
        return typedTexts.isEmpty() ? std::nullopt : std::optional<QString>(typedTexts.takeFirst());
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Message &m : messages)
            result << m.text;
        return result;
    }
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear()
    {
        messages.clear();
        beeps = 0;
    }
};
