/*
 * Builds the two editing pages for drawer accounts and cheque books, each laid out by layOut as a
 * read-only grid with an editor box beside it. The account page reads accounts through
 * DrawerAccountStore, fills its editors on a double click, remembers the loaded key in editedId_
 * and validates before saving. The book page fills its account combo and grid from
 * DrawerAccountStore and ChequeBookStore, previews the range a typed book would cover, and refuses
 * a book that overlaps another. After each successful write the page reloads its list, and a
 * caught DatabaseError is shown as a warning and ends the action.
 */
#include "basedata/ChequeBookPages.h"

#include "core/ChequeTypes.h"
#include "data/ChequeBooks.h"
#include "data/ChequeStore.h"
#include "data/DrawerAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace {

const QString PromptCaption = QStringLiteral("提示");

// The list on the left, read-only, one row selected at a time; the key of each row is the
// first cell's data.
QTableWidget *grid(const char *name, const QStringList &headers)
{
    // The table starts with no rows; LoadList sets the row count before filling it.
    auto *table = new QTableWidget(0, int(headers.size()));
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void setRow(QTableWidget *table, int row, qint64 key, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        // Every cell carries the row's key, though currentKey reads it only from column 0.
        item->setData(Qt::UserRole, key);
        table->setItem(row, column, item);
    }
}

