#include "basedata/BaseDataForm.h"

#include "basedata/ChequeBookPages.h"
#include "basedata/DBGrid.h"
#include "data/BaseDataTable.h"
#include "data/Operators.h"
#include "kit/StarPassword.h"
#include "kit/WorkForms.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString PromptCaption = QStringLiteral("提示");

QString editorText(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text();
    return static_cast<const QPlainTextEdit *>(editor)->toPlainText();
}

void setEditorText(QWidget *editor, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else
        static_cast<QPlainTextEdit *>(editor)->setPlainText(text);
}

template<typename T> T *place(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLineEdit *lineEdit(QWidget *box, const char *name, const QRect &geometry)
{
    return place<QLineEdit>(box, name, geometry);
}

QLineEdit *hiddenIdEditor(QWidget *box, const char *name, const QRect &geometry)
{
    QLineEdit *editor = lineEdit(box, name, geometry);
    editor->setVisible(false);
    return editor;
}

QPlainTextEdit *memo(QWidget *box, const char *name, const QRect &geometry)
{
    auto *editor = place<QPlainTextEdit>(box, name, geometry);
    editor->setTabChangesFocus(true);
    return editor;
}

QPushButton *button(QWidget *box, const char *name, const QString &text, const QRect &geometry)
{
    auto *widget = place<QPushButton>(box, name, geometry);
    widget->setText(text);
    return widget;
}

void label(QWidget *box, const QString &text, int left, int top)
{
    auto *widget = new QLabel(text, box);
    widget->move(left, top);
    widget->adjustSize();
}

// A page: the grid along the left edge over the full height, the editor box beside it.
QGroupBox *addPage(QTabWidget *pages, const QString &title, DBGrid *grid, int gridWidth, const QSize &boxSize)
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    grid->setParent(page);
    grid->setFixedWidth(gridWidth);
    row->addWidget(grid);
    auto *box = new QGroupBox(page);
    box->setFixedSize(boxSize);
    row->addWidget(box, 0, Qt::AlignTop);
    row->addStretch(1);
    pages->addTab(page, title);
    return box;
}

}

struct TfrmBase::Page {
    // How a column comes into its editor when a row is loaded.
    enum class Load {
        Always,     // a null value empties the editor
        UnlessNull, // a null value leaves the editor's text as it is
        Never,      // the editor is emptied (the password: only its hash is stored)
    };
    struct Field {
        QString column;
        QWidget *editor;
        Load load;
    };

    BaseDataTable table;
    QList<int> columnWidths;
    DBGrid *grid = nullptr;
    QLineEdit *id = nullptr;
    QLineEdit *name = nullptr;
    QPushButton *del = nullptr;
    QList<Field> fields; // the name editor's field first
    // Why a save is refused; the operators page leaves its rules to the operators service.
    QString emptyMessage;
    QString duplicateMessage;
    QString deleteQuestion;
    QString protectedName; // a row of this name keeps its name and cannot be deleted
    QString protectedMessage;
};

TfrmBase::TfrmBase(Services &services, QWidget *parent)
    : QWidget(parent)
    , services_(services)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    resize(971, 536);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Panel1->setFixedHeight(41);
    Button6 = button(Panel1, "Button6", QStringLiteral("关闭"), {8, 8, 75, 25});
    column->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    column->addWidget(PageControl1, 1);

    buildOperatorPage();
    buildPurposePage();
    buildPayeePage();
    accountPage = new DrawerAccountPage(services_);
    PageControl1->addTab(accountPage, QStringLiteral("付款账户"));
    bookPage = new ChequeBookPage(services_);
    PageControl1->addTab(bookPage, QStringLiteral("支票登记"));
    PageControl1->setCurrentIndex(0);
    // A new or changed account is offered for cheque books at once.
    connect(&services_.data, &TDataConnect::BaseDataChanged, bookPage, &ChequeBookPage::LoadList);

    connect(Button6, &QPushButton::clicked, this, &TfrmBase::Button6Click);
    connect(dbUserGrid, &DBGrid::DblClick, this, &TfrmBase::dbUserGridDblClick);
    connect(dbUseGrid, &DBGrid::DblClick, this, &TfrmBase::dbUseGridDblClick);
    connect(dbSKRGrid, &DBGrid::DblClick, this, &TfrmBase::dbSKRGridDblClick);
    connect(btnUserSave, &QPushButton::clicked, this, &TfrmBase::btnUserSaveClick);
    connect(btnSaveUse, &QPushButton::clicked, this, &TfrmBase::btnSaveUseClick);
    connect(Button2, &QPushButton::clicked, this, &TfrmBase::Button2Click);
    connect(btnDelUser, &QPushButton::clicked, this, &TfrmBase::btnDelUserClick);
    connect(btnDelUse, &QPushButton::clicked, this, &TfrmBase::btnDelUseClick);
    connect(btnDelSKR, &QPushButton::clicked, this, &TfrmBase::btnDelSKRClick);
}

