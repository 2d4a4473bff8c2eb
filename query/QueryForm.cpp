/*
 * Builds the cheque query form and drives its list. A ChequeListModel reads the filtered cheques a
 * page at a time, and the grid, the status line and every handler work on it through the current
 * or selected rows. Each handler that reads the database catches DatabaseError and shows it
 * through reportError, leaving the list as it was. The first show sets both dates to today and
 * runs a query without text filters. Later queries, sorting, voiding and deleting go through
 * showList, and refreshList keeps the current cheque in view; cheques print through printing_, the
 * list through a pipeline made on first use.
 */
#include "query/QueryForm.h"

#include "core/AppEnvironment.h"
#include "core/Fonts.h"
#include "data/BaseDataTable.h"
#include "data/ChequePolicy.h"
#include "data/Session.h"
#include "entry/ChequeWidgets.h"
#include "entry/EntryForms.h"
#include "kit/ListPrinting.h"
#include "kit/Services.h"
#include "kit/WorkForms.h"
#include "query/ChequeListModel.h"
#include "query/ChequeLogDialog.h"
#include "query/ExportFileChoice.h"
#include "query/RegisterLogDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Widths of the list's columns before the user resizes them; the id column is hidden.
const QList<int> DefaultWidths = {0, 80, 80, 90, 150, 150, 90, 170, 120, 90, 110, 100, 90, 120, 70, 130};

// With no width only the position is set; with one, both width and height are set as well.
QLabel *label(QWidget *parent, const QString &text, int left, int top, int width = -1, int height = 13)
{
    auto *l = new QLabel(text, parent);
    if (width < 0)
        l->move(left, top);
    else
        l->setGeometry(left, top, width, height);
    return l;
}

// Every button is 75 by 25. autoDefault is off so a focused button does not become the default;
// Enter in the filters is wired to the query instead.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left, int top)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, top, 75, 25);
    b->setAutoDefault(false);
    return b;
}
}

