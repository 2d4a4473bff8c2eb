/*
 * Builds the modal report designer: a toolbar, a tree of data fields and functions with a
 * description label, the design canvas in a scroll area, and a property panel, all sharing one
 * DesignDocument. The panel shows the single selected object, refreshes on every SelectionChanged
 * and Changed, and turns each widget edit into one ChangeObject call; a refreshing_ flag stops its
 * own updates from coming back as edits. Activating a tree item inserts its expression through the
 * document at the panel's remembered text cursor. The window holds the layout as it was when
 * opened or last saved, and closing without saving puts that back.
 */
#include "reportui/DesignerWindow.h"

#include "core/Fonts.h"
#include "reportui/PreviewWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Turns the UTF-8 literals in this file into QString; the UI texts are written in the source and
// are not looked up.
QString Tr(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QDoubleSpinBox *MmBox(QWidget *parent)
{
    // A spin box for millimetres from -1000 to 1000. With keyboard tracking off, valueChanged
    // fires when typing is finished or a step is taken, not on each keystroke, so typing 12.5
    // makes one undo step.
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(-1000, 1000);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

// Built-ins offered in the function list, with what they do.
struct BuiltIn {
    // The text that is both shown in the tree and inserted, with its category row and the
    // description shown below the tree.
    const char *name;
    const char *category;
    const char *description;
};
// These are added after the report's own functions and go into the same category rows whenever the
// category names agree.
const BuiltIn BuiltIns[] = {
    {"IntToStr(<数字>)", "转换", "整数转为文字。"},
    {"FloatToStr(<数字>)", "转换", "数字转为文字。"},
    {"StrToInt(<文字>)", "转换", "文字转为整数。"},
    {"StrToFloat(<文字>)", "转换", "文字转为数字。"},
    {"Trim(<文字>)", "转换", "去掉首尾空格。"},
    {"FormatFloat('#,##0.00', <数字>)", "格式", "按格式写数字。"},
    {"FormatDateTime('yyyy-mm-dd', <日期>)", "格式", "按格式写日期：yyyy 年，mm 月，dd 日。"},
    {"YearOf(<日期>)", "日期和时间", "日期的年。"},
    {"MonthOf(<日期>)", "日期和时间", "日期的月。"},
    {"DayOf(<日期>)", "日期和时间", "日期的日。"},
    {"Page#", "系统变量", "当前页号。"},
    {"TotalPages#", "系统变量", "总页数。"},
    {"Line#", "系统变量", "数据带的行号。"},
};
} // namespace

// ---- Property panel ----

PropertyPanel::PropertyPanel(DesignDocument &doc, QWidget *parent)
    : QWidget(parent)
    , doc_(doc)
{
    auto *form = new QFormLayout(this);
    kind_ = new QLabel(this);
    form->addRow(Tr("对象："), kind_);
    name_ = new QLineEdit(this);
    form->addRow(Tr("名称："), name_);
    text_ = new QPlainTextEdit(this);
    text_->setMinimumHeight(70);
    form->addRow(Tr("文本："), text_);
    left_ = MmBox(this);
    top_ = MmBox(this);
    width_ = MmBox(this);
    height_ = MmBox(this);
    // Width and height can't go below zero, while positions can be negative.
    width_->setMinimum(0);
    height_->setMinimum(0);
    form->addRow(Tr("左："), left_);
    form->addRow(Tr("上："), top_);
    form->addRow(Tr("宽："), width_);
    form->addRow(Tr("高："), height_);
    font_ = new QComboBox(this);
    font_->setEditable(true);
    font_->setInsertPolicy(QComboBox::NoInsert);
    font_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    font_->setMinimumContentsLength(10);
    // Common layout faces come first, then each installed family not already listed, so no face
    // appears twice.
    QStringList faces = CommonLayoutFaces();
    for (const QString &family : QFontDatabase::families())
        if (!faces.contains(family))
            faces << family;
    font_->addItems(faces);
    form->addRow(Tr("字体："), font_);
    fontSize_ = new QDoubleSpinBox(this);
    fontSize_->setRange(1, 200);
    fontSize_->setDecimals(1);
    fontSize_->setKeyboardTracking(false);
    form->addRow(Tr("字号："), fontSize_);
    bold_ = new QCheckBox(Tr("粗体"), this);
    form->addRow(QString(), bold_);
    hAlign_ = new QComboBox(this);
    hAlign_->addItems({Tr("左对齐"), Tr("居中"), Tr("右对齐"), Tr("两端对齐")});
    form->addRow(Tr("水平对齐："), hAlign_);
    vAlign_ = new QComboBox(this);
    vAlign_->addItems({Tr("顶端"), Tr("居中"), Tr("底端")});
    form->addRow(Tr("垂直对齐："), vAlign_);
    wordWrap_ = new QCheckBox(Tr("自动换行"), this);
    form->addRow(QString(), wordWrap_);
    formatKind_ = new QComboBox(this);
    formatKind_->addItems({Tr("无"), Tr("日期"), Tr("数字")});
    form->addRow(Tr("显示格式："), formatKind_);
    format_ = new QLineEdit(this);
    format_->setPlaceholderText(Tr("如 yyyy 或 %2.2m"));
    form->addRow(Tr("格式串："), format_);
    printable_ = new QCheckBox(Tr("打印"), this);
    form->addRow(QString(), printable_);

    connect(name_, &QLineEdit::editingFinished, this, [this] { Apply(Tr("改变%1的名称")); });
    // Every text edit carries the merge key "text", so keystrokes one after another in the same
    // object merge into one undo step.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { Apply(Tr("改变%1的文本"), QStringLiteral("text")); });
    // Remembered while the text box has the focus, so that a field or function chosen in
    // the list afterwards goes in where the user was writing.
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // Skipped during Refresh, whose setPlainText also moves the cursor, and when the box lacks
        // focus, so that only a place the user chose counts.
        if (!refreshing_ && text_->hasFocus()) {
            cursorPlaced_ = true;
            textCursorAt_ = text_->textCursor().position();
        }
    });
    // Each box goes through Apply, where Edited changes only those boxes whose value differs from
    // the value shown.
    for (QDoubleSpinBox *box : {left_, top_, width_, height_})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { Apply(Tr("改变%1的位置和大小")); });
    // Picking from the list and finishing a typed family both apply; the combo does not add the
    // typed text to its list.
    connect(font_, &QComboBox::activated, this, [this] { Apply(Tr("改变%1的字体")); });
    connect(font_->lineEdit(), &QLineEdit::editingFinished, this, [this] { Apply(Tr("改变%1的字体")); });
    connect(fontSize_, &QDoubleSpinBox::valueChanged, this, [this] { Apply(Tr("改变%1的字号")); });
    connect(bold_, &QCheckBox::toggled, this, [this] { Apply(Tr("改变%1的粗体")); });
    connect(hAlign_, &QComboBox::currentIndexChanged, this, [this] { Apply(Tr("改变%1的对齐")); });
    connect(vAlign_, &QComboBox::currentIndexChanged, this, [this] { Apply(Tr("改变%1的对齐")); });
    connect(wordWrap_, &QCheckBox::toggled, this, [this] { Apply(Tr("改变%1的换行")); });
    connect(formatKind_, &QComboBox::currentIndexChanged, this, [this] { Apply(Tr("改变%1的显示格式")); });
    connect(format_, &QLineEdit::editingFinished, this, [this] { Apply(Tr("改变%1的显示格式")); });
    connect(printable_, &QCheckBox::toggled, this, [this] { Apply(Tr("改变%1的打印")); });
    // The panel is rebuilt after selection changes and after any document change, undo and redo
    // included.
    connect(&doc_, &DesignDocument::SelectionChanged, this, &PropertyPanel::Refresh);
    connect(&doc_, &DesignDocument::Changed, this, &PropertyPanel::Refresh);
    Refresh();
}

