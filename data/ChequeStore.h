#pragma once
// Every statement on the cheque table BCheckList: storing, reading back, logging, deleting
// and clearing away cheques, the query form's list and the row a cheque prints from. Values
// are always bound, and the SQL runs on SQLite and PostgreSQL alike.
#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

class TDataConnect;
struct ChequeState;

// Names of the list's columns (see ChequeStore::List) that are read back by name, and the
// status of a void cheque.
namespace ListColumn {
inline const QString Status = QStringLiteral("状态");
inline const QString VoidTime = QStringLiteral("作废时间");
inline const QString VoidStatus = QStringLiteral("已作废");
}

// One cheque as stored.
struct ChequeRecord {
    qint64 id = 0;     // ID; 0 before it is stored
    QDate date;        // CPRQ, issue date
    QString number;    // ZPHM
    QString type;      // ZPLX, a type text of the registry in ChequeTypes.h
    QString bankName;  // KHYH, paying bank
    QString account;   // YHZH, drawer's account
    QString drawer;    // CPR, the operator who wrote it
    QString amount;    // JE, figures ("1234.5"); "0" while it has none
    QString payee;     // SKR
    QString remark;    // BZ
    QString purpose;   // YT
    QString password;  // MM
    QString lineCode;  // HH, written only for types with the bank line code
    QString stubPayee; // CGSKR, the payee as the stub shows it
};

// A text of a cheque that is not stored, and the notice that says why.
struct ChequeTextRefusal {
    QString column;  // ZPHM, YHZH, HH or MM
    QString message; // names the field as the cheque face does
};

// Whether the text holds a control character or a bidirectional control (which would show
// or print the text reordered).
bool HasControlCharacter(const QString &text);

// The cheque number, the drawer's account, the bank line code and the password are read
// character by character: the first of them that holds a control character or a
// bidirectional control (which would print the text reordered), if any. The free-text
// fields may hold any text.
std::optional<ChequeTextRefusal> RefusedChequeText(const ChequeRecord &cheque);

// What `now` changes of the cheque as it `was`, one "金额：3200.5 → 500" a field, in the
// order of the cheque face; empty when the paper would show the same. Amounts compare by
// value; the operator who writes it is no field of the paper.
QStringList ChangedFields(const ChequeRecord &was, const ChequeRecord &now);

// A stored cheque with the number of another.
struct ChequeNamesake {
    qint64 id = 0;
    QDate date;    // CPRQ
    QString payee; // SKR
};

// What became of an edit that was written only over the row as it was loaded.
enum class EditOutcome {
    Written,
    Refused,          // the database refused it (LastError says why)
    ChangedElsewhere, // someone else changed the row since it was loaded: nothing written
    DeletedElsewhere, // no row has the key any more: nothing written
    Unchangeable,     // the row is printed or void and would change (ChequePolicy::ChangeRefusal): nothing written
};

// What Store did: stored the cheque (id above zero), was refused (id 0, no namesakes), found
// namesakes that were not accepted (id 0, all the namesakes now stored), or found the row
// of an edit changed or deleted by someone else or not to be changed (id 0, edit says which).
struct StoreResult {
    qint64 id = 0;
    QList<ChequeNamesake> namesakes;
    EditOutcome edit = EditOutcome::Written;
};

// The order of the list: by a column of the list (see ChequeStore::List), the key breaking
// ties in the same direction; without a column, newest first.
struct ListOrder {
    int column = -1;
    bool descending = false;
};

// Which cheques the query form lists, and in which order.
struct ChequeFilter {
    QDate begin;              // first issue date, inclusive
    QDate end;                // last issue date, inclusive
    bool textFilters = false; // whether the three text filters below apply
    QString number;           // cheque number, as typed
    QString payee;            // payee, as typed
    QString purpose;          // purpose, as typed
    ListOrder order;
};

// The count of a list, of its void cheques, and the sum of the others in whole fen.
struct ListTotals {
    qint64 rows = 0;
    qint64 voided = 0;
    qint64 fen = 0;
};

// How the list finds its rows; the rows listed are the same under every plan, only the
// time differs.
struct SearchPlan {
    // The text filters that narrow the list down by the register's search index (SQLite,
    // from schema version 2) before their "like" decides.
    bool number = false;
    bool payee = false;
    bool purpose = false;
    // The keys of every row that the list can hold, when the index found only a few for a
    // text filter (a cheque number, mostly): the list's statements then read those rows
    // instead of asking the index again.
    std::optional<QList<qint64>> candidates = {};
    // Whether a page counted from the newest (oldest) end finds its rows by walking the
    // keys from that end, rather than by sorting the keys of the whole date range.
    bool walkNewest = false;
    bool walkOldest = false;
};

// A stretch of the list: the rows after the one with key `after` (all rows when empty;
// newest-first order only), skipping `offset` of them and taking `limit` (all when
// negative), in the list's order or, with oldestFirst, counted from its other end.
struct ListRange {
    std::optional<qint64> after;
    bool oldestFirst = false;
    qint64 offset = 0;
    qint64 limit = -1;
};

struct SqlStatement {
    QString sql;
    QVariantList values;
};

class ChequeStore {
public:
    explicit ChequeStore(TDataConnect &data)
        : data_(data)
    {
    }

