/*
 * Provides the small widgets the cheque face draws itself. A digit grid holds place headings in
 * its first row and amount digits below them. A date button opens a calendar popup and emits
 * DateChanged only when the day really changes. A frame drawn over the face lets clicks pass
 * through, and a label paints its characters one under another. Two helpers refill a combo box
 * while keeping the typed text, and shrink a font until a text fits a given width.
 */
#include "entry/ChequeWidgets.h"

#include "core/Fonts.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

// ---- TDigitGrid ----

TDigitGrid::TDigitGrid(QWidget *parent)
    : QWidget(parent)
{
    // Cells are stored flat, row by row, so the cell at (col, row) has index row*ColCount+col.
    for (int i = 0; i < RowCount * ColCount; ++i)
        cells_ << QString();
    // One heading character per column fills row 0.
    const QString header = QStringLiteral("千百十万千百十元角分");
    for (int col = 0; col < ColCount; ++col)
        cells_[col] = header.at(col);
    setFocusPolicy(Qt::TabFocus);
}

QString TDigitGrid::Cell(int col, int row) const
{
    // Reading out of range gives an empty string, and SetCell ignores such writes.
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount)
        return {};
    return cells_.at(row * ColCount + col);
}

void TDigitGrid::SetCell(int col, int row, const QString &text)
{
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount)
        return;
    cells_[row * ColCount + col] = text;
    update();
}

void TDigitGrid::ClearRows(int fromRow)
{
    // fromRow is clamped at 0. ClearRows(1) empties the digits and keeps the headings.
    for (int row = qMax(0, fromRow); row < RowCount; ++row)
        for (int col = 0; col < ColCount; ++col)
            cells_[row * ColCount + col].clear();
    update();
}

void TDigitGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, ColCount * ColWidth, RowHeight), QColor(240, 240, 240));
    painter.setPen(Qt::black);
    // Lines are clipped to the widget, so the last line stays visible when the widget is smaller
    // than the grid.
    const int right = qMin(ColCount * ColWidth, width() - 1);
    const int bottom = qMin(RowCount * RowHeight, height() - 1);
    for (int col = 0; col <= ColCount; ++col)
        painter.drawLine(qMin(col * ColWidth, right), 0, qMin(col * ColWidth, right), bottom);
    for (int row = 0; row <= RowCount; ++row)
        painter.drawLine(0, qMin(row * RowHeight, bottom), right, qMin(row * RowHeight, bottom));
    for (int row = 0; row < RowCount; ++row) {
        // The heading row is drawn in bold sans at 11, the digit rows in Song at 13.
        painter.setFont(row == 0 ? SansFont(11, true) : SongFont(13));
        for (int col = 0; col < ColCount; ++col) {
            // Each cell is inset 1 pixel so its text stays off the grid lines.
            const QRect cell(col * ColWidth + 1, row * RowHeight + 1, ColWidth - 1, RowHeight - 1);
            painter.drawText(cell, Qt::AlignCenter, Cell(col, row));
        }
    }
}

// ---- TChequeDatePicker ----

namespace {
// The drop-down frame: closes on Escape as well as on a click elsewhere.
class CalendarPopup : public QFrame {
public:
    // As a Qt::Popup, the frame closes on a click outside it.
    explicit CalendarPopup(QWidget *owner)
        : QFrame(owner, Qt::Popup)
    {
        setFrameShape(QFrame::Box);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QFrame::keyPressEvent(event);
    }
};
}

TChequeDatePicker::TChequeDatePicker(QWidget *parent)
    : QWidget(parent)
    , date_(QDate::currentDate())
{
    // Strong focus lets both Tab and a click give the button the keyboard, which keyPressEvent
    // needs.
    setFocusPolicy(Qt::StrongFocus);
}

void TChequeDatePicker::SetDate(const QDate &date)
{
    // An invalid date is ignored. SetDate never emits DateChanged.
    if (date.isValid())
        date_ = date;
}

QCalendarWidget *TChequeDatePicker::Calendar()
{
    // The popup and calendar are built on first use and then reused.
    if (!popup_) {
        popup_ = new CalendarPopup(this);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("dtpCalendar"));
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        auto *layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(calendar_);
        // A click or Enter on a day picks it, as the drop-down of a date picker does.
        connect(calendar_, &QCalendarWidget::clicked, this, &TChequeDatePicker::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &TChequeDatePicker::pick);
    }
    return calendar_;
}

bool TChequeDatePicker::IsCalendarVisible() const
{
    return popup_ && popup_->isVisible();
}

void TChequeDatePicker::ShowCalendar()
{
    QCalendarWidget *calendar = Calendar();
    calendar->setSelectedDate(date_);
    // The size is settled before positioning, because the popup's width decides its left edge.
    popup_->adjustSize();
    // Below the button, right edges aligned, as a drop-down opens.
    const QPoint below = mapToGlobal(QPoint(width(), height()));
    // For example, if the button's bottom right corner is at global x 500 and the popup is 250
    // wide, the popup's left edge goes to 250.
    popup_->move(below.x() - popup_->width(), below.y());
    popup_->show();
    // A popup focus reason lets the form's filter treat this as no leaving of the field.
    calendar->setFocus(Qt::PopupFocusReason);
}

void TChequeDatePicker::HideCalendar()
{
    if (popup_)
        popup_->hide();
}

void TChequeDatePicker::pick(const QDate &date)
{
    HideCalendar();
    // Focus returns to the button with the same popup reason.
    setFocus(Qt::PopupFocusReason);
    // An invalid day, or the day already shown, closes the popup without a signal.
    if (!date.isValid() || date == date_)
        return;
    date_ = date;
    Q_EMIT DateChanged(date_);
}

void TChequeDatePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = rect();
    // The button is drawn pressed while the calendar is open.
    if (IsCalendarVisible())
        button.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    // The arrow is inset from the bevel.
    arrow.rect = rect().adjusted(5, 6, -5, -6);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void TChequeDatePicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        ShowCalendar();
}

void TChequeDatePicker::keyPressEvent(QKeyEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
        ShowCalendar();
        return;
    case Qt::Key_Down:
        if (alt) {
            ShowCalendar();
            return;
        }
        // Down moves one day earlier and Up one day later, through pick, so each step emits
        // DateChanged.
        pick(date_.addDays(-1));
        return;
    case Qt::Key_Up:
        pick(date_.addDays(1));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---- TChequeShape ----

TChequeShape::TChequeShape(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to the controls beneath the frame, and it never takes the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TChequeShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- TVerticalLabel ----

TVerticalLabel::TVerticalLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

void TVerticalLabel::paintEvent(QPaintEvent *)
{
    const QString chars = text();
    if (chars.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The height is split evenly: 60 pixels with 3 characters gives a 20-pixel band for each.
    const qreal step = qreal(height()) / chars.size();
    for (int i = 0; i < chars.size(); ++i)
        painter.drawText(QRectF(0, i * step, width(), step), Qt::AlignCenter, chars.mid(i, 1));
}

void ReplaceComboItems(QComboBox *box, const QStringList &items)
{
    // The typed text is saved before clear() removes it. findText gives -1 when the text is not in
    // the list, and setEditText then restores the text anyway.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(box->findText(typed));
    box->setEditText(typed);
}

QFont FittingFont(QFont font, const QString &text, qreal room, int smallestPixelSize)
{
    // This needs a font sized in pixels. For one sized in points, pixelSize() is -1 and the font
    // is returned unchanged.
    while (font.pixelSize() > smallestPixelSize && QFontMetricsF(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
