/*
 * Implements the designer's undo commands and the document they edit. Each public edit builds a
 * command and pushes it onto undo_; the stack then runs its redo, which touches the layout only
 * through ReplaceObject, SetRects, Take and Insert, each of which emits Changed. Commands keep
 * object names and by-value copies of objects, not pointers into the lists, and every lookup is a
 * fresh search over the first page's own objects and then each band's. A handler on the stack's
 * index removes selected names that no longer exist after any push, undo or redo.
 */
#include "reportui/DesignDocument.h"

#include "report/ReportFile.h"
#include "reportui/DesignCommands.h"

#include <QRegularExpression>

#include <cmath>

namespace {
// Turns the UTF-8 literals used for undo texts into a QString; no translation lookup takes place.
QString Tr(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

// ---- Commands ----

MoveObjectsCommand::MoveObjectsCommand(DesignDocument &doc, const QStringList &names, const QPointF &delta, bool nudge)
    : doc_(doc)
    , names_(names)
    , delta_(delta)
    , nudge_(nudge)
{
    // before_ gets one rectangle per name, in the same order, and an empty one for a name not
    // found, so index i of names_ and of before_ always refer to the same object when SetRects
    // pairs them.
    for (const QString &name : names_) {
        const ReportObject *o = doc_.Object(name);
        before_ << (o ? o->rect : QRectF());
    }
    setText(Tr("移动%1").arg(doc_.Describe(names_)));
}

void MoveObjectsCommand::redo()
{
    QList<QRectF> moved;
    // Each redo starts again from before_ rather than from the current rectangles, so redo after
    // undo lands on exactly the same place; Tidy strips the binary noise that the addition leaves.
    for (const QRectF &r : before_)
        moved << DesignDocument::Tidy(r.translated(delta_));
    doc_.SetRects(names_, moved);
}

void MoveObjectsCommand::undo()
{
    doc_.SetRects(names_, before_);
}

bool MoveObjectsCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack only calls this for a command with the same id, which here means another nudge,
    // so the cast holds. The same names in the same order merge by adding deltas: two 0.1 mm
    // presses become one command of 0.2 mm whose before_ is still the rectangles from before the
    // first press.
    const auto *move = static_cast<const MoveObjectsCommand *>(other);
    if (move->names_ != names_)
        return false;
    delta_ += move->delta_;
    return true;
}

ChangeObjectCommand::ChangeObjectCommand(DesignDocument &doc, const ReportObject &before, const ReportObject &after,
                                         const QString &what, const QString &mergeKey)
    : doc_(doc)
    , before_(before)
    , after_(after)
    , mergeKey_(mergeKey)
{
    setText(what);
}

bool ChangeObjectCommand::mergeWith(const QUndoCommand *other)
{
    const auto *change = static_cast<const ChangeObjectCommand *>(other);
    // A merge needs the same key and a next change that starts from the object as this one leaves
    // it, looked up by its name after the change, so a rename in between starts a new step. The
    // merged step keeps the first before_ and takes the latest after_.
    if (change->mergeKey_ != mergeKey_ || change->before_.name != after_.name)
        return false;
    after_ = change->after_;
    return true;
}

AddObjectCommand::AddObjectCommand(DesignDocument &doc, const DesignDocument::Place &place, const ReportObject &object)
    : doc_(doc)
    , place_(place)
    , object_(object)
{
    setText(Tr("添加%1").arg(DesignDocument::Label(object)));
}

void AddObjectCommand::undo()
{
    ReportObject removed;
    // Removes the object by name wherever it sits now; the taken copy is not needed because
    // object_ already holds it.
    doc_.Take(object_.name, &removed);
}

RemoveObjectCommand::RemoveObjectCommand(DesignDocument &doc, const QString &name, QUndoCommand *parent)
    : QUndoCommand(parent)
    , doc_(doc)
{
    // The object is copied here, before any redo, so both the label and what undo puts back come
    // from the object as it was; an unknown name leaves a default object.
    if (const ReportObject *o = doc.Object(name))
        object_ = *o;
    setText(Tr("删除%1").arg(DesignDocument::Label(object_)));
}

// ---- Document ----

DesignDocument::DesignDocument(Report &report, QObject *parent)
    : QObject(parent)
    , report_(report)
{
    // Runs after every push, undo and redo, since each of them changes the stack index;
    // SelectionChanged fires only when a name was actually dropped.
    connect(&undo_, &QUndoStack::indexChanged, this, [this] {
        // Drop selected names that no longer exist (after undoing an add, say).
        QStringList kept;
        for (const QString &name : selection_)
            if (Find(name))
                kept << name;
        if (kept != selection_) {
            selection_ = kept;
            Q_EMIT SelectionChanged();
        }
    });
}

ReportPage *DesignDocument::Page()
{
    // Only the first page is designed, and it is looked up on each call, so callers get nullptr
    // for as long as the layout has no pages.
    return report_.Layout().pages.isEmpty() ? nullptr : &report_.Layout().pages.first();
}

ReportObject *DesignDocument::Find(const QString &name, Place *place)
{
    ReportPage *page = Page();
    // An empty name never matches. The page's own objects are searched before the bands, in order,
    // and the first match wins; place gets band -1 for a page object.
    if (!page || name.isEmpty())
        return nullptr;
    for (int i = 0; i < page->objects.size(); ++i)
        if (page->objects[i].name == name) {
            if (place)
                *place = {-1, i};
            return &page->objects[i];
        }
    for (int b = 0; b < page->bands.size(); ++b)
        for (int i = 0; i < page->bands[b].objects.size(); ++i)
            if (page->bands[b].objects[i].name == name) {
                if (place)
                    *place = {b, i};
                return &page->bands[b].objects[i];
            }
    return nullptr;
}

const ReportObject *DesignDocument::Find(const QString &name, Place *place) const
{
    return const_cast<DesignDocument *>(this)->Find(name, place);
}

const ReportObject *DesignDocument::Object(const QString &name) const
{
    return Find(name);
}

QPointF DesignDocument::OriginOf(const QString &name) const
{
    Place place;
    const ReportObject *o = Find(name, &place);
    const ReportPage *page = const_cast<DesignDocument *>(this)->Page();
    if (!o || !page)
        return {};
    // Stored rectangles are relative to the page margins, converted here from millimetres; a band
    // object is offset further by its band's top.
    const QPointF margins(units::MmToPx(page->leftMargin), units::MmToPx(page->topMargin));
    if (place.band < 0)
        return margins;
    return QPointF(margins.x(), margins.y() + page->bands[place.band].top);
}

QStringList DesignDocument::ObjectNames() const
{
    QStringList names;
    const ReportPage *page = const_cast<DesignDocument *>(this)->Page();
    if (!page)
        return names;
    for (const ReportObject &o : page->objects)
        names << o.name;
    for (const ReportBand &band : page->bands)
        for (const ReportObject &o : band.objects)
            names << o.name;
    return names;
}

QString DesignDocument::ObjectAt(const QPointF &pagePx) const
{
    // Names are walked from last to first so that the last drawn, topmost object wins. Each
    // rectangle is grown by one pixel on every side so that a zero-height line can still be hit: a
    // line at y 50 takes clicks from 49 to 51.
    const QStringList names = ObjectNames();
    // Text objects before pictures, so that a field over the background picture is found.
    for (bool pictures : {false, true})
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            const ReportObject *o = Find(*it);
            if ((o->kind == ReportObject::Kind::Picture) != pictures)
                continue;
            if (o->rect.translated(OriginOf(*it)).adjusted(-1, -1, 1, 1).contains(pagePx))
                return *it;
        }
    return {};
}