    // Stores a new cheque (its id is ignored) and returns the key the insert gave it;
    // 0 when the database refused it.
    qint64 Insert(const ChequeRecord &cheque);
    // Writes the cheque over the row of cheque.id and logs what changed (ChangedFields, by
    // the cheque's drawer); false when the database refused it or the row may not change
    // (ChequePolicy::ChangeRefusal). True when no row has that key, and for a printed or
    // void cheque unchanged, which is left as it is.
    bool Update(const ChequeRecord &cheque);
    // The stored cheques other than cheque.id with the cheque's number and type, and with
    // its account where both have one; none for a cheque without a number. Here and in
    // LastNumber, NumbersUsed and Numbered a row without an amount (unfinished, see
    // RemoveUnfinished) counts for nothing. Throws DatabaseError.
    QList<ChequeNamesake> Namesakes(const ChequeRecord &cheque);
    // Stores the cheque as Insert (id 0), Update or, given what it was loaded as,
    // UpdateLoaded do, unless it has a namesake whose key is not among `accepted`. The
    // namesakes are looked for again inside the write transaction of the store, so that
    // two saves at once cannot both take a number unnoticed.
    StoreResult Store(const ChequeRecord &cheque, const QList<qint64> &accepted, const ChequeRecord *loaded = nullptr);
    // The number of the type's cheque stored last that has one; empty when none has. Throws
    // DatabaseError.
    QString LastNumber(const QString &type);
    // The numbers from first to last (of their width) stored for the type, on the account
    // or on none. Throws DatabaseError.
    QSet<QString> NumbersUsed(const QString &type, const QString &account, const QString &first, const QString &last);
    // Writes cheque over the row of cheque.id, in the same statement only while the row
    // still holds what `loaded` holds (texts compared with null as empty), so that of two
    // cashiers saving the same cheque the second is told rather than writing over the first.
    // Refused and logged as Update is.
    EditOutcome UpdateLoaded(const ChequeRecord &cheque, const ChequeRecord &loaded);
    // Whether a row has the key. Throws DatabaseError.
    bool Exists(qint64 id);
    // The cheque with the key, or nothing. Throws DatabaseError.
    std::optional<ChequeRecord> Load(qint64 id);
    // The type text stored with the cheque, empty when there is no such cheque.
    // Throws DatabaseError.
    QString TypeOf(qint64 id);
    // Deletes the cheque and logs the deletion with its number, amount, payee and type, in
    // one transaction. false when the database refused it (true when no row has that key).
    bool Delete(qint64 id, const QString &operatorName);
    // Marks the cheque void with the reason, the operator and the time (Now()), and logs
    // it, in one transaction; it stays in the register. false when ChequePolicy::MayBeVoided
    // says no (no such cheque, or void already), the reason is refused
    // (ChequePolicy::VoidReasonRefusal) or the database refused it.
    bool Void(qint64 id, const QString &reason, const QString &operatorName);
    // Logs the cheque as kind (an SQL expression whose values kindValues are bound first) by
    // operatorName, to target, now. The cheque's number, amount, payee and type are copied
    // from its row, so nothing is logged for a key without a row. false when the database
    // refused it.
    bool Log(qint64 id, const QString &kind, const QVariantList &kindValues, const QString &operatorName,
             const QString &target);
    // The prints logged for the cheque and whether it is void. Throws DatabaseError.
    ChequeState State(qint64 id);
    // Deletes the cheques that never got an amount: of one type, or of every type.
    // false when the database refused it.
    bool RemoveUnfinished(const QString &type);
    bool RemoveUnfinished();

    // Whether the type's cheques are numbered: a cheque book is registered for it, or a
    // cheque of it is stored with a number. Throws DatabaseError.
    bool Numbered(const QString &type);

    // The query form's list: the cheques with an amount above zero, issued between the
    // two dates, in the filter's order (newest first by default), under the column names
    // the grid shows, the status (未打印, 已打印 n 次, 已作废) and the void columns last. A text filter that
    // is not empty (blanks count as text) keeps the rows whose column contains its
    // trimmed text; '%' and '_' in the text are matched literally. Throws DatabaseError.
    std::unique_ptr<QSqlQuery> List(const ChequeFilter &filter);
    // The fastest way to the list's rows, judged from the register's extent and the search
    // index. Throws DatabaseError.
    SearchPlan Plan(const ChequeFilter &filter);
    // A stretch of the same list, as the grid reads it. Throws DatabaseError.
    std::unique_ptr<QSqlQuery> ListPage(const ChequeFilter &filter, const SearchPlan &plan, const ListRange &range);
    // The row of the cheque with the key in the newest-first list (0 for the newest); -1
    // when it is not listed. Throws DatabaseError.
    qint64 RowOf(const ChequeFilter &filter, const SearchPlan &plan, qint64 id);
    // The number of rows of the list, of the void ones, and the exact sum of the others.
    // Throws DatabaseError.
    ListTotals Totals(const ChequeFilter &filter, const SearchPlan &plan);

    // The sum of the cheques' keys and of their amounts in whole fen, by which a copy of the
    // register is compared with its original.
    static QString SumsStatement();

    // The statements behind List and ListPage, which the benchmark times as they stand.
    static SqlStatement ListStatement(const ChequeFilter &filter, const SearchPlan &plan);
    static SqlStatement PageStatement(const ChequeFilter &filter, const SearchPlan &plan, const ListRange &range);

    // The row of one cheque under the column names of the report dataset "票据数据", as
    // a cheque of the type prints: with the bank line code 行号 as its last column for a
    // type that has one (or one the registry does not know). Throws DatabaseError.
    std::unique_ptr<QSqlQuery> PrintRow(qint64 id, const QString &type);

private:
    // Update and UpdateLoaded (with `loaded`): the rule of ChequePolicy::ChangeRefusal, the
    // write, and the log row of what changed.
    EditOutcome writeOver(const ChequeRecord &cheque, const ChequeRecord *loaded);
    // writeOver in a write transaction of its own.
    EditOutcome writeOverAlone(const ChequeRecord &cheque, const ChequeRecord *loaded);
    // The update statement alone, only over the row as `loaded` holds it when given.
    EditOutcome write(const ChequeRecord &cheque, const ChequeRecord *loaded);

    TDataConnect &data_;
};