void PropertyPanel::FocusText()
{
    text_->setFocus();
}

void PropertyPanel::SetTextCursor(int position)
{
    QTextCursor cursor = text_->textCursor();
    // Clamped to the text length, and remembered as if the user had placed the cursor there, so
    // the next insertion follows on from it.
    cursor.setPosition(qBound(0, position, int(text_->toPlainText().size())));
    text_->setTextCursor(cursor);
    cursorPlaced_ = true;
    textCursorAt_ = cursor.position();
}

void PropertyPanel::Refresh()
{
    const QStringList selection = doc_.Selection();
    const ReportObject *o = selection.size() == 1 ? doc_.Object(selection.first()) : nullptr;
    // The flag stays up while widgets are set, so their change signals reach Apply and return at
    // once instead of turning the display into edits.
    refreshing_ = true;
    setEnabled(o != nullptr);
    // A different object, or none, forgets the remembered cursor place, which belonged to the old
    // text.
    if (!o || o->name != shownName_)
        cursorPlaced_ = false;
    shownName_ = o ? o->name : QString();
    if (!o) {
        // With no object or several objects selected, the panel is disabled and shows only a count
        // or 未选择.
        kind_->setText(selection.isEmpty() ? Tr("（未选择）") : Tr("选择了 %1 个对象").arg(selection.size()));
        refreshing_ = false;
        return;
    }
    const bool text = o->kind == ReportObject::Kind::Text;
    kind_->setText(text ? Tr("文本") : Tr("图片"));
    // Name and text are set only when they differ, because resetting them while the user types
    // would move the cursor.
    if (name_->text() != o->name)
        name_->setText(o->name);
    if (text_->toPlainText() != o->text) {
        text_->setPlainText(o->text);
        cursorPlaced_ = false; // the text was replaced (undo, insert): the old place is gone
    }
    const QRectF mm = o->rectMm();
    left_->setValue(mm.left());
    top_->setValue(mm.top());
    width_->setValue(mm.width());
    height_->setValue(mm.height());
    font_->setCurrentText(o->fontName);
    fontSize_->setValue(o->fontSize);
    bold_->setChecked(o->bold);
    hAlign_->setCurrentIndex(int(o->hAlign));
    vAlign_->setCurrentIndex(int(o->vAlign));
    wordWrap_->setChecked(o->wordWrap);
    formatKind_->setCurrentIndex(int(o->displayFormat.kind));
    format_->setText(o->displayFormat.format);
    printable_->setChecked(o->printable);
    // For pictures, name, geometry and printing stay editable and the text-only widgets are
    // disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{text_, font_, fontSize_, bold_, hAlign_, vAlign_, wordWrap_,
                                                       formatKind_, format_})
        w->setEnabled(text);
    refreshing_ = false;
}

