/*
 * Implements the report object: it loads and saves its layout through the template file functions,
 * keeps guarded, non-owning pointers to datasets and a list of registered functions, both looked
 * up by case-insensitive name, and builds pages by running a PrepareEngine over itself. Errors
 * from loading, saving and preparing all end up in error_.
 */
#include "report/Report.h"

#include "report/Expression.h"
#include "report/PrepareEngine.h"
#include "report/ReportFile.h"

#include <QFileInfo>

// Counts parameter names in the optional parenthesised list: it splits the groups on ';', then
// splits the names before each ':' on ','. The example below gives 2 (dtNum, inum), "(a, b:
// integer)" also gives 2, and a declaration without parentheses gives 0. Outputs are written only
// on a match.
bool ReportFunction::Parse(const QString &declaration, QString *name, int *argumentCount)
{
    // "function getNumStr(dtNum: string; inum:integer): string;"
    static const QRegularExpression re(QStringLiteral(
                                           "^\\s*function\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\(([^)]*)\\))?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(declaration);
    if (!m.hasMatch())
        return false;
    int count = 0;
    for (const QString &group : m.captured(2).split(u';', Qt::SkipEmptyParts)) {
        const QString names = group.section(u':', 0, 0).trimmed();
        if (!names.isEmpty())
            count += int(names.split(u',', Qt::SkipEmptyParts).size());
    }
    *name = m.captured(1);
    *argumentCount = count;
    return true;
}

Report::Report()
{
    Clear();
}

void Report::Clear()
{
    layout_ = ReportLayout();
    fileName_.clear();
    prepared_ = {};
    error_.clear();
}

bool Report::LoadFromFile(const QString &fileName)
{
    Clear();
    if (!QFileInfo(fileName).isFile())
        return false;
    // Reading into a local layout keeps layout_ as Clear() left it when the read fails.
    ReportLayout layout;
    if (!ReadTemplateFile(fileName, &layout, &error_))
        return true;
    layout_ = layout;
    fileName_ = fileName;
    return true;
}

bool Report::SaveToFile(const QString &fileName)
{
    error_.clear();
    if (!WriteTemplateFile(fileName, layout_, &error_))
        return false;
    fileName_ = fileName;
    return true;
}

void Report::AddDataset(ReportDataset *dataSet)
{
    if (dataSet && !datasets_.contains(dataSet))
        datasets_ << dataSet;
}

ReportDataset *Report::FindDataset(const QString &userName) const
{
    for (const auto &ds : datasets_)
        if (ds && ds->UserName().compare(userName, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

QList<ReportDataset *> Report::Datasets() const
{
    QList<ReportDataset *> list;
    for (const auto &ds : datasets_)
        if (ds)
            list << ds;
    return list;
}

void Report::AddFunction(const QString &declaration, const QString &category, const QString &description)
{
    ReportFunction f;
    if (!ReportFunction::Parse(declaration, &f.name, &f.argumentCount))
        return;
    f.declaration = declaration;
    f.category = category;
    f.description = description;
    // A name that matches an existing entry case-insensitively replaces that entry in place, so
    // there is one entry per name; a declaration that does not parse is dropped silently.
    for (ReportFunction &existing : functions_)
        if (existing.name.compare(f.name, Qt::CaseInsensitive) == 0) {
            existing = f;
            return;
        }
    functions_ << f;
}

const ReportFunction *Report::FindFunction(const QString &name) const
{
    for (const ReportFunction &f : functions_)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

PrintSettings Report::Settings() const
{
    return {layout_.options.copies, layout_.options.showPrintDialog, layout_.options.printer};
}

bool Report::PrepareReport()
{
    error_.clear();
    prepared_ = {};
    PreparedReport result;
    static_cast<PrintSettings &>(result) = Settings();
    try {
        // The engine receives CountPages' result before any page is built. Only ExpressionError is
        // caught, so any other exception leaves this method with prepared_ still empty.
        PrepareEngine engine(*this, PrepareEngine::CountPages(*this));
        for (PreparedPage page; engine.Next(&page);)
            result.pages << page;
    } catch (const ExpressionError &e) {
        error_ = e.Message();
        return false;
    }
    prepared_ = result;
    return true;
}
