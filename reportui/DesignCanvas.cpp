/*
 * Draws the report page being designed, at a zoom, inside a grey border, and turns mouse and key
 * input into edits of the DesignDocument. Object and band geometry is kept in page pixels
 * (units::MmToPx at zoom 1); ToPage and ToWidget convert between those and widget pixels. A mouse
 * drag goes through three steps: the press picks a mode (moving, resizing by one of eight handles,
 * or rubber-band selecting), each move changes only preview state (dragDelta_, resizeRect_, band_)
 * that ObjectRectOnPage and paintEvent read, and the release writes the result to the document
 * once. Document changes resize and repaint the canvas through Relayout.
 */
#include "reportui/DesignCanvas.h"

#include "report/Render.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int Border = 20; // grey space around the page, in widget pixels
// The side of a handle square in widget pixels; handles keep this size at every zoom.
constexpr double HandleSize = 6;
} // namespace

// Strong focus lets the canvas receive arrow keys after a click, and mouse tracking delivers moves
// with no button held for the hover cursor and tooltip. Selection changes only repaint, while
// document changes may change the page size and so go through Relayout.
DesignCanvas::DesignCanvas(DesignDocument &doc, QWidget *parent)
    : QWidget(parent)
    , doc_(doc)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    connect(&doc_, &DesignDocument::Changed, this, &DesignCanvas::Relayout);
    connect(&doc_, &DesignDocument::SelectionChanged, this, qOverload<>(&QWidget::update));
    Relayout();
}

// Zoom is clamped to the range 0.25 to 4, so SetZoom(8) gives 4 and SetZoom(0.1) gives 0.25.
void DesignCanvas::SetZoom(double zoom)
{
    zoom_ = qBound(0.25, zoom, 4.0);
    Relayout();
}

void DesignCanvas::Relayout()
{
    // The canvas sizes itself to its own hint, so a change of page size or zoom grows or shrinks
    // the widget.
    resize(sizeHint());
    update();
}

QSize DesignCanvas::sizeHint() const
{
    // The cast lets this const method call Page(); with no page, an A4 size of 210 x 297 mm is
    // used.
    const ReportPage *page = const_cast<DesignDocument &>(doc_).Page();
    const QSizeF mm = page ? QSizeF(page->widthMm, page->heightMm) : QSizeF(210, 297);
    return QSize(qCeil(units::MmToPx(mm.width()) * zoom_) + 2 * Border,
                 qCeil(units::MmToPx(mm.height()) * zoom_) + 2 * Border);
}

// For example, at zoom 2 the widget point (120, 60) becomes the page point ((120 - 20) / 2, (60 -
// 20) / 2) = (50, 20); ToWidget reverses this exactly.
QPointF DesignCanvas::ToPage(const QPointF &widget) const
{
    return (widget - QPointF(Border, Border)) / zoom_;
}

QPointF DesignCanvas::ToWidget(const QPointF &page) const
{
    return page * zoom_ + QPointF(Border, Border);
}

// Adds the object's origin from OriginOf to its rect to get page coordinates. During a drag,
// selected objects are shown where the drag would put them: shifted by dragDelta_, or, for a
// single-object resize, at resizeRect_ normalized so that crossed edges still give a positive
// size. An unknown name gives an empty rect.
QRectF DesignCanvas::ObjectRectOnPage(const QString &name) const
{
    const ReportObject *o = doc_.Object(name);
    if (!o)
        return {};
    QRectF r = o->rect.translated(doc_.OriginOf(name));
    if (doc_.Selection().contains(name)) {
        if (mode_ == Mode::Moving)
            r.translate(dragDelta_);
        else if (mode_ == Mode::Resizing && doc_.Selection().size() == 1)
            r = resizeRect_.translated(doc_.OriginOf(name)).normalized();
    }
    return r;
}