ReportObject PropertyPanel::Edited(const ReportObject &current) const
{
    // Starting from the current object keeps every field the panel doesn't show; text properties
    // are read only for text objects.
    ReportObject o = current;
    o.name = name_->text().trimmed();
    if (o.kind == ReportObject::Kind::Text) {
        o.text = text_->toPlainText();
        o.fontName = font_->currentText().trimmed();
        o.fontSize = fontSize_->value();
        o.bold = bold_->isChecked();
        // Combo index and enum value are used interchangeably, here and in Refresh, so the items
        // must stay in the order of the enum values.
        o.hAlign = HAlign(hAlign_->currentIndex());
        o.vAlign = VAlign(vAlign_->currentIndex());
        o.wordWrap = wordWrap_->isChecked();
        o.displayFormat = {DisplayFormat::Kind(formatKind_->currentIndex()), format_->text()};
        // A format string without a kind is dropped, so choosing 无 clears it.
        if (o.displayFormat.kind == DisplayFormat::Kind::None)
            o.displayFormat.format.clear();
    }
    o.printable = printable_->isChecked();
    // Only the boxes that differ from the shown value change the geometry, so that an
    // edit of one box does not round the others to two decimals.
    const QRectF mm = current.rectMm();
    // Example: a left edge of 12.3456 mm shows as 12.35. When only the top box changes, the left
    // box compares 12.35 with 12.35, so the stored 12.3456 mm stays exact.
    auto changed = [](double shown, double actual) { return qAbs(shown - std::round(actual * 100) / 100) > 1e-9; };
    QRectF rect = current.rect;
    if (changed(left_->value(), mm.left()))
        rect.moveLeft(units::MmToPx(left_->value()));
    if (changed(top_->value(), mm.top()))
        rect.moveTop(units::MmToPx(top_->value()));
    if (changed(width_->value(), mm.width()))
        rect.setWidth(units::MmToPx(width_->value()));
    if (changed(height_->value(), mm.height()))
        rect.setHeight(units::MmToPx(height_->value()));
    o.rect = rect;
    return o;
}

