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
    void Unbind();

    // Reads the bound source afresh from its first row; called before every use.
    void Refresh();

    QStringList FieldNames() const;
    bool HasField(const QString &field) const;
    // Navigation over the rows read by Refresh().
    void First() { current_ = 0; }
    void Next() { ++current_; }
    bool Eof() const { return current_ >= rows_.size(); }
    // The value of a field in the current row; a null value past the last row.
    QVariant Value(const QString &field) const;

private:
    QString userName_;
    std::unique_ptr<QSqlQuery> query_;
    QPointer<QAbstractItemModel> model_;
    QStringList fields_;
    QVector<QVariantList> rows_;
    QVector<QVariantList> forwardRows_;
    bool readOnce_ = false;
    int current_ = 0;
};
