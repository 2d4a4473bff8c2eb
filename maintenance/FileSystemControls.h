#pragma once
// Small folder and file choosers in the manner of a classic file-system panel: a box of
// places to start from, a list of the open folder's ancestors and subfolders, and a list of
// the files in that folder that match a mask.
// Not QFileSystemModel: it lists a folder later, from a thread, and these lists show a new backup at once.
#include <QComboBox>
#include <QListWidget>

// The places a user picks from: the home folder, the program's folder, the root and the
// mounted media. Choosing one emits placeChosen with its path.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget *parent = nullptr);

    void Refill();
    // Shows the place that holds folder (the longest place path it lies under).
    void SelectFor(const QString &folder);
    QString Place() const;

Q_SIGNALS:
    void placeChosen(const QString &path);
};

// The open folder with its ancestors above it and its subfolders below it; a double click
// (or Enter) opens the folder of an entry, a single click selects it.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget *parent = nullptr);

    QString Directory() const { return directory_; }
    // The folder of the selected entry: the open folder until another entry is clicked.
    QString SelectedDirectory() const;
    // Opens path (an existing folder; otherwise its nearest existing ancestor).
    void SetDirectory(const QString &path);
    // Reads the open folder's subfolders again.
    void Update();

Q_SIGNALS:
    void directoryChanged(const QString &path);
    void selectedDirectoryChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open(QListWidgetItem *item);

    QString directory_;
};

// The files of one folder that match a mask, by name.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    QString Mask() const { return mask_; }
    void SetMask(const QString &mask);
    QString Directory() const { return directory_; }
    void SetDirectory(const QString &path);
    void Update();
    // Full path of the selected file; empty when none is selected.
    QString FileName() const;

private:
    QString directory_;
    QString mask_ = QStringLiteral("*.*");
};