// printing_ is the pipeline passed in, otherwise one made by the services' cheque factory,
// otherwise null, in which case printing a cheque does nothing.
TfrmQuery::TfrmQuery(Services &services, ChequePrinting *printing, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , services_(services)
    , printing_(printing                    ? printing
                : services.pipelines.cheque ? services.pipelines.cheque(services, this)
                                            : nullptr)
    , model_(new ChequeListModel(this))
{
    setObjectName(QStringLiteral("frmQuery"));
    setWindowTitle(Caption());
    // Closing the form, as 关闭 does, also deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(SansFont(11)); // MS Sans Serif
    resize(971, 536);
    // The controls must exist before the connections below, which dereference each of them.
    buildControls();

    connect(Button6, &QPushButton::clicked, this, &TfrmQuery::Button6Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmQuery::Button5Click);
    connect(Button7, &QPushButton::clicked, this, &TfrmQuery::Button7Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmQuery::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmQuery::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmQuery::Button4Click);
    connect(btnExportExcel, &QPushButton::clicked, this, &TfrmQuery::btnExportExcelClick);
    connect(btnExportCsv, &QPushButton::clicked, this, &TfrmQuery::btnExportCsvClick);
    connect(btnVoid, &QPushButton::clicked, this, &TfrmQuery::btnVoidClick);
    connect(btnLog, &QPushButton::clicked, this, &TfrmQuery::btnLogClick);
    connect(btnRegisterLog, &QPushButton::clicked, this,
            [this] { (new RegisterLogDialog(services_.data, this))->show(); });
    connect(DBAdvGrid1->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &TfrmQuery::SortList);
    connect(DBAdvGrid1, &QTableView::doubleClicked, this, &TfrmQuery::DBAdvGrid1DblClick);
    // Enter in a filter runs the query, as "查询" does.
    for (QLineEdit *filter : {edtZPHM, cbbSKR->lineEdit(), cbbUse->lineEdit()})
        connect(filter, &QLineEdit::returnPressed, this, &TfrmQuery::Button6Click);
    // Purposes and payees added or renamed in the base data reach the filters.
    connect(&services_.data, &TDataConnect::BaseDataChanged, this, &TfrmQuery::fillNameLists);
    // Pages are read while the grid paints: the notice waits until the paint is done.
    connect(model_, &ChequeListModel::readFailed, this, &TfrmQuery::reportError, Qt::QueuedConnection);
    connect(model_, &ChequeListModel::totalsChanged, this, &TfrmQuery::showTotals);
    // The model is told which row is current, or -1 when there is none.
    connect(DBAdvGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { model_->setActiveRow(current.isValid() ? current.row() : -1); });
}

TfrmQuery::~TfrmQuery() = default;

QString TfrmQuery::Caption()
{
    return WorkForms::Query;
}

// Places the controls at fixed positions inside Panel1, whose height is fixed at 105. Only the
// grid stretches with the form, between the panel and the status line.
void TfrmQuery::buildControls()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(105);

    Button5 = button(Panel1, "Button5", QStringLiteral("编辑"), 16, 8);
    Button2 = button(Panel1, "Button2", QStringLiteral("打印"), 96, 8);
    Button3 = button(Panel1, "Button3", QStringLiteral("打印列表"), 176, 8);
    Button7 = button(Panel1, "Button7", QStringLiteral("删除"), 256, 8);
    Button4 = button(Panel1, "Button4", QStringLiteral("关闭"), 336, 8);
    btnExportExcel = button(Panel1, "btnExportExcel", QStringLiteral("导出Excel"), 416, 8);
    btnExportCsv = button(Panel1, "btnExportCsv", QStringLiteral("导出CSV"), 496, 8);
    btnVoid = button(Panel1, "btnVoid", QStringLiteral("作废"), 576, 8);
    btnLog = button(Panel1, "btnLog", QStringLiteral("打印记录"), 656, 8);
    btnRegisterLog = button(Panel1, "btnRegisterLog", QStringLiteral("操作记录"), 736, 8);

    GroupBox1 = new QGroupBox(QStringLiteral("查询条件"), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 40, 841, 57);

    label(GroupBox1, QStringLiteral("出票日期"), 8, 24, 65);
    dtBegin = new QDateEdit(GroupBox1);
    dtBegin->setObjectName(QStringLiteral("dtBegin"));
    // The date pickers are wider than drawn (81) so that a whole date shows in this
    // platform's fonts; the controls after them move right by the same amounts.
    dtBegin->setGeometry(70, 20, 94, 21);
    label(GroupBox1, QStringLiteral("=>"), 166, 24);
    dtEnd = new QDateEdit(GroupBox1);
    dtEnd->setObjectName(QStringLiteral("dtEnd"));
    dtEnd->setGeometry(182, 20, 94, 21);
    for (QDateEdit *date : {dtBegin, dtEnd}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }

    label(GroupBox1, QStringLiteral("支票号码"), 288, 24, 65);
    edtZPHM = new QLineEdit(GroupBox1);
    edtZPHM->setObjectName(QStringLiteral("edtZPHM"));
    edtZPHM->setGeometry(349, 19, 121, 21);

    label(GroupBox1, QStringLiteral("收款人"), 476, 24, 49);
    cbbSKR = new QComboBox(GroupBox1);
    cbbSKR->setObjectName(QStringLiteral("cbbSKR"));
    cbbSKR->setGeometry(520, 20, 89, 21);

    label(GroupBox1, QStringLiteral("用途"), 616, 24, 33);
    cbbUse = new QComboBox(GroupBox1);
    cbbUse->setObjectName(QStringLiteral("cbbUse"));
    cbbUse->setGeometry(647, 20, 74, 21);
    // Both combo boxes are editable so any text can serve as a filter, and NoInsert keeps typed
    // text out of their item lists.
    for (QComboBox *box : {cbbSKR, cbbUse}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }

    Button6 = button(GroupBox1, "Button6", QStringLiteral("查询"), 750, 16);

    DBAdvGrid1 = new QTableView(this);
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    DBAdvGrid1->setModel(model_);
    DBAdvGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // ExtendedSelection allows several rows to be selected, which Button2Click prints as a batch.
    DBAdvGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBAdvGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBAdvGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBAdvGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBAdvGrid1->setAlternatingRowColors(true);
    DBAdvGrid1->setWordWrap(false);
    DBAdvGrid1->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: #0a246a; selection-color: white; }"));
    QHeaderView *header = DBAdvGrid1->horizontalHeader();
    header->setFixedHeight(22);
    header->setFont(SansFont(11, true)); // Tahoma
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // A click on a column header sorts by it; until then the list is newest first.
    header->setSectionsClickable(true);
    header->setSortIndicator(-1, Qt::DescendingOrder);
    header->setSortIndicatorShown(true);
    QHeaderView *indicator = DBAdvGrid1->verticalHeader();
    indicator->setFixedWidth(20);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(20);
    indicator->setDefaultAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBAdvGrid1, 1);
    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    lblTotals->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(lblTotals);
}