// Takes a rect in widget pixels and returns eight handles in the order top-left, top-middle,
// top-right, right-middle, bottom-right, bottom-middle, bottom-left, left-middle; mouseMoveEvent
// picks edges and cursors by these indexes.
QList<QRectF> DesignCanvas::HandleRects(const QRectF &r) const
{
    const double h = HandleSize;
    const QPointF points[8] = {r.topLeft(),     QPointF(r.center().x(), r.top()),
                               r.topRight(),    QPointF(r.right(), r.center().y()),
                               r.bottomRight(), QPointF(r.center().x(), r.bottom()),
                               r.bottomLeft(),  QPointF(r.left(), r.center().y())};
    QList<QRectF> rects;
    for (const QPointF &p : points)
        rects << QRectF(p.x() - h / 2, p.y() - h / 2, h, h);
    return rects;
}

// Only a single selection has handles. Each hit area is widened by 2 px on every side to 10 x 10,
// and where handles overlap on a tiny object the lowest index wins.
int DesignCanvas::HandleAt(const QPointF &widget) const
{
    if (doc_.Selection().size() != 1)
        return -1;
    const QRectF r = ObjectRectOnPage(doc_.Selection().first());
    const QList<QRectF> handles = HandleRects(QRectF(ToWidget(r.topLeft()), r.size() * zoom_));
    for (int i = 0; i < handles.size(); ++i)
        if (handles[i].adjusted(-2, -2, 2, 2).contains(widget))
            return i;
    return -1;
}

