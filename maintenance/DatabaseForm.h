#pragma once
// The database maintenance form: backs the working database up into a folder the user
// picks and restores it from a backup file. The file work is done by DBMaintenance.
#include "backup/DBMaintenance.h"
#include "kit/Services.h"

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DriveComboBox;
class DirectoryListBox;
class FileListBox;

class TfrmDB : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDB(Services &services, QWidget *parent = nullptr);
    static QString Caption();

    // What the form says of an outcome: the text, and whether it shows in the plain box
    // rather than the information box.
    struct Message {
        QString text;
        bool plain = false;
    };
    static Message BackupMessage(const DBMaintenance::Result &result);
    static Message RestoreMessage(const DBMaintenance::Result &result);
    // The question asked before source replaces the working database: it names the file and
    // when the backup was taken.
    static QString RestoreQuestion(const QString &source);

    QFrame *Panel1;
    QPushButton *Button6;
    QGroupBox *sjk;
    DriveComboBox *DriverName;
    DirectoryListBox *DirName;
    QLineEdit *backPath; // the folder the backup goes to: the one selected in DirName, or typed
    QLineEdit *backName;
    QPushButton *btnBackDB;
    QGroupBox *GroupBox1;
    DriveComboBox *DriveComboBox1;
    DirectoryListBox *DirectoryListBox1;
    FileListBox *FileList;
    QPushButton *btnReBack;

public Q_SLOTS:
    void btnBackDBClick();
    void btnReBackClick();
    void Button6Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *addLabel(QWidget *parent, const QString &text, int left, int top);
    void report(const Message &message, const DBMaintenance::Result &result);

    Services &services_;
    DBMaintenance maintenance_;
};