TfrmBase::~TfrmBase() = default;

QString TfrmBase::Caption()
{
    return WorkForms::BaseData;
}

void TfrmBase::buildOperatorPage()
{
    dbUserGrid = new DBGrid;
    dbUserGrid->setObjectName(QStringLiteral("dbUserGrid"));
    QGroupBox *box = addPage(PageControl1, QStringLiteral("操作员"), dbUserGrid, 337, {185, 217});

    edtUserID = hiddenIdEditor(box, "edtUserID", {48, 8, 121, 21});
    label(box, QStringLiteral("操作员"), 8, 24);
    edtUser = lineEdit(box, "edtUser", {8, 40, 169, 21});
    label(box, QStringLiteral("登录密码"), 8, 64);
    edtPwd = lineEdit(box, "edtPwd", {8, 80, 169, 21});
    MaskWithStars(edtPwd);
    label(box, QStringLiteral("附加说明"), 8, 104);
    edtRemark = memo(box, "edtRemark", {8, 120, 169, 49});
    btnDelUser = button(box, "btnDelUser", QStringLiteral("删除"), {8, 176, 75, 25});
    btnUserSave = button(box, "btnUserSave", QStringLiteral("保存"), {96, 176, 75, 25});
    btnDelUser->setEnabled(false);

    // The password column is never listed. The operators service saves and deletes the rows.
    operators_.reset(new Page{
        BaseDataTable::Operators(services_.data),
        {0, 100, 150},
        dbUserGrid,
        edtUserID,
        edtUser,
        btnDelUser,
        {
            {QStringLiteral("UserName"), edtUser, Page::Load::UnlessNull},
            {QStringLiteral("Psw"), edtPwd, Page::Load::Never},
            {QStringLiteral("Remark"), edtRemark, Page::Load::UnlessNull},
        },
        {},
        {},
        QStringLiteral("确定要删除该操作员？"),
        QStringLiteral("admin"),
        QStringLiteral("提示：管理员不能删除！"),
    });
}

void TfrmBase::buildPurposePage()
{
    dbUseGrid = new DBGrid;
    dbUseGrid->setObjectName(QStringLiteral("dbUseGrid"));
    QGroupBox *box = addPage(PageControl1, QStringLiteral("支票用途"), dbUseGrid, 337, {185, 113});

    label(box, QStringLiteral("用途"), 8, 24);
    edtUse = lineEdit(box, "edtUse", {8, 40, 169, 21});
    btnSaveUse = button(box, "btnSaveUse", QStringLiteral("保存"), {96, 80, 75, 25});
    edtUseID = hiddenIdEditor(box, "edtUseID", {56, 16, 121, 21});
    btnDelUse = button(box, "btnDelUse", QStringLiteral("删除"), {8, 80, 75, 25});
    btnDelUse->setEnabled(false);

    purposes_.reset(new Page{
        BaseDataTable::Purposes(services_.data),
        {0, 200},
        dbUseGrid,
        edtUseID,
        edtUse,
        btnDelUse,
        {{QStringLiteral("YT"), edtUse, Page::Load::Always}},
        QStringLiteral("提示：请输入用途！"),
        QStringLiteral("提示：该用途已经存在！"),
        QStringLiteral("确定要删除该用途？"),
        {},
        {},
    });
}