void PropertyPanel::Apply(const QString &what, const QString &mergeKey)
{
    // Updates made by Refresh itself, and multiple selections, make no edit.
    if (refreshing_ || doc_.Selection().size() != 1)
        return;
    const ReportObject *o = doc_.Object(doc_.Selection().first());
    if (!o)
        return;
    // what holds %1, filled with the label of the object as it was before the change.
    doc_.ChangeObject(o->name, Edited(*o), what.arg(DesignDocument::Label(*o)), mergeKey);
    Refresh(); // shows the object as it is, also when the edit was refused (a taken name)
}

// ---- Window ----

DesignerWindow::DesignerWindow(Report &report, QWidget *parent)
    : QDialog(parent)
    , doc_(report)
    , saved_(report.Layout())
{
    // saved_ starts out as the layout the window opened with; SaveTo renews it and Discard
    // restores it.
    setModal(true);
    resize(1280, 760);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);

    QAction *save = bar->addAction(Tr("保存"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &DesignerWindow::Save);
    QAction *saveAs = bar->addAction(Tr("另存为"));
    connect(saveAs, &QAction::triggered, this, &DesignerWindow::SaveAs);
    bar->addSeparator();
    // Fixed texts keep every button where it is; what would be undone shows in the tooltip.
    QUndoStack *stack = doc_.UndoStack();
    QAction *undo = bar->addAction(Tr("撤销"), stack, &QUndoStack::undo);
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = bar->addAction(Tr("重做"), stack, &QUndoStack::redo);
    redo->setShortcut(QKeySequence::Redo);
    // Trimmed so that an empty undo or redo text leaves just the verb in the tooltip.
    const auto follow = [stack, undo, redo] {
        undo->setEnabled(stack->canUndo());
        undo->setToolTip(Tr("撤销 %1").arg(stack->undoText()).trimmed());
        redo->setEnabled(stack->canRedo());
        redo->setToolTip(Tr("重做 %1").arg(stack->redoText()).trimmed());
    };
    // Run again on every change of the stack index, and once now for the starting state.
    connect(stack, &QUndoStack::indexChanged, this, follow);
    follow();
    bar->addSeparator();
    QAction *add = bar->addAction(Tr("新建文本"));
    connect(add, &QAction::triggered, this, [this] {
        doc_.AddTextObject(QRectF(units::MmToPx(10), units::MmToPx(10), units::MmToPx(40), units::MmToPx(5)),
                           Tr("文本"));
    });
    QAction *remove = bar->addAction(Tr("删除"));
    connect(remove, &QAction::triggered, &doc_, &DesignDocument::DeleteSelection);
    QAction *selectAll = bar->addAction(Tr("全选"));
    selectAll->setToolTip(Tr("选中背景以外的全部对象（Ctrl+A）"));
    connect(selectAll, &QAction::triggered, &doc_, &DesignDocument::SelectAll);
    QAction *shift = bar->addAction(Tr("整体偏移…"));
    connect(shift, &QAction::triggered, this, &DesignerWindow::AskShift);
    bar->addSeparator();
    auto *zoom = new QComboBox(bar);
    for (int percent : {50, 75, 100, 150, 200})
        zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Index 2 is 100%, matching the canvas's starting zoom of 1.0.
    zoom->setCurrentIndex(2);
    bar->addWidget(zoom);
    QAction *preview = bar->addAction(Tr("预览"));
    connect(preview, &QAction::triggered, this, &DesignerWindow::Preview);
    bar->addSeparator();
    QAction *close = bar->addAction(Tr("关闭"));
    connect(close, &QAction::triggered, this, &DesignerWindow::reject);

    auto *splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    tree_ = new QTreeWidget(left);
    tree_->setHeaderLabel(Tr("数据和函数（双击插入）"));
    // Whole declarations, scrolled sideways, rather than cut off.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    leftLayout->addWidget(tree_, 1);
    description_ = new QLabel(left);
    description_->setObjectName(QStringLiteral("description"));
    description_->setWordWrap(true);
    description_->setMinimumHeight(60);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    leftLayout->addWidget(description_);
    splitter->addWidget(left);

    auto *scroll = new QScrollArea(splitter);
    scroll->setBackgroundRole(QPalette::Dark);
    canvas_ = new DesignCanvas(doc_);
    scroll->setWidget(canvas_);
    splitter->addWidget(scroll);

    panel_ = new PropertyPanel(doc_, splitter);
    splitter->addWidget(panel_);
    splitter->setStretchFactor(1, 1);
    // Starting widths for the tree, the canvas and the panel; only the canvas, at index 1, takes
    // extra space when the window grows.
    splitter->setSizes({230, 760, 290});

    connect(zoom, &QComboBox::activated, this,
            [this, zoom](int index) { canvas_->SetZoom(zoom->itemData(index).toInt() / 100.0); });
    connect(canvas_, &DesignCanvas::EditTextRequested, panel_, &PropertyPanel::FocusText);
    connect(tree_, &QTreeWidget::itemActivated, this, &DesignerWindow::TreeItemActivated);
    // Shows the UserRole + 1 text of the current item; group rows have none, so choosing one
    // clears the label.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        description_->setText(item ? item->data(0, Qt::UserRole + 1).toString() : QString());
    });
    // The title gains or loses its asterisk when the stack becomes clean or dirty.
    connect(doc_.UndoStack(), &QUndoStack::cleanChanged, this, &DesignerWindow::UpdateTitle);
    FillTree();
    UpdateTitle();
    // Focus starts on the canvas so that its keys, such as the arrows and Ctrl+A, work at once.
    canvas_->setFocus();
}

