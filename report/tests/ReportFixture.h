/*
 * ChequeData keeps a QStandardItemModel and a ReportDataset over it. Its constructor sets the four
 * column names, adds one row and then binds the dataset to the model. RegisterChequeFunctions and
 * FakeHandler are installed on a Report by each test that needs them.
 */
#pragma once
// A report with the four cheque functions registered, a fake handler that answers
// calls in upper case, and the dataset "票据数据" over a one-row model.
#include "Report.h"
#include "ReportDataset.h"

#include <QStandardItemModel>

// Registration order is the order of Functions(): the file tests expect MoneyConvert at index 1
// and getNumStr, with two parameters, at index 3.
inline void RegisterChequeFunctions(Report &report)
{
    const QString category = QStringLiteral("自定义函数");
    report.AddFunction(QStringLiteral("function getNumToCHS(str:string; inum:integer):string;"), category,
                       QStringLiteral("小写金额转大写单数字转换。 参数：str 要转换的金额，inum 要转换的位数"));
    report.AddFunction(QStringLiteral("function MoneyConvert(RMB: string): string;"), category, QStringLiteral("小写金额转大写。 "));
    report.AddFunction(QStringLiteral("function NumToChines(dtNum, dtType: string): string;"), category, QStringLiteral("支票日期转换。 "));
    report.AddFunction(QStringLiteral("function getNumStr(dtNum: string; inum:integer): string;"), category, QStringLiteral("获取指定位的数字。 "));
}

// Fake handler: "NAME(arg0|arg1)" in upper case; throws for the argument "boom".
inline void FakeHandler(const QString &name, const QVariantList &args, QVariant &result)
{
    QStringList parts;
    for (const QVariant &a : args) {
        if (a.toString() == QLatin1String("boom"))
            throw std::runtime_error("conversion failed");
        parts << a.toString();
    }
    // Worked: NumToChines called with 2012 and 'y' gives "NUMTOCHINES(2012|Y)"; the name is
    // upper-cased too, so any spelling of a call gives the same text.
    result = (name + u'(' + parts.join(u'|') + u')').toUpper();
}

// model is declared before dataset, so it is built first and destroyed after it.
struct ChequeData {
    QStandardItemModel model;
    ReportDataset dataset{QStringLiteral("票据数据")};

    ChequeData()
    {
        model.setHorizontalHeaderLabels({QStringLiteral("出票日期"), QStringLiteral("金额"), QStringLiteral("收款人"),
                                         QStringLiteral("用途")});
        AddRow(QDate(2012, 10, 5), 1234.5, QStringLiteral("某某公司"), QStringLiteral("货款"));
        dataset.BindModel(&model);
    }
    void AddRow(const QVariant &date, const QVariant &amount, const QString &payee, const QString &purpose)
    {
        QList<QStandardItem *> row;
        for (const QVariant &v : {date, amount, QVariant(payee), QVariant(purpose)}) {
            auto *item = new QStandardItem;
            // The QDate and the double keep their types, which is what lets the date and number
            // tests format them.
            item->setData(v, Qt::EditRole);
            row << item;
        }
        model.appendRow(row);
    }
};