void TfrmBase::buildPayeePage()
{
    dbSKRGrid = new DBGrid;
    dbSKRGrid->setObjectName(QStringLiteral("dbSKRGrid"));
    dbSKRGrid->SetColumnsResizable(true);
    QGroupBox *box = addPage(PageControl1, QStringLiteral("支票收款单位"), dbSKRGrid, 449, {249, 257});

    label(box, QStringLiteral("收款单位名称"), 8, 16);
    edtSKR = lineEdit(box, "edtSKR", {8, 32, 233, 21});
    label(box, QStringLiteral("开户银行"), 8, 64);
    edtKHYH = lineEdit(box, "edtKHYH", {8, 80, 233, 21});
    label(box, QStringLiteral("银行账号"), 8, 112);
    edtYHZH = lineEdit(box, "edtYHZH", {8, 128, 233, 21});
    label(box, QStringLiteral("附加说明"), 8, 160);
    edtSRemark = memo(box, "edtSRemark", {8, 176, 233, 41});
    Button2 = button(box, "Button2", QStringLiteral("保存"), {160, 224, 75, 25});
    edtSKRID = hiddenIdEditor(box, "edtSKRID", {112, 8, 121, 21});
    btnDelSKR = button(box, "btnDelSKR", QStringLiteral("删除"), {8, 224, 75, 25});
    btnDelSKR->setEnabled(false);

    // The list shows the account before the bank; the editors have the bank first.
    payees_.reset(new Page{
        BaseDataTable::Payees(services_.data),
        {0, 200, 100, 100},
        dbSKRGrid,
        edtSKRID,
        edtSKR,
        btnDelSKR,
        {
            {QStringLiteral("SKR"), edtSKR, Page::Load::Always},
            {QStringLiteral("KHYH"), edtKHYH, Page::Load::UnlessNull},
            {QStringLiteral("YHZH"), edtYHZH, Page::Load::UnlessNull},
            {QStringLiteral("Remark"), edtSRemark, Page::Load::UnlessNull},
        },
        QStringLiteral("提示：请输入收款人！"),
        QStringLiteral("提示：该收款人已经存在！"),
        QStringLiteral("确定要删除该收款人？"),
        {},
        {},
    });
}

void TfrmBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmBase::FormShow()
{
    // Each list is loaded on its own, so one refused query leaves the others usable.
    loadList(*operators_);
    loadList(*purposes_);
    loadList(*payees_);
    accountPage->LoadList();
    bookPage->LoadList();
}

bool TfrmBase::loadList(Page &page)
{
    try {
        const auto query = page.table.List();
        page.grid->SetResult(*query);
        page.grid->SetColumnWidths(page.columnWidths);
        return true;
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
        return false;
    }
}

void TfrmBase::loadRow(Page &page)
{
    const QString idText = page.grid->CellText(0).trimmed();
    if (idText.isEmpty())
        return;
    bool isNumber = false;
    const qlonglong id = idText.toLongLong(&isNumber);
    if (!isNumber)
        return;

    std::optional<QSqlRecord> row;
    try {
        row = page.table.Row(id);
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
        return;
    }
    if (!row) {
        // The row is gone: the editors become a new row, which nothing can delete.
        page.id->clear();
        page.del->setEnabled(false);
        return;
    }
    for (const Page::Field &field : page.fields) {
        const QVariant value = row->value(field.column);
        switch (field.load) {
        case Page::Load::Always:
            setEditorText(field.editor, value.isNull() ? QString() : value.toString());
            break;
        case Page::Load::UnlessNull:
            if (!value.isNull())
                setEditorText(field.editor, value.toString());
            break;
        case Page::Load::Never:
            setEditorText(field.editor, QString());
            break;
        }
    }
    page.id->setText(idText);
    page.del->setEnabled(true);
    // Only a save or a delete on the page unlocks the name again.
    if (!page.protectedName.isEmpty() && page.name->text() == page.protectedName)
        page.name->setEnabled(false);
}

void TfrmBase::save(Page &page)
{
    // A name of blanks only would be stored as an empty name, which no list can offer.
    const QString name = page.name->text().trimmed();
    if (name.isEmpty()) {
        services_.dialogs.Notice(page.emptyMessage);
        page.name->setFocus();
        return;
    }

    const QString idText = page.id->text().trimmed();
    const bool isUpdate = !idText.isEmpty();
    bool saved = false;
    QVariant savedId;
    try {
        if (!isUpdate && page.table.NameExists(name)) {
            services_.dialogs.Notice(page.duplicateMessage);
            page.name->setFocus();
            return;
        }
        BaseDataTable::Values values;
        for (const Page::Field &field : page.fields)
            values.append({field.column, editorText(field.editor).trimmed()});
        if (isUpdate) {
            savedId = idText;
            saved = page.table.Update(idText.toLongLong(), values);
        } else {
            saved = page.table.Insert(values, &savedId);
        }
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
        return;
    }
    if (!saved) {
        showWriteFailure(QStringLiteral("保存失败！"));
        return;
    }
    showSaved(page, savedId.toString());
}