void DesignerWindow::AskShift()
{
    QDialog dialog(this);
    dialog.setWindowTitle(Tr("整体偏移"));
    auto *form = new QFormLayout(&dialog);
    const int count = doc_.Selection().size();
    // The label names what will move, the selection if there is one and otherwise everything but
    // the background, which is the same choice ShiftObjects makes.
    form->addRow(new QLabel(count > 0 ? Tr("移动选中的 %1 个对象。").arg(count) : Tr("移动背景以外的全部对象。")));
    QDoubleSpinBox *dx = MmBox(&dialog), *dy = MmBox(&dialog);
    for (QDoubleSpinBox *box : {dx, dy}) {
        // Steps of a tenth of a millimetre, the same size as an arrow-key nudge.
        box->setDecimals(1);
        box->setSingleStep(0.1);
    }
    form->addRow(Tr("向右（负数向左）："), dx);
    form->addRow(Tr("向下（负数向上）："), dy);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Only OK shifts; the values are millimetres, and a zero shift pushes nothing.
    if (dialog.exec() == QDialog::Accepted)
        doc_.ShiftObjects({dx->value(), dy->value()});
}

void DesignerWindow::FillTree()
{
    Report &report = doc_.GetReport();
    auto *data = new QTreeWidgetItem(tree_, {Tr("数据")});
    QList<ReportDataset *> datasets;
    // Lists only the datasets named by the layout that the report knows; if none are found, every
    // dataset of the report is listed instead.
    for (const QString &name : report.Layout().dataSets)
        if (ReportDataset *ds = report.FindDataset(name))
            datasets << ds;
    if (datasets.isEmpty())
        datasets = report.Datasets();
    for (ReportDataset *ds : datasets) {
        auto *set = new QTreeWidgetItem(data, {ds->UserName()});
        for (const QString &field : ds->FieldNames()) {
            auto *item = new QTreeWidgetItem(set, {field});
            // The inserted expression has the form Set."Field", which is the form Label recognises
            // when it names objects in undo texts.
            const QString expression = QStringLiteral("%1.\"%2\"").arg(ds->UserName(), field);
            item->setData(0, Qt::UserRole, expression);
            item->setData(0, Qt::UserRole + 1, Tr("字段 [%1]").arg(expression));
        }
    }
    auto *functions = new QTreeWidgetItem(tree_, {Tr("函数")});
    QMap<QString, QTreeWidgetItem *> categories;
    // Category rows are made on first use and are shared by report functions and built-ins.
    auto category = [&](const QString &name) {
        if (!categories.contains(name))
            categories[name] = new QTreeWidgetItem(functions, {name});
        return categories[name];
    };
    for (const ReportFunction &f : report.Functions()) {
        QString shown = f.declaration.trimmed();
        // A leading "function " keyword, 9 characters long and matched in any case, is dropped
        // from the shown declaration.
        if (shown.startsWith(QLatin1String("function "), Qt::CaseInsensitive))
            shown = shown.mid(9).trimmed();
        auto *item = new QTreeWidgetItem(category(f.category), {shown});
        QStringList args;
        // The inserted call gets one numbered placeholder per argument, so two arguments give
        // Name(<参数1>, <参数2>).
        for (int i = 0; i < f.argumentCount; ++i)
            args << QStringLiteral("<参数%1>").arg(i + 1);
        item->setData(0, Qt::UserRole, QString(f.name + u'(' + args.join(QStringLiteral(", ")) + u')'));
        item->setData(0, Qt::UserRole + 1, QString(f.declaration + u'\n' + f.description));
        item->setToolTip(0, f.description);
    }
    for (const BuiltIn &b : BuiltIns) {
        auto *item = new QTreeWidgetItem(category(Tr(b.category)), {Tr(b.name)});
        item->setData(0, Qt::UserRole, Tr(b.name));
        item->setData(0, Qt::UserRole + 1, Tr(b.description));
        item->setToolTip(0, Tr(b.description));
    }
    tree_->expandAll();
}