// Paints from back to front: grey background, white paper, margin frame, bands, objects, selection
// frames and handles, then the rubber band.
void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x90, 0x90, 0x90));
    ReportPage *page = doc_.Page();
    if (!page)
        return;
    const double ppm = units::PixelsPerMm * zoom_; // widget pixels per millimetre
    const QRectF paper(Border, Border, units::MmToPx(page->widthMm) * zoom_, units::MmToPx(page->heightMm) * zoom_);
    painter.fillRect(paper, Qt::white);
    // Margins and bands.
    QPen dashed(QColor(0x60, 0x90, 0xd0), 1, Qt::DashLine);
    painter.setPen(dashed);
    // Margins are in millimetres and scale by ppm; the frame is drawn only when the margins change
    // the rect.
    const QRectF inner = paper.adjusted(page->leftMargin * ppm, page->topMargin * ppm, -page->rightMargin * ppm,
                                        -page->bottomMargin * ppm);
    if (inner != paper)
        painter.drawRect(inner);
    for (const ReportBand &band : page->bands) {
        // Band top and height are in page pixels and scale by zoom alone, measured from the top of
        // the area inside the margins.
        const QRectF r(inner.left(), inner.top() + band.top * zoom_, inner.width(), band.height * zoom_);
        painter.fillRect(r, QColor(0xf0, 0xf4, 0xfa));
        painter.setPen(dashed);
        painter.drawRect(r);
        painter.setPen(QColor(0x60, 0x90, 0xd0));
        painter.drawText(r.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, band.name);
    }
    // Objects with their texts as written, so the expressions show.
    for (const QString &name : doc_.ObjectNames()) {
        const ReportObject *o = doc_.Object(name);
        const QRectF pageRect = ObjectRectOnPage(name);
        const QRectF r(ToWidget(pageRect.topLeft()), pageRect.size() * zoom_);
        const QImage picture = Picture(*o);
        // Objects are drawn with o->text as written, not evaluated.
        DrawObject(painter, *o, o->text, picture, r, ppm);
        if (o->kind == ReportObject::Kind::Text) {
            // The dotted outline shows where a text cell is even when it has no border: grey if
            // printable, reddish if not.
            painter.setPen(QPen(o->printable ? QColor(0xa0, 0xa0, 0xa0) : QColor(0xe0, 0x80, 0x80), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    // Selection.
    for (const QString &name : doc_.Selection()) {
        const QRectF pageRect = ObjectRectOnPage(name);
        const QRectF r(ToWidget(pageRect.topLeft()), pageRect.size() * zoom_);
        painter.setPen(QPen(QColor(0x20, 0x60, 0xe0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        if (doc_.Selection().size() == 1) {
            painter.setBrush(QColor(0x20, 0x60, 0xe0));
            for (const QRectF &h : HandleRects(r))
                painter.drawRect(h);
        }
    }
    if (mode_ == Mode::Selecting) {
        painter.setPen(QPen(QColor(0x20, 0x60, 0xe0), 1, Qt::DashLine));
        painter.setBrush(QColor(0x20, 0x60, 0xe0, 0x20));
        painter.drawRect(QRectF(ToWidget(band_.topLeft()), band_.size() * zoom_));
    }
}

// Caches decoded pictures per object name, together with the bytes they came from. The image is
// decoded again when the bytes differ, or when the last decode gave a null image from non-empty
// bytes; objects that are not pictures give a null image.
QImage DesignCanvas::Picture(const ReportObject &object) const
{
    if (object.kind != ReportObject::Kind::Picture)
        return {};
    auto &cached = pictures_[object.name];
    if (cached.first != object.image || (cached.second.isNull() && !object.image.isEmpty()))
        cached = {object.image, QImage::fromData(object.image)};
    return cached.second;
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF page = ToPage(event->position());
    pressPage_ = page;
    dragDelta_ = {};
    // A handle of the single selected object wins over whatever lies under it; resizeRect_ starts
    // as the stored rect, without the origin, which is the form later passed to SetGeometry.
    handle_ = HandleAt(event->position());
    if (handle_ >= 0) {
        mode_ = Mode::Resizing;
        resizeRect_ = doc_.Object(doc_.Selection().first())->rect;
        return;
    }
    const QString hit = doc_.ObjectAt(page);
    const bool adds = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // A press on empty page, or on an object not among the foreground names, starts a rubber band;
    // bandStart_ keeps what was hit so that a plain click can still select it.
    if (!doc_.ForegroundObjectNames().contains(hit)) {
        mode_ = Mode::Selecting;
        band_ = QRectF(page, page);
        bandStart_ = hit;
        bandAdds_ = adds;
        return;
    }
    // Ctrl or Shift toggles the hit object in the selection and starts no drag.
    if (adds) {
        QStringList selection = doc_.Selection();
        if (selection.contains(hit))
            selection.removeAll(hit);
        else if (!hit.isEmpty())
            selection << hit;
        doc_.SetSelection(selection);
        mode_ = Mode::None;
        return;
    }
    // Pressing on an object that is already selected keeps a multiple selection, so the whole
    // group moves.
    if (!doc_.Selection().contains(hit))
        doc_.Select(hit);
    mode_ = Mode::Moving;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF page = ToPage(event->position());
    if (mode_ == Mode::Moving) {
        // Whole pixels, as the arrow keys move.
        const QPointF d = page - pressPage_;
        // The delta is rounded to whole page pixels, so a drag of (3.6, -1.2) gives (4, -1).
        dragDelta_ = QPointF(qRound(d.x()), qRound(d.y()));
        update();
    } else if (mode_ == Mode::Selecting) {
        band_ = QRectF(pressPage_, page).normalized();
        update();
    } else if (mode_ == Mode::Resizing) {
        // The object can go while the button is held (Delete, or undo by its shortcut).
        const ReportObject *o = doc_.Selection().size() == 1 ? doc_.Object(doc_.Selection().first()) : nullptr;
        if (!o) {
            mode_ = Mode::None;
            update();
            return;
        }
        // The rect is rebuilt from the stored one and the total offset since the press at every
        // move, rather than added up step by step. For example, handle 4 dragged by (10, 5) turns
        // (0, 0, 50 x 20) into (0, 0, 60 x 25).
        QRectF r = o->rect;
        const QPointF d(qRound(page.x() - pressPage_.x()), qRound(page.y() - pressPage_.y()));
        if (handle_ == 0 || handle_ == 6 || handle_ == 7)
            r.setLeft(r.left() + d.x());
        if (handle_ == 2 || handle_ == 3 || handle_ == 4)
            r.setRight(r.right() + d.x());
        if (handle_ == 0 || handle_ == 1 || handle_ == 2)
            r.setTop(r.top() + d.y());
        if (handle_ == 4 || handle_ == 5 || handle_ == 6)
            r.setBottom(r.bottom() + d.y());
        resizeRect_ = r;
        update();
    } else {
        // With no button held, the cursor shows the resize direction over a handle, the move
        // cursor over any object, and the arrow elsewhere.
        const int h = HandleAt(event->position());
        static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                                  Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                  Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        const QString hit = doc_.ObjectAt(page);
        setCursor(h >= 0 ? shapes[h] : hit.isEmpty() ? Qt::ArrowCursor : Qt::SizeAllCursor);
        const ReportObject *o = doc_.Object(hit);
        setToolTip(o ? o->name + u'\n' + o->text : QString()); // the whole text of a small cell
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // mode_ is cleared before the document is changed, so anything the change triggers sees no
    // drag in progress.
    const Mode mode = mode_;
    mode_ = Mode::None;
    // A click without movement leaves dragDelta_ null, and the document is left untouched.
    if (mode == Mode::Moving && !dragDelta_.isNull())
        doc_.MoveSelection(dragDelta_);
    else if (mode == Mode::Resizing && doc_.Selection().size() == 1)
        doc_.SetGeometry(doc_.Selection().first(), resizeRect_.normalized());
    else if (mode == Mode::Selecting)
        SelectWithBand();
    dragDelta_ = {};
    update();
}

// Finishes a rubber band on release. A band smaller than 3 widget pixels each way counts as a
// click: at zoom 0.5, a band of 5 x 4 page pixels is 2.5 x 2 widget pixels. With Ctrl or Shift,
// the objects meeting the band are appended to the current selection without duplicates, and a
// click changes nothing; otherwise they replace the selection.
void DesignCanvas::SelectWithBand()
{
    // A click without a drag selects what it hit: the background, or nothing.
    const bool click = band_.width() * zoom_ < 3 && band_.height() * zoom_ < 3;
    QStringList selection = bandAdds_ ? doc_.Selection() : QStringList();
    if (click) {
        if (!bandAdds_)
            doc_.Select(bandStart_);
        return;
    }
    for (const QString &name : doc_.ObjectsMeeting(band_))
        if (!selection.contains(name))
            selection << name;
    doc_.SetSelection(selection);
}

// Double-clicking any object, in the foreground or not, only emits the request to edit its text.
void DesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!doc_.ObjectAt(ToPage(event->position())).isEmpty())
        Q_EMIT EditTextRequested();
}

// Arrow keys move the selection by 0.1 mm, or 1 mm with Shift, converted to page pixels. With Ctrl
// they resize the one selected object instead, with Left and Up shrinking it and width and height
// kept at least 1 page pixel. Delete removes the selection, and other keys go to QWidget.
void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        doc_.SelectAll();
        return;
    }
    QPointF delta;
    switch (event->key()) {
    case Qt::Key_Left:
        delta = {-1, 0};
        break;
    case Qt::Key_Right:
        delta = {1, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -1};
        break;
    case Qt::Key_Down:
        delta = {0, 1};
        break;
    case Qt::Key_Delete:
        doc_.DeleteSelection();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const bool coarse = event->modifiers() & Qt::ShiftModifier;
    delta *= units::MmToPx(coarse ? 1.0 : 0.1);
    // With Ctrl held and zero or several objects selected, nothing happens, but the key is still
    // consumed.
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with an arrow: resize the single selected object.
        if (doc_.Selection().size() == 1) {
            QRectF r = doc_.Object(doc_.Selection().first())->rect;
            r.setWidth(qMax(1.0, r.width() + delta.x()));
            r.setHeight(qMax(1.0, r.height() + delta.y()));
            doc_.SetGeometry(doc_.Selection().first(), r);
        }
        return;
    }
    doc_.MoveSelection(delta, true);
}