void TfrmBase::saveOperator()
{
    const QString idText = edtUserID->text().trimmed();
    const std::optional<qlonglong> id = idText.isEmpty() ? std::nullopt : std::optional(idText.toLongLong());
    Operators::Outcome outcome;
    try {
        outcome = Operators(services_.data)
                      .Save({edtUser->text(), edtPwd->text(), edtRemark->toPlainText()}, id, services_.session);
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
        return;
    }
    if (outcome.refusal) {
        services_.dialogs.Notice(outcome.refusal->message);
        (outcome.refusal->field == Operators::Field::Password ? edtPwd : edtUser)->setFocus();
        return;
    }
    if (!outcome.written) {
        showWriteFailure(QStringLiteral("保存失败！"));
        return;
    }
    showSaved(*operators_, QString::number(outcome.id));
}

void TfrmBase::showSaved(Page &page, const QString &id)
{
    loadList(page);
    page.grid->SelectKey(id);
    resetPage(page);
}

void TfrmBase::remove(Page &page)
{
    if (!page.protectedName.isEmpty() && page.name->text() == page.protectedName) {
        services_.dialogs.Notice(page.protectedMessage);
        page.name->setFocus();
        return;
    }
    const QString idText = page.id->text().trimmed();
    if (idText.isEmpty())
        return;
    if (&page == operators_.get()) {
        if (!removeOperator(idText.toLongLong()))
            return;
    } else {
        if (!services_.dialogs.Question(this, page.deleteQuestion, PromptCaption))
            return;
        if (!page.table.Delete(idText.toLongLong())) {
            showWriteFailure(QStringLiteral("删除失败！"));
            return;
        }
    }
    loadList(page);
    resetPage(page);
}

bool TfrmBase::removeOperator(qlonglong id)
{
    Operators operators(services_.data);
    // Refused before the question, and once more should the answer have taken a while.
    const auto refused = [this](const std::optional<Operators::Refusal> &refusal) {
        if (refusal) {
            services_.dialogs.Notice(refusal->message);
            edtUser->setFocus();
        }
        return refusal.has_value();
    };
    try {
        if (refused(operators.DeleteRefusal(id, services_.session))
            || !services_.dialogs.Question(this, operators_->deleteQuestion, PromptCaption))
            return false;
        const Operators::Outcome outcome = operators.Delete(id, services_.session);
        if (refused(outcome.refusal))
            return false;
        if (!outcome.written) {
            showWriteFailure(QStringLiteral("删除失败！"));
            return false;
        }
    } catch (const DatabaseError &error) {
        showDatabaseError(error.message());
        return false;
    }
    return true;
}

void TfrmBase::resetPage(Page &page)
{
    for (const Page::Field &field : page.fields)
        setEditorText(field.editor, QString());
    page.id->clear();
    page.name->setEnabled(true);
    page.del->setEnabled(false);
    page.name->setFocus();
}

void TfrmBase::showDatabaseError(const QString &message)
{
    services_.dialogs.Warning(this, message, AppTitle);
}

void TfrmBase::showWriteFailure(const QString &message)
{
    // The editors keep what was typed, so nothing is lost.
    services_.dialogs.Warning(this, services_.data.WithLastError(message), PromptCaption);
}

void TfrmBase::dbUserGridDblClick()
{
    loadRow(*operators_);
}

void TfrmBase::dbUseGridDblClick()
{
    loadRow(*purposes_);
}

void TfrmBase::dbSKRGridDblClick()
{
    loadRow(*payees_);
}

void TfrmBase::btnUserSaveClick()
{
    saveOperator();
}

void TfrmBase::btnSaveUseClick()
{
    save(*purposes_);
}

void TfrmBase::Button2Click()
{
    save(*payees_);
}

void TfrmBase::btnDelUserClick()
{
    remove(*operators_);
}

void TfrmBase::btnDelUseClick()
{
    remove(*purposes_);
}

void TfrmBase::btnDelSKRClick()
{
    remove(*payees_);
}

void TfrmBase::Button6Click()
{
    // The work area may free the form itself while removing its tab.
    QPointer<TfrmBase> self(this);
    services_.workArea.RemoveFormTab(Caption());
    if (self)
        close();
}
