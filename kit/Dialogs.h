#pragma once
// Every message the forms show goes through Dialogs, so that tests can record the
// texts and answer the questions instead of meeting a real message box.
#include <QString>
#include <optional>

class QWidget;

class Dialogs {
public:
    enum class Choice { Yes, No, Cancel };

    virtual ~Dialogs() = default;
    // The simple notice, captioned with the application title, with an OK button.
    virtual void Notice(const QString &text) = 0;
    // A message box owned by owner, with the information icon.
    virtual void Information(QWidget *owner, const QString &text, const QString &caption) = 0;
    // A plain OK box without an icon.
    virtual void Plain(QWidget *owner, const QString &text, const QString &caption) = 0;
    // A Yes/No question with the question icon; true for Yes. Closing the box means No.
    virtual bool Question(QWidget *owner, const QString &text, const QString &caption) = 0;
    // A Yes/No/Cancel question with the question icon. Closing the box means Cancel.
    virtual Choice YesNoCancel(QWidget *owner, const QString &text, const QString &caption) = 0;
    // A warning box owned by owner, for an error that stops what the user asked for.
    virtual void Warning(QWidget *owner, const QString &text, const QString &caption) = 0;
    // The system's message beep.
    virtual void Beep() = 0;
    // The save dialog, starting at suggestedName, showing the files of filter ("CSV 文件
    // (*.csv)"); the chosen file's full name, empty when cancelled.
    virtual QString SaveFileName(QWidget *owner, const QString &caption, const QString &suggestedName,
                                 const QString &filter) = 0;
    // A line of text asked for under label; nothing when cancelled.
    virtual std::optional<QString> AskText(QWidget *owner, const QString &label, const QString &caption) = 0;
};

// The application title: the caption of the simple notice box and of the main window.
inline const QString AppTitle = QStringLiteral("Tavrel支票管理系统");

// Real message boxes.
class QtDialogs : public Dialogs {
public:
    void Notice(const QString &text) override;
    void Information(QWidget *owner, const QString &text, const QString &caption) override;
    void Plain(QWidget *owner, const QString &text, const QString &caption) override;
    bool Question(QWidget *owner, const QString &text, const QString &caption) override;
    Choice YesNoCancel(QWidget *owner, const QString &text, const QString &caption) override;
    void Warning(QWidget *owner, const QString &text, const QString &caption) override;
    void Beep() override;
    QString SaveFileName(QWidget *owner, const QString &caption, const QString &suggestedName,
                         const QString &filter) override;
    std::optional<QString> AskText(QWidget *owner, const QString &label, const QString &caption) override;
};
