#pragma once
// What may be done with a stored cheque: changed, voided or deleted. The entry form, the
// query form and the cheque store all ask here, so that a rule changes in one place. Each
// answer is the notice a cashier reads, empty when the action is allowed.
#include "data/ChequeLog.h"

#include <QString>

namespace ChequePolicy {

// Why the cheque may not be changed (reopened in the entry form, or stored over); empty
// when it may. A void cheque is a spoiled form: it stays as it was voided.
QString EditRefusal(const ChequeState &state);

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
