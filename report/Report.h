#pragma once
// A report object: a layout, the datasets it reads, the functions registered on it and
// the pages prepared from them. The program keeps one per printing form.
#include "PreparedReport.h"
#include "ReportDataset.h"
#include "ReportModel.h"
#include "UFun.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class Report : public QObject, public ReportFunctionHost {
    Q_OBJECT
public:
    // Called for every call of a registered function, with the name as written in the
    // expression and its arguments. It sets result; it may throw std::exception.
    using UserFunctionHandler = std::function<void(const QString &name, const QVariantList &args, QVariant &result)>;

    explicit Report(QObject *parent = nullptr);

    // ---- Layout ----
    ReportLayout &Layout() { return layout_; }
    const ReportLayout &Layout() const { return layout_; }
    void SetLayout(const ReportLayout &layout) { layout_ = layout; }
    // Empties layout, dataset list, options, script, file name and prepared pages;
    // the registered functions, the handler and the known datasets stay.
    void Clear();

    // ---- Template files ----
    // Empties the report, then loads fileName if it exists and remembers its name.
    // Returns whether the file existed. A file that exists but is not a readable
    // template leaves the report empty and sets ErrorString().
    bool LoadFromFile(const QString &fileName);
    // Writes the layout; false with ErrorString() on failure. Remembers the name.
    bool SaveToFile(const QString &fileName);
    QString FileName() const { return fileName_; }
    void SetFileName(const QString &fileName) { fileName_ = fileName; }

    // ---- Datasets ----
    // Makes a dataset known to the report by its user name (not owned). Stays across Clear().
    void AddDataset(ReportDataset *dataSet);
    void RemoveDataset(ReportDataset *dataSet);
    ReportDataset *FindDataset(const QString &userName) const;
    QList<ReportDataset *> Datasets() const;

    // ---- Functions ----
    void AddFunction(const QString &declaration, const QString &category, const QString &description) override;
    const QList<ReportFunction> &Functions() const { return functions_; }
    const ReportFunction *FindFunction(const QString &name) const;
    void SetUserFunctionHandler(UserFunctionHandler handler) { handler_ = std::move(handler); }

    // ---- Preparing ----
    // Builds the pages from the layout and the data, replacing earlier pages. False with
    // ErrorString() naming the object and the expression when an expression fails; the
    // prepared pages are then empty.
    bool PrepareReport();
    const PreparedReport &Prepared() const { return prepared_; }
    void ClearPrepared() { prepared_ = {}; }

    QString ErrorString() const { return error_; }

Q_SIGNALS:
    void LayoutLoaded();

private:
    friend class PrepareEngine;
    ReportLayout layout_;
    QString fileName_;
    QList<QPointer<ReportDataset>> datasets_;
    QList<ReportFunction> functions_;
    UserFunctionHandler handler_;
    PreparedReport prepared_;
    QString error_;
};