void TfrmQuery::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The defaults are set once: switching tabs hides and shows the form again, and the
    // cashier's filters and list must survive that.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Both dates start at today and the first query ignores the text filters; the name lists are
// filled after it.
void TfrmQuery::FormShow()
{
    dtBegin->setDate(Today());
    dtEnd->setDate(Today());
    DoQuery(false);
    fillNameLists();
}

// Each list is filled in its own try, so a failure reading the purposes still leaves the payees
// filled.
void TfrmQuery::fillNameLists()
{
    fillComboBox(cbbUse, BaseDataTable::Purposes(services_.data));
    fillComboBox(cbbSKR, BaseDataTable::Payees(services_.data));
}

void TfrmQuery::fillComboBox(QComboBox *box, BaseDataTable names)
{
    // What the cashier typed as a filter stays; the filters start blank, so that nothing
    // limits the list until the cashier types.
    try {
        ReplaceComboItems(box, names.Names());
    } catch (const DatabaseError &error) {
        reportError(error.message());
    }
}

bool TfrmQuery::DoQuery(bool textFilters)
{
    return showList(editorFilter(textFilters));
}

// The three texts are copied whatever textFilters is; the flag travels in the filter alongside
// them.
ChequeFilter TfrmQuery::editorFilter(bool textFilters) const
{
    ChequeFilter filter;
    filter.begin = dtBegin->date();
    filter.end = dtEnd->date();
    filter.textFilters = textFilters;
    filter.number = edtZPHM->text();
    filter.payee = cbbSKR->currentText();
    filter.purpose = cbbUse->currentText();
    return filter;
}

bool TfrmQuery::showList(const ChequeFilter &filter)
{
    // The widths are read before setList and applied again after it, so the cashier's resizing
    // survives a new query. When the number read differs from the 16 entries of DefaultWidths, the
    // defaults are used instead.
    QList<int> widths;
    QHeaderView *header = DBAdvGrid1->horizontalHeader();
    for (int column = 0; column < model_->columnCount(); ++column)
        widths << header->sectionSize(column);
    if (widths.size() != DefaultWidths.size())
        widths = DefaultWidths;

    // The model counts the list and reads its rows a page at a time as the grid shows them.
    try {
        model_->setList(services_.data, filter);
    } catch (const DatabaseError &error) {
        reportError(error.message());
        return false;
    }
    setupColumns(widths);
    // On a non-empty list the first row becomes current, on the date column.
    if (model_->rowCount() > 0)
        DBAdvGrid1->setCurrentIndex(model_->index(0, ChequeListModel::Date));
    return true;
}

void TfrmQuery::showTotals()
{
    const ListTotals &totals = model_->totals();
    // While the model is still counting, only a placeholder is shown; totalsChanged calls this
    // again on each change.
    lblTotals->setText(model_->countingTotals() ? QStringLiteral("正在统计…")
                                                : QStringLiteral("共 %1 张支票（其中作废 %2 张），未作废合计 %3 元")
                                                      .arg(totals.rows)
                                                      .arg(totals.voided)
                                                      .arg(FenText(totals.fen)));
}

void TfrmQuery::refreshList(const ChequeFilter &filter)
{
    // The current cheque's id and the id below it are read before the list is replaced, since the
    // rows' contents change with it.
    const QModelIndex current = DBAdvGrid1->currentIndex();
    // The cheque below takes the place of one that is gone.
    const QList<qint64> keys = {model_->text(current.row(), ChequeListModel::Id).toLongLong(),
                                model_->text(current.row() + 1, ChequeListModel::Id).toLongLong()};
    if (!showList(filter) || !current.isValid() || model_->rowCount() == 0)
        return;
    // Example: the cashier is on row 5 of 10 and that cheque is deleted. Its id is gone, so the
    // cheque from row 6 is found, now on row 5. If both are gone from a list now 3 rows long, row
    // min(5, 2) = 2 is used. The column stays the one that was current.
    int row = model_->rowOf(keys.first());
    if (row < 0)
        row = model_->rowOf(keys.last());
    if (row < 0)
        row = qMin(current.row(), model_->rowCount() - 1);
    DBAdvGrid1->setCurrentIndex(model_->index(row, current.column()));
}

