/*
 * Draws and lays out the navigation bar. TNavBar is a scroll area whose content widget holds a
 * vertical layout ending in a stretch, and each group is inserted just before that stretch. A
 * group is a custom-painted header above a body widget whose layout holds the items. Clicking a
 * header toggles the group's expanded state, which hides or shows the body and repaints the
 * header. The header reads Expanded, Active and Collapsible from its group each time it paints, so
 * changing them only needs an update().
 */
#include "app/NavBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace {
// One quiet blue palette for the whole bar.
const QColor BarBackground(0xe4, 0xec, 0xf7);
const QColor Border(0x98, 0xb2, 0xd6);
const QColor HeaderTop(0xff, 0xff, 0xff);
const QColor HeaderBottom(0xcf, 0xde, 0xf3);
const QColor ActiveHeaderBottom(0xb9, 0xd0, 0xef);
const QColor HeaderText(0x15, 0x42, 0x8b);
const QColor BodyBackground(0xf7, 0xfa, 0xfe);
const QColor ItemText(0x1e, 0x39, 0x5b);
const QColor HoverFill(0xfd, 0xec, 0xb8);
const QColor HoverBorder(0xe6, 0xb8, 0x5c);
const QColor PressedFill(0xfb, 0xd7, 0x8a);
// These are the fixed heights that sizeHint returns for headers and items.
const int HeaderHeight = 26;
const int ItemHeight = 25;
}

// ---- header ----

