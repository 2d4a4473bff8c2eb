#pragma once
// A report object: a layout, the datasets it reads, the functions registered on it and
// the pages prepared from them. The program keeps one per printing form.
#include "report/PreparedReport.h"
#include "report/ReportDataset.h"
#include "report/ReportModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

// What a report offers the program's own functions: registering one with the declaration,
// category and description that the designer shows, and one handler that answers every
// call of them.
class ReportFunctionHost {
public:
    // Called for every call of a registered function, with the name as written in the
    // expression and its arguments. It sets result; it may throw std::exception.
    using UserFunctionHandler = std::function<void(const QString &name, const QVariantList &args, QVariant &result)>;

    virtual ~ReportFunctionHost() = default;
    virtual void AddFunction(const QString &declaration, const QString &category, const QString &description) = 0;
    virtual void SetUserFunctionHandler(UserFunctionHandler handler) = 0;
};

class Report : public ReportFunctionHost {
public:
    Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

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
    ReportDataset *FindDataset(const QString &userName) const;
    QList<ReportDataset *> Datasets() const;

    // ---- Functions ----
    void AddFunction(const QString &declaration, const QString &category, const QString &description) override;
    const QList<ReportFunction> &Functions() const { return functions_; }
    const ReportFunction *FindFunction(const QString &name) const;
    void SetUserFunctionHandler(UserFunctionHandler handler) override { handler_ = std::move(handler); }

    // ---- Preparing ----
    // Builds the pages from the layout and the data, replacing earlier pages. False with
    // ErrorString() naming the object and the expression when an expression fails; the
    // prepared pages are then empty.
    bool PrepareReport();
    const PreparedReport &Prepared() const { return prepared_; }
    // The options that say how the prepared pages print.
    PrintSettings Settings() const;

    QString ErrorString() const { return error_; }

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
