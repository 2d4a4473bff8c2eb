#pragma once
// A program folder with a database and the shipped cheque templates in print/, and a
// way to store cheques in it.
#include "testing/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QVariant>

struct StoredCheque {
    QDate date{2012, 10, 5};
    QString number = QStringLiteral("10503320");
    QString type = QStringLiteral("建行转账支票");
    QString bank = QStringLiteral("建行朝阳支行");
    QString account = QStringLiteral("11001018800053012345");
    QVariant amount = QStringLiteral("1234.50");
    QString payee = QStringLiteral("北京某某科技有限公司");
    QString info = QStringLiteral("合同尾款");
    QString purpose = QStringLiteral("货款");
    QString password = QStringLiteral("1234567890123456");
    QString lineCode = QStringLiteral("105100000017");
};

class ChequeFixture {
public:
    ChequeFixture() { RestoreTemplates(); }

    // Puts the shipped templates into print/, over any changed or removed one.
    void RestoreTemplates()
    {
        QDir().mkpath(db.folder() + QStringLiteral("print"));
        for (const QString &name : {QStringLiteral("建行转账支票.fr3"), QStringLiteral("建行现金支票.fr3")}) {
            QFile::remove(TemplatePath(name));
            QFile::copy(QStringLiteral(CHEQUE_TEMPLATES_DIR "/") + name, TemplatePath(name));
        }
    }

    QString TemplatePath(const QString &name) const { return db.folder() + QStringLiteral("print/") + name; }

    // Stores the cheque as the entry forms do and returns its id (0 on failure).
    qint64 Store(const StoredCheque &c)
    {
        QVariant id;
        const bool ok = db.data.ExecCommand(
            QStringLiteral("insert into BCheckList (CPRQ, ZPHM, ZPLX, KHYH, YHZH, CPR, JE, SKR, BZ, YT, MM, HH, CGSKR)"
                           " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.date, c.number, c.type, c.bank, c.account, QStringLiteral("admin"), c.amount, c.payee, c.info, c.purpose,
             c.password, c.lineCode, c.payee},
            &id);
        return ok ? id.toLongLong() : 0;
    }

    TestDatabase db;
};