qint64 currentKey(const QTableWidget *table)
{
    // No current row, or no item in its first cell, gives key 0; callers treat a key of 0 or less
    // as nothing selected.
    const QTableWidgetItem *item = table->currentRow() < 0 ? nullptr : table->item(table->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

QPushButton *button(const char *name, const QString &text)
{
    auto *widget = new QPushButton(text);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

template<typename T> T *named(const char *name)
{
    auto *widget = new T;
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The grid beside a box with the editors, the buttons at its foot.
QFormLayout *layOut(QWidget *page, QTableWidget *table, QPushButton *del, QPushButton *save)
{
    // The grid takes all spare width (stretch 1) while the box stays 300 pixels wide and
    // top-aligned. The returned form holds only the button row, so callers insert their editors
    // above it with insertRow from index 0.
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(table, 1);
    auto *box = new QGroupBox;
    box->setFixedWidth(300);
    auto *form = new QFormLayout(box);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(del);
    buttons->addStretch(1);
    buttons->addWidget(save);
    form->addRow(buttons);
    row->addWidget(box, 0, Qt::AlignTop);
    return form;
}

QString accountText(const DrawerAccount &account)
{
    // The same text labels an account in the account column of the book grid and in the book
    // page's account combo.
    return account.bankName + u"  " + account.account;
}

}

// ---- Drawer accounts ----

DrawerAccountPage::DrawerAccountPage(Services &services, QWidget *parent)
    : QWidget(parent)
    , services_(services)
{
    accountGrid = grid("accountGrid", {QStringLiteral("开户银行"), QStringLiteral("银行账号"), QStringLiteral("行号"),
                                       QStringLiteral("支票类型"), QStringLiteral("默认账户")});
    btnDelAccount = button("btnDelAccount", QStringLiteral("删除"));
    btnSaveAccount = button("btnSaveAccount", QStringLiteral("保存"));
    QFormLayout *form = layOut(this, accountGrid, btnDelAccount, btnSaveAccount);
    int at = 0;
    form->insertRow(at++, QStringLiteral("开户银行"), edtDrawerBank = named<QLineEdit>("edtDrawerBank"));
    form->insertRow(at++, QStringLiteral("银行账号"), edtDrawerAccount = named<QLineEdit>("edtDrawerAccount"));
    form->insertRow(at++, QStringLiteral("行号"), edtDrawerBankCode = named<QLineEdit>("edtDrawerBankCode"));
    // One pair of check boxes per cheque type, appended in the order of ChequeTypes::All(), so
    // index i of usedFor and of defaultOf always means the i-th registered type; loading and
    // saving index them that way.
    for (const ChequeType &type : ChequeTypes::All()) {
        auto *used = new QCheckBox(QStringLiteral("用于") + type.caption);
        auto *isDefault = new QCheckBox(QStringLiteral("默认账户"));
        isDefault->setEnabled(false);
        // A default box is usable only while its type is ticked as used; unticking the type also
        // clears its default.
        connect(used, &QCheckBox::toggled, isDefault, [isDefault](bool on) {
            isDefault->setEnabled(on);
            if (!on)
                isDefault->setChecked(false);
        });
        auto *pair = new QHBoxLayout;
        pair->addWidget(used);
        pair->addWidget(isDefault);
        form->insertRow(at++, pair);
        usedFor << used;
        defaultOf << isDefault;
    }
    // Nothing is loaded yet, so there is nothing to delete.
    btnDelAccount->setEnabled(false);

    connect(accountGrid, &QTableWidget::cellDoubleClicked, this, &DrawerAccountPage::accountGridDblClick);
    connect(btnSaveAccount, &QPushButton::clicked, this, &DrawerAccountPage::btnSaveAccountClick);
    connect(btnDelAccount, &QPushButton::clicked, this, &DrawerAccountPage::btnDelAccountClick);
}

bool DrawerAccountPage::LoadList()
{
    QList<DrawerAccount> accounts;
    try {
        accounts = DrawerAccountStore(services_.data).All();
    } catch (const DatabaseError &error) {
        services_.dialogs.Warning(this, error.message(), AppTitle);
        return false;
    }
    accountGrid->setRowCount(int(accounts.size()));
    for (int row = 0; row < accounts.size(); ++row) {
        const DrawerAccount &a = accounts[row];
        QStringList used;
        QStringList defaults;
        for (const ChequeType &type : ChequeTypes::All()) {
            // Captions follow the registry order and are joined with "、", so an account used for
            // two types lists both captions in one cell.
            if (a.types.contains(type.type))
                used << type.caption;
            if (a.defaultFor.contains(type.type))
                defaults << type.caption;
        }
        setRow(accountGrid, row, a.id, {a.bankName, a.account, a.bankCode, used.join(u'、'), defaults.join(u'、')});
    }
    accountGrid->resizeColumnsToContents();
    return true;
}

void DrawerAccountPage::accountGridDblClick()
{
    // The editors are filled from a fresh read of the stored row with the grid's key, not from the
    // grid's text. If the key is not found, the editors and editedId_ stay as they were.
    const qint64 id = currentKey(accountGrid);
    QList<DrawerAccount> accounts;
    try {
        accounts = DrawerAccountStore(services_.data).All();
    } catch (const DatabaseError &error) {
        services_.dialogs.Warning(this, error.message(), AppTitle);
        return;
    }
    for (const DrawerAccount &a : accounts) {
        if (a.id != id)
            continue;
        edtDrawerBank->setText(a.bankName);
        edtDrawerAccount->setText(a.account);
        edtDrawerBankCode->setText(a.bankCode);
        // Used is set before default: when used goes off, its handler clears the default, and only
        // afterwards does the default get its stored value. The reverse order would let the
        // handler wipe that value.
        for (qsizetype i = 0; i < ChequeTypes::All().size(); ++i) {
            usedFor[i]->setChecked(a.types.contains(ChequeTypes::All()[i].type));
            defaultOf[i]->setChecked(a.defaultFor.contains(ChequeTypes::All()[i].type));
        }
        editedId_ = id;
        btnDelAccount->setEnabled(true);
        break;
    }
}

void DrawerAccountPage::btnSaveAccountClick()
{
    // The key is editedId_, which stays 0 unless a row was loaded from the list.
    DrawerAccount account{editedId_,
                          edtDrawerBank->text().trimmed(),
                          edtDrawerAccount->text().trimmed(),
                          edtDrawerBankCode->text().trimmed(),
                          {},
                          {}};
    for (qsizetype i = 0; i < ChequeTypes::All().size(); ++i) {
        if (usedFor[i]->isChecked())
            account.types << ChequeTypes::All()[i].type;
        if (defaultOf[i]->isChecked())
            account.defaultFor << ChequeTypes::All()[i].type;
    }
    // Checks run in order: missing bank or number, then no type ticked, then a duplicate account
    // number. A later check runs only when the earlier ones passed.
    QString refusal;
    if (account.bankName.isEmpty() || account.account.isEmpty())
        refusal = QStringLiteral("提示：请输入开户银行和银行账号！");
    else if (account.types.isEmpty())
        refusal = QStringLiteral("提示：请选择该账户用于哪种支票！");
    if (refusal.isEmpty()) {
        try {
            // The trimmed number is compared exactly with every other account; the account being
            // edited is skipped, so saving it unchanged is not refused.
            for (const DrawerAccount &other : DrawerAccountStore(services_.data).All()) {
                if (other.id != account.id && other.account == account.account)
                    refusal = QStringLiteral("提示：该银行账号已经存在！");
            }
        } catch (const DatabaseError &error) {
            services_.dialogs.Warning(this, error.message(), AppTitle);
            return;
        }
    }
    if (!refusal.isEmpty()) {
        services_.dialogs.Notice(refusal);
        return;
    }
    // A result of 0 or less counts as failure, and the warning adds the connection's last error.
    if (DrawerAccountStore(services_.data).Save(account) <= 0) {
        services_.dialogs.Warning(this, services_.data.WithLastError(QStringLiteral("保存失败！")), PromptCaption);
        return;
    }
    // Reload, then clear the editors, so the list shows the saved row and the editors start a new
    // account.
    LoadList();
    reset();
}

void DrawerAccountPage::btnDelAccountClick()
{
    if (editedId_ <= 0)
        return;
    try {
        // An account that still has cheque books is refused before the user is asked to confirm.
        if (ChequeBookStore(services_.data).AnyFor(editedId_)) {
            services_.dialogs.Notice(QStringLiteral("提示：该账户已登记支票簿，请先删除其支票簿！"));
            return;
        }
    } catch (const DatabaseError &error) {
        services_.dialogs.Warning(this, error.message(), AppTitle);
        return;
    }
    if (!services_.dialogs.Question(this, QStringLiteral("确定要删除该付款账户？"), PromptCaption))
        return;
    if (!DrawerAccountStore(services_.data).Delete(editedId_)) {
        services_.dialogs.Warning(this, services_.data.WithLastError(QStringLiteral("删除失败！")), PromptCaption);
        return;
    }
    LoadList();
    reset();
}

void DrawerAccountPage::reset()
{
    for (QLineEdit *editor : {edtDrawerBank, edtDrawerAccount, edtDrawerBankCode})
        editor->clear();
    // Only the used boxes are cleared here; unticking one also clears its default box through the
    // handler set up in the constructor.
    for (QCheckBox *box : usedFor)
        box->setChecked(false);
    editedId_ = 0;
    btnDelAccount->setEnabled(false);
    edtDrawerBank->setFocus();
}

// ---- Cheque books ----

ChequeBookPage::ChequeBookPage(Services &services, QWidget *parent)
    : QWidget(parent)
    , services_(services)
{
    bookGrid = grid("bookGrid", {QStringLiteral("付款账户"), QStringLiteral("支票类型"), QStringLiteral("起始号码"),
                                 QStringLiteral("终止号码"), QStringLiteral("张数"), QStringLiteral("已用")});
    btnDelBook = button("btnDelBook", QStringLiteral("删除"));
    btnSaveBook = button("btnSaveBook", QStringLiteral("登记"));
    QFormLayout *form = layOut(this, bookGrid, btnDelBook, btnSaveBook);
    int at = 0;
    form->insertRow(at++, QStringLiteral("付款账户"), cbbBookAccount = named<QComboBox>("cbbBookAccount"));
    form->insertRow(at++, QStringLiteral("支票类型"), cbbBookType = named<QComboBox>("cbbBookType"));
    form->insertRow(at++, QStringLiteral("起始号码"), edtFirstNumber = named<QLineEdit>("edtFirstNumber"));
    form->insertRow(at++, QStringLiteral("张数"), edtBookCount = named<QSpinBox>("edtBookCount"));
    form->insertRow(at++, lblBookRange = named<QLabel>("lblBookRange"));
    // Each type's item data is its type key, which saving reads back as the book's type.
    for (const ChequeType &type : ChequeTypes::All())
        cbbBookType->addItem(type.caption, type.type);
    // The count runs from 1 to MaxBookCount and starts at 25.
    edtBookCount->setRange(1, MaxBookCount);
    edtBookCount->setValue(25);
    edtFirstNumber->setPlaceholderText(QStringLiteral("如 00000101，前导零算作位数"));

    // Choosing another account moves the type to one the account is used for. Typing the first
    // number or changing the count refreshes the range label.
    connect(cbbBookAccount, &QComboBox::currentIndexChanged, this, &ChequeBookPage::offerAccountType);
    connect(edtFirstNumber, &QLineEdit::textChanged, this, &ChequeBookPage::showRange);
    connect(edtBookCount, &QSpinBox::valueChanged, this, &ChequeBookPage::showRange);
    connect(btnSaveBook, &QPushButton::clicked, this, &ChequeBookPage::btnSaveBookClick);
    connect(btnDelBook, &QPushButton::clicked, this, &ChequeBookPage::btnDelBookClick);
    // Delete is enabled only while the grid has a current row.
    connect(bookGrid, &QTableWidget::currentCellChanged, this, [this](int row) { btnDelBook->setEnabled(row >= 0); });
    btnDelBook->setEnabled(false);
}

bool ChequeBookPage::LoadList()
{
    try {
        const QList<DrawerAccount> accounts = DrawerAccountStore(services_.data).All();
        const QList<ChequeBook> books = ChequeBookStore(services_.data).All();
        // The chosen account's key survives the clear, and findData looks it up again; when it is
        // gone, findData gives -1 and qMax falls back to the first item.
        const QVariant chosen = cbbBookAccount->currentData();
        cbbBookAccount->clear();
        for (const DrawerAccount &a : accounts) {
            cbbBookAccount->addItem(accountText(a), a.id);
            // Each item also carries the account's types under AccountTypesRole, which
            // accountTypes reads for the type check on saving.
            cbbBookAccount->setItemData(cbbBookAccount->count() - 1, a.types, AccountTypesRole);
        }
        cbbBookAccount->setCurrentIndex(qMax(0, cbbBookAccount->findData(chosen)));
        // Called directly because setCurrentIndex may leave the index unchanged and emit nothing;
        // this keeps the type matching the chosen account after every reload.
        offerAccountType();

        bookGrid->setRowCount(int(books.size()));
        ChequeStore cheques(services_.data);
        for (int row = 0; row < books.size(); ++row) {
            const ChequeBook &b = books[row];
            // A book whose account is not among the accounts read shows an empty account cell, and
            // its used numbers are looked up with an empty account number.
            const auto account = std::find_if(accounts.begin(), accounts.end(),
                                              [&](const DrawerAccount &a) { return a.id == b.accountId; });
            const QString accountNumber = account == accounts.end() ? QString() : account->account;
            const ChequeType *type = ChequeTypes::Find(b.type);
            // The used column counts the numbers ChequeStore reports as used for this type and
            // account number, from the book's first number to its last.
            const qsizetype used = cheques.NumbersUsed(b.type, accountNumber, b.NumberAt(0), b.LastNumber()).size();
            setRow(bookGrid, row, b.id,
                   {account == accounts.end() ? QString() : accountText(*account), type ? type->caption : b.type,
                    b.NumberAt(0), b.LastNumber(), QString::number(b.count), QString::number(used)});
        }
        bookGrid->resizeColumnsToContents();
    } catch (const DatabaseError &error) {
        services_.dialogs.Warning(this, error.message(), AppTitle);
        return false;
    }
    showRange();
    return true;
}

QStringList ChequeBookPage::accountTypes() const
{
    return cbbBookAccount->currentData(AccountTypesRole).toStringList();
}

void ChequeBookPage::offerAccountType()
{
    const QStringList types = accountTypes();
    if (!types.isEmpty() && !types.contains(cbbBookType->currentData().toString()))
        cbbBookType->setCurrentIndex(cbbBookType->findData(types.first()));
}

void ChequeBookPage::showRange()
{
    // A book built from the two editors alone. When ChequeBookRefusal finds nothing wrong, the
    // label shows the last number and the width; a first number of "00000101" gives width 8
    // whatever the count. Otherwise the label is blank.
    const ChequeBook book{0, 0, {}, edtFirstNumber->text().trimmed(), edtBookCount->value()};
    lblBookRange->setText(ChequeBookRefusal(book).isEmpty()
                              ? QStringLiteral("至 %1，号码%2位").arg(book.LastNumber()).arg(book.firstNumber.size())
                              : QString());
}

void ChequeBookPage::btnSaveBookClick()
{
    const ChequeBook book{0, cbbBookAccount->currentData().toLongLong(), cbbBookType->currentData().toString(),
                          edtFirstNumber->text().trimmed(), edtBookCount->value()};
    // An account key of 0 or less, as from an empty combo, is refused before the book itself is
    // checked.
    QString refusal = book.accountId > 0 ? ChequeBookRefusal(book) : QStringLiteral("提示：请先登记付款账户！");
    // The entry forms number a type's cheques from the books of the accounts used for it.
    if (refusal.isEmpty() && !accountTypes().contains(book.type))
        refusal = QStringLiteral("提示：该付款账户没有登记用于这种支票！");
    // The new book is compared with every registered book, and only the first overlap found is
    // reported, with that book's range.
    ChequeBookStore store(services_.data);
    try {
        for (const ChequeBook &other : store.All()) {
            if (refusal.isEmpty() && book.Overlaps(other))
                refusal =
                    QStringLiteral("提示：号码与已登记的支票簿%1至%2重叠！").arg(other.NumberAt(0), other.LastNumber());
        }
    } catch (const DatabaseError &error) {
        services_.dialogs.Warning(this, error.message(), AppTitle);
        return;
    }
    if (!refusal.isEmpty()) {
        services_.dialogs.Notice(refusal);
        // Focus goes back to the first number, the field most refusals concern.
        edtFirstNumber->setFocus();
        return;
    }
    // A result of 0 or less counts as failure.
    if (store.Insert(book) <= 0) {
        services_.dialogs.Warning(this, services_.data.WithLastError(QStringLiteral("保存失败！")), PromptCaption);
        return;
    }
    // Only the first number is cleared; the account, type and count stay set for registering the
    // next book.
    edtFirstNumber->clear();
    LoadList();
}

void ChequeBookPage::btnDelBookClick()
{
    // Key 0, from no current row, ends here without asking.
    const qint64 id = currentKey(bookGrid);
    if (id <= 0 || !services_.dialogs.Question(this, QStringLiteral("确定要删除该支票簿？"), PromptCaption))
        return;
    if (!ChequeBookStore(services_.data).Delete(id)) {
        services_.dialogs.Warning(this, services_.data.WithLastError(QStringLiteral("删除失败！")), PromptCaption);
        return;
    }
    LoadList();
}
