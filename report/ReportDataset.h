#pragma once
// A named source of rows for a report ("票据数据"): a result set or an item model,
// whose fields are read by name. The program owns it, like the dataset components of
// its data module; reports find it by name when they are prepared.
#include <QObject>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QAbstractItemModel;

class ReportDataset : public QObject {
    Q_OBJECT
public:
    explicit ReportDataset(const QString &userName, QObject *parent = nullptr);

    QString UserName() const { return userName_; }

    // Binds to a result set and keeps it, open, until the next binding.
    void BindQuery(std::unique_ptr<QSqlQuery> query);
    // Binds to an item model; columns are named by their horizontal header.
    void BindModel(QAbstractItemModel *model);
    // Binds to a forward-only result set that open runs afresh whenever the rows are read
    // from the first again, and holds only the current row: a list of any length. rowCount
    // is how many rows it gives, so that pages are counted without reading them. Reading
    // throws ExpressionError when the statement fails.
    using QueryOpener = std::function<std::unique_ptr<QSqlQuery>()>;
    void BindRows(QueryOpener open, int rowCount);
    void Unbind();

    // Reads the bound source afresh from its first row; called before every use.
    void Refresh();

    QStringList FieldNames() const;
    bool HasField(const QString &field) const;
    int RecordCount() const { return open_ ? rowCount_ : int(rows_.size()); }
    // Navigation over the rows read by Refresh().
    void First();
    void Next();
    bool Eof() const;
    // The value of a field in the current row; a null value past the last row.
    QVariant Value(const QString &field) const;

private:
    // The bound rows' statement, run when they are read (again) from the first.
    QSqlQuery &stream() const;
    void forward() const; // the statement to its next row
    int column(const QString &field) const;

    QString userName_;
    std::unique_ptr<QSqlQuery> query_;
    QueryOpener open_;
    int rowCount_ = 0;
    mutable std::unique_ptr<QSqlQuery> stream_;
    QPointer<QAbstractItemModel> model_;
    mutable QStringList fields_;
    QVector<QVariantList> rows_;
    QVector<QVariantList> forwardRows_;
    bool readOnce_ = false;
    int current_ = 0;
};