class TNavBarHeader : public QAbstractButton {
public:
    explicit TNavBarHeader(TNavBarGroup *group)
        : QAbstractButton(group)
        , group_(group)
    {
        // Collapsible is fixed in the group's constructor, so the cursor is chosen once here.
        setCursor(group->Collapsible() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        // Without WA_Hover, entering or leaving would not repaint the header, and the hover
        // shading driven by underMouse() would go stale.
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {120, HeaderHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1 px border on pixel centres. When expanded, the bottom
        // edge moves out to height + 0.5 (26.5 for a height of 26), so the bottom stroke falls
        // outside the widget and is clipped where the body joins.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, group_->Expanded() ? 0.5 : -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 3, 3);
        if (group_->Expanded()) { // square lower corners where the body joins
            QPainterPath lower;
            // Joining the lower half of the rectangle to the rounded path fills in the two bottom
            // corners.
            lower.addRect(r.adjusted(0, r.height() / 2, 0, 0));
            path = path.united(lower);
        }
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        // Only collapsible headers react to clicks, so only they light up under the mouse.
        const bool hot = underMouse() && group_->Collapsible();
        fill.setColorAt(0, HeaderTop);
        // The active colour wins over hover.
        fill.setColorAt(1, group_->Active() ? ActiveHeaderBottom : (hot ? HeaderBottom.lighter(104) : HeaderBottom));
        p.fillPath(path, fill);
        p.setPen(Border);
        p.drawPath(path);

        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(HeaderText);
        // The 26 px kept free on the right is where the round fold button sits.
        p.drawText(rect().adjusted(9, 0, -26, 0), Qt::AlignVCenter | Qt::AlignLeft, group_->Caption());

        if (group_->Collapsible()) {
            // A round button with a double chevron: up to fold, down to unfold.
            const QPointF c(width() - 13.5, height() / 2.0);
            p.setPen(QPen(Border, 1));
            p.setBrush(hot ? QColor(0xff, 0xff, 0xff) : QColor(0xf4, 0xf8, 0xfd));
            p.drawEllipse(c, 7.5, 7.5);
            p.setPen(QPen(HeaderText, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // dir flips the chevrons. When expanded, dir is −1 and the two bands sit at cy + 2.8
            // and cy − 1.2 with their apex up; when folded they mirror with the apex down.
            const double dir = group_->Expanded() ? -1 : 1;
            for (double dy : {-2.2, 1.8}) {
                const double y = c.y() + dy * dir + (group_->Expanded() ? 0.6 : -0.6);
                const QPointF pts[3] = {{c.x() - 3, y - 1.5 * dir}, {c.x(), y + 1.5 * dir}, {c.x() + 3, y - 1.5 * dir}};
                p.drawPolyline(pts, 3);
            }
        }
    }

private:
    TNavBarGroup *group_;
};

// ---- item ----

TNavBarItem::TNavBarItem(const QString &caption, const QIcon &smallImage, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(caption);
    setIcon(smallImage);
    setIconSize({16, 16});
    setCursor(Qt::PointingHandCursor);
    // With TabFocus, items take focus from the Tab key but not from a click.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(caption);
}

QSize TNavBarItem::sizeHint() const
{
    // The width is the text's advance plus 44 px for the icon column and padding, so 60 px of text
    // gives a hint 104 px wide.
    return {34 + fontMetrics().horizontalAdvance(text()) + 10, ItemHeight};
}

void TNavBarItem::enterEvent(QEnterEvent *event)
{
    // Items track hover in their own flag rather than through WA_Hover; update() repaints with the
    // new state.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TNavBarItem::leaveEvent(QEvent *event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TNavBarItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This is inset 4.5 px sideways and 1.5 px vertically, so the highlight sits inside the bar
    // with crisp half-pixel edges.
    const QRectF r = QRectF(rect()).adjusted(4.5, 1.5, -4.5, -1.5);
    if (isDown() || hovered_) {
        p.setPen(HoverBorder);
        // The pressed fill takes precedence over hover.
        p.setBrush(isDown() ? PressedFill : HoverFill);
        p.drawRoundedRect(r, 3, 3);
    }
    if (hasFocus()) {
        p.setPen(QPen(HeaderText, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The dotted focus frame sits 1 px inside the hover frame, so both can show at once.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2, 2);
    }
    // This centres the 16 px icon vertically: at the item height of 25 the top is 4.
    const int iconTop = (height() - 16) / 2;
    icon().paint(&p, QRect(14, iconTop, 16, 16), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.setPen(isEnabled() ? ItemText : palette().color(QPalette::Disabled, QPalette::Text));
    QFont f = font();
    // The text is underlined only while hovered and enabled.
    f.setUnderline(hovered_ && isEnabled());
    p.setFont(f);
    p.drawText(rect().adjusted(38, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---- group ----

TNavBarGroup::TNavBarGroup(const QString &caption, bool collapsible, QWidget *parent)
    : QWidget(parent)
    , caption_(caption)
    , collapsible_(collapsible)
{
    header_ = new TNavBarHeader(this);
    header_->setText(caption);
    body_ = new QWidget(this);
    // The object name lets the "#body" stylesheet set in TNavBar::AddGroup reach the body alone
    // and not the items inside it.
    body_->setObjectName(QStringLiteral("body"));
    body_->setAutoFillBackground(true);
    QPalette bodyPalette = body_->palette();
    bodyPalette.setColor(QPalette::Window, BodyBackground);
    body_->setPalette(bodyPalette);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(1, 4, 1, 5);
    bodyLayout_->setSpacing(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(body_);

    // Clicking a non-collapsible header still lands here; SetExpanded ignores it.
    connect(header_, &QAbstractButton::clicked, this, [this] { SetExpanded(!expanded_); });
}

void TNavBarGroup::SetExpanded(bool expanded)
{
    // Returning early when nothing changes avoids a needless show/hide and repaint.
    if (!collapsible_ || expanded == expanded_)
        return;
    expanded_ = expanded;
    body_->setVisible(expanded);
    // The header's shape and chevron depend on expanded_, so it must repaint.
    header_->update();
}

void TNavBarGroup::setActive(bool active)
{
    // Nothing clears other groups here; AddGroup only ever activates the first group.
    active_ = active;
    header_->update();
}

TNavBarItem *TNavBarGroup::addItem(const QString &caption, const QIcon &smallImage)
{
    // Items are parented to the body, so they hide with it when the group folds.
    auto *item = new TNavBarItem(caption, smallImage, body_);
    bodyLayout_->addWidget(item);
    items_.append(item);
    return item;
}

// ---- bar ----

TNavBar::TNavBar(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::Box); // single border
    setFrameShadow(QFrame::Plain);
    // The content tracks the viewport width, and with the horizontal scroll bar off only vertical
    // scrolling remains.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    QPalette pal = content_->palette();
    pal.setColor(QPalette::Window, BarBackground);
    content_->setPalette(pal);
    layout_ = new QVBoxLayout(content_);
    layout_->setContentsMargins(7, 7, 7, 7);
    layout_->setSpacing(9);
    // The trailing stretch keeps the groups packed at the top.
    layout_->addStretch(1);
    setWidget(content_);

    QPalette framePalette = palette();
    // A plain Box frame is drawn in the WindowText colour, so this colours the bar's border.
    framePalette.setColor(QPalette::WindowText, Border);
    setPalette(framePalette);
}

TNavBarGroup *TNavBar::AddGroup(const QString &name, const QString &caption, bool collapsible)
{
    auto *group = new TNavBarGroup(caption, collapsible, content_);
    group->setObjectName(name);
    // The body's edge: a frame drawn around the items under the header.
    group->body_->setStyleSheet(QStringLiteral("#body { border: 1px solid %1; border-top: none; background: %2; }")
                                    .arg(Border.name(), BodyBackground.name()));
    // Inserting at count() − 1 keeps the stretch last: the first group goes in at 0, before the
    // lone stretch.
    layout_->insertWidget(layout_->count() - 1, group);
    groups_.append(group);
    if (groups_.size() == 1)
        group->setActive(true);
    return group;
}

TNavBarItem *TNavBar::AddItem(TNavBarGroup *group, const QString &name, const QString &caption, const QIcon &smallImage)
{
    TNavBarItem *item = group->addItem(caption, smallImage);
    item->setObjectName(name);
    return item;
}

TNavBarGroup *TNavBar::ActiveGroup() const
{
    // Returns the first active group, or nullptr when the bar has no groups.
    for (TNavBarGroup *group : groups_)
        if (group->Active())
            return group;
    return nullptr;
}