void TfrmQuery::SortList(int column, Qt::SortOrder order)
{
    // The order is set on the model and the last query's filter is run again, not the editors'
    // texts, which may have changed since.
    model_->setOrder({column, order == Qt::DescendingOrder});
    showList(model_->filter());
}

void TfrmQuery::setupColumns(const QList<int> &widths)
{
    for (int column = 0; column < model_->columnCount() && column < widths.size(); ++column)
        DBAdvGrid1->setColumnWidth(column, widths.at(column));
    DBAdvGrid1->setColumnHidden(ChequeListModel::Id, true);
}

QString TfrmQuery::CurrentId() const
{
    // Trimmed, so an id of only spaces counts as none in the handlers' isEmpty checks.
    return model_->text(DBAdvGrid1->currentIndex().row(), ChequeListModel::Id).trimmed();
}

QString TfrmQuery::CurrentType() const
{
    return model_->text(DBAdvGrid1->currentIndex().row(), ChequeListModel::Type).trimmed();
}

QString TfrmQuery::CurrentChequeName() const
{
    const int row = DBAdvGrid1->currentIndex().row();
    return ChequePolicy::ChequeName(model_->text(row, ChequeListModel::Number),
                                    model_->text(row, ChequeListModel::Payee),
                                    model_->text(row, ChequeListModel::Amount));
}

void TfrmQuery::Button6Click()
{
    DoQuery(true);
}

void TfrmQuery::Button5Click()
{
    // The row reopens in the entry form of its type; a type that no entry form writes
    // opens nothing.
    const ChequeType *type = ChequeTypes::Find(CurrentType());
    const QString id = CurrentId();
    // Without an id, or with an unknown type, nothing happens and no message is shown.
    if (id.isEmpty() || !type)
        return;
    QString refusal;
    try {
        // The cheque's stored state, not the row's text, decides whether it may be edited; a
        // refusal is shown as a notice.
        refusal = ChequePolicy::EditRefusal(ChequeLog(services_.data).State(id.toLongLong()));
    } catch (const DatabaseError &error) {
        reportError(error.message());
        return;
    }
    if (!refusal.isEmpty()) {
        services_.dialogs.Notice(refusal);
        return;
    }
    // The work area keeps one form per caption: an open entry form is brought forward and
    // this new one discarded. A new one prints through a pipeline of its own, as when the
    // navigation bar opens it: it may well outlive this form.
    TChequeForm *created = CreateEntryForm(*type, services_, nullptr);
    if (!created)
        return;
    // OpenWorkForm returns the form on show under that caption, either the new one or one already
    // open, so the cheque is loaded into whichever it is.
    QWidget *open = services_.workArea.OpenWorkForm(created, type->caption);
    services_.workArea.ShowFormTab(type->caption);
    // What the cashier typed into the open form is saved or let go first.
    if (auto *form = qobject_cast<TChequeForm *>(open); form && form->SaveOrDiscardInput())
        form->LoadCheque(id);
}

void TfrmQuery::DBAdvGrid1DblClick()
{
    // Chooses by the column of the current cell.
    if (DBAdvGrid1->currentIndex().column() == ChequeListModel::Status)
        btnLogClick();
    else
        Button5Click();
}