void DesignerWindow::TreeItemActivated(QTreeWidgetItem *item)
{
    // Rows without expression data, such as group rows, insert nothing.
    const QString expression = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (expression.isEmpty())
        return;
    const int at = panel_->TextCursor();
    doc_.InsertExpression(expression, at);
    if (at >= 0)
        panel_->SetTextCursor(at + int(expression.size()) + 2); // behind the inserted "[...]"
}

void DesignerWindow::UpdateTitle()
{
    const QString file = doc_.GetReport().FileName();
    // Shows the file name without its folder, or 未命名 before the first save, plus " *" while the
    // stack is not clean.
    setWindowTitle(Tr("报表设计 - %1%2")
                       .arg(file.isEmpty() ? Tr("（未命名）") : QFileInfo(file).fileName(),
                            doc_.IsModified() ? QStringLiteral(" *") : QString()));
}

bool DesignerWindow::Save()
{
    const QString file = doc_.GetReport().FileName();
    // A report that has never been saved goes through Save As.
    return file.isEmpty() ? SaveAs() : SaveTo(file);
}

bool DesignerWindow::SaveTo(const QString &file)
{
    QString error;
    if (!doc_.Save(file, &error)) {
        QMessageBox::warning(this, Tr("提示"), error);
        return false;
    }
    // Only after a successful write is the saved layout renewed, so a later Discard returns to
    // this state.
    saved_ = doc_.GetReport().Layout();
    UpdateTitle();
    return true;
}

bool DesignerWindow::SaveAs()
{
    QString file =
        QFileDialog::getSaveFileName(this, Tr("另存为"), doc_.GetReport().FileName(), Tr("报表模板 (*.fr3)"));
    if (file.isEmpty())
        return false;
    // .fr3 is appended when the name doesn't end in it, in any case, so report becomes report.fr3.
    if (!file.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        file += QStringLiteral(".fr3");
    return SaveTo(file);
}

void DesignerWindow::Preview()
{
    Report &report = doc_.GetReport();
    // The report is prepared from the layout as edited, unsaved changes included; on failure the
    // report's error is shown and no preview opens.
    if (!report.PrepareReport()) {
        QMessageBox::warning(this, Tr("提示"), report.ErrorString());
        return;
    }
    PreviewWindow preview(report.Prepared(), this);
    preview.exec();
}

void DesignerWindow::Discard()
{
    // The report goes back to what its file holds, so nothing unsaved is printed later.
    doc_.GetReport().SetLayout(saved_);
    // Clearing the stack drops every command and leaves the stack clean, so the restored layout
    // counts as unmodified.
    doc_.UndoStack()->clear();
}

void DesignerWindow::reject()
{
    // Yes closes only if the save succeeds, so a cancelled Save As keeps the window open; No
    // restores the saved layout before closing; Cancel keeps editing. An unmodified document
    // closes at once.
    if (doc_.IsModified()) {
        const auto answer = QMessageBox::question(this, Tr("提示"), Tr("报表已修改，是否保存？"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !Save()))
            return;
        if (answer == QMessageBox::No)
            Discard();
    }
    QDialog::reject();
}
