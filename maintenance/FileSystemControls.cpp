/*
 * Three hand-filled choosers for a folder and a file, with no file-system model behind them:
 * DriveComboBox offers starting places, DirectoryListBox shows the open folder's chain of
 * ancestors and then its subfolders, and FileListBox lists the files of a folder that match one
 * mask. Every entry keeps its cleaned absolute path in item data, so lookups such as findData and
 * SelectFor compare paths, not the shown text. The three share no state and nothing here links one
 * to another; they speak only through the signals they emit. Each SetDirectory, SetMask and Update
 * reads the disk again at once, on the calling thread.
 */
#include "maintenance/FileSystemControls.h"

#include "core/AppEnvironment.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// PathRole holds an entry's full path and DepthRole its indent level for IndentDelegate; both sit
// at or above Qt::UserRole, so they never clash with the text, icon or tooltip roles.
constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

// True when folder is place itself or lies inside it. "/" needs its own case, because place + '/'
// would be "//", which no cleaned path starts with. The '/' suffix also keeps "/mediax" from
// counting as under "/media".
bool isUnder(const QString &folder, const QString &place)
{
    if (place == u"/")
        return folder.startsWith(u'/');
    return folder == place || folder.startsWith(place + u'/');
}

// Where removable media and other disks are mounted: /media/<disk>, /media/<user>/<disk>,
// /run/media/<user>/<disk> and /mnt/<disk>.
bool isMediaMount(const QString &root)
{
    // SkipEmptyParts turns "/media/usb" into ["media", "usb"], so size() counts path levels;
    // value() returns an empty string past the end, so short paths such as "/" are safe to test.
    const QStringList parts = root.split(u'/', Qt::SkipEmptyParts);
    if (parts.value(0) == u"media")
        return parts.size() == 2 || parts.size() == 3;
    if (parts.value(0) == u"run" && parts.value(1) == u"media")
        return parts.size() == 4;
    return parts.value(0) == u"mnt" && parts.size() == 2;
}

// Indents each entry by its depth in the folder chain.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Pixels per level: an entry at depth 3 is shifted 30 pixels right.
    static constexpr int Step = 10;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted(option);
        // Moving only the left edge shifts icon and text together; sizeHint adds the same width,
        // so the shifted text is not cut off.
        shifted.rect.adjust(index.data(DepthRole).toInt() * Step, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(index.data(DepthRole).toInt() * Step, 0);
    }
};

}

DriveComboBox::DriveComboBox(QWidget *parent)
    : QComboBox(parent)
{
    Refill();
    // currentIndexChanged follows every later change, SelectFor's included, so the box's tip shows
    // the full path of the place in view.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(Place()); });
    // activated fires only on a choice made by the user, never on setCurrentIndex, so SelectFor
    // moves the box without emitting placeChosen.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT placeChosen(Place()); });
}

void DriveComboBox::Refill()
{
    // Starting from empty lets Refill be called again after media are mounted or removed.
    clear();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon drive = style()->standardIcon(QStyle::SP_DriveHDIcon);
    // Short names fit the narrow box; the full path shows as the tip.
    auto add = [&](const QIcon &icon, const QString &text, const QString &path) {
        // The cleaned path is both the item data and the key against duplicates: when the data
        // folder is the home folder, or a volume repeats a place, only the first entry and its
        // label stay.
        const QString clean = QDir::cleanPath(path);
        if (findData(clean) >= 0)
            return;
        addItem(icon, text, clean);
        setItemData(count() - 1, clean, Qt::ToolTipRole);
    };
    add(folder, QStringLiteral("主文件夹"), QDir::homePath());
    // The label depends on IsPortable; the path is DataFolder() either way.
    add(folder, IsPortable() ? QStringLiteral("程序文件夹") : QStringLiteral("数据文件夹"), DataFolder());
    add(drive, QStringLiteral("/ 根目录"), QStringLiteral("/"));
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Only ready, valid volumes at the media mount points listed above are offered; system
        // mounts such as /boot or /proc fail isMediaMount.
        if (!volume.isValid() || !volume.isReady() || !isMediaMount(volume.rootPath()))
            continue;
        QString name = volume.displayName();
        // A volume with no label has its root path as display name; its last folder is used
        // instead, so "/media/u/USB" shows as "USB".
        if (name.isEmpty() || name == volume.rootPath())
            name = QFileInfo(volume.rootPath()).fileName();
        add(drive, name, volume.rootPath());
    }
    // The popup is widened to fit the longest name plus a margin, while the closed box stays
    // narrow.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 8);
}