void TfrmQuery::Button7Click()
{
    // Without a row the state stays default and the question names no cheque, but the question is
    // still asked.
    const QString id = CurrentId();
    ChequeState state;
    try {
        if (!id.isEmpty())
            state = ChequeLog(services_.data).State(id.toLongLong());
    } catch (const DatabaseError &error) {
        reportError(error.message());
        return;
    }
    const ChequePolicy::DeletionQuestion question =
        ChequePolicy::AskBeforeDeletion(state, id.isEmpty() ? QString() : CurrentChequeName());
    // When voiding is offered, Yes voids and stops, Cancel stops, and only No goes on to delete.
    // Otherwise a plain yes/no question guards the deletion.
    if (question.offersVoid) {
        const Dialogs::Choice choice = services_.dialogs.YesNoCancel(this, question.text, QStringLiteral("提示"));
        if (choice == Dialogs::Choice::Yes)
            VoidCheque(id.toLongLong());
        if (choice != Dialogs::Choice::No)
            return;
    } else if (!services_.dialogs.Question(this, question.text, QStringLiteral("提示"))) {
        return;
    }
    // A failed deletion is not reported: the list is run again and still shows the row.
    if (!id.isEmpty())
        ChequeStore(services_.data).Delete(id.toLongLong(), services_.session.CurrentUserName);
    // The list is run with the editors' filter and the text filters on, as a new 查询 would. The
    // current cheque is kept, or replaced by the one below it.
    refreshList(editorFilter(true));
}

void TfrmQuery::btnVoidClick()
{
    const QString id = CurrentId();
    if (id.isEmpty()) {
        services_.dialogs.Notice(QStringLiteral("提示：请选择有效的数据行！"));
        return;
    }
    ChequeState state;
    try {
        state = ChequeLog(services_.data).State(id.toLongLong());
    } catch (const DatabaseError &error) {
        reportError(error.message());
        return;
    }
    if (const QString refusal = ChequePolicy::VoidRefusal(state); !refusal.isEmpty())
        services_.dialogs.Notice(refusal);
    else
        VoidCheque(id.toLongLong());
}

void TfrmQuery::VoidCheque(qint64 id)
{
    const std::optional<QString> typed =
        services_.dialogs.AskText(this, ChequePolicy::VoidPrompt(CurrentChequeName()), QStringLiteral("作废支票"));
    // A cancelled prompt, which gives no value, voids nothing.
    if (!typed)
        return;
    // The reason is trimmed before VoidReasonRefusal sees it, so leading and trailing spaces are
    // neither judged nor stored.
    const QString reason = typed->trimmed();
    if (const QString refusal = ChequePolicy::VoidReasonRefusal(reason); !refusal.isEmpty()) {
        services_.dialogs.Notice(refusal);
        return;
    }
    if (!ChequeStore(services_.data).Void(id, reason, services_.session.CurrentUserName)) {
        reportError(services_.data.WithLastError(QStringLiteral("提示：支票没有作废！")));
        return;
    }
    // Refreshed with the last query's filter, not the editors', so the list the cashier voided
    // from stays on show.
    refreshList(model_->filter());
}

void TfrmQuery::btnLogClick()
{
    const QString id = CurrentId();
    if (id.isEmpty()) {
        services_.dialogs.Notice(QStringLiteral("提示：请选择有效的数据行！"));
        return;
    }
    QList<ChequeLogEntry> entries;
    try {
        entries = ChequeLog(services_.data).Entries(id.toLongLong());
    } catch (const DatabaseError &error) {
        reportError(error.message());
        return;
    }
    // The dialog is parented to the form and shown without blocking, with the row's cheque number
    // and the entries read above.
    auto *dialog =
        new ChequeLogDialog(model_->text(DBAdvGrid1->currentIndex().row(), ChequeListModel::Number), entries, this);
    dialog->show();
}

void TfrmQuery::Button2Click()
{
    // With more than one row selected the batch print runs; with one row or none, the current row
    // is previewed.
    if (const QList<int> rows = SelectedRows(); rows.size() > 1) {
        PrintSelected(rows);
        return;
    }
    const QString id = CurrentId();
    if (id.isEmpty()) {
        services_.dialogs.Notice(QStringLiteral("提示：请选择有效的数据行！"));
        return;
    }
    ReprintCheque(id, CurrentType());
}

void TfrmQuery::ReprintCheque(const QString &id, const QString &chequeType)
{
    // Each cheque is previewed with the layout of its own type.
    if (printing_)
        printing_->Run(ChequeAction::Preview, id.toLongLong(), chequeType, this);
}

