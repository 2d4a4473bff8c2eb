#pragma once
// A grouped navigation side bar: captioned groups stacked from top to bottom, each
// with a header that folds it and a list of items with a small picture. Items are
// buttons: connect to their clicked() signal.
#include <QAbstractButton>
#include <QIcon>
#include <QList>
#include <QScrollArea>

class QVBoxLayout;
class TNavBarGroup;

// One clickable entry of a group: small picture and caption.
class TNavBarItem : public QAbstractButton {
    Q_OBJECT
public:
    TNavBarItem(const QString &caption, const QIcon &smallImage, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    bool hovered_ = false;
};

// A group: its header and, while expanded, its items.
class TNavBarGroup : public QWidget {
    Q_OBJECT
public:
    TNavBarGroup(const QString &caption, bool collapsible, QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    bool Collapsible() const { return collapsible_; }
    bool Expanded() const { return expanded_; }
    // Folds or unfolds the group; a group that cannot be collapsed stays open.
    void SetExpanded(bool expanded);
    bool Active() const { return active_; }
    QList<TNavBarItem *> Items() const { return items_; }
    QAbstractButton *Header() const { return header_; }

private:
    friend class TNavBar;
    friend class TNavBarHeader;
    TNavBarItem *addItem(const QString &caption, const QIcon &smallImage);
    void setActive(bool active);

    QString caption_;
    bool collapsible_;
    bool expanded_ = true;
    bool active_ = false;
    QAbstractButton *header_;
    QWidget *body_;
    QVBoxLayout *bodyLayout_;
    QList<TNavBarItem *> items_;
};

class TNavBar : public QScrollArea {
    Q_OBJECT
public:
    explicit TNavBar(QWidget *parent = nullptr);

    // Appends a group; name becomes its objectName. The first group is the active one.
    TNavBarGroup *AddGroup(const QString &name, const QString &caption, bool collapsible = true);
    // Appends an item to group; name becomes its objectName.
    TNavBarItem *AddItem(TNavBarGroup *group, const QString &name, const QString &caption, const QIcon &smallImage);

    QList<TNavBarGroup *> Groups() const { return groups_; }
    TNavBarGroup *ActiveGroup() const;

private:
    QWidget *content_;
    QVBoxLayout *layout_;
    QList<TNavBarGroup *> groups_;
};