QStringList DesignDocument::ForegroundObjectNames() const
{
    QStringList names = ObjectNames();
    names.removeIf([this](const QString &name) {
        const ReportObject *o = Find(name);
        // Only pictures that don't print are dropped; printable pictures and every text object
        // stay.
        return o->kind == ReportObject::Kind::Picture && !o->printable;
    });
    return names;
}

QStringList DesignDocument::ObjectsMeeting(const QRectF &pagePx) const
{
    QStringList names = ForegroundObjectNames();
    names.removeIf(
        [&](const QString &name) { return !Find(name)->rect.translated(OriginOf(name)).intersects(pagePx); });
    return names;
}

void DesignDocument::SelectAll()
{
    SetSelection(ForegroundObjectNames());
}

QString DesignDocument::UniqueName(const QString &prefix) const
{
    const QStringList names = ObjectNames();
    // Tries prefix1, prefix2 and so on and returns the first one not in use: with Memo1 and Memo2
    // taken it gives Memo3. The loop ends because the list of names is finite.
    for (int i = 1;; ++i) {
        const QString name = prefix + QString::number(i);
        if (!names.contains(name))
            return name;
    }
}

QString DesignDocument::Label(const ReportObject &object)
{
    static const QRegularExpression field(QStringLiteral(R"re(\.\s*"([^"]+)")re")); // 票据数据."金额"
    constexpr int Longest = 12;
    QString label = object.dataField;
    // A bound data field wins; otherwise the pattern takes a quoted field after a dot, so a text
    // Set."Field" gives Field.
    if (label.isEmpty())
        label = field.match(object.text).captured(1);
    if (label.isEmpty()) {
        // Whitespace runs collapse first; a longer text keeps its first 11 characters plus an
        // ellipsis, 12 in all.
        label = object.text.simplified();
        if (label.size() > Longest)
            label = label.left(Longest - 1) + u'…';
    }
    if (label.isEmpty())
        label = object.name;
    return u'“' + label + u'”';
}

QString DesignDocument::Describe(const QStringList &names) const
{
    const ReportObject *first = names.isEmpty() ? nullptr : Find(names.first());
    const QString label = first ? Label(*first) : QString();
    // One name gives its label alone; three give “金额”等 3 个对象, which names only the first. An empty
    // list gives an empty string.
    return names.size() > 1 ? Tr("%1等 %2 个对象").arg(label, QString::number(names.size())) : label;
}

void DesignDocument::SetSelection(const QStringList &names)
{
    QStringList valid;
    // Unknown names and repeats are dropped, keeping the order of first occurrence; nothing is
    // emitted when the result equals the current selection.
    for (const QString &name : names)
        if (Find(name) && !valid.contains(name))
            valid << name;
    if (valid == selection_)
        return;
    selection_ = valid;
    Q_EMIT SelectionChanged();
}

void DesignDocument::MoveSelection(const QPointF &deltaPx, bool nudge)
{
    // An empty selection or a zero delta pushes nothing, so no empty undo step appears.
    if (selection_.isEmpty() || deltaPx.isNull())
        return;
    undo_.push(new MoveObjectsCommand(*this, selection_, deltaPx, nudge));
}

void DesignDocument::ShiftObjects(const QPointF &deltaMm)
{
    const QStringList names = selection_.isEmpty() ? ForegroundObjectNames() : selection_;
    // Millimetres become pixels before the command is built, and the command's text is replaced so
    // that the step reads as a whole-layout shift.
    const QPointF deltaPx(units::MmToPx(deltaMm.x()), units::MmToPx(deltaMm.y()));
    if (names.isEmpty() || deltaPx.isNull())
        return;
    auto *command = new MoveObjectsCommand(*this, names, deltaPx, false);
    command->setText(Tr("整体偏移%1").arg(Describe(names)));
    undo_.push(command);
}

void DesignDocument::SetGeometry(const QString &name, const QRectF &rectPx)
{
    const ReportObject *o = Find(name);
    // The rectangle is compared twice, raw and after Tidy, because one that differs only by noise
    // tidies back to the stored rectangle and should make no step.
    if (!o || o->rect == rectPx)
        return;
    ReportObject changed = *o;
    changed.rect = Tidy(rectPx);
    if (changed.rect == o->rect)
        return;
    undo_.push(new ChangeObjectCommand(*this, *o, changed, Tr("改变%1的位置和大小").arg(Label(*o))));
}

void DesignDocument::ChangeObject(const QString &name, const ReportObject &changed, const QString &what,
                                  const QString &mergeKey)
{
    const ReportObject *o = Find(name);
    if (!o || *o == changed)
        return;
    // Renaming to an empty name, or to one that is already taken, is refused without any step.
    if (changed.name != name && (changed.name.isEmpty() || Find(changed.name)))
        return; // names stay unique and non-empty
    // Read before the push, because the push runs the command and the stack's index handler then
    // drops the old name; the new name is appended at the end of the selection.
    const bool selected = selection_.contains(name);
    undo_.push(new ChangeObjectCommand(*this, *o, changed, what, mergeKey));
    if (selected && changed.name != name && !selection_.contains(changed.name)) {
        // The old name was dropped from the selection when the command ran.
        selection_.removeAll(name);
        selection_ << changed.name;
        Q_EMIT SelectionChanged();
    }
}

QString DesignDocument::AddTextObject(const QRectF &rectPx, const QString &text)
{
    ReportPage *page = Page();
    // Insert does nothing without a page, so an empty report gets one first; the new object takes
    // its font from the page's defaults.
    if (!page) {
        report_.Layout().pages << ReportPage();
        page = Page();
    }
    ReportObject o;
    o.name = UniqueName(QStringLiteral("Memo"));
    o.rect = rectPx;
    o.text = text;
    o.fontName = page->fontName;
    o.fontSize = page->fontSize;
    o.color = page->fontColor;
    // Placed after the page's existing objects, so it is drawn after them.
    undo_.push(new AddObjectCommand(*this, Place{-1, int(page->objects.size())}, o));
    Select(o.name);
    return o.name;
}

void DesignDocument::DeleteSelection()
{
    if (selection_.isEmpty())
        return;
    const QStringList names = selection_;
    // The removals are children of one macro, so the stack runs them in order as a single step and
    // undoes them in reverse. Each child records its place as it runs, so reinserting in reverse
    // restores every index.
    auto *macro = new QUndoCommand(Tr("删除%1").arg(Describe(names)));
    for (const QString &name : names)
        new RemoveObjectCommand(*this, name, macro);
    SetSelection({});
    undo_.push(macro);
}

void DesignDocument::InsertExpression(const QString &expression, int position)
{
    const QString piece = u'[' + expression + u']';
    if (selection_.size() == 1) {
        const ReportObject *o = Find(selection_.first());
        if (o && o->kind == ReportObject::Kind::Text) {
            ReportObject changed = *o;
            // A negative or too large position means the end: for the text "Total" with position
            // -1, the piece goes in at index 5.
            if (position < 0 || position > changed.text.size())
                position = int(changed.text.size());
            changed.text.insert(position, piece);
            ChangeObject(o->name, changed, Tr("在%1中插入 %2").arg(Label(*o), piece));
            return;
        }
    }
    // Without a single selected text object, the piece goes into a new 40 by 5 mm object placed 10
    // mm in from the margins.
    AddTextObject(QRectF(units::MmToPx(10), units::MmToPx(10), units::MmToPx(40), units::MmToPx(5)), piece);
}

bool DesignDocument::Save(const QString &fileName, QString *error)
{
    if (!report_.SaveToFile(fileName)) {
        if (error)
            *error = report_.ErrorString();
        return false;
    }
    // Marking the stack clean is what makes IsModified false and, through cleanChanged, drops the
    // modified mark from the window title.
    undo_.setClean();
    return true;
}

void DesignDocument::ReplaceObject(const QString &name, const ReportObject &object)
{
    // An unknown name changes nothing and emits nothing.
    if (ReportObject *o = Find(name)) {
        *o = object;
        Q_EMIT Changed();
    }
}

void DesignDocument::SetRects(const QStringList &names, const QList<QRectF> &rectsPx)
{
    // Names and rectangles are paired by index up to the shorter list, and names not found are
    // skipped; Changed is emitted in every case.
    for (qsizetype i = 0; i < names.size() && i < rectsPx.size(); ++i)
        if (ReportObject *o = Find(names.at(i)))
            o->rect = rectsPx.at(i);
    Q_EMIT Changed();
}

QRectF DesignDocument::Tidy(const QRectF &rectPx)
{
    // Positions in the files have five decimals; a sum like 117.16543 + 21 carries binary
    // noise (138.16543000000001) that would otherwise be saved. A value that lies within
    // noise of five decimals is put back on them; any other value is kept as it is.
    const auto tidy = [](double v) {
        const double rounded = std::round(v * 1e5) / 1e5;
        // 138.16543000000001 rounds to 138.16543, lies within 1e-9 of it and is replaced; 1.234567
        // lies 3e-6 from 1.23457 and stays as it is. Before this, normalized turns a negative
        // width or height into a positive one.
        return std::fabs(v - rounded) < 1e-9 ? rounded : v;
    };
    const QRectF r = rectPx.normalized();
    return QRectF(tidy(r.left()), tidy(r.top()), tidy(r.width()), tidy(r.height()));
}

DesignDocument::Place DesignDocument::Take(const QString &name, ReportObject *object)
{
    Place place;
    // An unknown name returns the default place and leaves *object untouched; a found object is
    // also removed from the selection before Changed is emitted.
    if (ReportObject *o = Find(name, &place)) {
        *object = *o;
        ReportPage *page = Page();
        if (place.band < 0)
            page->objects.removeAt(place.index);
        else
            page->bands[place.band].objects.removeAt(place.index);
        selection_.removeAll(name);
        Q_EMIT Changed();
    }
    return place;
}

void DesignDocument::Insert(const Place &place, const ReportObject &object)
{
    ReportPage *page = Page();
    if (!page)
        return;
    QList<ReportObject> &list =
        place.band < 0 || place.band >= page->bands.size() ? page->objects : page->bands[place.band].objects;
    list.insert(qBound(0, place.index, int(list.size())), object);
    Q_EMIT Changed();
}