void DriveComboBox::SelectFor(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    // Picks the longest place that holds folder. With places "/home/u", the data folder
    // "/home/u/app" and "/", a folder "/home/u/app/backup" selects the data folder. "/" holds any
    // absolute path, so only an empty or relative folder leaves the box unchanged.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString place = itemData(i).toString();
        if (isUnder(clean, place) && place.size() > bestLength) {
            best = i;
            bestLength = place.size();
        }
    }
    if (best >= 0)
        setCurrentIndex(best);
}

QString DriveComboBox::Place() const
{
    // Empty when the box has no entries.
    return currentData().toString();
}

DirectoryListBox::DirectoryListBox(QWidget *parent)
    : QListWidget(parent)
{
    // The delegate is a child of the list and is deleted with it.
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    // Only a double click opens a folder; a single click just moves the current item, and that
    // emits selectedDirectoryChanged.
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::open);
    connect(this, &QListWidget::currentItemChanged, this,
            [this] { Q_EMIT selectedDirectoryChanged(SelectedDirectory()); });
}

QString DirectoryListBox::SelectedDirectory() const
{
    const QListWidgetItem *item = currentItem();
    // With no current item (an empty list) the open folder is reported.
    return item ? item->data(PathRole).toString() : directory_;
}

void DirectoryListBox::SetDirectory(const QString &path)
{
    // absoluteFilePath resolves a relative path against the current folder and cleanPath removes
    // "." and "..". The loop then climbs to the nearest existing folder: if only /tmp exists,
    // "/tmp/gone/x" becomes "/tmp/gone" and then "/tmp". It stops at the root, or where a path is
    // its own parent.
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.isDir() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info.setFile(info.absolutePath());
    // If the climb ended without reaching a folder, the root is opened.
    const QString folder = info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QStringLiteral("/");
    // changed is taken before directory_ is overwritten. Update runs either way, so opening the
    // same folder again still reads it afresh, but directoryChanged is only emitted on a real
    // move.
    const bool changed = folder != directory_;
    directory_ = folder;
    Update();
    if (changed)
        Q_EMIT directoryChanged(directory_);
}

void DirectoryListBox::Update()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the open folder.
    QStringList chain;
    // cdUp walks from the open folder to the root and prepend puts the root first, so "/home/u"
    // gives ["/", "/home", "/home/u"] at depths 0, 1 and 2. A cdUp that fails ends the chain
    // early.
    for (QDir dir(directory_);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &path : chain) {
        // fileName() of "/" is empty, so the root shows its path instead.
        auto *item = new QListWidgetItem(openIcon, path == u"/" ? path : QFileInfo(path).fileName(), this);
        item->setData(PathRole, path);
        item->setData(DepthRole, depth++);
    }
    // The open folder, the last ancestor, becomes current, so SelectedDirectory equals Directory
    // right after opening.
    setCurrentRow(count() - 1);

    // Names are sorted without regard to case; "." and ".." are left out, and so are hidden
    // folders, since QDir::Hidden is not asked for.
    const QFileInfoList subfolders =
        QDir(directory_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : subfolders) {
        auto *item = new QListWidgetItem(closedIcon, sub.fileName(), this);
        item->setData(PathRole, sub.absoluteFilePath());
        // After the chain loop, depth equals the chain's length, so subfolders sit one step to the
        // right of the open folder.
        item->setData(DepthRole, depth);
    }
}

void DirectoryListBox::open(QListWidgetItem *item)
{
    // A null item, from Enter with nothing current, is ignored.
    if (item)
        SetDirectory(item->data(PathRole).toString());
}

void DirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter open the current entry as a double click would, and are not passed to
    // QListWidget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
{
    // Single selection, so FileName has at most one file to return.
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::SetMask(const QString &mask)
{
    // Each setter reads the folder again at once.
    mask_ = mask;
    Update();
}

void FileListBox::SetDirectory(const QString &path)
{
    directory_ = path;
    Update();
}

void FileListBox::Update()
{
    clear();
    // QDir("") would mean the current folder; returning early keeps the list empty until a folder
    // is set.
    if (directory_.isEmpty())
        return;
    // Name filters match regardless of case, as the masks were written for.
    const QStringList names =
        QDir(directory_).entryList(QStringList{mask_}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    addItems(names);
}

QString FileListBox::FileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty() || directory_.isEmpty())
        return {};
    // Entries hold bare names, so the folder is joined back on.
    return QDir(directory_).filePath(selected.first()->text());
}