QList<int> TfrmQuery::SelectedRows() const
{
    QList<int> rows;
    // With whole-row selection there is one index per selected cell, so sorting and removing
    // duplicates leaves each row once, top to bottom.
    for (const QModelIndex &index : DBAdvGrid1->selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TfrmQuery::PrintSelected(const QList<int> &rows)
{
    if (!printing_)
        return;
    // One question for all, which says how many were printed before or are void.
    QString question = QStringLiteral("确定打印选中的 %1 张支票吗？").arg(rows.size());
    int printed = 0, voided = 0;
    try {
        // Every selected cheque's state is read before the question, so a database error stops the
        // batch before anything prints.
        for (const int row : rows) {
            const ChequeState state =
                ChequeLog(services_.data).State(model_->text(row, ChequeListModel::Id).toLongLong());
            printed += state.prints > 0 ? 1 : 0;
            voided += state.isVoid ? 1 : 0;
        }
    } catch (const DatabaseError &error) {
        reportError(error.message());
        return;
    }
    if (printed > 0 || voided > 0)
        question += QStringLiteral("\n其中 %1 张已打印过，%2 张已作废。").arg(printed).arg(voided);
    if (!services_.dialogs.Question(this, question, QStringLiteral("提示")))
        return;
    QStringList printers; // in the order first used
    for (int done = 0; done < rows.size(); ++done) {
        const int row = rows.at(done);
        const QuietPrint print = printing_->PrintQuietly(model_->text(row, ChequeListModel::Id).toLongLong(),
                                                         model_->text(row, ChequeListModel::Type).trimmed(), this);
        // Example: of 5 rows the 3rd fails. It is reported as number 3, with 2 printed and 3 not
        // printed, the failed one included; the remaining rows are not tried.
        if (!print.error.isEmpty()) {
            reportError(QStringLiteral("第 %1 张支票（号码 %4）没有打印：%5\n已打印 %2 张，其余 %3 张没有打印。")
                            .arg(done + 1)
                            .arg(done)
                            .arg(rows.size() - done)
                            .arg(model_->text(row, ChequeListModel::Number), print.error));
            return;
        }
        // Each printer used is listed once in the closing message.
        if (!printers.contains(print.printer))
            printers << print.printer;
    }
    services_.dialogs
        .Information(this,
                     QStringLiteral("已打印 %1 张支票（打印机：%2）。").arg(rows.size()).arg(printers.join(u"、")),
                     QStringLiteral("提示"));
}

void TfrmQuery::Button3Click()
{
    PrepareListPrint();
}

void TfrmQuery::PrepareListPrint()
{
    // The list pipeline is made on first use and kept; one set through SetListPrinting is used
    // instead. With neither, 打印列表 does nothing.
    if (!listPrinting_ && services_.pipelines.list)
        listPrinting_ = services_.pipelines.list(services_, this);
    // The model's filter is passed, so the print shows the last query's list, not the editors'
    // current texts.
    if (listPrinting_)
        listPrinting_->Run(model_->filter(), this);
}

void TfrmQuery::btnExportExcelClick()
{
    ExportList(ExportFormat::Xlsx);
}

void TfrmQuery::btnExportCsvClick()
{
    ExportList(ExportFormat::Csv);
}

void TfrmQuery::ExportList(ExportFormat format)
{
    // The default file name comes from the last query's date range; an empty name ends the export.
    const QString fileName = ChooseExportFile(services_.dialogs, this, format,
                                              DefaultExportName(model_->filter().begin, model_->filter().end, format));
    if (fileName.isEmpty())
        return;
    // The list on show, read again with its filter: the grid may not have fetched every row.
    const ExportResult result = ExportChequeList(services_.data, model_->filter(), format, fileName);
    // A failed export shows only its error. On success the message gives the count and the note on
    // cut cells.
    if (!result.Ok()) {
        reportError(result.error);
        return;
    }
    services_.dialogs
        .Information(this,
                     QStringLiteral("已导出 %1 张支票到“%2”。").arg(result.rows).arg(QDir::toNativeSeparators(fileName))
                         + result.CutCellsNote(),
                     QStringLiteral("提示"));
}

void TfrmQuery::Button4Click()
{
    // The tab is removed before the form closes; since the form deletes itself on close, this ends
    // it.
    services_.workArea.RemoveFormTab(Caption());
    close();
}

void TfrmQuery::closeEvent(QCloseEvent *event)
{
    model_->clear();
    QWidget::closeEvent(event);
}

void TfrmQuery::reportError(const QString &message)
{
    services_.dialogs.Warning(this, message, QStringLiteral("系统提示"));
}
