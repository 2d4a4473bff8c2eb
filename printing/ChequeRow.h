#pragma once
// The one cheque row that a cheque layout prints, under the Chinese column names of the
// report dataset "票据数据".
#include <QSqlQuery>
#include <QString>
#include <memory>

class TDataConnect;

namespace ChequeRow {

// The select of one cheque by its id (bound as the one parameter). The transfer cheque
// select has the bank line code 行号 as its last column; the cash cheque select has not.
QString TransferSelect();
QString CashSelect();
// The select that a cheque type prints with: the transfer select for a type with the
// bank line code (or one the registry does not know), the cash select otherwise.
QString SelectFor(const QString &chequeType);

// Opens the select for the cheque with the given id. Throws DatabaseError.
std::unique_ptr<QSqlQuery> Open(TDataConnect &data, const QString &select, qint64 id);

// The type text stored with the cheque, empty when there is no such cheque.
// Throws DatabaseError.
QString TypeOf(TDataConnect &data, qint64 id);

}
