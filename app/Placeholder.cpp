/*
 * Shows a centred card with the caption, a short note and a close button. It stands in for an
 * unregistered work form in the work area. The close button first asks the WorkArea to drop the
 * tab named by the window title, then closes the widget, which deletes itself.
 */
#include "app/Placeholder.h"

#include "kit/WorkArea.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPlaceholder::TfrmPlaceholder(const QString &caption, WorkArea &workArea, QWidget *parent)
    : QWidget(parent)
    , workArea_(workArea)
{
    // The window title carries the caption, and btnCloseClick later uses it to find its tab.
    setWindowTitle(caption);
    // The widget is freed on close, so nothing may use it after btnCloseClick returns.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *card = new QFrame(this);
    card->setFrameShape(QFrame::StyledPanel);
    card->setMinimumWidth(360);

    auto *title = new QLabel(caption, card);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *note = new QLabel(QStringLiteral("此功能尚未安装。"), card);
    note->setAlignment(Qt::AlignCenter);

    btnClose = new QPushButton(QStringLiteral("关闭"), card);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setMinimumWidth(75);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPlaceholder::btnCloseClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    buttons->addStretch(1);

    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(30, 24, 30, 20);
    cardLayout->setSpacing(14);
    cardLayout->addWidget(title);
    cardLayout->addWidget(note);
    cardLayout->addLayout(buttons);

    auto *outer = new QVBoxLayout(this);
    // Stretches of 2 above and 3 below place the card a little above the vertical centre.
    outer->addStretch(2);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(3);
}

void TfrmPlaceholder::btnCloseClick()
{
    // The tab is removed while the caption is still at hand, before close() deletes the widget.
    workArea_.RemoveFormTab(windowTitle());
    close();
}
