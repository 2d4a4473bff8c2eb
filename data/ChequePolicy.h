#pragma once
// What may be done with a stored cheque: changed, voided or deleted. The entry form, the
// query form and the cheque store all ask here, so that a rule changes in one place. Each
// answer is the notice a cashier reads, empty when the action is allowed.
#include "data/ChequeLog.h"

#include <QString>
#include <QStringList>

namespace ChequePolicy {

// Why the cheque may not be changed (reopened in the entry form, or stored over); empty
// when it may. A void cheque is a spoiled form: it stays as it was voided.
QString EditRefusal(const ChequeState &state);

// Why the stored cheque may not take `changes` (ChangedFields of the stored cheque and the
// one to store over it); empty when it may. A printed cheque is a record of the paper that
// left the office: it is voided and issued anew rather than changed (ReissueQuestion),
// but stored unchanged it stays as it is, to be printed again.
QString ChangeRefusal(const ChequeState &state, const QStringList &changes);
// The question asked instead of changing the printed cheque `number`: Yes voids it and
// stores the changed cheque as a new one, No keeps it as printed.
QString ReissueQuestion(const QString &number, const QStringList &changes);

// Why a cheque of a numbered type (ChequeStore::Numbered) is not stored without a number;
// empty when it has one, or the type is not numbered.
QString NumberRefusal(const QString &number, bool numbered);

// Whether the register takes a void of the cheque: it is stored and not void already.
// The cheque store keeps to this much. A cheque never printed may be voided too: its leaf
// may have been written by hand or spoiled, and the book must account for it.
bool MayBeVoided(const ChequeState &state);
// Why the query form does not void the cheque; empty when it asks for the reason and voids
// it.
QString VoidRefusal(const ChequeState &state);
// Why a void's reason is not taken, empty when it is: it must say something, and hold no
// control character (as the cheque number may not).
QString VoidReasonRefusal(const QString &reason);

// How a question names the cheque it acts on: "00000105（华东建材，¥3,200.50）", from its
// number, payee and amount as stored ("3200.5").
QString ChequeName(const QString &number, const QString &payee, const QString &amount);
// The prompt for a void's reason, naming the cheque.
QString VoidPrompt(const QString &chequeName);

// The question asked before the cheque (named by ChequeName; none when nothing is
// selected) is deleted. A printed cheque that is not void is better voided, and the
// question offers that: Yes voids, No deletes, Cancel does nothing. Otherwise it is a Yes/No
// question, Yes deleting.
struct DeletionQuestion {
    QString text;
    bool offersVoid = false;
};
DeletionQuestion AskBeforeDeletion(const ChequeState &state, const QString &chequeName = {});

}
