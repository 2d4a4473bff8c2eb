#pragma once
// The small controls of the cheque face that the toolkit does not have as such: the
// digit grid, the date picker that is only its drop-down button, the drawn outlines and
// the notice that reads top to bottom.
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCalendarWidget;
class QFrame;

// A grid of ten columns by two rows: a fixed header row with the place names and one
// row of single characters, every cell 17 by 20 pixels with black lines. It shows no
// selection, cannot be edited and never scrolls.
class TDigitGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int ColCount = 10;
    static constexpr int RowCount = 2;
    static constexpr int ColWidth = 17;
    static constexpr int RowHeight = 20;

    explicit TDigitGrid(QWidget *parent = nullptr);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString &text);
    // Empties every row from `fromRow` down; the header row stays when fromRow is 1.
    void ClearRows(int fromRow);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList cells_; // row-major, RowCount * ColCount
};

// The issue date control: a drop-down button only, which opens a calendar. Up and Down
// change the date by a day; Space, F4 and Alt+Down open the calendar.
class TChequeDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit TChequeDatePicker(QWidget *parent = nullptr);

    QDate Date() const { return date_; }
    // Sets the date without emitting DateChanged (as code, not the user, changed it).
    void SetDate(const QDate &date);

    void ShowCalendar();
    void HideCalendar();
    // The calendar of the drop-down; created on first use.
    QCalendarWidget *Calendar();
    bool IsCalendarVisible() const;

Q_SIGNALS:
    // The user picked a date.
    void DateChanged(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(const QDate &date);

    QDate date_;
    QPointer<QFrame> popup_;
    QCalendarWidget *calendar_ = nullptr;
};

// A rectangle outline (or, one pixel wide, a rule) drawn with a black pen.
class TChequeShape : public QWidget {
    Q_OBJECT
public:
    explicit TChequeShape(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label whose characters stand one under the other, spread evenly over its height.
class TVerticalLabel : public QLabel {
    Q_OBJECT
public:
    explicit TVerticalLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// font made smaller, a pixel at a time down to smallestPixelSize, until text fits in room
// pixels: a long value is seen whole rather than cut at its box.
QFont FittingFont(QFont font, const QString &text, qreal room, int smallestPixelSize);

class QComboBox;
// Replaces the items of an editable combo box with items, keeping the text typed in it
// (the item of that text, if any, becomes the current one).
void ReplaceComboItems(QComboBox *box, const QStringList &items);
